// The bench window's start-up to its first frame: the program's own start-up
// (as in Project1.cpp), then the first paint measured by first-frame.h.
#include <QApplication>

#include "benchmarks/first-frame.h"
#include "ui/app/start-up.h"

int main(int argc, char* argv[]) {
  const double main_entry = probe::RealtimeSeconds();
  const double launched = probe::LaunchTime(argc, argv, main_entry);
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  PrepareApplication();

  BenchProgram program;
  return probe::RunToFirstFrame(program.window, launched);
}
