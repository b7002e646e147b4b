// The program entry: start-up, the bench window as the main window, the
// event loop until that window closes.
#include <QApplication>

#include "ui/Unit3.h"
#include "ui/protocol-book.h"
#include "ui/protocol-window.h"
#include "ui/start-up.h"

int main(int argc, char* argv[]) {
  // The program takes no arguments: Qt sees the program's name alone.
  (void)argc;
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  PrepareApplication();

  // Before the window, so that it outlives the protocol window; it takes
  // back the rows a program that has ended left in its recovery file.
  ProtocolBook protocol;
  TForm3 window;  // runs FormCreate
  Form3 = &window;
  new ProtocolCommands(window, protocol);  // the window's child
  window.show();
  return QApplication::exec();
}
