// The program entry: the command line, start-up, the bench window as the
// main window, the event loop until that window closes.
#include <QApplication>
#include <utility>

#include "ui/app/start-up.h"

int main(int argc, char* argv[]) {
  BenchStart start;
  if (const std::optional<int> status = ReadCommandLine(argc, argv, start)) return *status;
  // Qt sees the program's name alone: its own options are not the program's.
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  PrepareApplication();

  BenchProgram program(std::move(start));
  program.window.show();
  return QApplication::exec();
}
