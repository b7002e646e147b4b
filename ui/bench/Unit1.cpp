#include "ui/bench/Unit1.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QString>

#include "ui/common/application-title.h"
#include "ui/common/bench-font.h"
#include "ui/common/modal-state.h"
#include "version.h"

TForm1* Form1 = nullptr;

namespace {

constexpr int kLabelLeft = 48;
// In the bottom right corner, below the version line and clear of the texts.
constexpr QRect kCloseButton(339, 186, 75, 25);

struct Line {
  const char* name;
  int top;
  QString text;
};

}  // namespace

// A dialog with the frame of an ordinary window: sizeable, with the system
// menu and the minimise and maximise boxes.
TForm1::TForm1(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                         Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(tr("Об авторах"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Modal to the bench window only: without a window manager an
  // application-modal window would hold the keyboard of every other one.
  setWindowModality(Qt::WindowModal);
  ExposeModalState();
  setSizeGripEnabled(false);
  setFont(BenchFont());
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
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
    label->adjustSize();
  }

  auto* close = new QPushButton(tr("Закрыть"), this);
  close->setObjectName(QStringLiteral("closeButton"));
  close->setGeometry(kCloseButton);
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  close->setFocus();
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}
