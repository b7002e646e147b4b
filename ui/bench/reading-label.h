// A reading of the bench: a label whose accessible name is the quantity and
// the text it shows, read when an assistive tool asks for it.
//
// A changed text sends no accessible event of its own: the bench window's
// announcer says all new readings at once after a recalculation
// (ui/common/announcer.h), so a screen reader hears a recalculation once;
// a student who moves to the label still hears its current text.
//
// SetReading shows a text and sizes the label to it, as adjustSize would,
// without asking QLabel for its size hint: a drag writes the readings at
// every step, and each hint lays the text out three or four times. The size
// for a text comes from a cache keyed by the text's shape: where the font
// makes every digit as wide and kerns no two digits, a digit between digits
// counts as "0", and one beside a separator or a sign as the smallest digit
// that kerns with that character as it does (Tahoma kerns "4." and ".7");
// in any other font the key is the text itself. Between two sizes the
// label's size is fixed, so a new text lays out nothing but the label.
//
//   ReadingLabel label("U1, В", client);
//   label.SetReading("100");      // accessible name "U1, В: 100", size 19 × 13
//   label.SetReading("101");      // the same size, from the cache
//   label.SetReading("100,5");    // a new shape, measured once
#pragma once

#include <array>

#include <QHash>
#include <QLabel>
#include <QSize>
#include <QString>

class ReadingLabel : public QLabel {
  Q_OBJECT

 public:
  ReadingLabel(const QString& quantity, QWidget* parent);

  void SetReading(const QString& text);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  QSize SizeFor(const QString& text);
  // The key of `text` in the cache: its digits as "0" when the font allows.
  QString ShapeOf(const QString& text);
  // Takes `c` beside each digit into like_.
  void Measure(QChar c);
  void ForgetSizes();

  QHash<QString, QSize> sizes_;
  // What the font was found to do: each set once per font, on first need.
  enum class Digits { kUnknown, kInterchangeable, kDistinct };
  Digits digits_ = Digits::kUnknown;
  // For each digit, the smallest digit that is as wide beside every
  // character of measured_, on either side.
  std::array<QChar, 10> like_{};
  QString measured_;  // the characters other than digits met so far
};
