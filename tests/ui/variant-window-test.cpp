// The student's variant in the whole program (BenchProgram): variant files
// handed out by twoport-readings --names … --assign …, opened in the bench
// window, remembered from one start to the next, named in the protocol's
// header and, when hidden, shown nowhere.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <map>
#include <memory>

#include "exercise/protocol-file.h"
#include "tests/ui/protocol-test-support.h"
#include "tests/ui/ui-test-support.h"
#include "ui/app/start-up.h"
#include "ui/app/student-variant.h"
#include "ui/common/application-title.h"
#include "ui/protocol/protocol-book.h"
#include "ui/protocol/protocol-header-form.h"
#include "ui/protocol/protocol-window.h"
#include "version.h"

namespace {

const char* const kFieldNames[] = {"r1in", "l1in", "rin", "c1in"};
const char* const kValueKeys[] = {"R1", "L1", "R", "C1"};

// The "key = value" lines of a variant file, read here on their own.
std::map<QString, QString> FileValues(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  std::map<QString, QString> values;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals > 0) values[line.left(equals).trimmed()] = line.mid(equals + 1).trimmed();
  }
  return values;
}

}  // namespace

class VariantWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    UsePointSeparator();
    QVERIFY(dir_.isValid());
  }

  void init() {
    program_.reset();
    VariantCommands::Forget();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
  }

  void cleanupTestCase() { program_.reset(); }

  // One variant from the teacher's list, opened by the menu command: its
  // values in the fields, the student in the title bar and the header.
  void openedVariantFillsFieldsTitleAndHeader() {
    const QString file = Assign(false);
    const auto values = FileValues(file);
    Start();
    QAction* open = Child<QAction>(&window(), "openVariant");
    const QList<QAction*> file_menu = Child<QMenu>(&window(), "N1")->actions();
    QVERIFY(file_menu.contains(open));
    QCOMPARE(file_menu.last(), Child<QAction>(&window(), "N3"));
    // NOLINTNEXTLINE(performance-no-automatic-move): a captured reference, copied at each call
    program_->variants->SetFileChooser([&] { return file; });
    open->trigger();

    for (int i = 0; i < 4; ++i) {
      auto* field = Child<QLineEdit>(&window(), kFieldNames[i]);
      QCOMPARE(field->text(), values.at(QLatin1String(kValueKeys[i])));
      QVERIFY(!field->isReadOnly());
    }
    QCOMPARE(window().windowTitle(), ApplicationTitle() + QStringLiteral(" — Иванов Иван, вариант 1"));
    const twoport::ProtocolHeader& header = program_->protocol.header();
    QCOMPARE(QString::fromStdString(header.student), QStringLiteral("Иванов Иван"));
    QCOMPARE(QString::fromStdString(header.group), QStringLiteral("ЭТ-21"));
    QCOMPARE(header.variant, std::string("1"));
    QCOMPARE(QString::fromStdString(header.date), QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(header.program, std::string("twoport-bench ") + twoport::kVersion);
    // The protocol window's form shows the same header.
    ProtocolWindow* protocol = Protocol();
    QCOMPARE(protocol->header_form()->field(0)->text(), QStringLiteral("Иванов Иван"));
  }

  // A file that is not a variant: one error box naming the file and the
  // line, and the bench as it was.
  void badFileChangesNothing() {
    const QString file = dir_.filePath(QStringLiteral("bad.twoport-variant"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("twoport-variant 1\nstudent = А\nvariant = 1\nR1 = 5x\nL1 = 0.3\nR = 1\nC1 = 1\n");
    out.close();
    Start();
    const QString title = window().windowTitle();
    RecordedErrors errors;
    QVERIFY(!program_->variants->OpenFile(file));
    QCOMPARE(errors.texts.size(), std::size_t(1));
    const QString text = QString::fromStdString(errors.texts[0]);
    QVERIFY2(text.contains(QStringLiteral("bad.twoport-variant")) && text.contains(QLatin1String("4")),
             qPrintable(text));
    QCOMPARE(Child<QLineEdit>(&window(), "r1in")->text(), QStringLiteral("26"));
    QCOMPARE(window().windowTitle(), title);
    QVERIFY(program_->protocol.header().empty());
  }

  // Settings that cannot be written (their folder on a read-only file
  // system) are said once, over the bench, which goes on.
  void settingsThatCannotBeWrittenAreSaid() {
    const QString file =
        QSettings(QString::fromLatin1(kSettingsOrganization), QString::fromLatin1(kSettingsApplication)).fileName();
    const QString folder = QFileInfo(file).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_RDONLY, "size=16k") != 0)
      QSKIP(qPrintable(QStringLiteral("a tmpfs cannot be mounted here (%1): run as root to test this")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)))));
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); });
    Start();
    auto* l1 = Child<QLineEdit>(&window(), "l1in");
    l1->setText(QStringLiteral("0.45"));
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = window().findChild<QMessageBox*>(QStringLiteral("settingsNotWritten"))) != nullptr);
    QVERIFY(box->isVisible());
    QVERIFY(!box->isModal());
    QCOMPARE(box->text(), QStringLiteral("Настройки не записываются в «%1»: поля и вариант не вернутся при следующем "
                                         "запуске. Проверьте, что папка доступна для записи и на диске есть место.")
                              .arg(file));
    // Said once: the next change says nothing more.
    l1->setText(QStringLiteral("0.5"));
    program_->variants->RememberFields();
    QCOMPARE(window().findChildren<QMessageBox*>(QStringLiteral("settingsNotWritten")).size(), 1);
    program_.reset();
  }

  // The field texts and the variant come back at the next start; the
  // settings hold the texts a moment after a change, before any quit.
  void restartBringsTheValuesBack() {
    const QString file = Assign(false);
    Start();
    QVERIFY(program_->variants->OpenFile(file));
    auto* l1 = Child<QLineEdit>(&window(), "l1in");
    l1->setText(QStringLiteral("0.45"));
    const auto remembered = [] {
      const QSettings settings(QString::fromLatin1(kSettingsOrganization), QString::fromLatin1(kSettingsApplication));
      return settings.value(QStringLiteral("fields/L1")).toString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(remembered(), QStringLiteral("0.45"), 10 * kRememberDelayMilliseconds);
    const QString title = window().windowTitle();
    const QString r1 = Child<QLineEdit>(&window(), "r1in")->text();

    program_.reset();
    Start();
    QCOMPARE(Child<QLineEdit>(&window(), "l1in")->text(), QStringLiteral("0.45"));
    QCOMPARE(Child<QLineEdit>(&window(), "r1in")->text(), r1);
    QCOMPARE(window().windowTitle(), title);
    QCOMPARE(QString::fromStdString(program_->protocol.header().student), QStringLiteral("Иванов Иван"));
  }

  // Rows of other element values: the bench asks, and each answer does
  // what it says.
  void protocolOfOtherValuesAsks_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("applied");
    QTest::newRow("a new protocol") << "newProtocol" << 0 << true;
    QTest::newRow("keep the rows") << "keepRows" << 1 << true;
    QTest::newRow("cancel") << "cancel" << 1 << false;
  }
  void protocolOfOtherValuesAsks() {
    QFETCH(QString, answer);
    QFETCH(int, rows);
    QFETCH(bool, applied);
    const QString file = Assign(false);
    Start();
    RecordRows(window(), {kFourTests[0]});
    QCOMPARE(program_->protocol.records().size(), std::size_t(1));
    QString question;
    QTimer::singleShot(0, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      question = box->text();
      QTest::mouseClick(box->findChild<QAbstractButton*>(answer), Qt::LeftButton);
    });
    QCOMPARE(program_->variants->OpenFile(file), applied);
    QVERIFY2(question.contains(QLatin1String(": 1.")), qPrintable(question));
    QCOMPARE(program_->protocol.records().size(), std::size_t(rows));
    QCOMPARE(program_->protocol.header().empty(), !applied);
    QCOMPARE(Child<QLineEdit>(&window(), "r1in")->text() == QStringLiteral("26"), !applied);
  }

  // A hidden variant: the fields say so and cannot be edited, the bench
  // computes with the values, and no view of the protocol nor its PDF shows
  // an element value or a column compared with them. The same protocol
  // shown has them, so the search would find them.
  void hiddenVariantShowsNoValues_data() {
    QTest::addColumn<bool>("hidden");
    QTest::newRow("shown") << false;
    QTest::newRow("hidden") << true;
  }
  void hiddenVariantShowsNoValues() {
    QFETCH(bool, hidden);
    const QString file = Assign(hidden);
    const auto values = FileValues(file);
    Start();
    QVERIFY(program_->variants->OpenFile(file));
    for (int i = 0; i < 4; ++i) {
      auto* field = Child<QLineEdit>(&window(), kFieldNames[i]);
      QCOMPARE(field->isReadOnly(), hidden);
      QCOMPARE(field->text() == values.at(QLatin1String(kValueKeys[i])), !hidden);
      // The bench reads the values either way.
      QCOMPARE(QString::fromStdString(window().ReadText(twoport::Field(i))), values.at(QLatin1String(kValueKeys[i])));
    }
    if (hidden) {
      QCOMPARE(Child<QLineEdit>(&window(), "r1in")->text(), TForm3::tr("скрыто"));
      QVERIFY(!Child<QLineEdit>(&window(), "r1in")->accessibleDescription().isEmpty());
    }
    std::vector<BenchSetting> settings(kFourTests.begin(), kFourTests.end());
    settings.push_back({"under load", true, false, false, false, 100, 40});
    RecordRows(window(), settings);
    QCOMPARE(program_->protocol.records().size(), settings.size());
    QCOMPARE(QString::fromStdString(program_->protocol.records()[0].fields[0]), values.at(QStringLiteral("R1")));

    ProtocolWindow* protocol = Protocol();
    QStringList shown;  // every text a view gives, cells and headers
    QList<QTableView*> views{protocol->measurements()};
    for (int t = 0; t < 4; ++t) views << protocol->derived_view(t);
    for (QTableView* view : views) {
      QAbstractItemModel* model = view->model();
      for (int c = 0; c < model->columnCount(); ++c) {
        if (view->isColumnHidden(c)) continue;
        shown << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        for (int r = 0; r < model->rowCount(); ++r) {
          for (int role : {int(Qt::DisplayRole), int(Qt::AccessibleTextRole), int(Qt::ToolTipRole)}) {
            shown << model->index(r, c).data(role).toString();
          }
        }
      }
    }
    const auto holds_value = [&](const QStringList& texts) {
      for (const QString& text : texts) {
        for (const char* key : kValueKeys) {
          const QString value = values.at(QLatin1String(key));
          if (text == value || text.startsWith(value + QLatin1Char(' '))) return true;
        }
        if (text.contains(QStringLiteral("По параметрам элементов"))) return true;
      }
      return false;
    };
    QCOMPARE(holds_value(shown), !hidden);

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) QSKIP("poppler-utils is not installed");
    const QString pdf = dir_.filePath(hidden ? QStringLiteral("hidden.pdf") : QStringLiteral("shown.pdf"));
    protocol->ExportPdf(pdf);
    QProcess text;
    text.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    QCOMPARE(text.exitCode(), 0);
    const QString report = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(report.contains(QStringLiteral("Иванов Иван")), qPrintable(report.left(400)));
    const QString r1_line = QStringLiteral("R1 = %1 Ом").arg(values.at(QStringLiteral("R1")));
    QCOMPARE(report.contains(r1_line), !hidden);
    QCOMPARE(report.contains(QStringLiteral("По параметрам")), !hidden);
  }

  // The PDF's title block: the exercise, who, which variant, when, and the
  // teacher's lines.
  void pdfStartsWithTheTitleBlock() {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) QSKIP("poppler-utils is not installed");
    Start();
    program_->protocol.SetHeader(
        {.student = "Петрова Анна", .group = "ЭТ-22", .variant = "12", .date = "2024-05-14", .program = "x"});
    const QString pdf = dir_.filePath(QStringLiteral("title.pdf"));
    Protocol()->ExportPdf(pdf);
    QProcess text;
    text.start(pdftotext, {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString report = QString::fromUtf8(text.readAllStandardOutput());
    qsizetype at = 0;
    for (const QString& part :
         {QStringLiteral("Исследование четырехполюсника"), QStringLiteral("Петрова Анна"), QStringLiteral("ЭТ-22"),
          QStringLiteral("12"), QStringLiteral("2024-05-14"), QStringLiteral("Оценка преподавателя"),
          QStringLiteral("Подпись преподавателя"), QStringLiteral("Таблица 1")}) {
      const qsizetype found = report.indexOf(part, at);
      QVERIFY2(found >= 0, qPrintable(part + QStringLiteral(" after ") + QString::number(at) + QLatin1Char('\n') +
                                      report.left(600)));
      at = found + part.size();
    }
  }

  // The header typed into the form is one undo step, saved before the
  // rows, read back, and read back from a spreadsheet's re-save too.
  void headerRoundTrip() {
    Start();
    RecordRows(window(), {kFourTests[0], kFourTests[2]});
    ProtocolWindow* protocol = Protocol();
    ProtocolHeaderForm* form = protocol->header_form();
    const char* typed[] = {"Сидоров Пётр", "ЭТ-23", "5", "2024-05-15", "twoport-bench 9"};
    for (std::size_t i = 0; i < 5; ++i) {
      form->field(i)->setText(QString::fromUtf8(typed[i]));
      emit form->field(i)->editingFinished();
    }
    const twoport::ProtocolHeader expected{typed[0], typed[1], typed[2], typed[3], typed[4]};
    QCOMPARE(program_->protocol.header(), expected);
    program_->protocol.undo_stack().undo();
    QCOMPARE(program_->protocol.header().program, std::string());
    program_->protocol.undo_stack().redo();

    const QString path = dir_.filePath(QStringLiteral("header.csv"));
    QVERIFY(protocol->SaveFile(path));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY2(bytes.startsWith(QStringLiteral("student,Сидоров Пётр\r\ngroup,ЭТ-23\r\n").toUtf8()),
             bytes.left(80).constData());

    const auto opened = [&](const QString& file) {
      ProtocolBook book(QString{});
      try {
        book.Open(file);
      } catch (const ProtocolError& error) {
        qWarning("%s", error.what());
      }
      return std::pair(book.header(), book.records());
    };
    QCOMPARE(opened(path).first, expected);
    QCOMPARE(opened(path).second, program_->protocol.records());

    // A spreadsheet's re-save: ";" between the cells, every cell quoted, a
    // BOM and LF line ends, the header's rows padded with empty cells.
    QByteArray resaved = "\xEF\xBB\xBF";
    for (const QByteArray& line : bytes.split('\n')) {
      const QByteArray row = line.endsWith('\r') ? line.chopped(1) : line;
      if (row.isEmpty()) continue;
      QList<QByteArray> cells;
      QByteArray cell;
      bool quoted = false;
      for (char c : row) {
        if (c == '"')
          quoted = !quoted;
        else if (c == ',' && !quoted) {
          cells << cell;
          cell.clear();
        } else
          cell += c;
      }
      cells << cell;
      if (cells.size() == 2) cells << QByteArray() << QByteArray();
      QByteArrayList quoted_cells;
      for (const QByteArray& c : cells) quoted_cells << '"' + c + '"';
      resaved += quoted_cells.join(';') + '\n';
    }
    const QString resaved_path = dir_.filePath(QStringLiteral("resaved.csv"));
    QFile out(resaved_path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(resaved);
    out.close();
    QCOMPARE(opened(resaved_path).first, expected);
    QCOMPARE(opened(resaved_path).second.size(), std::size_t(2));

    // A file from before there was a header opens with an empty one.
    const QString old_path = dir_.filePath(QStringLiteral("old.csv"));
    QFile old(old_path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray::fromStdString(twoport::WriteProtocol(program_->protocol.records())));
    old.close();
    QVERIFY(opened(old_path).first.empty());
  }

  // A recording of other element values names the earlier rows at once,
  // in the protocol window and its status bar, and is recorded still.
  void otherElementValuesAreNamedAtOnce() {
    Start();
    RecordRows(window(), {kFourTests[0], kFourTests[2]});
    Child<QLineEdit>(&window(), "r1in")->setText(QStringLiteral("30"));
    RecordRows(window(), {kFourTests[4]});
    QCOMPARE(program_->protocol.records().size(), std::size_t(3));
    ProtocolWindow* protocol = Protocol();
    QVERIFY(protocol->isVisible());
    QLabel* notice = protocol->elements_notice();
    QVERIFY(notice->isVisible());
    QVERIFY2(notice->text().contains(QStringLiteral("1, 2")), qPrintable(notice->text()));
    QCOMPARE(protocol->statusBar()->currentMessage(), notice->text());
    program_->protocol.undo_stack().undo();
    QVERIFY(!notice->isVisible());
  }

  // --variant FILE, as main reads it, applied at start.
  void commandLineVariantIsAppliedAtStart() {
    const QString file = Assign(true);
    BenchStart start;
    QByteArray program_name = "twoport-bench", option = "--variant", path = file.toLocal8Bit();
    char* argv[] = {program_name.data(), option.data(), path.data(), nullptr};
    QCOMPARE(ReadCommandLine(3, argv, start), std::optional<int>());
    program_ = std::make_unique<BenchProgram>(std::move(start));
    QVERIFY(window().fields_hidden());
    QVERIFY(window().windowTitle().endsWith(QStringLiteral("Иванов Иван, вариант 1")));
    QVERIFY(program_->protocol.elements_hidden());
    QCOMPARE(program_->protocol.header().variant, std::string("1"));
  }

 private:
  // Assigns the variants of a names file of two students and gives the
  // first student's file; a folder for each kind, since --overwrite keeps a
  // student's variant file as it was.
  QString Assign(bool hidden) {
    const QString names = dir_.filePath(QStringLiteral("group.txt"));
    QFile list(names);
    if (!list.open(QIODevice::WriteOnly)) qFatal("cannot write the names file");
    list.write("Иванов Иван\tЭТ-21\nПетрова Анна;ЭТ-21\n");
    list.close();
    const QString folder = dir_.filePath(hidden ? QStringLiteral("class-hidden") : QStringLiteral("class"));
    QStringList arguments{QStringLiteral("--names"),    names,
                          QStringLiteral("--assign"),   folder,
                          QStringLiteral("--seed"),     QStringLiteral("2024"),
                          QStringLiteral("--overwrite")};
    if (hidden) arguments << QStringLiteral("--hidden");
    QProcess tool;
    tool.start(QStringLiteral(TWOPORT_READINGS_PATH), arguments);
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) {
      qFatal("twoport-readings --assign failed: %s", tool.readAllStandardError().constData());
    }
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.twoport-variant")})) {
      QString path = QDir(folder).filePath(name);
      if (FileValues(path)[QStringLiteral("student")] == QStringLiteral("Иванов Иван")) return path;
    }
    qFatal("no variant file of Иванов Иван");
  }

  void Start() {
    program_ = std::make_unique<BenchProgram>();
    program_->window.show();
    if (!QTest::qWaitForWindowActive(&program_->window)) qFatal("the bench window never became active");
  }

  TForm3& window() { return program_->window; }

  ProtocolWindow* Protocol() {
    auto* commands = window().findChild<ProtocolCommands*>();
    commands->ShowWindow();
    return commands->window();
  }

  QTemporaryDir dir_;
  std::unique_ptr<BenchProgram> program_;
};

TWOPORT_PROGRAM_TEST_MAIN(VariantWindowTest)

#include "variant-window-test.moc"
