// Helpers of the window tests: a reporter that records instead of showing a
// box, and the places on a slider that a mouse acts on.
#pragma once

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPoint>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "bench/decimal-separator.h"
#include "bench/errors.h"
#include "ui/bench/Unit3.h"
#include "ui/common/report-error.h"

// The C locale and the point separator, fixed before any window is built so
// that l1in starts as "0.2".
inline void UsePointSeparator() {
  std::setlocale(LC_ALL, "C");
  twoport::SetDecimalSeparator('.');
}

// Builds the bench window as the program does and shows it. False when it
// never became active.
[[nodiscard]] inline bool ShowBenchWindow(std::unique_ptr<TForm3>& window) {
  window = std::make_unique<TForm3>();
  Form3 = window.get();
  window->show();
  return QTest::qWaitForWindowActive(window.get());
}

// Triggers a command as its menu item does, then runs what the trigger left
// posted to the action (a command that opens a modal window, bound with
// BindDeferred) and nothing else: it returns when that command has ended.
inline void TriggerNow(QAction* action) {
  action->trigger();
  QCoreApplication::sendPostedEvents(action, QEvent::MetaCall);
}

// Records the box text of every reported error while it lives.
class RecordedErrors {
 public:
  RecordedErrors()
      : previous_(twoport::SetErrorReporter(
            [this](const twoport::Exception& error) { texts.push_back(twoport::ErrorBoxText(error)); })) {}
  ~RecordedErrors() { twoport::SetErrorReporter(previous_); }
  RecordedErrors(const RecordedErrors&) = delete;
  RecordedErrors& operator=(const RecordedErrors&) = delete;

  std::vector<std::string> texts;

 private:
  twoport::ErrorReporter previous_;
};

// The style's idea of the slider, as QSlider builds it for painting.
inline QStyleOptionSlider SliderOption(const QSlider& slider) {
  QStyleOptionSlider option;
  option.initFrom(&slider);
  option.subControls = QStyle::SC_All;
  option.orientation = slider.orientation();
  option.maximum = slider.maximum();
  option.minimum = slider.minimum();
  option.tickPosition = slider.tickPosition();
  option.tickInterval = slider.tickInterval();
  option.upsideDown = !slider.invertedAppearance();  // vertical sliders
  option.direction = Qt::LeftToRight;
  option.sliderPosition = slider.sliderPosition();
  option.sliderValue = slider.value();
  option.singleStep = slider.singleStep();
  option.pageStep = slider.pageStep();
  return option;
}

inline QRect HandleRect(const QSlider& slider) {
  const QStyleOptionSlider option = SliderOption(slider);
  return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
}

template <typename T = QWidget>
T* Child(QObject* window, const char* name) {
  T* child = window->findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) qFatal("no control %s", name);
  return child;
}

// A Qt Test main for a test of the whole program, which keeps its data and
// settings in a folder of this run: no recovered protocol comes in, none is
// left behind.
#define TWOPORT_PROGRAM_TEST_MAIN(TestClass)                                           \
  int main(int argc, char* argv[]) {                                                   \
    QTemporaryDir home;                                                                \
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());     \
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit()); \
    QApplication application(argc, argv);                                              \
    TestClass test;                                                                    \
    return QTest::qExec(&test, argc, argv);                                            \
  }
