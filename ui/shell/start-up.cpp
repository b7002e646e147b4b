#include "ui/shell/start-up.h"

#include <csignal>

#include <QApplication>
#include <QIcon>
#include <QString>

#include "bench/decimal-separator.h"
#include "ui/protocol/protocol-window.h"
#include "ui/shell/translations.h"
#include "version.h"

void PrepareApplication() {
  // A write past `ulimit -f` then fails with EFBIG and is reported as any
  // failed write, instead of ending the program and losing the new row.
  std::signal(SIGXFSZ, SIG_IGN);
  // QApplication's constructor has already made the user's locale current,
  // so the separator read here is the user's.
  twoport::LoadUserDecimalSeparator();
  // Before any window exists: every text is translated as it is built.
  InstallTranslations();

  QApplication::setApplicationName(QStringLiteral("twoport-bench"));
  QApplication::setApplicationVersion(QString::fromLatin1(twoport::kVersion));
  QGuiApplication::setDesktopFileName(QStringLiteral(TWOPORT_APP_ID));
  // The title goes to the bench window's caption, which the task bar shows.
  // It is not made the application's display name: Qt would append that to
  // the about window's caption.
  QIcon icon(QStringLiteral(":/twoport-bench/twoport-bench.svg"));
  icon.addFile(QStringLiteral(":/twoport-bench/twoport-bench-32.png"), QSize(32, 32));
  QApplication::setWindowIcon(icon);
}

BenchProgram::BenchProgram() {
  Form3 = &window;
  new ProtocolCommands(window, protocol);  // the window's child
}
