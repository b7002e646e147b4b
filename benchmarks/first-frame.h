// Start-up to the first painted frame, for the bench window and for a bare
// window alike: each probe builds its window, calls RunToFirstFrame and
// prints one line.
//
// The launcher passes its own CLOCK_REALTIME in microseconds as argument 1
// (bash: "$EPOCHREALTIME"), so the time printed includes the exec, the
// dynamic loading and everything before main, not only what main does:
//   startup_probe 1718000000.123456 ->
//   "first_frame_ms 84.2 rss_kib 61234 paints 9"
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace probe {

inline double RealtimeSeconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// VmRSS of this process in KiB, 0 when it cannot be read.
inline long ResidentKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

// The launch time from argument 1; without it, the time main began (the
// exec and the loading are then left out).
inline double LaunchTime(int argc, char** argv, double main_entry) {
  return argc > 1 ? std::strtod(argv[1], nullptr) : main_entry;
}

// Counts paint events of `window` and its children; the first one starts a
// zero timer, which fires once that paint and its flush to the screen are
// done: that is the first frame.
class FirstFrame : public QObject {
 public:
  FirstFrame(QWidget* window, double launched) : window_(window), launched_(launched) {
    qApp->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        (watched == window_ || window_->isAncestorOf(static_cast<QWidget*>(watched)))) {
      ++paints_;
      if (!armed_) {
        armed_ = true;
        QTimer::singleShot(0, this, [this] {
          const double elapsed_ms = (RealtimeSeconds() - launched_) * 1e3;
          std::printf("first_frame_ms %.1f rss_kib %ld paints %d\n", elapsed_ms, ResidentKib(), paints_);
          std::fflush(stdout);
          QCoreApplication::exit(0);
        });
      }
    }
    return false;
  }

 private:
  QWidget* window_;
  double launched_;
  int paints_ = 0;
  bool armed_ = false;
};

// Shows `window` and runs the event loop until its first frame is out.
inline int RunToFirstFrame(QWidget& window, double launched) {
  FirstFrame watch(&window, launched);
  window.show();
  return QApplication::exec();
}

}  // namespace probe
