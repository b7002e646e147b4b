// The student's own calculation in the whole program: a variant of
// results = check handed out by twoport-readings --assign, the protocol's
// derived cells filled through their editors, marked by «Проверить», saved,
// opened again, counted by --verify and printed in the PDF.
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <map>
#include <memory>
#include <set>

#include "exercise/calculation-check.h"
#include "tests/ui/protocol-test-support.h"
#include "tests/ui/ui-test-support.h"
#include "ui/app/start-up.h"
#include "ui/app/student-variant.h"
#include "ui/protocol/protocol-book.h"
#include "ui/protocol/protocol-models.h"
#include "ui/protocol/protocol-window.h"

namespace {

// The cells filled with a value the check must take as wrong: twice the
// reference's modulus.
const std::set<std::string> kWrongOnPurpose = {"B", "Zc2", "g", "z 1кз", "η №9"};

QString RunTool(const QStringList& arguments, int* status = nullptr) {
  QProcess tool;
  tool.start(QStringLiteral(TWOPORT_READINGS_PATH), arguments);
  if (!tool.waitForFinished(30000)) qFatal("twoport-readings did not finish");
  if (status != nullptr) *status = tool.exitCode();
  return QString::fromUtf8(tool.readAllStandardOutput());
}

QString PdfText(const QString& pdf) {
  QProcess text;
  text.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {pdf, QStringLiteral("-")});
  if (!text.waitForFinished(30000) || text.exitCode() != 0) qFatal("pdftotext failed");
  return QString::fromUtf8(text.readAllStandardOutput());
}

// Every view of a protocol window that holds student cells.
std::vector<QTableView*> Views(ProtocolWindow& window) {
  return {window.derived_view(0), window.check_view(), window.derived_view(1), window.derived_view(2),
          window.derived_view(3)};
}

}  // namespace

class CalculationWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    UsePointSeparator();
    QVERIFY(dir_.isValid());
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("poppler-utils is not installed");
  }

  void init() {
    program_.reset();
    VariantCommands::Forget();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
  }

  void cleanupTestCase() { program_.reset(); }

  // Every cell filled through its editor, marked, saved, opened again and
  // printed; --verify counts as the window marked.
  void everyCellFilledMarkedSavedReopenedAndPrinted() {
    Start(Assign(QStringLiteral("check")));
    QCOMPARE(program_->protocol.calculation().results, twoport::ResultsPolicy::kCheck);
    std::vector<BenchSetting> settings(kFourTests.begin(), kFourTests.end());
    settings.push_back({"под нагрузкой", true, false, false, false, 100, 100});
    RecordRows(window(), settings);
    ProtocolWindow* protocol = Protocol();
    QVERIFY(protocol->check_action()->isEnabled());

    // Nothing of the program's: every student cell empty, and no text of the
    // tables holds a reference.
    const std::vector<twoport::StudentCell> cells = twoport::StudentCells(program_->protocol.derivation());
    QCOMPARE(cells.size(), std::size_t(24 + 3 + 17 + 15 + 7));
    std::map<std::string, std::string> typed;
    for (const twoport::StudentCell& cell : cells) {
      QVERIFY2(cell.reference.known(), cell.name.c_str());
      std::string text = twoport::ReferenceText(cell, '.');
      if (kWrongOnPurpose.contains(cell.name)) {
        const twoport::StudentCell doubled{cell.name,
                                           cell.table,
                                           cell.row,
                                           cell.column,
                                           cell.quantity,
                                           cell.shape,
                                           twoport::Known<twoport::Complex>::Of(*cell.reference.value * 2.0)};
        text = twoport::ReferenceText(doubled, '.');
      }
      typed[cell.name] = text;
    }
    for (QTableView* view : Views(*protocol)) {
      auto* model = static_cast<TextTableModel*>(view->model());
      for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
          const QModelIndex index = model->index(r, c);
          const QString shown = index.data(Qt::DisplayRole).toString();
          if (model->student_cell(index) != nullptr) {
            QVERIFY2(shown.isEmpty(), qPrintable(shown));
            QVERIFY(model->flags(index) & Qt::ItemIsEditable);
          } else {
            QVERIFY(!(model->flags(index) & Qt::ItemIsEditable));
            for (const auto& [name, text] : typed)
              if (text.size() > 3) QVERIFY2(!shown.contains(QString::fromStdString(text)), qPrintable(shown));
          }
        }
    }

    // A text that is no value is refused in place, the cell named, the cell
    // left empty.
    {
      RecordedErrors errors;
      Type(*protocol, "B", QStringLiteral("77 См"));
      QCOMPARE(errors.texts.size(), std::size_t(1));
      const QString box = QString::fromStdString(errors.texts[0]);
      QVERIFY2(box.contains(QStringLiteral("«B»")) && box.contains(QStringLiteral("единица «См» не подходит")) &&
                   box.contains(QStringLiteral("пример: 2.141∠41.82° Ом или 1.596 + j1.428 Ом")),
               qPrintable(box));
      QVERIFY(!program_->protocol.calculation().texts.contains("B"));
    }

    // Every cell typed through its editor, as the student does.
    {
      RecordedErrors errors;
      for (const auto& [name, text] : typed) Type(*protocol, name, QString::fromStdString(text));
      QCOMPARE(errors.texts, std::vector<std::string>{});
    }
    for (const auto& [name, text] : typed) {
      const auto& texts = program_->protocol.calculation().texts;
      QVERIFY2(texts.contains(name) && texts.at(name) == text, qPrintable(QString::fromStdString(name + ": " + text)));
    }
    QCOMPARE(program_->protocol.calculation().texts, typed);
    // Undo takes a cell's text back; redo puts it again.
    const std::string last = std::prev(typed.end())->first;
    program_->protocol.undo_stack().undo();
    QVERIFY(!program_->protocol.calculation().texts.contains(last));
    program_->protocol.undo_stack().redo();
    QCOMPARE(program_->protocol.calculation().texts.at(last), typed.at(last));
    // No mark before the check.
    QVERIFY(!Shown(*protocol, "A").contains(QStringLiteral("верно")));

    PressCheck(*protocol);
    QCOMPARE(program_->protocol.calculation().checks, 1u);
    std::size_t right = 0, wrong = 0;
    for (const auto& [name, text] : typed) {
      const QString shown = Shown(*protocol, name);
      const bool expect_wrong = kWrongOnPurpose.contains(name);
      QVERIFY2(shown == QString::fromStdString(text) +
                            (expect_wrong ? QStringLiteral(" — неверно") : QStringLiteral(" — верно")),
               qPrintable(QString::fromStdString(name) + QStringLiteral(": ") + shown));
      ++(expect_wrong ? wrong : right);
    }
    QCOMPARE(wrong, kWrongOnPurpose.size());

    // A cell typed again loses its mark until the next check.
    Type(*protocol, "A", QStringLiteral("2"));
    QCOMPARE(Shown(*protocol, "A"), QStringLiteral("2"));
    Type(*protocol, "A", QString::fromStdString(typed.at("A")));
    QCOMPARE(Shown(*protocol, "A"), QString::fromStdString(typed.at("A")));
    PressCheck(*protocol);
    QCOMPARE(program_->protocol.calculation().checks, 2u);
    QCOMPARE(Shown(*protocol, "A"), QString::fromStdString(typed.at("A")) + QStringLiteral(" — верно"));

    // The recovery copy carries the calculation (its policy comes from the
    // variant at the next start).
    QVERIFY(program_->protocol.FlushRecovery());
    QFile recovery(program_->protocol.recovery_path());
    QVERIFY(recovery.open(QIODevice::ReadOnly));
    QVERIFY(recovery.readAll().contains("\r\ncalculation,1\r\nresults,shown\r\ntolerance,\"1 %, 1°\"\r\nchecks,2\r\n"));

    const QString saved = dir_.filePath(QStringLiteral("ivanov.csv"));
    QVERIFY(protocol->SaveFile(saved));
    QVERIFY(!program_->protocol.modified());

    // The teacher's check counts what the window marked.
    int status = -1;
    const QJsonObject file =
        QJsonDocument::fromJson(
            RunTool({QStringLiteral("--verify"), saved, QStringLiteral("--format"), QStringLiteral("json")}, &status)
                .toUtf8())
            .object()[QStringLiteral("files")]
            .toArray()[0]
            .toObject();
    QCOMPARE(status, 0);
    const QJsonObject calculation = file[QStringLiteral("calculation")].toObject();
    QCOMPARE(calculation[QStringLiteral("right")].toInt(), int(right));
    QCOMPARE(calculation[QStringLiteral("wrong")].toInt(), int(wrong));
    QCOMPARE(calculation[QStringLiteral("empty")].toInt(), 0);
    QCOMPARE(calculation[QStringLiteral("checks")].toInt(), 2);
    std::set<std::string> wrong_cells;
    for (const QJsonValue cell : calculation[QStringLiteral("cells")].toArray())
      if (cell[QStringLiteral("mark")].toString() == QStringLiteral("wrong"))
        wrong_cells.insert(cell[QStringLiteral("name")].toString().toStdString());
    QCOMPARE(wrong_cells, kWrongOnPurpose);
    const QString text = RunTool({QStringLiteral("--verify"), saved});
    QVERIFY2(text.contains(QStringLiteral("расчёт: %1 из %2 верно; неверно: ").arg(right).arg(typed.size())),
             qPrintable(text));

    // A new protocol, then the saved one opened: the texts and the marks back.
    program_->protocol.Clear();
    QVERIFY(Shown(*protocol, "A").isEmpty());
    protocol->OpenFile(saved);
    QCOMPARE(program_->protocol.calculation().texts, typed);
    QCOMPARE(Shown(*protocol, "B"), QString::fromStdString(typed.at("B")) + QStringLiteral(" — неверно"));
    QCOMPARE(Shown(*protocol, "z 1хх"), QString::fromStdString(typed.at("z 1хх")) + QStringLiteral(" — верно"));

    // The PDF prints the texts with the marks.
    const QString pdf = dir_.filePath(QStringLiteral("ivanov.pdf"));
    {
      RecordedErrors errors;
      protocol->ExportPdf(pdf);
      QCOMPARE(errors.texts, std::vector<std::string>{});
    }
    const QString report = PdfText(pdf);
    QCOMPARE(report.count(QStringLiteral("— неверно")), qsizetype(kWrongOnPurpose.size()));
    QCOMPARE(report.count(QStringLiteral("— верно")), qsizetype(right));
    QVERIFY2(report.contains(QStringLiteral("проверок: 2")), qPrintable(report));
    QVERIFY(report.contains(QString::fromStdString(typed.at("z 1хх"))));
    // The chart draws no curve of the program's: it would give table 5 away.
    QVERIFY2(report.contains(QStringLiteral("по A, B, C, D из опытов: расчёт — часть работы студента")),
             qPrintable(report));
  }

  // Under hidden the student fills the cells and sees no mark: no check,
  // none in the PDF; the teacher's check marks them.
  void hiddenShowsNoMark() {
    Start(Assign(QStringLiteral("hidden")));
    RecordRows(window(), std::vector<BenchSetting>(kFourTests.begin(), kFourTests.end()));
    ProtocolWindow* protocol = Protocol();
    QVERIFY(!protocol->check_action()->isEnabled());
    // The reference of z 1хх with a comma and the unit: right.
    QString z;
    for (const twoport::StudentCell& cell : twoport::StudentCells(program_->protocol.derivation()))
      if (cell.name == "z 1хх") z = QString::fromStdString(twoport::ReferenceText(cell, ',')) + QStringLiteral(" Ом");
    Type(*protocol, "z 1хх", z);
    Type(*protocol, "B", QStringLiteral("1"));
    PressCheck(*protocol);
    QCOMPARE(program_->protocol.calculation().checks, 0u);
    QCOMPARE(Shown(*protocol, "z 1хх"), z);
    const QString saved = dir_.filePath(QStringLiteral("hidden.csv"));
    QVERIFY(protocol->SaveFile(saved));
    const QString pdf = dir_.filePath(QStringLiteral("hidden.pdf"));
    protocol->ExportPdf(pdf);
    const QString report = PdfText(pdf);
    QVERIFY(report.contains(z));
    QVERIFY2(!report.contains(QStringLiteral("верно")), qPrintable(report));
    const QString text = RunTool({QStringLiteral("--verify"), saved});
    QVERIFY2(text.contains(QStringLiteral("расчёт: 1 из 59 верно; неверно: B;")), qPrintable(text));
  }

  // A file whose section is damaged opens its rows and names the line; the
  // recovery copy brings the calculation back at the next start.
  void damagedSectionAndRecovery() {
    const QString variant = Assign(QStringLiteral("check"));
    Start(variant);
    RecordRows(window(), std::vector<BenchSetting>(kFourTests.begin(), kFourTests.end()));
    ProtocolWindow* protocol = Protocol();
    Type(*protocol, "B", QStringLiteral("1 + j2 Ом"));
    const QString saved = dir_.filePath(QStringLiteral("damaged.csv"));
    QVERIFY(protocol->SaveFile(saved));
    QFile file(saved);
    QVERIFY(file.open(QIODevice::Append));
    file.write("z 1хх,1,checked,extra\r\n");
    file.close();
    program_->protocol.Clear();
    protocol->OpenFile(saved);
    QCOMPARE(program_->protocol.records().size(), std::size_t(8));
    QCOMPARE(program_->protocol.calculation().texts.at("B"), std::string("1 + j2 Ом"));
    QVERIFY(!program_->protocol.calculation().texts.contains("z 1хх"));
    // The header's five lines, the column line, eight rows, then the
    // section's calculation, results, tolerance, checks and B: line 20.
    QVERIFY2(protocol->notice()->isVisibleTo(protocol) &&
                 protocol->notice()->text().contains(QStringLiteral("строка 20: ожидалось имя ячейки")),
             qPrintable(protocol->notice()->text()));

    // Typed and not saved: the next start restores it from the recovery copy.
    Type(*protocol, "Zc1", QStringLiteral("75∠42°"));
    QVERIFY(program_->protocol.FlushRecovery());
    Start(variant);
    QCOMPARE(program_->protocol.calculation().texts.at("Zc1"), std::string("75∠42°"));
    QCOMPARE(program_->protocol.calculation().texts.at("B"), std::string("1 + j2 Ом"));
  }

 private:
  // The first student's variant file of an --assign with --results.
  QString Assign(const QString& results) {
    const QString names = dir_.filePath(QStringLiteral("group.txt"));
    QFile list(names);
    if (!list.open(QIODevice::WriteOnly)) qFatal("cannot write the names file");
    list.write("Иванов Иван\tЭТ-21\n");
    list.close();
    const QString folder = dir_.filePath(QStringLiteral("class-") + results);
    int status = -1;
    RunTool({QStringLiteral("--names"), names, QStringLiteral("--assign"), folder, QStringLiteral("--seed"),
             QStringLiteral("2024"), QStringLiteral("--overwrite"), QStringLiteral("--results"), results},
            &status);
    if (status != 0) qFatal("twoport-readings --assign failed");
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.twoport-variant")});
    if (files.size() != 1) qFatal("no variant file");
    return QDir(folder).filePath(files[0]);
  }

  void Start(const QString& variant) {
    BenchStart start;
    start.variant = twoport::ReadVariantFile(variant.toStdString());
    start.variant_file = variant.toStdString();
    program_.reset();  // the one before lets its recovery copy go
    program_ = std::make_unique<BenchProgram>(std::move(start));
    program_->window.show();
    if (!QTest::qWaitForWindowActive(&program_->window)) qFatal("the bench window never became active");
  }

  TForm3& window() { return program_->window; }

  ProtocolWindow* Protocol() {
    auto* commands = window().findChild<ProtocolCommands*>();
    commands->ShowWindow();
    // Its shortcuts act in the active window.
    if (!QTest::qWaitForWindowActive(commands->window())) qFatal("the protocol window never became active");
    return commands->window();
  }

  // Where the cell `name` is shown.
  std::pair<QTableView*, QModelIndex> Find(ProtocolWindow& protocol, const std::string& name) {
    for (QTableView* view : Views(protocol)) {
      auto* model = static_cast<TextTableModel*>(view->model());
      for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
          if (const StudentCellView* cell = model->student_cell(model->index(r, c)); cell && cell->name == name)
            return {view, model->index(r, c)};
    }
    qFatal("no cell %s", name.c_str());
  }

  QString Shown(ProtocolWindow& protocol, const std::string& name) {
    const auto [view, index] = Find(protocol, name);
    return index.data(Qt::DisplayRole).toString();
  }

  // Ctrl+Enter in the table shown, as the student checks.
  void PressCheck(ProtocolWindow& protocol) {
    protocol.activateWindow();
    QTRY_VERIFY(QApplication::activeWindow() == &protocol);
    protocol.tabs()->setCurrentIndex(0);
    protocol.derived_view(0)->setFocus();
    QTest::keyClick(protocol.derived_view(0), Qt::Key_Return, Qt::ControlModifier);
  }

  // Types `text` into the cell's editor and presses Enter.
  void Type(ProtocolWindow& protocol, const std::string& name, const QString& text) {
    const auto [view, index] = Find(protocol, name);
    // Table 2 and its check share a page of the tabs.
    protocol.tabs()->setCurrentWidget(protocol.tabs()->indexOf(view) >= 0 ? view : view->parentWidget());
    view->setCurrentIndex(index);
    view->edit(index);
    // An editor closed before waits to be deleted, hidden.
    QLineEdit* editor = nullptr;
    for (QLineEdit* open : view->findChildren<QLineEdit*>())
      if (open->isVisible()) editor = open;
    if (editor == nullptr) qFatal("no editor for %s", name.c_str());
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits on a queued call.
    QCoreApplication::sendPostedEvents(view->itemDelegate(), QEvent::MetaCall);
  }

  QTemporaryDir dir_;
  std::unique_ptr<BenchProgram> program_;
};

TWOPORT_PROGRAM_TEST_MAIN(CalculationWindowTest)

#include "calculation-window-test.moc"
