#include "ui/bench/bench-error-box.h"

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "bench/bench.h"
#include "bench/errors.h"
#include "ui/bench/Unit3.h"
#include "ui/bench/error-hint.h"
#include "ui/bench/track-bar.h"
#include "ui/common/report-error.h"

namespace twoport {
namespace {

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

QPointer<TForm3>& HintWindow() {
  static QPointer<TForm3> window;
  return window;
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

// A slider being dragged or a channel click being held would go on under
// the box, or wait for a release that the box takes.
void CancelTrackModes() {
  const QWidgetList widgets = QApplication::allWidgets();
  for (QWidget* widget : widgets) {
    if (auto* track = qobject_cast<TrackBar*>(widget)) track->CancelMode();
  }
}

}  // namespace

void UseBenchErrorBox(TForm3& window, Bench& bench) {
  HintWindow() = &window;
  bench.AddObserver(&Hints());
  SetDefaultErrorReporter(ShowBenchErrorBox);
}

void ShowBenchErrorBox(const Exception& error) {
  CancelTrackModes();
  const Recalculation* stopped = StoppedRecalculation(error);
  // A plain pair rather than a copy of the optional, which GCC takes for
  // possibly uninitialised across the box's event loop.
  const bool names_field = stopped != nullptr && stopped->error_field.has_value();
  const Field named = names_field ? *stopped->error_field : Field::kR1;
  const QPointer<TForm3> window = HintWindow();
  const QPointer<QWidget> owner =
      ShowErrorBox(error, stopped != nullptr ? ErrorHint(*stopped) : QString(), window.data());
  // The field the hint names is where the student goes next.
  if (names_field && owner != nullptr && window != nullptr && owner == window.data()) window->FocusField(named);
}

void ShowSourceErrorBox(const std::string& text, const QString& hint) {
  // One box at a time: answers that come while it is open are shown
  // without one.
  static bool showing = false;
  if (showing) return;
  showing = true;
  CancelTrackModes();
  // The text ends as the box's text does: ErrorBoxText adds nothing.
  ShowErrorBox(Exception(text), hint, HintWindow().data());
  showing = false;
}

}  // namespace twoport
