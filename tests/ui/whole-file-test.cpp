// The program's one file writer: what a failure is called, and that the
// file there before stays whole.
#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "tests/ui/file-size-limit.h"
#include "ui/common/whole-file.h"

namespace {

// True only when the open succeeds and every byte is taken. An existing file is truncated, and the
// QFile flushes and closes on leaving the function, so a later Read sees the bytes.
bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty bytes, the same as an empty file.
QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Qt Test runs each private slot as a test. A slot with a _data partner runs once for each row,
// and QFETCH picks the row's cells by column name.
class WholeFileTest : public QObject {
  Q_OBJECT

 private slots:
  // Each cause in the C locale's language, Russian; %1 is the scratch folder.
  // CI runs as root, so none of them rests on permissions.
  void namesTheCause_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("why");
    QTest::newRow("under a regular file") << "%1/old.csv/new.csv"
                                          << "«%1/old.csv» — файл, а не папка";
    // The cause is the first part of the path that is not a folder, old.csv, and not the folder a
    // below it.
    QTest::newRow("deep under a regular file") << "%1/old.csv/a/b/new.csv"
                                               << "«%1/old.csv» — файл, а не папка";
    QTest::newRow("in a missing folder") << "%1/missing/new.csv"
                                         << "папки «%1/missing» нет";
    QTest::newRow("onto a folder") << "%1/folder"
                                   << "на этом месте папка";
    // On Linux this device opens for writing and then fails each write with "no space left", so
    // the case needs no disk to be filled.
    QTest::newRow("a full disk") << "/dev/full"
                                 << "запись прервалась: на диске нет места";
    QTest::newRow("over the file size limit") << "%1/old.csv"
                                              << "запись прервалась: файл больше, чем позволяет система";
    QTest::newRow("a read-only file") << "%1/read-only.csv"
                                      << "файл «%1/read-only.csv» только для чтения";
    // 300 characters are past the 255 bytes that Linux file systems commonly allow for one name.
    QTest::newRow("a name too long") << "%1/" + QString(300, QLatin1Char('n')) << "слишком длинное имя файла";
  }

  void namesTheCause() {
    QFETCH(QString, where);
    QFETCH(QString, why);
    QTemporaryDir scratch;
    const QString folder = scratch.path();
    QVERIFY(Write(folder + QStringLiteral("/old.csv"), "old"));
    QVERIFY(Write(folder + QStringLiteral("/read-only.csv"), "kept"));
    // The bytes go in first, while the owner may still write. Root can open such a file for
    // writing anyway, so the expected refusal has to come from the permission bits and not from a
    // failed open.
    QVERIFY(QFile::setPermissions(folder + QStringLiteral("/read-only.csv"), QFile::ReadOwner | QFile::ReadGroup));
    QVERIFY(QDir(folder).mkdir(QStringLiteral("folder")));
    // Hidden entries are listed too, so a temporary file with a leading dot left behind by a
    // failed write would show up in the comparison below.
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // A row without %1, such as /dev/full, comes through unchanged.
    const QString path = QString(where).replace(QStringLiteral("%1"), folder);
    const std::string bytes(64, 'x');  // longer than "old"

    std::optional<QString> failed;
    if (QTest::currentDataTag() == QByteArrayLiteral("over the file size limit")) {
      // The limit object lives only in this block and is gone before the checks below read and
      // list files.
      const FileSizeLimit limit(16);
      failed = WriteWholeFile(path, bytes);
    } else {
      failed = WriteWholeFile(path, bytes);
    }

    QVERIFY(failed.has_value());
    QCOMPARE(*failed, why.replace(QStringLiteral("%1"), folder));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    // In the size limit row this file is the target itself, so a writer that truncated it before
    // failing would be caught here.
    QCOMPARE(Read(folder + QStringLiteral("/old.csv")), QByteArray("old"));
    QCOMPARE(Read(folder + QStringLiteral("/read-only.csv")), QByteArray("kept"));
    QVERIFY(QDir(folder + QStringLiteral("/folder")).isEmpty());
  }

  // The recovery journal's append: all or nothing, with the same causes.
  void appendAddsOrNamesTheCause_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("why");
    // An empty cause marks a row where the append has to succeed.
    QTest::newRow("appended") << "%1/old.csv"
                              << "";
    QTest::newRow("a new file") << "%1/new.csv"
                                << "";
    QTest::newRow("a full disk") << "/dev/full"
                                 << "запись прервалась: на диске нет места";
    QTest::newRow("over the file size limit") << "%1/old.csv"
                                              << "запись прервалась: файл больше, чем позволяет система";
    QTest::newRow("a read-only file") << "%1/read-only.csv"
                                      << "файл «%1/read-only.csv» только для чтения";
    QTest::newRow("in a missing folder") << "%1/missing/new.csv"
                                         << "папки «%1/missing» нет";
  }

  void appendAddsOrNamesTheCause() {
    QFETCH(QString, where);
    QFETCH(QString, why);
    QTemporaryDir scratch;
    const QString folder = scratch.path();
    QVERIFY(Write(folder + QStringLiteral("/old.csv"), "old"));
    QVERIFY(Write(folder + QStringLiteral("/read-only.csv"), "kept"));
    QVERIFY(QFile::setPermissions(folder + QStringLiteral("/read-only.csv"), QFile::ReadOwner | QFile::ReadGroup));
    const QString path = QString(where).replace(QStringLiteral("%1"), folder);
    const std::string bytes(64, 'x');

    std::optional<QString> failed;
    if (QTest::currentDataTag() == QByteArrayLiteral("over the file size limit")) {
      // The old text takes 3 bytes, so 13 of the 64 fit under 16 and have to be removed again for
      // the file to read "old" below.
      const FileSizeLimit limit(16);  // a part fits: it is cut off again
      failed = AppendToFile(path, bytes);
    } else {
      failed = AppendToFile(path, bytes);
    }
    if (why.isEmpty()) {
      QCOMPARE(failed, std::nullopt);
      // The old bytes stay in front: 3 + 64 = 67 bytes for old.csv, and 64 for the file that the
      // append creates.
      QCOMPARE(Read(path), (path.endsWith(QStringLiteral("old.csv")) ? QByteArray("old") : QByteArray()) +
                               QByteArray::fromStdString(bytes));
      return;
    }
    QVERIFY(failed.has_value());
    QCOMPARE(*failed, why.replace(QStringLiteral("%1"), folder));
    QCOMPARE(Read(folder + QStringLiteral("/old.csv")), QByteArray("old"));
    QCOMPARE(Read(folder + QStringLiteral("/read-only.csv")), QByteArray("kept"));
  }

  // A file there before is replaced whole and keeps its permissions; a
  // link keeps pointing at it; a new file gets the umask's permissions.
  void replacesWholeKeepingPermissionsAndLinks() {
    QTemporaryDir scratch;
    const QString old = scratch.filePath(QStringLiteral("old.csv"));
    // The old content is far longer than the new, so a tail left from it would show in the
    // comparison.
    QVERIFY(Write(old, QByteArray(1000, 'o')));
    const QFile::Permissions kept = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(old, kept));
    const QString link = scratch.filePath(QStringLiteral("link.csv"));
    QVERIFY(QFile::link(old, link));

    QCOMPARE(WriteWholeFile(link, "new"), std::nullopt);
    QCOMPARE(Read(old), QByteArray("new"));
    QVERIFY(QFileInfo(link).isSymLink());
    // The mask keeps the owner, group and other digits and drops Qt's 0x0700 bits, which describe
    // the current user. Here both sides come to 0x6040, which is mode 0640.
    QCOMPARE(QFileInfo(old).permissions() & 0x7077, kept & 0x7077);
    QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{QStringLiteral("link.csv"), QStringLiteral("old.csv")}));

    // The umask belongs to the whole process, so it is set only around this write. With 022 a new
    // file's 0666 becomes 0644, or 0x6044 in Qt's flags.
    const mode_t mask = ::umask(022);
    const QString fresh = scratch.filePath(QStringLiteral("fresh.csv"));
    // Empty input is a success that makes an empty file, not an error.
    QCOMPARE(WriteWholeFile(fresh, ""), std::nullopt);
    ::umask(mask);
    QCOMPARE(QFileInfo(fresh).size(), 0);
    QCOMPARE(QFileInfo(fresh).permissions() & 0x7077,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  }
};

// The guiless main makes a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(WholeFileTest)
#include "whole-file-test.moc"
