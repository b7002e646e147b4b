// Nothing is lost to a crash: a program records rows through its real
// commands and is killed with SIGKILL; the next one, in the same data
// folder, finds them. While the first still runs, a second one keeps its own
// recovery file and leaves the first one's alone.
//
// The program here is this test itself, started again with kChildArgument:
// it builds the bench as the program's entry does, records two rows with
// Ctrl+R, sets the header and a sign by hand, records the other six, says
// "recorded" and waits to be killed.
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "exercise/protocol-file.h"
#include "tests/ui/protocol-test-support.h"
#include "ui/app/start-up.h"
#include "ui/bench/Unit3.h"
#include "ui/protocol/protocol-book.h"
#include "ui/protocol/protocol-recovery.h"
#include "ui/protocol/protocol-window.h"

using twoport::ProtocolRecord;

namespace {

const char kChildArgument[] = "--record-and-wait";
const char kRecorded[] = "recorded";
constexpr int kWaitMilliseconds = 60000;

// What the child sets between its rows: the copy must keep them too.
const twoport::ProtocolHeader kHeader{.student = "Иванов Иван", .group = "ЭТ-21", .variant = "7"};
const twoport::HandSigns kSigns{std::nullopt, twoport::Reactance::kInductive, std::nullopt, std::nullopt};

// The program's own start-up, then the rows through the bench's shortcut.
int RecordAndWait(int argc, char** argv) {
  QApplication application(argc, argv);
  PrepareApplication();
  BenchProgram program;
  TForm3& window = program.window;
  ProtocolBook& protocol = program.protocol;
  window.show();
  if (!QTest::qWaitForWindowActive(&window)) return 3;
  for (std::size_t i = 0; i < kFourTests.size(); ++i) {
    if (i == 2) {
      // Rows appended after these go on the end of a copy that begins with them.
      protocol.SetHeader(kHeader);
      protocol.SetSign(twoport::TestKind::k1kz, twoport::Reactance::kInductive);
    }
    SetBench(window, kFourTests[i]);
    PressRecord(window);
  }
  if (protocol.records().size() != kFourTests.size()) return 4;
  if (!protocol.FlushRecovery()) return 5;
  std::printf("%s %s\n", kRecorded, qPrintable(protocol.recovery_path()));
  std::fflush(stdout);
  return QApplication::exec();  // until killed
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray Raw(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class ProtocolRecoveryTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UsePointSeparator(); }

  void killedProgramsRowsComeBack() {
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString data = home.filePath(QStringLiteral("data"));
    // Where the program keeps its data under that XDG_DATA_HOME.
    const QString folder = QDir(data).filePath(QStringLiteral("twoport-bench"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildArgument)});
    QVERIFY(child.waitForStarted(kWaitMilliseconds));
    QByteArray said;
    while (!said.contains('\n')) {
      QVERIFY2(child.waitForReadyRead(kWaitMilliseconds), "the child never said it had recorded");
      said += child.readAllStandardOutput();
    }
    const QString recovery = QString::fromUtf8(said).trimmed().section(QLatin1Char(' '), 1);
    QCOMPARE(recovery, QDir(folder).filePath(QStringLiteral("recovery.csv")));
    std::vector<ProtocolRecord> expected;
    expected.reserve(kFourTests.size());
    for (const BenchSetting& setting : kFourTests) expected.push_back(ExpectedRecord(setting));
    QCOMPARE(Raw(recovery), QByteArray::fromStdString(twoport::WriteProtocol(kHeader, expected, kSigns)));

    {
      // A second program while the first runs: its own file, nothing restored.
      ProtocolBook second(folder);
      QVERIFY(second.records().empty());
      QVERIFY(!second.restored_from());
      QCOMPARE(QFileInfo(second.recovery_path()).fileName(), QStringLiteral("recovery-2.csv"));
    }
    QCOMPARE(Raw(recovery), QByteArray::fromStdString(twoport::WriteProtocol(kHeader, expected, kSigns)));

    child.kill();  // SIGKILL: no clean-up of any kind
    QVERIFY(child.waitForFinished(kWaitMilliseconds));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY2(QFile::exists(recovery + QString::fromLatin1(kLockSuffix)), "the killed program's lock stays behind");

    const QDateTime written = QFileInfo(recovery).lastModified();
    ProtocolBook next(folder);
    QCOMPARE(next.records(), expected);
    QVERIFY(next.header() == kHeader);
    QVERIFY(next.signs() == kSigns);
    QCOMPARE(next.recovery_path(), recovery);
    QVERIFY(next.restored_from());
    QCOMPARE(*next.restored_from(), written);
    QVERIFY(next.unsaved());
  }

  // Files are tried in order; a locked one is passed over, a free one with
  // rows is restored, an unusable one is left as it is.
  void recoveryFileChoice_data() {
    QTest::addColumn<QStringList>("files");  // per file: "locked", "rows", "empty", "junk" or "none"
    QTest::addColumn<QString>("taken");
    QTest::addColumn<bool>("restored");
    QTest::newRow("nothing yet") << QStringList{} << "recovery.csv" << false;
    QTest::newRow("rows left behind") << QStringList{"rows"} << "recovery.csv" << true;
    QTest::newRow("an empty copy") << QStringList{"empty"} << "recovery.csv" << false;
    QTest::newRow("the first locked") << QStringList{"locked"} << "recovery-2.csv" << false;
    QTest::newRow("locked, then rows") << QStringList{"locked", "rows"} << "recovery-2.csv" << true;
    QTest::newRow("free and empty, then rows") << QStringList{"empty", "rows"} << "recovery-2.csv" << true;
    QTest::newRow("a gap, then rows") << QStringList{"none", "none", "rows"} << "recovery-3.csv" << true;
    QTest::newRow("junk is left alone") << QStringList{"junk"} << "recovery-2.csv" << false;
  }

  void recoveryFileChoice() {
    QFETCH(QStringList, files);
    QFETCH(QString, taken);
    QFETCH(bool, restored);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::vector<ProtocolRecord> rows{ExpectedRecord(kFourTests[0]), ExpectedRecord(kFourTests[3])};
    std::vector<std::unique_ptr<QLockFile>> held;
    QByteArray junk = "not a protocol\r\n";
    for (int i = 0; i < files.size(); ++i) {
      const QString path = folder.filePath(RecoveryFileName(i + 1));
      QFile file(path);
      if (files[i] == QStringLiteral("none")) continue;
      QVERIFY(file.open(QIODevice::WriteOnly));
      if (files[i] == QStringLiteral("rows") || files[i] == QStringLiteral("locked")) {
        file.write(QByteArray::fromStdString(twoport::WriteProtocol(rows)));
      } else if (files[i] == QStringLiteral("junk")) {
        file.write(junk);
      }
      file.close();
      if (files[i] == QStringLiteral("locked")) {
        held.push_back(std::make_unique<QLockFile>(path + QString::fromLatin1(kLockSuffix)));
        QVERIFY(held.back()->tryLock(0));
      }
    }
    const std::unique_ptr<ProtocolRecovery> recovery = std::make_unique<ProtocolRecovery>(folder.path());
    QCOMPARE(QFileInfo(recovery->path()).fileName(), taken);
    QCOMPARE(recovery->restored().has_value(), restored);
    if (restored) QCOMPARE(recovery->restored()->records, rows);
    if (files.contains(QStringLiteral("junk"))) QCOMPARE(Raw(folder.filePath(RecoveryFileName(1))), junk);
    // Writing goes to the file taken; no rows removes it.
    recovery->Write({rows[0]});
    QVERIFY(recovery->Flush());
    QCOMPARE(Raw(recovery->path()), QByteArray::fromStdString(twoport::WriteProtocol({rows[0]})));
    recovery->Write({});
    QVERIFY(recovery->Flush());
    QVERIFY(!QFile::exists(recovery->path()));
  }

  // A lock the program cannot judge hides no rows: the next file is taken,
  // and a warning names the copy, the lock and what to do.
  void unjudgedLockIsReported_data() {
    QTest::addColumn<QByteArray>("lock");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty") << QByteArray() << "он пуст или повреждён";
    QTest::newRow("garbage") << QByteArray("\x01\x02 not a lock\n") << "он пуст или повреждён";
    QTest::newRow("another host") << QByteArray("4242\ntwoport-bench\nsome-other-host\n")
                                  << "его оставила программа на другом компьютере, «some-other-host»";
  }

  void unjudgedLockIsReported() {
    QFETCH(QByteArray, lock);
    QFETCH(QString, why);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString first = folder.filePath(RecoveryFileName(1));
    const QString lock_path = first + QString::fromLatin1(kLockSuffix);
    const QByteArray rows = QByteArray::fromStdString(twoport::WriteProtocol({ExpectedRecord(kFourTests[0])}));
    QVERIFY(Write(first, rows));
    QVERIFY(Write(lock_path, lock));
    ProtocolRecovery recovery(folder.path());
    QCOMPARE(QFileInfo(recovery.path()).fileName(), QStringLiteral("recovery-2.csv"));
    QVERIFY(!recovery.restored());
    QCOMPARE(recovery.warnings(),
             QStringList{QStringLiteral("резервная копия «%1» заперта файлом «%2», но %3. Если программа, которая его "
                                        "оставила, не запущена, удалите «%2» и запустите программу снова: строки "
                                        "вернутся. Или откройте «%1» командой «Открыть протокол…»")
                             .arg(first, lock_path, why)});
    QCOMPARE(Raw(first), rows);
    QCOMPARE(Raw(lock_path), lock);
  }

  // A copy cut off mid-row: the whole rows before the cut come back, the
  // file is kept beside, and a warning says so at start.
  void damagedCopyGivesItsReadableRows() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    std::vector<ProtocolRecord> rows;
    rows.reserve(6);
    for (int i = 0; i < 6; ++i) rows.push_back(ExpectedRecord(kFourTests[std::size_t(i)]));
    QByteArray text = QByteArray::fromStdString(twoport::WriteProtocol(rows));
    text.chop(25);  // the sixth row cut short
    const QString path = folder.filePath(RecoveryFileName(1));
    QVERIFY(Write(path, text));
    ProtocolBook book(folder.path());
    QCOMPARE(book.recovery_path(), path);
    QCOMPARE(book.records(), std::vector<ProtocolRecord>(rows.begin(), rows.begin() + 5));
    QVERIFY(book.restored_from());
    const QStringList warnings = book.recovery_warnings();
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings[0].startsWith(QStringLiteral("резервная копия «%1» повреждена (строка 7").arg(path)),
             qPrintable(warnings[0]));
    QVERIFY2(warnings[0].endsWith(QStringLiteral("восстановлены строки, которые читаются (5), весь файл сохранён как "
                                                 "«%1.damaged»")
                                      .arg(path)),
             qPrintable(warnings[0]));
    QCOMPARE(Raw(path + QStringLiteral(".damaged")), text);
    // The first change writes the copy whole again.
    book.DeleteRows({4});
    QVERIFY(book.FlushRecovery());
    QCOMPARE(Raw(path), QByteArray::fromStdString(twoport::WriteProtocol(book.records())));
  }

  // What the recovery found is said at start over the bench, and stays
  // above the protocol window's tables.
  void warningsAreSaidAtStart() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(RecoveryFileName(1));
    QVERIFY(Write(path, QByteArray("n,connection\r\nnot a protocol\r\n")));
    ProtocolBook book(folder.path());
    QCOMPARE(book.recovery_warnings().size(), 1);
    std::unique_ptr<TForm3> bench;
    QVERIFY(ShowBenchWindow(bench));
    auto* commands = new ProtocolCommands(*bench, *bench->WorkMenu(), bench->bench(), book);
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = bench->findChild<QMessageBox*>(QStringLiteral("recoveryWarning"))) != nullptr);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->text(), book.recovery_warnings()[0] + QLatin1Char('.'));
    QVERIFY2(box->text().startsWith(QStringLiteral("резервная копия «%1» повреждена").arg(path)),
             qPrintable(box->text()));
    QVERIFY(!box->isModal());
    commands->ShowWindow();
    QVERIFY(commands->window()->notice()->text().contains(book.recovery_warnings()[0]));
    bench.reset();
  }

  // The journal: rows recorded go on the end of the copy, which stays a
  // protocol file; any other change rewrites it.
  void journalAppendsRows() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    ProtocolRecovery recovery(folder.path());
    const std::vector<ProtocolRecord> rows{ExpectedRecord(kFourTests[0]), ExpectedRecord(kFourTests[2]),
                                           ExpectedRecord(kFourTests[5])};
    recovery.Append(rows[0]);
    recovery.Append(rows[1]);
    QVERIFY(recovery.Flush());
    recovery.Append(rows[2]);
    QVERIFY(recovery.Flush());
    QCOMPARE(Raw(recovery.path()), QByteArray::fromStdString(twoport::WriteProtocol(rows)));
    recovery.Write({rows[1]});
    recovery.Append(rows[0]);
    QVERIFY(recovery.Flush());
    QCOMPARE(Raw(recovery.path()), QByteArray::fromStdString(twoport::WriteProtocol({rows[1], rows[0]})));
  }

  // Under `ulimit -f` a write fails with EFBIG instead of ending the
  // program, and is reported; the copy before stays whole.
  void fileTooBigIsAFailedWrite() {
    PrepareApplication();
    struct sigaction action {};
    QCOMPARE(sigaction(SIGXFSZ, nullptr, &action), 0);
    QVERIFY(action.sa_handler == SIG_IGN);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    ProtocolRecovery recovery(folder.path());
    const std::vector<ProtocolRecord> one{ExpectedRecord(kFourTests[0])};
    recovery.Write(one);
    QVERIFY(recovery.Flush());
    const QByteArray before = Raw(recovery.path());
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit lowered = saved;
    lowered.rlim_cur = rlim_t(before.size());
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &lowered), 0);
    recovery.Append(ExpectedRecord(kFourTests[1]));
    const bool flushed = recovery.Flush();
    setrlimit(RLIMIT_FSIZE, &saved);
    QVERIFY(!flushed);
    QVERIFY2(recovery.error().startsWith(QStringLiteral("резервная копия «%1» не записана: ").arg(recovery.path())),
             qPrintable(recovery.error()));
    QVERIFY2(recovery.error().endsWith(QStringLiteral("запись прервалась: файл больше, чем позволяет система")),
             qPrintable(recovery.error()));
    QCOMPARE(Raw(recovery.path()), before);
  }
};

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kChildArgument) == 0) return RecordAndWait(argc, argv);
  QApplication application(argc, argv);
  ProtocolRecoveryTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "protocol-recovery-test.moc"
