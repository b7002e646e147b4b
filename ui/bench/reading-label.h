// A reading of the bench: a label whose accessible name is the quantity and
// the text it shows, read when an assistive tool asks for it.
//
// A changed text sends no accessible event of its own: the bench window's
// announcer says all new readings at once after a recalculation
// (ui/common/announcer.h), so a screen reader hears a recalculation once;
// a student who moves to the label still hears its current text.
//
//   ReadingLabel label("U1, В", client);
//   label.setText("100");   // no event; accessible name "U1, В: 100"
#pragma once

#include <QLabel>
#include <QString>

class ReadingLabel : public QLabel {
  Q_OBJECT

 public:
  ReadingLabel(const QString& quantity, QWidget* parent);
};
