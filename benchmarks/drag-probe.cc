// A long mouse drag of a slider on a shown window, repainting after every
// step, as a user's drag does.
//
//   drag_probe bench [steps [rate]]  drags U1track of the bench window with
//                             the source on: every step recalculates
//   drag_probe diagram ...    the same with the phasor diagram open beside
//                             the bench: every step redraws it too
//   drag_probe closed ...     the same after the diagram was opened and
//                             closed again: it must cost nothing then
//   drag_probe protocol ...   the same with the measurement protocol's
//                             window open beside the bench
//   drag_probe bare ...       the baseline: the same drag of a bare QSlider
//                             of the same size, connected to nothing
//
// Without a rate the moves come as fast as the window takes them (a flood);
// with one, a move is due every 1/rate s and waits until it is due, so that
// the pace shows whether the window keeps up with a mouse of that rate:
//   drag_probe bench 1000 1000   1000 moves offered at 1 kHz
//
// Prints the steps per second, the pace (steps per second over the rate
// offered; 0 for a flood), the reports (recalculations) and paint events
// per second, and the median, 99th percentile and worst step time; a step
// is one mouse move plus the event processing that paints it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>

#include "bench/decimal-separator.h"
#include "tests/ui/ui-test-support.h"
#include "ui/bench/Unit3.h"
#include "ui/bench/track-bar.h"
#include "ui/protocol/protocol-book.h"
#include "ui/protocol/protocol-window.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts paint events anywhere in one window and the windows it owns.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
      for (QWidget* w = static_cast<QWidget*>(watched)->window(); w != nullptr; w = w->parentWidget()) {
        if (w == window_) {
          ++paints;
          break;
        }
      }
    }
    return false;
  }
  long paints = 0;

 private:
  QWidget* window_;
};

// Drags `slider` down and up its channel, one pixel a step, for `steps`
// steps, painting after each; `rate` moves a second at most, when positive.
int Drag(QWidget& window, QSlider& slider, long& reports, int steps, double rate) {
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  QCoreApplication::processEvents();
  const QRect handle = HandleRect(slider);
  const int top = handle.center().y();
  const int travel = slider.height() - handle.height();
  QPoint at = handle.center();
  PaintCounter counter(&window);
  const long reports_before = reports;
  std::vector<double> step_ms;
  step_ms.reserve(static_cast<std::size_t>(steps));

  const Clock::time_point start = Clock::now();
  QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, at);
  int direction = 1;
  for (int step = 0; step < steps; ++step) {
    if (rate > 0) {
      std::this_thread::sleep_until(
          start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>((step + 1) / rate)));
    }
    const Clock::time_point before = Clock::now();
    if (at.y() >= top + travel) direction = -1;
    if (at.y() <= top) direction = 1;
    at.ry() += direction;
    QTest::mouseMove(&slider, at);
    QCoreApplication::processEvents();
    step_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
  }
  QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, at);
  QCoreApplication::processEvents();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

  std::sort(step_ms.begin(), step_ms.end());
  const auto percentile = [&](double p) {
    return step_ms[static_cast<std::size_t>(p * static_cast<double>(step_ms.size() - 1))];
  };
  std::printf(
      "steps %d seconds %.3f steps_per_s %.0f pace %.3f reports_per_s %.0f paints_per_s %.0f "
      "step_median_ms %.3f step_p99_ms %.3f step_max_ms %.3f\n",
      steps, seconds, steps / seconds, rate > 0 ? steps / seconds / rate : 0.0,
      static_cast<double>(reports - reports_before) / seconds, static_cast<double>(counter.paints) / seconds,
      percentile(0.5), percentile(0.99), step_ms.back());
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
  const bool diagram = argc > 1 && std::strcmp(argv[1], "diagram") == 0;
  const bool closed = argc > 1 && std::strcmp(argv[1], "closed") == 0;
  const bool protocol = argc > 1 && std::strcmp(argv[1], "protocol") == 0;
  const int steps = argc > 2 ? std::atoi(argv[2]) : 2000;
  const double rate = argc > 3 ? std::atof(argv[3]) : 0;
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  long reports = 0;
  if (bare) {
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Menu"));
    auto* client = new QWidget(&window);
    window.setCentralWidget(client);
    auto* slider = new QSlider(Qt::Vertical, client);
    slider->setRange(TrackBar::kMinimum, TrackBar::kMaximum);
    slider->setTickPosition(QSlider::TicksLeft);
    slider->setTickInterval(TrackBar::kTickInterval);
    slider->setInvertedAppearance(true);  // 0 at the top, as on the bench
    slider->setInvertedControls(true);
    slider->setGeometry(56, 40, 45, 217);
    QObject::connect(slider, &QSlider::valueChanged, [&reports] { ++reports; });
    window.resize(926, 577 + window.menuBar()->sizeHint().height());
    return Drag(window, *slider, reports, steps, rate);
  }
  twoport::LoadUserDecimalSeparator();
  // The protocol with its recovery copy, as the program keeps it; declared
  // first, so that it outlives the window.
  QTemporaryDir data;
  std::optional<ProtocolBook> book;
  if (protocol) book.emplace(data.filePath(QStringLiteral("recovery")));
  TForm3 window;
  Form3 = &window;
  auto* track = window.findChild<TrackBar*>(QStringLiteral("U1track"));
  QObject::connect(track, &TrackBar::positionReported, [&reports] { ++reports; });
  window.show();
  QTest::mouseClick(window.findChild<QCheckBox*>(QStringLiteral("hhcheck")), Qt::LeftButton);
  QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
  if (diagram || closed) {
    window.findChild<QAction*>(QStringLiteral("phasorDiagramCommand"))->trigger();
    QWidget* shown = window.findChild<QWidget*>(QStringLiteral("phasorDiagram"));
    if (shown == nullptr || !QTest::qWaitForWindowExposed(shown)) return 1;
    if (closed) shown->close();
  }
  if (protocol) {
    auto* commands = new ProtocolCommands(window, *window.WorkMenu(), window.bench(), *book);
    commands->ShowWindow();
    if (!QTest::qWaitForWindowExposed(commands->window())) return 1;
  }
  return Drag(window, *track, reports, steps, rate);
}
