// A lamp of the bench: a coloured frame that shows while it is lit. Assistive
// tools read it as text, its accessible name ("Источник включён"), where a
// plain frame would be announced as a pane.
//
//   SourceLamp lamp;  lamp.setAccessibleName("Источник включён");  lamp.show();
//   QAccessible::queryAccessibleInterface(&lamp)->role() -> QAccessible::StaticText
#pragma once

#include <QFrame>

class SourceLamp : public QFrame {
  Q_OBJECT

 public:
  explicit SourceLamp(QWidget* parent = nullptr);
};
