// Linked into every window test: a modal window that nobody answers fails the
// test function it came up in, within seconds, instead of holding the test
// until its CTest timeout.
//
// A test that expects a box answers it from a timer within milliseconds; a
// box that comes unexpected (an error box where a file should have opened)
// runs its own event loop and waits for a person. The guard looks from
// that loop: a modal window up longer than kUnansweredAfter is named in
// the failure and rejected, and the test goes on to fail at its next check:
//   FAIL!  : ProtocolWindowTest::fileRoundTrip() a modal window nobody answered
//            for 5 s: "Протокол измерений": Протокол не открыт …
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kUnansweredAfterMilliseconds = 5000;
constexpr int kLookEveryMilliseconds = 100;

class UnansweredWindowGuard : public QObject {
 public:
  explicit UnansweredWindowGuard(QObject* parent) : QObject(parent) {
    connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
    timer_.start(kLookEveryMilliseconds);
  }

 private:
  void Look() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != seen_) {
      seen_ = modal;
      since_.start();
      return;
    }
    if (modal == nullptr || since_.elapsed() < kUnansweredAfterMilliseconds) return;
    QString what = QLatin1Char('"') + modal->windowTitle() + QLatin1Char('"');
    if (const auto* box = qobject_cast<QMessageBox*>(modal)) what += QStringLiteral(": ") + box->text();
    const QByteArray message = QStringLiteral("a modal window nobody answered for %1 s: %2")
                                   .arg(kUnansweredAfterMilliseconds / 1000)
                                   .arg(what)
                                   .toUtf8();
    QTest::qFail(message.constData(), __FILE__, __LINE__);
    seen_ = nullptr;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  }

  QTimer timer_;
  QPointer<QWidget> seen_;
  QElapsedTimer since_;
};

void InstallGuard() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  new UnansweredWindowGuard(QCoreApplication::instance());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallGuard)
