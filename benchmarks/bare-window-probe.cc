// The baseline of the start-up: a bare Qt main window of the bench window's
// size with an empty menu bar, measured the same way.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include "benchmarks/first-frame.h"

int main(int argc, char* argv[]) {
  const double main_entry = probe::RealtimeSeconds();
  const double launched = probe::LaunchTime(argc, argv, main_entry);
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  QMainWindow window;
  window.menuBar()->addMenu(QStringLiteral("Menu"));
  window.setCentralWidget(new QWidget(&window));
  window.resize(926, 577 + window.menuBar()->sizeHint().height());
  return probe::RunToFirstFrame(window, launched);
}
