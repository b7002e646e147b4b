// The program entry: start-up, the bench window as the main window, the
// event loop until that window closes.
#include <QApplication>
#include <QIcon>
#include <QString>

#include "bench/number-text.h"
#include "ui/Unit3.h"
#include "ui/application-title.h"

int main(int argc, char* argv[]) {
  // The program takes no arguments: Qt sees the program's name alone.
  (void)argc;
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  // The separator comes from the user's locale. QApplication's constructor
  // has already made that locale current, so it is read here, before any
  // window exists.
  twoport::LoadUserDecimalSeparator();

  QApplication::setApplicationName(QStringLiteral("twoport-bench"));
  QApplication::setApplicationVersion(QStringLiteral(TWOPORT_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral(TWOPORT_APP_ID));
  // The title goes to the bench window's caption, which the task bar shows.
  // It is not made the application's display name: Qt would append that to
  // the about window's caption.
  QIcon icon(QStringLiteral(":/twoport-bench/twoport-bench.svg"));
  icon.addFile(QStringLiteral(":/twoport-bench/twoport-bench-32.png"), QSize(32, 32));
  QApplication::setWindowIcon(icon);

  TForm3 window;  // runs FormCreate
  Form3 = &window;
  window.show();
  return QApplication::exec();
}
