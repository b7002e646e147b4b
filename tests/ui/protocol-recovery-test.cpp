// Nothing is lost to a crash: a program records rows through its real
// commands and is killed with SIGKILL; the next one, in the same data
// folder, finds them. While the first still runs, a second one keeps its own
// recovery file and leaves the first one's alone.
//
// The program here is this test itself, started again with kChildArgument:
// it builds the bench as the program's entry does, records two rows with
// Ctrl+R, sets the header and a sign by hand, records the other six, says
// "recorded" and waits to be killed.
#include <dlfcn.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "exercise/protocol-file.h"
#include "exercise/variant-file.h"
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

const char kVariantArgument[] = "--variant-edit-and-wait";
const char kReportArgument[] = "--report-header";
const char kVariantText[] =
    "twoport-variant 1\nstudent = Иванов Иван\ngroup = ЭТ-21\nvariant = 7\nR1 = 26\nL1 = 0.2\nR = 44\nC1 = 90\n"
    "values = shown\n";
// What the student makes of the header the variant gave.
const twoport::ProtocolHeader kEditedHeader{
    .student = "Петров Пётр", .group = "ЭТ-22", .variant = "7", .date = "2024-05-14", .program = "twoport-bench"};

// A variant opened, two rows, the header edited, then killed.
int EditHeaderAndWait(int argc, char** argv) {
  QApplication application(argc, argv);
  PrepareApplication();
  BenchProgram program;
  program.window.show();
  if (!QTest::qWaitForWindowActive(&program.window)) return 3;
  if (!program.variants->Apply(twoport::ReadVariant(kVariantText, "ivanov.twoport-variant"),
                               QStringLiteral("ivanov.twoport-variant")))
    return 4;
  for (std::size_t i = 0; i < 2; ++i) {
    SetBench(program.window, kFourTests[i]);
    PressRecord(program.window);
  }
  program.protocol.SetHeader(kEditedHeader);
  if (program.protocol.records().size() != 2 || !program.protocol.FlushRecovery()) return 5;
  std::printf("%s %s\n", kRecorded, qPrintable(program.protocol.recovery_path()));
  std::fflush(stdout);
  return QApplication::exec();  // until killed
}

// The next start: what header the protocol has once the variant is back.
int ReportHeader(int argc, char** argv) {
  QApplication application(argc, argv);
  PrepareApplication();
  BenchProgram program;
  const twoport::ProtocolHeader& header = program.protocol.header();
  if (!program.protocol.FlushRecovery()) return 5;
  std::printf("%zu|%s|%s|%s|%s\n", program.protocol.records().size(), header.student.c_str(), header.group.c_str(),
              header.variant.c_str(), header.date.c_str());
  std::fflush(stdout);
  return 0;
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray Raw(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Starts this test program as the child that records and is killed, in
// `environment` with `home` as HOME, the C locale and no display, and gives
// the recovery copy it names on its first line of output.
void StartChild(QProcess& child, QProcessEnvironment environment, const QString& home, const char* argument,
                QString& recovery) {
  environment.insert(QStringLiteral("HOME"), home);
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(argument)});
  QVERIFY(child.waitForStarted(kWaitMilliseconds));
  QByteArray said;
  while (!said.contains('\n')) {
    QVERIFY2(child.waitForReadyRead(kWaitMilliseconds), "the child never said it had recorded");
    said += child.readAllStandardOutput();
  }
  recovery = QString::fromUtf8(said).trimmed().section(QLatin1Char(' '), 1);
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
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    QProcess child;
    QString recovery;
    StartChild(child, environment, home.path(), kChildArgument, recovery);
    if (QTest::currentTestFailed()) return;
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

  // The header as the student edited it comes back after a crash, not the
  // remembered variant's: the bench is killed after the edits.
  void recoveredHeaderWinsOverTheVariants() {
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    QProcess child;
    QString recovery;
    StartChild(child, environment, home.path(), kVariantArgument, recovery);
    if (QTest::currentTestFailed()) return;
    child.kill();
    QVERIFY(child.waitForFinished(kWaitMilliseconds));
    const QByteArray copy = Raw(recovery);
    QVERIFY(copy.startsWith("student,Петров Пётр\r\ngroup,ЭТ-22\r\n"));

    QProcess next;
    next.setProcessEnvironment(environment);
    next.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    next.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kReportArgument)});
    QVERIFY(next.waitForFinished(kWaitMilliseconds));
    QCOMPARE(next.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(next.readAllStandardOutput()), QStringLiteral("2|Петров Пётр|ЭТ-22|7|2024-05-14\n"));
    QCOMPARE(Raw(recovery), copy);  // not rewritten with the variant's
  }

  // With every sync taking half a second (the slow-sync shim, ctest's
  // protocol-recovery-slow-sync), Ctrl+R answers at once; the rows reach
  // the copy afterwards, all of them and in order.
  void ctrlRNeverWaitsForTheDisk() {
    using DelayOf = int (*)();
    const auto delay = reinterpret_cast<DelayOf>(dlsym(RTLD_DEFAULT, "twoport_slow_sync_delay_ms"));
    if (delay == nullptr) QSKIP("needs the slow-sync shim: ctest -R protocol-recovery-slow-sync");
    QVERIFY(delay() >= 100);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    ProtocolBook book(folder.path());
    std::unique_ptr<TForm3> bench;
    QVERIFY(ShowBenchWindow(bench));
    new ProtocolCommands(*bench, *bench->WorkMenu(), bench->bench(), book);
    std::vector<ProtocolRecord> expected;
    double slowest_ms = 0;
    for (const BenchSetting& setting : kFourTests) {
      SetBench(*bench, setting);
      QElapsedTimer answered;
      answered.start();
      PressRecord(*bench);  // returns once the window has handled the key
      slowest_ms = std::max(slowest_ms, double(answered.nsecsElapsed()) / 1e6);
      expected.push_back(ExpectedRecord(setting));
      QCOMPARE(book.records().size(), expected.size());
    }
    // A deletion hands the whole protocol to the writer, which is still
    // syncing: the next Ctrl+R takes the rows back without waiting for it.
    book.DeleteRows({0});
    expected.erase(expected.begin());
    SetBench(*bench, kFourTests[0]);
    QElapsedTimer answered;
    answered.start();
    PressRecord(*bench);
    slowest_ms = std::max(slowest_ms, double(answered.nsecsElapsed()) / 1e6);
    expected.push_back(ExpectedRecord(kFourTests[0]));
    QCOMPARE(book.records(), expected);
    qInfo("the slowest Ctrl+R answered in %.2f ms, each sync taking %d ms", slowest_ms, delay());
    QVERIFY2(slowest_ms < 20, qPrintable(QString::number(slowest_ms)));
    QElapsedTimer on_disk;
    on_disk.start();
    QVERIFY(book.FlushRecovery());
    QVERIFY(on_disk.elapsed() >= delay() / 2);  // the disk really was behind
    QCOMPARE(Raw(book.recovery_path()), QByteArray::fromStdString(twoport::WriteProtocol(expected)));
    bench.reset();
  }

  // With every sync taking half a second, the start (the copy found and
  // locked, the folder tried for writing) waits for the one sync of Qt's
  // lock file and for no other.
  void theStartWaitsForOneSyncAtMost() {
    using DelayOf = int (*)();
    const auto delay = reinterpret_cast<DelayOf>(dlsym(RTLD_DEFAULT, "twoport_slow_sync_delay_ms"));
    if (delay == nullptr) QSKIP("needs the slow-sync shim: ctest -R protocol-recovery-slow-sync");
    QVERIFY(delay() >= 100);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QElapsedTimer started;
    started.start();
    const ProtocolBook book(folder.path());
    const qint64 elapsed_ms = started.elapsed();
    qInfo("the protocol's start took %lld ms, each sync taking %d ms", elapsed_ms, delay());
    QVERIFY(!book.recovery_path().isEmpty());
    QVERIFY2(elapsed_ms < delay() * 3 / 2, qPrintable(QString::number(elapsed_ms)));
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

  // A lock the program cannot judge hides no rows: they are restored and
  // kept in this program's own copy, the copy and its lock left as they
  // are, and a warning names both and why.
  void unjudgedLockIsReported_data() {
    QTest::addColumn<QByteArray>("lock");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty") << QByteArray() << "он пуст или повреждён";
    QTest::newRow("garbage") << QByteArray("\x01\x02 not a lock\n") << "он пуст или повреждён";
    QTest::newRow("another host") << QByteArray("4242\ntwoport-bench\nsome-other-host\n")
                                  << "его оставила программа на другом компьютере, «some-other-host»";
    // A cloned lab PC or a shared home folder: the same host name, another
    // machine-id, and a pid that is alive here (this test's own).
    const QByteArray own = QByteArray::number(QCoreApplication::applicationPid());
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    QTest::newRow("another machine-id") << QByteArray(own + "\nprotocol-recovery-test\n" + host +
                                                      "\n0123456789abcdef0123456789abcdef\n")
                                        << QStringLiteral(
                                               "его оставила программа на другом компьютере с тем же именем "
                                               "«%1» (machine-id 0123456789abcdef0123456789abcdef, у этого "
                                               "компьютера %2)")
                                               .arg(QString::fromUtf8(host),
                                                    QString::fromLatin1(QSysInfo::machineUniqueId()));
  }

  void unjudgedLockIsReported() {
    QFETCH(QByteArray, lock);
    QFETCH(QString, why);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString first = folder.filePath(RecoveryFileName(1));
    const QString lock_path = first + QString::fromLatin1(kLockSuffix);
    const std::vector<ProtocolRecord> kept{ExpectedRecord(kFourTests[0])};
    const QByteArray rows = QByteArray::fromStdString(twoport::WriteProtocol(kept));
    QVERIFY(Write(first, rows));
    QVERIFY(Write(lock_path, lock));
    ProtocolRecovery recovery(folder.path());
    QCOMPARE(QFileInfo(recovery.path()).fileName(), QStringLiteral("recovery-2.csv"));
    QVERIFY(recovery.restored());
    QCOMPARE(recovery.restored()->records, kept);
    QCOMPARE(recovery.warnings(),
             QStringList{QStringLiteral("резервная копия «%1» заперта файлом «%2», но %3. Её строки восстановлены и "
                                        "сохраняются в резервную копию этой программы; «%1» и «%2» оставлены как "
                                        "есть: если программа, которая их оставила, не запущена, удалите оба файла")
                             .arg(first, lock_path, why)});
    QVERIFY(recovery.Flush());
    QCOMPARE(Raw(recovery.path()), rows);
    QCOMPARE(Raw(first), rows);
    QCOMPARE(Raw(lock_path), lock);
  }

  // A copy this program can take wins over one it cannot: after a crash the
  // program's own copy (with the rows it took over, and more) comes back,
  // and the other is named.
  void aCopyTakenWinsOverOneLocked() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString first = folder.filePath(RecoveryFileName(1));
    const QString second = folder.filePath(RecoveryFileName(2));
    const std::vector<ProtocolRecord> theirs{ExpectedRecord(kFourTests[0])};
    const std::vector<ProtocolRecord> ours{ExpectedRecord(kFourTests[0]), ExpectedRecord(kFourTests[1])};
    QVERIFY(Write(first, QByteArray::fromStdString(twoport::WriteProtocol(theirs))));
    QVERIFY(Write(first + QString::fromLatin1(kLockSuffix), QByteArray("4242\ntwoport-bench\nsome-other-host\n")));
    QVERIFY(Write(second, QByteArray::fromStdString(twoport::WriteProtocol(ours))));
    ProtocolRecovery recovery(folder.path());
    QCOMPARE(recovery.path(), second);
    QVERIFY(recovery.restored());
    QCOMPARE(recovery.restored()->records, ours);
    QCOMPARE(recovery.warnings().size(), 1);
    QVERIFY2(recovery.warnings()[0].startsWith(
                 QStringLiteral("ещё одна резервная копия, «%1», хранит строки (1)").arg(first)),
             qPrintable(recovery.warnings()[0]));
  }

  // A lock whose pid lives but is no bench (a pid used again) holds nothing:
  // the copy is taken over.
  void lockOfAnotherProgramIsTakenOver() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(sleeper.waitForStarted());
    const QString first = folder.filePath(RecoveryFileName(1));
    const std::vector<ProtocolRecord> kept{ExpectedRecord(kFourTests[1])};
    QVERIFY(Write(first, QByteArray::fromStdString(twoport::WriteProtocol(kept))));
    // As Qt writes a lock: pid, program, host, machine-id, boot id; the
    // program named is what runs under that pid, so only its being no bench
    // frees the lock.
    QVERIFY(Write(first + QString::fromLatin1(kLockSuffix),
                  QByteArray::number(sleeper.processId()) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() + "\n" +
                      QSysInfo::machineUniqueId() + "\n" + QSysInfo::bootUniqueId() + "\n"));
    ProtocolRecovery recovery(folder.path());
    sleeper.kill();
    sleeper.waitForFinished();
    QCOMPARE(recovery.path(), first);
    QVERIFY(recovery.restored());
    QCOMPARE(recovery.restored()->records, kept);
    QVERIFY(recovery.warnings().isEmpty());
  }

  // A damaged line in the middle of a copy: skipped and named, the rows
  // after it restored, both counted; the file kept beside, and the protocol
  // window's Open reads that the same way, read only.
  void damagedCopyGivesEveryReadableRow_data() {
    QTest::addColumn<QByteArray>("damage");
    QTest::addColumn<QString>("named");
    QTest::newRow("garbage") << QByteArray("garbage\r\n")
                             << "строка 7, столбец 2 (connection): ожидалось 19 полей, найдено 1";
    QTest::newRow("NUL bytes") << QByteArray("\0\0\0\r\n", 5)
                               << "строка 7, столбец 2 (connection): ожидалось 19 полей, найдено 1";
  }

  void damagedCopyGivesEveryReadableRow() {
    QFETCH(QByteArray, damage);
    QFETCH(QString, named);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    std::vector<ProtocolRecord> rows;
    rows.reserve(10);
    for (int i = 0; i < 10; ++i) rows.push_back(ExpectedRecord(kFourTests[std::size_t(i) % kFourTests.size()]));
    QByteArray text = QByteArray::fromStdString(twoport::WriteProtocol(rows));
    // Line 7 is row 6: damaged in place, rows 7 to 10 after it.
    qsizetype start = 0;
    for (int line = 1; line < 7; ++line) start = text.indexOf('\n', start) + 1;
    const qsizetype end = text.indexOf('\n', start) + 1;
    text.replace(start, end - start, damage);
    const QString path = folder.filePath(RecoveryFileName(1));
    QVERIFY(Write(path, text));
    std::vector<ProtocolRecord> expected = rows;
    expected.erase(expected.begin() + 5);

    ProtocolBook book(folder.path());
    QCOMPARE(book.recovery_path(), path);
    QCOMPARE(book.records(), expected);
    QVERIFY(book.restored_from());
    const QString kept = path + QStringLiteral(".damaged");
    QCOMPARE(book.recovery_warnings(),
             QStringList{QStringLiteral("резервная копия «%1» повреждена: восстановлено строк: 9, пропущено "
                                        "повреждённых строк: 1 (%2); весь файл сохранён как «%3»")
                             .arg(path, named, kept)});
    QCOMPARE(Raw(kept), text);
    // The first change writes the copy whole again.
    book.DeleteRows({4});
    QVERIFY(book.FlushRecovery());
    QCOMPARE(Raw(path), QByteArray::fromStdString(twoport::WriteProtocol(book.records())));

    // The kept file through the window's Open: what was skipped said first,
    // then the rows, belonging to no file.
    std::unique_ptr<TForm3> bench;
    QVERIFY(ShowBenchWindow(bench));
    ProtocolBook other{QString()};
    auto* commands = new ProtocolCommands(*bench, *bench->WorkMenu(), bench->bench(), other);
    QString said;
    QTimer::singleShot(0, [&] {
      QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box != nullptr);
      QCOMPARE(box->objectName(), QStringLiteral("damagedOpened"));
      QCOMPARE(other.records().size(), std::size_t(0));  // said before the rows are taken
      said = box->text();
      box->accept();
    });
    commands->window()->OpenFile(kept);
    QCOMPARE(said, QStringLiteral("Повреждённая копия «%1» открыта только для чтения: прочитано строк: 9, пропущено "
                                  "повреждённых строк: 1.\n%2\nСохраните протокол в новый файл.")
                       .arg(kept, named));
    QCOMPARE(other.records(), expected);
    QVERIFY(other.file_name().isEmpty());
    QVERIFY(other.unsaved());
    QCOMPARE(Raw(kept), text);
    bench.reset();
  }

  // Two benches ended, each leaving rows: the first copy's come back, the
  // second's are offered by name at start, and come back at the next start
  // once the first ones are saved.
  void aSecondCopyIsOffered() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::vector<ProtocolRecord> one{ExpectedRecord(kFourTests[0])};
    const std::vector<ProtocolRecord> two{ExpectedRecord(kFourTests[2]), ExpectedRecord(kFourTests[3])};
    const QString second = folder.filePath(RecoveryFileName(2));
    QVERIFY(Write(folder.filePath(RecoveryFileName(1)), QByteArray::fromStdString(twoport::WriteProtocol(one))));
    QVERIFY(Write(second, QByteArray::fromStdString(twoport::WriteProtocol(two))));
    const QString written = QFileInfo(second).lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    {
      ProtocolBook book(folder.path());
      QCOMPARE(book.records(), one);
      QCOMPARE(book.recovery_warnings(),
               QStringList{QStringLiteral("ещё одна резервная копия, «%1», хранит строки (2), записанные %2. Они "
                                          "вернутся при следующем запуске, когда строки этого протокола будут "
                                          "сохранены в файл; или откройте «%1» командой «Открыть протокол…»")
                               .arg(second, written)});
      book.Save(folder.filePath(QStringLiteral("saved.csv")));
    }
    ProtocolBook next(folder.path());
    QCOMPARE(next.records(), two);
    QCOMPARE(next.recovery_path(), second);
  }

  // A FIFO or a folder in place of the copy is said as such, and never read.
  void copyThatIsNoFileIsNamed_data() {
    QTest::addColumn<bool>("fifo");
    QTest::addColumn<QString>("said");
    QTest::newRow("a FIFO") << true
                            << "резервная копия «%1» — не обычный файл (канал FIFO, сокет или устройство); она "
                               "оставлена как есть";
    QTest::newRow("a folder") << false << "резервная копия «%1» — папка, а не файл; она оставлена как есть";
  }

  void copyThatIsNoFileIsNamed() {
    QFETCH(bool, fifo);
    QFETCH(QString, said);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString first = folder.filePath(RecoveryFileName(1));
    if (fifo) {
      QCOMPARE(::mkfifo(QFile::encodeName(first).constData(), 0600), 0);
    } else {
      QVERIFY(QDir().mkdir(first));
    }
    ProtocolRecovery recovery(folder.path());
    QCOMPARE(recovery.warnings(), QStringList{said.arg(first)});
    QCOMPARE(QFileInfo(recovery.path()).fileName(), QStringLiteral("recovery-2.csv"));
  }

  // A data folder where nothing can be written: a read-only file system, or
  // one that is full. The rows there come back all the same, and the bench
  // window says at start that no copy is kept, and why.
  void impossibleBackupIsSaidAtStart_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("read-only file system") << "ro"
                                           << "папка «%1» на файловой системе только для чтения";
    QTest::newRow("a full disk") << "full"
                                 << "запись прервалась: на диске нет места";
  }

  void impossibleBackupIsSaidAtStart() {
    QFETCH(QString, kind);
    QFETCH(QString, why);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString data = folder.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkdir(data));
    if (::mount("tmpfs", QFile::encodeName(data).constData(), "tmpfs", 0, "size=64k") != 0)
      QSKIP(qPrintable(QStringLiteral("a tmpfs cannot be mounted here (%1): run as root to test this")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)))));
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(data).constData(), MNT_DETACH); });
    const std::vector<ProtocolRecord> rows{ExpectedRecord(kFourTests[0]), ExpectedRecord(kFourTests[1])};
    const QString copy = QDir(data).filePath(RecoveryFileName(1));
    QVERIFY(Write(copy, QByteArray::fromStdString(twoport::WriteProtocol(rows))));
    if (kind == QStringLiteral("ro")) {
      QCOMPARE(::mount(nullptr, QFile::encodeName(data).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    } else {
      // Filled to the last byte.
      QFile filler(QDir(data).filePath(QStringLiteral("filler")));
      QVERIFY(filler.open(QIODevice::WriteOnly));
      const QByteArray block(4096, 'x');
      while (filler.write(block) == block.size() && filler.flush()) {
      }
      filler.close();
    }
    ProtocolBook book(data);
    QCOMPARE(book.records(), rows);
    QVERIFY(book.restored_from());
    QVERIFY(book.recovery_path().isEmpty());
    const QString error = QStringLiteral("резервной копии протокола не будет: %1").arg(why.arg(data));
    QCOMPARE(book.recovery_error(), error);
    QCOMPARE(book.recovery_warnings(),
             QStringList{
                 QStringLiteral("строки резервной копии «%1» восстановлены, но сохранять их в неё нельзя").arg(copy)});
    std::unique_ptr<TForm3> bench;
    QVERIFY(ShowBenchWindow(bench));
    new ProtocolCommands(*bench, *bench->WorkMenu(), bench->bench(), book);
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = bench->findChild<QMessageBox*>(QStringLiteral("recoveryWarning"))) != nullptr);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->text(), book.recovery_warnings()[0] + QStringLiteral("\n\n") + error + QLatin1Char('.'));
    bench.reset();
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
  if (argc > 1 && std::strcmp(argv[1], kVariantArgument) == 0) return EditHeaderAndWait(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], kReportArgument) == 0) return ReportHeader(argc, argv);
  QApplication application(argc, argv);
  ProtocolRecoveryTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "protocol-recovery-test.moc"
