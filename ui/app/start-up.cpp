#include "ui/app/start-up.h"

#include <csignal>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <iostream>
#include <utility>
#include <vector>

#include "bench/decimal-separator.h"
#include "ui/app/class-commands.h"
#include "ui/app/class-session.h"
#include "ui/app/command-line.h"
#include "ui/app/student-variant.h"
#include "ui/common/translations.h"
#include "ui/protocol/protocol-window.h"
#include "version.h"

namespace {

// Sets the program icon once `window` has painted its first frame: reading
// the icon (its picture, the image plugins) took 1.5 ms before that frame,
// and only the window's frame and the task bar show it.
class IconAfterFirstPaint : public QObject {
 public:
  explicit IconAfterFirstPaint(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] {
        QIcon icon(QStringLiteral(":/twoport-bench/twoport-bench.svg"));
        icon.addFile(QStringLiteral(":/twoport-bench/twoport-bench-32.png"), QSize(32, 32));
        QApplication::setWindowIcon(icon);
        deleteLater();
      });
    }
    return false;
  }
};

constexpr int kExitCannotRead = 1;
constexpr int kExitUsage = 2;

}  // namespace

std::optional<int> ReadCommandLine(int argc, char* argv[], BenchStart& start) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  BenchArguments arguments;
  bool understood = true;
  try {
    arguments = ParseBenchArguments(words);
  } catch (const BenchUsageError&) {
    understood = false;
  }
  if (understood && arguments.version) {
    std::cout << "twoport-bench " << twoport::kVersion << "\n" << std::flush;
    return std::cout ? 0 : kExitCannotRead;
  }
  if (understood && !arguments.help) {
    if (!arguments.variant_file) return std::nullopt;
    try {
      start.variant = twoport::ReadVariantFile(*arguments.variant_file);
      start.variant_file = *arguments.variant_file;
      return std::nullopt;
    } catch (const twoport::VariantFileError&) {
    }
  }
  // What is left is to be said in the user's language, which needs Qt's
  // translators, which need an application object; one without a display
  // serves, only to say it. The command line and the file are read again
  // for the message in that language.
  int qt_argc = 1;
  QCoreApplication messages(qt_argc, argv);
  twoport::LoadUserDecimalSeparator();
  InstallTranslations();
  if (!understood) {
    try {
      ParseBenchArguments(words);
    } catch (const BenchUsageError& error) {
      std::cerr << "twoport-bench: " << BenchUsageMessage(error) << "\n";
    }
    return kExitUsage;
  }
  if (arguments.help) {
    std::cout << BenchHelp() << std::flush;
    return std::cout ? 0 : kExitCannotRead;
  }
  try {
    twoport::ReadVariantFile(*arguments.variant_file);
    std::cerr << "twoport-bench: "
              << QCoreApplication::translate("BenchCommandLine", "%1: файл изменился, пока его читали")
                     .arg(QString::fromStdString(*arguments.variant_file))
                     .toStdString()
              << "\n";
  } catch (const twoport::VariantFileError& error) {
    std::cerr << "twoport-bench: " << error.Message() << "\n";
  }
  return kExitCannotRead;
}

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
}

BenchProgram::BenchProgram(BenchStart start) : start(std::move(start)) {
  Form3 = &window;
  new IconAfterFirstPaint(window);  // the window's child
  protocol_commands = new ProtocolCommands(window, *window.WorkMenu(), window.bench(), protocol);
  variants = new VariantCommands(window, protocol);
  session = new ClassSession(window, *protocol_commands, protocol, *variants);
  classes = new ClassCommands(window, *session, protocol);
  // In a class the variant is the server's.
  QObject::connect(session, &ClassSession::signedInChanged, variants->open_variant(),
                   [open = variants->open_variant()](bool signed_in) { open->setEnabled(!signed_in); });
  if (this->start.variant) {
    variants->Apply(*this->start.variant, QString::fromStdString(this->start.variant_file));
  } else {
    variants->Restore();
  }
}

BenchProgram::~BenchProgram() { variants->RememberPending(); }
