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
// the focus. Each child lives a few seconds, long enough to be read.
//
// Neither draws anything, takes input or the focus; they lie in one pixel
// of the window's background, so the window looks as before.
//
//   Announcer announcer(client);
//   announcer.Say("Записана строка 1: 1хх, без C0");      // at once
//   announcer.SayWhenSettled("U1, В: 10; …");  announcer.SayWhenSettled("U1, В: 12; …");
//   // kSettleMilliseconds later, once: "U1, В: 12; …"
#pragma once

#include <deque>
#include <optional>

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class Announcer : public QWidget {
  Q_OBJECT

 public:
  // A drag or a held key gives a recalculation per step; their readings are
  // said once the steps have paused this long.
  static constexpr int kSettleMilliseconds = 400;
  // How long a notification stays for a screen reader to read its name, and
  // how many stay at most: a screen reader asks for the name as the showing
  // event comes, and a burst of announcements keeps no more than these.
  static constexpr int kNoticeMilliseconds = 20000;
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
  std::deque<QPointer<QWidget>> notices_;  // oldest first
};

// Has the announcer of `window`, or of the nearest window it belongs to
// (the bench window for the protocol window), say `text` now; true when
// one did.
bool AnnounceNear(QWidget* window, const QString& text);
