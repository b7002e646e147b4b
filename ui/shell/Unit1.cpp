/*
 * Builds a white window with three lines of text at fixed positions, without a layout. The window
 * deletes itself when closed, and its destructor takes it out of Form1. The constructor does not
 * set Form1, so that is left to the code creating the window.
 */
#include "ui/shell/Unit1.h"

#include <QLabel>
#include <QPalette>
#include <QString>

#include "ui/shell/application-title.h"
#include "ui/bench/bench-font.h"
#include "version.h"

TForm1* Form1 = nullptr;

namespace {

constexpr int kLabelLeft = 48;

struct Line {
  const char* name;
  int top;
  QString text;
};

}  // namespace

TForm1::TForm1(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(tr("Об авторах"));
  // Closing runs delete on the window, so it must be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(BenchFont());
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  // Set along with the background, since a dark theme's light text would vanish on white.
  colours.setColor(QPalette::WindowText, Qt::black);
  setPalette(colours);
  setAutoFillBackground(true);
  resize(kClientWidth, kClientHeight);

  const Line lines[] = {
      // The name as the bench window's title has it, in either language.
      {"Label1", 48, tr("Программа «%1»").arg(ApplicationTitle())},
      {"Label2", 80, tr("Лабораторная работа по теоретическим основам электротехники")},
      {"Label3", 120, tr("Версия программы: %1 alpha").arg(QString::fromLatin1(twoport::kVersion))},
  };
  for (const Line& line : lines) {
    auto* label = new QLabel(line.text, this);
    label->setObjectName(QString::fromLatin1(line.name));
    label->move(kLabelLeft, line.top);
    // No layout sizes the labels, so each is fitted to its text here.
    label->adjustSize();
  }
}

TForm1::~TForm1() {
  // Form1 may already refer to another window, which then stays.
  if (Form1 == this) Form1 = nullptr;
}
