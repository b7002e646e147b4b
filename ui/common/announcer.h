// What a screen reader says of itself when the bench changes: the new
// readings after a recalculation, a row recorded, readings gone stale.
//
// Two ways to one ear. The object itself has the role of a status bar whose
// name is the last announcement: each announcement changes the name once,
// and a tool that listens for it hears the name-change event (AT-SPI
// object:property-change:accessible-name); a screen reader reads it back
// with its status-bar command. Orca presents no name change of an object
// without the focus, so each announcement also shows a new child with the
// role of a notification and the text as its name: Orca speaks a
// notification as it appears (object:state-changed:showing), whatever has
// the focus. A few children are shown in turn, each with its own text.
//
// Neither draws anything, takes input or the focus; they lie in one pixel
// of the window's background, so the window looks as before.
//
//   Announcer announcer(client);
//   announcer.Say("Записана строка 1: 1хх, без C0");      // at once
//   announcer.SayWhenSettled("U1, В: 10; …");  announcer.SayWhenSettled("U1, В: 12; …");
//   // kSettleMilliseconds later, once: "U1, В: 12; …"
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QString>
#include <QTimer>
#include <QWidget>

class Announcer : public QWidget {
  Q_OBJECT

 public:
  // A drag or a held key gives a recalculation per step; their readings are
  // said once the steps have paused this long.
  static constexpr int kSettleMilliseconds = 400;
  // The notifications, used in turn: a screen reader asks for the name as
  // the showing event comes, long before this many more announcements.
  static constexpr int kNoticesKept = 8;

  explicit Announcer(QWidget* parent);

  // Says `text` now; a text waiting to settle is said first.
  void Say(const QString& text);
  // Says `text` once no other came for kSettleMilliseconds; it replaces a
  // text still waiting.
  void SayWhenSettled(const QString& text);
  // The waiting text now, if any.
  void Flush();
  bool waiting() const { return waiting_.has_value(); }

 private:
  QTimer settle_;
  std::optional<QString> waiting_;
  std::vector<QWidget*> notices_;  // children, up to kNoticesKept
  std::size_t next_notice_ = 0;
};

// Has the announcer of `window`, or of the nearest window it belongs to
// (the bench window for the protocol window), say `text` now; true when
// one did.
bool AnnounceNear(QWidget* window, const QString& text);
