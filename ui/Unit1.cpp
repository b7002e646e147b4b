/*
 * Builds the about window: a white panel whose lines come from a small local table, each turned
 * into a child label that Qt deletes with the window.
 */
#include "ui/Unit1.h"

#include <QLabel>
#include <QPalette>
#include <QString>

#include "ui/bench-font.h"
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
  setWindowTitle(QStringLiteral("Об авторах"));
  // Closing deletes the object, so it has to be created with new; N5Click's event loop ends on the
  // resulting destroyed signal.
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(BenchFont());
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  colours.setColor(QPalette::WindowText, Qt::black);
  setPalette(colours);
  setAutoFillBackground(true);
  resize(kClientWidth, kClientHeight);

  const Line lines[] = {
      {"Label1", 48, QStringLiteral("Программа «Исследование четырехполюсника»")},
      {"Label2", 80, QStringLiteral("Лабораторная работа по теоретическим основам электротехники")},
      {"Label3", 120, QStringLiteral("Версия программы: ") + QString::fromLatin1(twoport::kVersion) +
                          QStringLiteral(" alpha")},
  };
  for (const Line& line : lines) {
    auto* label = new QLabel(line.text, this);
    label->setObjectName(QString::fromLatin1(line.name));
    label->move(kLabelLeft, line.top);
    // No layout sizes the labels, so each fits itself to its text.
    label->adjustSize();
  }
}

TForm1::~TForm1() {
  // Form1 may point to another window by now; that pointer must survive.
  if (Form1 == this) Form1 = nullptr;
}
