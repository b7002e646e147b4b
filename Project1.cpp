// The program entry: start-up, the bench window as the main window, the
// event loop until that window closes.
#include <QApplication>

#include "ui/shell/start-up.h"

int main(int argc, char* argv[]) {
  // The program takes no arguments: Qt sees the program's name alone.
  (void)argc;
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  PrepareApplication();

  BenchProgram program;
  program.window.show();
  return QApplication::exec();
}
