#include "ui/shell/report-error.h"

#include <utility>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "bench/bench.h"
#include "bench/errors.h"
#include "ui/bench/Unit3.h"
#include "ui/bench/error-hint.h"
#include "ui/bench/track-bar.h"
#include "ui/shell/application-title.h"
#include "ui/shell/modal-state.h"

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

// Watches the bench whose recalculations the hints explain; told nothing it
// keeps, as the bench keeps its last recalculation.
class HintSource : public RecalculationObserver {
 public:
  void Recalculated(const Recalculation&) noexcept override {}
};

HintSource& Hints() {
  static HintSource source;
  return source;
}

// The bench's last recalculation when that is the one the error stopped:
// the box's hint and the field it names come from it.
const Recalculation* StoppedRecalculation(const Exception& error) {
  const Bench* bench = Hints().observed();
  if (bench == nullptr || !bench->recalculated()) return nullptr;
  const Recalculation& last = bench->last_recalculation();
  if (last.error != ErrorBoxText(error)) return nullptr;
  return &last;
}

// A widget holding the mouse, a slider being dragged or a channel click
// being held would otherwise go on acting under the box, or wait for a
// release that the box takes.
void CancelMouseModes() {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  const QWidgetList widgets = QApplication::allWidgets();
  for (QWidget* widget : widgets) {
    if (auto* track = qobject_cast<TrackBar*>(widget)) track->CancelMode();
  }
}

QWidget* BoxOwner() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  return Form3;
}

ErrorReporter& CurrentReporter() {
  static ErrorReporter reporter = ShowErrorBox;
  return reporter;
}

}  // namespace

void ReportError(const Exception& error) { CurrentReporter()(error); }

ErrorReporter SetErrorReporter(ErrorReporter reporter) {
  if (!reporter) reporter = ShowErrorBox;
  return std::exchange(CurrentReporter(), std::move(reporter));
}

void TakeHintsFrom(Bench& bench) { bench.AddObserver(&Hints()); }

void ShowErrorBox(const Exception& error) {
  CancelMouseModes();
  ExposeModalState();
  const QPointer<QWidget> owner = BoxOwner();
  QMessageBox box(owner);
  box.setWindowTitle(ApplicationTitle());
  box.setIcon(QMessageBox::Critical);
  box.setTextFormat(Qt::PlainText);
  box.setText(Shortened(QString::fromStdString(ErrorBoxText(error))));
  const Recalculation* stopped = StoppedRecalculation(error);
  // A plain pair rather than a copy of the optional, which GCC takes for
  // possibly uninitialised across the box's event loop.
  const bool names_field = stopped != nullptr && stopped->error_field.has_value();
  const Field named = names_field ? *stopped->error_field : Field::kR1;
  box.setInformativeText(Shortened(stopped != nullptr ? ErrorHint(*stopped) : QString()));
  box.setStandardButtons(QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  // Not every window system gives the activation back to the owner; with
  // it, the owner's focus widget gets the keyboard again.
  if (owner != nullptr) owner->activateWindow();
  // The field the hint names is where the student goes next.
  if (names_field && owner != nullptr && owner == Form3) Form3->FocusField(named);
}

}  // namespace twoport
