// What a screen reader says of itself when the bench changes: the new
// readings after a recalculation, a row recorded, readings gone stale.
//
// An object of the bench window with the role of a status bar whose name is
// the last announcement: each Say changes the name once, and an assistive
// tool hears the name-change event (AT-SPI object:property-change:
// accessible-name). It draws nothing, takes no input and no focus; it lies in
// one pixel of the window's background, so the window looks as before.
//
//   Announcer announcer(client);
//   announcer.Say("U1, В: 100; I1, А: 0,382; …");  // one event, the name
#pragma once

#include <QString>
#include <QWidget>

class Announcer : public QWidget {
  Q_OBJECT

 public:
  explicit Announcer(QWidget* parent);

  void Say(const QString& text);
};
