// The about window: the program's name, the course it serves and its
// version on white, and a Close button.
//
// A dialog, modal to the bench window alone: it is built for each showing
// and destroyed when it closes — by Close (focused when it opens, so Enter
// and Space press it), by Escape or through its frame. While it exists,
// Form1 refers to it.
//
//   auto* about = new TForm1(&bench);
//   about->show();            // Form1 == about, the focus on "Закрыть"
//   Escape                    // closed and destroyed: Form1 == nullptr
#pragma once

#include <QDialog>

class TForm1 : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 426;
  static constexpr int kClientHeight = 223;

  // A window of its own, kept above `owner` by the window system.
  explicit TForm1(QWidget* owner = nullptr);
  ~TForm1() override;
};

extern TForm1* Form1;
