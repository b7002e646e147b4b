#include "ui/common/report-error.h"

#include <utility>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "bench/errors.h"
#include "ui/common/application-title.h"
#include "ui/common/modal-state.h"

namespace twoport {
namespace {

// A field may hold any amount of text, the screen may not. Beyond
// kShownChars the box shows the start and the end of its text with an
// ellipsis between them: the opening of the field text and the message with
// its full stop. A run of more than kRunChars characters without a blank is
// broken into lines, as the box wraps only at blanks and would otherwise
// grow wider than the screen.
constexpr qsizetype kShownChars = 600;
constexpr qsizetype kRunChars = 60;
constexpr char16_t kEllipsis = u'…';

QString Elided(const QString& text) {
  if (text.size() <= kShownChars) return text;
  qsizetype head = kShownChars / 2;
  qsizetype tail = kShownChars - head;
  // Never split a surrogate pair.
  if (text.at(head - 1).isHighSurrogate()) --head;
  if (text.at(text.size() - tail).isLowSurrogate()) --tail;
  return text.left(head) + QChar(kEllipsis) + text.right(tail);
}

QString LongRunsBroken(const QString& text) {
  QString broken;
  broken.reserve(text.size() + text.size() / kRunChars);
  qsizetype run = 0;
  for (const QChar c : text) {
    if (c.isSpace()) {
      run = 0;
    } else if (run >= kRunChars && !c.isLowSurrogate()) {
      broken += QLatin1Char('\n');
      run = 0;
    }
    if (!c.isSpace()) ++run;
    broken += c;
  }
  return broken;
}

QString Shortened(const QString& text) { return LongRunsBroken(Elided(text)); }

void PlainBox(const Exception& error) { ShowErrorBox(error); }

// The default, and the reporter put in its place (empty while the default
// is in force).
struct Reporters {
  ErrorReporter fallback = PlainBox;
  ErrorReporter current;
};

Reporters& TheReporters() {
  static Reporters reporters;
  return reporters;
}

}  // namespace

void ReportError(const Exception& error) {
  // A copy: the reporter may be replaced while its box is open.
  const Reporters& reporters = TheReporters();
  const ErrorReporter reporter = reporters.current ? reporters.current : reporters.fallback;
  reporter(error);
}

ErrorReporter SetErrorReporter(ErrorReporter reporter) {
  return std::exchange(TheReporters().current, std::move(reporter));
}

void SetDefaultErrorReporter(ErrorReporter reporter) {
  TheReporters().fallback = reporter ? std::move(reporter) : ErrorReporter(PlainBox);
}

QWidget* ShowErrorBox(const Exception& error, const QString& hint, QWidget* fallback_owner) {
  // A widget holding the mouse would otherwise go on acting under the box,
  // or wait for a release that the box takes.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  ExposeModalState();
  QWidget* active = QApplication::activeWindow();
  const QPointer<QWidget> owner = active != nullptr ? active : fallback_owner;
  QMessageBox box(owner);
  box.setWindowTitle(ApplicationTitle());
  box.setIcon(QMessageBox::Critical);
  box.setTextFormat(Qt::PlainText);
  box.setText(Shortened(QString::fromStdString(ErrorBoxText(error))));
  box.setInformativeText(Shortened(hint));
  box.setStandardButtons(QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  // Not every window system gives the activation back to the owner; with
  // it, the owner's focus widget gets the keyboard again.
  if (owner != nullptr) owner->activateWindow();
  return owner;
}

}  // namespace twoport
