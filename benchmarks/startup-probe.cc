// The bench window's start-up to its first frame: the program's own start-up
// (as in Project1.cpp), then the first paint measured by first-frame.h.
#include <QApplication>
#include <QIcon>
#include <QString>

#include "benchmarks/first-frame.h"
#include "bench/number-text.h"
#include "ui/Unit3.h"

int main(int argc, char* argv[]) {
  const double main_entry = probe::RealtimeSeconds();
  const double launched = probe::LaunchTime(argc, argv, main_entry);
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  twoport::LoadUserDecimalSeparator();
  QApplication::setApplicationName(QStringLiteral("twoport-bench"));
  QApplication::setApplicationVersion(QStringLiteral(TWOPORT_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral(TWOPORT_APP_ID));
  QIcon icon(QStringLiteral(":/twoport-bench/twoport-bench.svg"));
  icon.addFile(QStringLiteral(":/twoport-bench/twoport-bench-32.png"), QSize(32, 32));
  QApplication::setWindowIcon(icon);

  TForm3 window;
  Form3 = &window;
  return probe::RunToFirstFrame(window, launched);
}
