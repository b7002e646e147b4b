// The about window: the program's name, the course it serves and its
// version on white, and nothing to operate.
//
// It is built for each showing and destroyed when it closes, which it does
// only through its frame: Escape and Enter do nothing in it. While it
// exists, Form1 refers to it.
#pragma once

#include <QWidget>

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 426;
  static constexpr int kClientHeight = 223;

  // A window of its own, kept above `owner` by the window system.
  explicit TForm1(QWidget* owner = nullptr);
  ~TForm1() override;
};

extern TForm1* Form1;
