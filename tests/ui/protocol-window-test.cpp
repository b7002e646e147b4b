// The protocol window on real widgets over the real bench window: recording
// and its refusals, deleting and undoing, the note, the marks, the screen
// reader's view of the tables, the keyboard, the files, the report and the
// help page.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "exercise/derivation.h"
#include "exercise/protocol-file.h"
#include "tests/ui/file-size-limit.h"
#include "tests/ui/protocol-test-support.h"
#include "tests/ui/ui-test-support.h"
#include "ui/bench/Unit3.h"
#include "ui/bench/track-bar.h"
#include "ui/common/announcer.h"
#include "ui/common/procedure-help.h"
#include "ui/common/translations.h"
#include "ui/protocol/protocol-book.h"
#include "ui/protocol/protocol-header-form.h"
#include "ui/protocol/protocol-models.h"
#include "ui/protocol/protocol-window.h"

using twoport::ProtocolRecord;

namespace {

// The order matches columns[] in recordTakesTheBenchsState(), which pairs label i with column i.
// BenchSnapshot() reads the same labels.
const char* const kReadingLabels[] = {"Label7", "Label11", "Label12", "Label13", "Label14"};  // U1 I1 U2 I2 P

// The content as hex, so that a failed comparison prints any byte legibly. A file that cannot be
// opened gives a marker that no hex text can equal, while an empty file gives an empty string.
QString Bytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<no file %1>").arg(path);
  return QString::fromLatin1(file.readAll().toHex());
}

// The content as it is. Unlike in Bytes(), a file that cannot be opened looks the same as an empty
// one, so a test that cares about the difference has to check it separately.
QByteArray Raw(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when QFile took all the bytes; the file is flushed and closed as `file` goes out of
// scope on return.
bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The model's answer for one cell as text. A role the model gives nothing for becomes an empty
// string, so checks on whether a role is set ask the model directly with isValid().
QString Cell(QAbstractItemModel* model, int row, MeasurementColumn column, int role = Qt::DisplayRole) {
  return model->data(model->index(row, int(column)), role).toString();
}

// Answers the next message box the moment it shows, with the button of that
// text, and keeps its text.
class BoxAnswer : public QObject {
 public:
  // Works by polling, since a modal box runs an event loop of its own in which timers go on firing
  // while the code that opened the box waits. The object must therefore exist before the action
  // that brings the question up.
  explicit BoxAnswer(QString button) : button_(std::move(button)) {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [this] {
      // Null while no modal widget is open, and also when the open one is not a message box; the
      // timer then simply tries again 10 ms later.
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      text = box->text() + QLatin1Char(' ') + box->informativeText();
      for (QAbstractButton* b : box->buttons()) {
        // The label is compared whole, so it has to be given exactly as shown: "Сохранить…" ends
        // in the single character for an ellipsis, not in three points.
        if (b->text() == button_) {
          // Stopped before the click, because the click may run further code with its own event
          // loop; a second box must not be answered by this object.
          timer_.stop();
          b->click();
          return;
        }
      }
      // With no such button the box is rejected, so the test is not left waiting in it, and the
      // text kept says which button was missing.
      text += QStringLiteral(" (no button ") + button_ + QLatin1Char(')');
      timer_.stop();
      box->reject();
    });
    timer_.start();
  }
  QString text;

 private:
  QString button_;
  QTimer timer_;
};

// The text of every message box shown while it lives, answered or not.
class ShownBoxes : public QObject {
 public:
  // A filter on the application sees the events of the widgets before they get them, so a box is
  // noticed whoever opens it. QObject takes the filter off when this object is destroyed.
  ShownBoxes() { qApp->installEventFilter(this); }
  QStringList texts;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* box = qobject_cast<QMessageBox*>(watched)) texts << box->text();
    }
    // False lets the event go on to its widget: the filter only watches and changes nothing.
    return false;
  }
};

}  // namespace

// QTest calls init() and cleanup() around each test function and around each of its data rows, so
// every case starts with its own folder, an empty book and a new bench window.
class ProtocolWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    UsePointSeparator();
    QStandardPaths::setTestModeEnabled(true);
    // As the program picks it: run under C and under ru_RU, both Russian.
    InstallTranslations();
    // The texts expected below are Russian literals; another language is caught here once instead
    // of in each comparison.
    QCOMPARE(InstalledLanguage(), UiLanguage::kRussian);
  }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // A folder of its own inside the temporary one keeps the recovery copy of one test from being
    // restored in the next. quittingWithUnsavedRowsAsks() opens a second book on the same folder
    // to play the next start of the program.
    book_ = std::make_unique<ProtocolBook>(dir_->filePath(QStringLiteral("data")));
    QVERIFY(ShowBenchWindow(window_));
    // Nothing here deletes commands_ directly, and cleanup() counts on the protocol window going
    // with the bench window. The pointer must not be used after window_.reset() until the next
    // init() sets it.
    commands_ = new ProtocolCommands(*window_, *window_->WorkMenu(), window_->bench(), *book_);
  }

  void cleanup() {
    window_.reset();  // and the protocol window with it, before its book
    book_.reset();
    dir_.reset();
  }

  // The values of a row are streamed in the order and with the types of the addColumn calls; QTest
  // stops the run when a type does not match. The switches are ints and are turned into bools in
  // the test.
  void recordTakesTheBenchsState_data() {
    QTest::addColumn<int>("load");
    QTest::addColumn<int>("short_circuit");
    QTest::addColumn<int>("c0");
    QTest::addColumn<int>("reverse");
    QTest::addColumn<int>("rheostat");
    QTest::addColumn<QString>("test");
    QTest::addColumn<QString>("said");  // by the bench window's announcer
    QTest::newRow("1хх") << 0 << 0 << 0 << 0 << 100 << "1хх"
                         << "1хх, прямое включение, без C0";
    QTest::newRow("1кз with C0") << 1 << 1 << 1 << 0 << 100 << "1кз"
                                 << "1кз, прямое включение, с C0";
    QTest::newRow("2хх") << 0 << 0 << 0 << 1 << 100 << "2хх"
                         << "2хх, обратное включение, без C0";
    // The rheostat is not read under a short circuit: the row keeps the slider's place.
    QTest::newRow("2кз, rheostat at 30") << 1 << 1 << 0 << 1 << 30 << "2кз"
                                         << "2кз, обратное включение, без C0";
    QTest::newRow("under load at 40") << 1 << 0 << 0 << 0 << 40 << "Rн = 40 Ом"
                                      << "Rн = 40 Ом, прямое включение, без C0";
    QTest::newRow("under load, reverse, C0") << 1 << 0 << 1 << 1 << 70 << "Rн = 70 Ом"
                                             << "Rн = 70 Ом, обратное включение, с C0";
  }

  void recordTakesTheBenchsState() {
    QFETCH(int, load);
    QFETCH(int, short_circuit);
    QFETCH(int, c0);
    QFETCH(int, reverse);
    QFETCH(int, rheostat);
    QFETCH(QString, test);
    QFETCH(QString, said);
    const BenchSetting setting{"row", load != 0, short_circuit != 0, c0 != 0, reverse != 0, 100, rheostat};
    SetBench(*window_, setting);
    // Taken after the bench is set and before the key, so that a difference can only come from the
    // recording.
    const QStringList before = BenchSnapshot();
    // Connected after SetBench(), whose own recalculations must not be counted.
    QSignalSpy recalculations(window_.get(), &TForm3::recalculated);

    PressRecord(*window_);

    QCOMPARE(recalculations.count(), 0);  // recording never changes the bench
    QCOMPARE(BenchSnapshot(), before);
    QCOMPARE(book_->records().size(), std::size_t(1));
    // ExpectedRecord() runs the bench model apart from the window, so the row is checked against a
    // second calculation and not against what the window itself shows.
    QCOMPARE(book_->records()[0], ExpectedRecord(setting));
    // Heard with what tells it from a row of the same test.
    QCOMPARE(window_->findChild<Announcer*>()->accessibleName(), QStringLiteral("Записана строка 1: ") + said);
    // The row in the window shows what the bench's labels show.
    QAbstractItemModel* model = commands_->window()->measurements()->model();
    QCOMPARE(model->rowCount(), 1);
    const MeasurementColumn columns[] = {MeasurementColumn::kU1, MeasurementColumn::kI1, MeasurementColumn::kU2,
                                         MeasurementColumn::kI2, MeasurementColumn::kP};
    // Ties the row to the real widgets as well: each reading must be the very text of its label,
    // with the same rounding and separator.
    for (int i = 0; i < 5; ++i) {
      QCOMPARE(Cell(model, 0, columns[i]), Child<QLabel>(window_.get(), kReadingLabels[i])->text());
    }
    QCOMPARE(Cell(model, 0, MeasurementColumn::kNumber), QStringLiteral("1"));
    QCOMPARE(Cell(model, 0, MeasurementColumn::kTest), test);
    QCOMPARE(Cell(model, 0, MeasurementColumn::kC0), c0 ? QStringLiteral("да") : QStringLiteral("нет"));
    QCOMPARE(Cell(model, 0, MeasurementColumn::kConnection),
             reverse ? QStringLiteral("обратное") : QStringLiteral("прямое"));
    QCOMPARE(Cell(model, 0, MeasurementColumn::kL1), QStringLiteral("0.2"));
    // Rн as the circuit has it: open, shorted, or the rheostat.
    QCOMPARE(Cell(model, 0, MeasurementColumn::kRn), !load           ? QStringLiteral("∞")
                                                     : short_circuit ? QStringLiteral("0")
                                                                     : QString::number(rheostat));
  }

  // Ctrl+R records from the protocol window too, and Ctrl+Z there takes the row back.
  void recordFromTheProtocolWindow() {
    SetBench(*window_, kFourTests[2]);
    // The shortcut reaches its action only in the active window, which is why OpenProtocolWindow()
    // waits for the activation before it returns.
    ProtocolWindow* protocol = OpenProtocolWindow();
    QTest::keyClick(protocol, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(book_->records().size(), std::size_t(1));
    QCOMPARE(book_->records()[0], ExpectedRecord(kFourTests[2]));
    QTest::keyClick(protocol, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(book_->records().size(), std::size_t(0));
  }

  // The situation is a key that refusal() turns into steps on the bench. "none" matches none of
  // its branches, so that case records on a bench left as it was opened.
  void refusal_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("box");
    QTest::newRow("before any recalculation")
        << "none"
        << "Показаний ещё нет: соберите схему опыта, включите источник кнопкой ON, затем запишите показания.";
    QTest::newRow("after C1 = 0")
        << "C1 = 0"
        << "Последний пересчёт остановлен ошибкой «Floating point division by zero.»: показания не записаны. "
           "Исправьте параметры и пересчитайте, затем запишите показания.";
    QTest::newRow("source off") << "off"
                                << "Источник выключен: показания не записаны. Включите источник кнопкой ON.";
    QTest::newRow("source on at 0 V")
        << "0 V"
        << "Напряжение источника равно нулю: показания не записаны. Поднимите напряжение движком U1.";
  }

  void refusal() {
    QFETCH(QString, situation);
    QFETCH(QString, box);
    // Set up before the bench is touched, since with C1 = 0 the bench reports an error of its own
    // first.
    RecordedErrors errors;
    if (situation == QStringLiteral("C1 = 0")) {
      // C1 is changed before SetBench(), so the recalculation started there already divides by
      // zero.
      Child<QLineEdit>(window_.get(), "c1in")->setText(QStringLiteral("0"));
      SetBench(*window_, kFourTests[0]);
      QVERIFY(!errors.texts.empty());  // the bench's own box
      QCOMPARE(errors.texts.back(), std::string("Floating point division by zero."));
    } else if (situation == QStringLiteral("0 V")) {
      BenchSetting zero = kFourTests[0];
      zero.voltage = 0;
      SetBench(*window_, zero);
    } else if (situation == QStringLiteral("off")) {
      // The source is switched on first and then off, so readings did exist; the refusal has to
      // name the source and not the missing readings.
      SetBench(*window_, kFourTests[0]);
      Child<QPushButton>(window_.get(), "Button2")->click();
    }
    // The count is compared with this one and not with zero, as after C1 = 0 the list already
    // holds the bench's own message.
    const std::size_t before = errors.texts.size();
    const QStringList bench = BenchSnapshot();

    PressRecord(*window_);

    QCOMPARE(errors.texts.size(), before + 1);
    QCOMPARE(QString::fromStdString(errors.texts.back()), box);
    QVERIFY(book_->records().empty());
    // A refused recording must not leave a step to undo either, or Ctrl+Z would appear to do
    // nothing.
    QCOMPARE(book_->undo_stack().count(), 0);
    QCOMPARE(BenchSnapshot(), bench);
  }

  // selected and remaining count from 0 within the three recorded rows, the announcement counts
  // from 1: deleting {0, 2} is said as "строки 1, 3" and leaves the row with index 1.
  void deleteAndUndo_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QList<int>>("remaining");
    QTest::addColumn<QString>("said");  // by the bench window's announcer
    QTest::newRow("the middle row") << QList<int>{1} << QList<int>{0, 2} << "Удалена строка 2";
    QTest::newRow("the first and the last") << QList<int>{0, 2} << QList<int>{1} << "Удалены строки 1, 3";
    QTest::newRow("all three") << QList<int>{0, 1, 2} << QList<int>{} << "Удалены строки 1, 2, 3";
  }

  void deleteAndUndo() {
    QFETCH(QList<int>, selected);
    QFETCH(QList<int>, remaining);
    QFETCH(QString, said);
    const std::vector<ProtocolRecord> rows = RecordRows({kFourTests[0], kFourTests[2], kFourTests[4]});
    std::vector<ProtocolRecord> left;
    // The expected rest is picked from the recorded rows by index, so the comparison also shows
    // that the order of the rows left has not changed.
    for (int i : remaining) left.push_back(rows[std::size_t(i)]);
    ProtocolWindow* protocol = OpenProtocolWindow();
    QTableView* view = protocol->measurements();
    view->setFocus();
    view->clearSelection();
    for (int row : selected) {
      // Without the Clear flag each call adds to the selection, which is how the first and the
      // last row get selected without the middle one.
      view->selectionModel()->select(view->model()->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(book_->records(), left);
    QCOMPARE(view->model()->rowCount(), int(left.size()));
    QCOMPARE(window_->findChild<Announcer*>()->accessibleName(), said);
    // Numbers are positions, not names: with the first and the last row gone, the former row 2 is
    // shown as 1.
    if (!left.empty()) QCOMPARE(Cell(view->model(), 0, MeasurementColumn::kNumber), QStringLiteral("1"));
    // One undo has to bring back all the deleted rows at their old places, so deleting several
    // rows is a single step.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(book_->records(), rows);
    QCOMPARE(view->model()->rowCount(), 3);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(book_->records(), left);
    // Undone once more, so that Ctrl+Y has something to redo: both it and Ctrl+Shift+Z above must
    // repeat the deletion.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(book_->records(), left);
  }

  // F2 edits the note; Delete inside the editor deletes a character, not the row.
  void noteEditIsUndoable() {
    RecordRows({kFourTests[0]});
    QTableView* view = OpenProtocolWindow()->measurements();
    QLineEdit* editor = EditFirstRow(view);
    QVERIFY(editor != nullptr);
    QCOMPARE(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Name),
             QStringLiteral("Примечание, Строка 1: 1хх"));
    editor->insert(QStringLiteral("повтор, "));  // QTest types ASCII only
    QTest::keyClicks(editor, QStringLiteral("\"C0\"!"));
    // The text ends in an exclamation mark. Left puts the cursor before it and Delete takes it
    // away, which leaves повтор, "C0"; had the key gone to the table, the row would be missing
    // below.
    QTest::keyClick(editor, Qt::Key_Left);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return);  // the delegate commits on the next turn of the loop
    QTRY_COMPARE(QString::fromStdString(book_->records()[0].note), QStringLiteral("повтор, \"C0\""));
    QCOMPARE(book_->records().size(), std::size_t(1));
    QCOMPARE(Cell(view->model(), 0, MeasurementColumn::kNote), QStringLiteral("повтор, \"C0\""));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    // The whole edit is one step to undo, not a step for each key pressed.
    QCOMPARE(book_->records()[0].note, std::string());
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(QString::fromStdString(book_->records()[0].note), QStringLiteral("повтор, \"C0\""));
  }

  // A note and the header's values hold what a row and a header line of the
  // file hold: 100 characters; a longer text keeps its first 100.
  void notesAndHeaderHoldTheirLimit() {
    RecordRows({kFourTests[0]});
    ProtocolWindow* protocol = OpenProtocolWindow();
    QLineEdit* editor = EditFirstRow(protocol->measurements());
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->maxLength(), 100);
    // Escape drops the editor without a commit, so the note set through the book below meets no
    // open editor.
    QTest::keyClick(editor, Qt::Key_Escape);
    for (std::size_t i = 0; i < 5; ++i) QCOMPARE(protocol->header_form()->field(i)->maxLength(), 100);
    // The letter takes two bytes in UTF-8, so this is 150 characters in 300 bytes. Keeping 100
    // characters means keeping 200 bytes; a limit counted in bytes would stop at 50 letters or
    // could cut one in half.
    const std::string cyrillic = QString(150, QChar(u'ж')).toStdString();
    // Goes past the editor and its maxLength, so here the book itself has to cut the text.
    book_->SetNote(0, cyrillic);
    QCOMPARE(QString::fromStdString(book_->records()[0].note), QString(100, QChar(u'ж')));
    book_->SetHeader({.student = cyrillic});
    QCOMPARE(QString::fromStdString(book_->header().student), QString(100, QChar(u'ж')));
  }

  void rowsWithOtherElementsAreMarked() {
    RecordRows({kFourTests[0]});
    // The first row keeps the R1 the bench started with, the second is recorded with 30. The text
    // is set before SetBench(), so the recalculation there uses it.
    Child<QLineEdit>(window_.get(), "r1in")->setText(QStringLiteral("30"));
    SetBench(*window_, kFourTests[2]);
    PressRecord(*window_);
    QCOMPARE(book_->records().size(), std::size_t(2));
    ProtocolWindow* protocol = OpenProtocolWindow();
    QAbstractItemModel* model = protocol->measurements()->model();
    const QString mark = QString::fromUtf8(twoport::kOtherElements);
    QVERIFY2(Cell(model, 0, MeasurementColumn::kU1, Qt::ToolTipRole).startsWith(mark),
             qPrintable(Cell(model, 0, MeasurementColumn::kU1, Qt::ToolTipRole)));
    // The colour marks a row with other elements and the bold font a row in use. Each is checked
    // on both rows, so that neither mark appears where it does not belong.
    QVERIFY(model->data(model->index(0, 0), Qt::ForegroundRole).isValid());
    // The row the tables use instead: bold, and it says so.
    const QString used = QStringLiteral("строка используется в таблицах");
    QCOMPARE(Cell(model, 1, MeasurementColumn::kU1, Qt::ToolTipRole), used);
    QVERIFY(!model->data(model->index(1, 0), Qt::ForegroundRole).isValid());
    QVERIFY(model->data(model->index(1, 0), Qt::FontRole).value<QFont>().bold());
    QVERIFY(!model->data(model->index(0, 0), Qt::FontRole).isValid());
    // A screen reader hears the mark as the cell's description.
    QAccessibleTableInterface* table = AccessibleTable(protocol->measurements());
    QVERIFY(table != nullptr);
    QCOMPARE(table->cellAt(0, int(MeasurementColumn::kU1))->text(QAccessible::Description), mark);
    QCOMPARE(table->cellAt(1, int(MeasurementColumn::kU1))->text(QAccessible::Description), used);
  }

  // The views as a screen reader reads them: named tables, cells with their
  // texts and column headers, unknown values with their reasons.
  void screenReadersReadTheTables() {
    ProtocolWindow* protocol = OpenProtocolWindow();
    // Derived views count from 0 and the tables of the report from 2, so view 0 is table 2.
    // Nothing is recorded yet, hence its values are unknown.
    QTableView* impedances = protocol->derived_view(0);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(impedances);
    QVERIFY(face != nullptr);
    QCOMPARE(face->role(), QAccessible::Table);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Таблица 2. Входные сопротивления"));
    QAccessibleTableInterface* table = face->tableInterface();
    QVERIFY(table != nullptr);
    const QString reason = QString::fromStdString(twoport::NotRecordedReason(twoport::TestKind::k1xx));
    QAccessibleInterface* z = table->cellAt(0, 1);
    // The reason once, as the description; the name is the text shown.
    QCOMPARE(z->text(QAccessible::Name), QStringLiteral("неизвестно"));
    QCOMPARE(z->text(QAccessible::Description), reason);
    QCOMPARE(impedances->model()->data(impedances->model()->index(0, 1), Qt::ToolTipRole).toString(), reason);
    QCOMPARE(impedances->model()->data(impedances->model()->index(0, 1)).toString(), QStringLiteral("неизвестно"));

    // With all eight rows recorded the derived values become known; the cell read above as unknown
    // is read again near the end of the test.
    RecordRows(std::vector<BenchSetting>(kFourTests.begin(), kFourTests.end()));
    QAccessibleTableInterface* measurements = AccessibleTable(protocol->measurements());
    QCOMPARE(QAccessible::queryAccessibleInterface(protocol->measurements())->text(QAccessible::Name),
             QStringLiteral("Таблица 1. Измерения"));
    QCOMPARE(measurements->rowCount(), 8);
    QCOMPARE(measurements->columnCount(), kMeasurementColumnCount);
    QAccessibleInterface* i1 = measurements->cellAt(2, int(MeasurementColumn::kI1));
    QCOMPARE(i1->text(QAccessible::Name), QString::fromStdString(ExpectedRecord(kFourTests[2]).labels[1]));
    // Qt 6.4 makes a new header cell for each call and keeps none: handed to
    // the cache, it is freed with it.
    QAccessibleInterface* header = i1->tableCellInterface()->columnHeaderCells().value(0);
    QVERIFY(header != nullptr);
    QAccessible::registerAccessibleInterface(header);
    QCOMPARE(header->text(QAccessible::Name), QStringLiteral("I1, А"));
    QAccessibleInterface* row_header = i1->tableCellInterface()->rowHeaderCells().value(0);
    QVERIFY(row_header != nullptr);
    QAccessible::registerAccessibleInterface(row_header);
    QCOMPARE(row_header->text(QAccessible::Name), QStringLiteral("Строка 3: 1кз"));
    // Every row of every derived table is named, by its first cell.
    for (int i = 0; i < 4; ++i) {
      QAccessibleTableInterface* derived = AccessibleTable(protocol->derived_view(i));
      for (int r = 0; r < derived->rowCount(); ++r) {
        // The last column is the farthest from the naming first cell, so the name must come from
        // the row's header and not from the cell itself.
        QAccessibleInterface* cell = derived->cellAt(r, derived->columnCount() - 1);
        QAccessibleInterface* named = cell->tableCellInterface()->rowHeaderCells().value(0);
        QVERIFY2(named != nullptr, qPrintable(QStringLiteral("table %1 row %2").arg(i + 2).arg(r)));
        QAccessible::registerAccessibleInterface(named);
        QVERIFY2(!named->text(QAccessible::Name).isEmpty(),
                 qPrintable(QStringLiteral("table %1 row %2").arg(i + 2).arg(r)));
        // The header must repeat the first cell's text: a name that is merely not empty, such as a
        // row number, would not do.
        QCOMPARE(named->text(QAccessible::Name), derived->cellAt(r, 0)->text(QAccessible::Name));
      }
    }
    QAccessibleInterface* r1 = AccessibleTable(protocol->derived_view(2))->cellAt(0, 1);
    QAccessibleInterface* r1_header = r1->tableCellInterface()->rowHeaderCells().value(0);
    QAccessible::registerAccessibleInterface(r1_header);
    QCOMPARE(r1_header->text(QAccessible::Name), QStringLiteral("Т-схема: R1"));
    // The check of table 2, on its tab under it: each column under its own header.
    QTableView* check = protocol->check_view();
    QCOMPARE(check->objectName(), QStringLiteral("impedanceCheck"));
    QVERIFY(protocol->tabs()->widget(0)->isAncestorOf(check));
    QVERIFY(protocol->tabs()->widget(0)->isAncestorOf(impedances));
    QCOMPARE(QAccessible::queryAccessibleInterface(check)->text(QAccessible::Name),
             QStringLiteral("Проверка Z1хх/Z2хх = Z1кз/Z2кз"));
    QAccessibleTableInterface* checked = AccessibleTable(check);
    QCOMPARE(checked->rowCount(), 1);
    QCOMPARE(AccessibleTable(impedances)->rowCount(), 4);
    const QString check_headers[] = {QStringLiteral("Проверка"), QStringLiteral("Z1хх/Z2хх"),
                                     QStringLiteral("Z1кз/Z2кз"), QStringLiteral("Разница")};
    for (int c = 0; c < 4; ++c) {
      QAccessibleInterface* column = checked->cellAt(0, c)->tableCellInterface()->columnHeaderCells().value(0);
      QVERIFY(column != nullptr);
      QAccessible::registerAccessibleInterface(column);
      QCOMPARE(column->text(QAccessible::Name), check_headers[c]);
      QAccessibleInterface* named = checked->cellAt(0, c)->tableCellInterface()->rowHeaderCells().value(0);
      QVERIFY(named != nullptr);
      QAccessible::registerAccessibleInterface(named);
      QCOMPARE(named->text(QAccessible::Name), QStringLiteral("Z1хх/Z2хх = Z1кз/Z2кз"));
    }
    QVERIFY2(checked->cellAt(0, 3)->text(QAccessible::Name).endsWith(QStringLiteral(" %")),
             qPrintable(checked->cellAt(0, 3)->text(QAccessible::Name)));
    QVERIFY(checked->cellAt(0, 1)->text(QAccessible::Name).contains(QStringLiteral("∠")));
    // Known now: the cell says its value alone.
    const QString known = impedances->model()->data(impedances->model()->index(0, 1)).toString();
    QVERIFY(known.endsWith(QStringLiteral(" Ом")));
    QCOMPARE(AccessibleTable(impedances)->cellAt(0, 1)->text(QAccessible::Name), known);
    for (int i = 0; i < 4; ++i) {
      QVERIFY2(QAccessible::queryAccessibleInterface(protocol->derived_view(i))
                   ->text(QAccessible::Name)
                   .startsWith(QStringLiteral("Таблица %1. ").arg(i + 2)),
               qPrintable(QString::number(i)));
    }
  }

  // Tab walks from the measurements to the tab bar and into the table shown.
  void keyboardReachesEveryTable() {
    ProtocolWindow* protocol = OpenProtocolWindow();
    protocol->measurements()->setFocus();
    QCOMPARE(QApplication::focusWidget(), protocol->measurements());
    for (int tab = 0; tab < 4; ++tab) {
      // Each turn starts again from the measurements, as the last one ended on the tab bar.
      protocol->measurements()->setFocus();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), protocol->tabs()->tabBar());
      // The tab is changed by code, so the focus stays on the tab bar and the next Tab key has to
      // find the table of the new page, not that of the page shown before.
      protocol->tabs()->setCurrentIndex(tab);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), protocol->derived_view(tab));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
      QCOMPARE(QApplication::focusWidget(), protocol->tabs()->tabBar());
    }
  }

  // Every command has a shortcut, and no two commands of a window share one.
  void everyCommandHasItsOwnShortcut() {
    QList<QAction*> bench_commands;
    for (QAction* action : window_->WorkMenu()->actions()) {
      if (!action->isSeparator()) bench_commands << action;
    }
    ProtocolWindow* protocol = commands_->window();
    QList<QAction*> protocol_commands;
    for (QAction* menu : protocol->menuBar()->actions()) {
      for (QAction* action : menu->menu()->actions()) {
        if (!action->isSeparator()) protocol_commands << action;
      }
    }
    // The lower bounds guard the loop below: over empty lists it would pass without having checked
    // anything.
    QVERIFY(bench_commands.size() >= 3);
    QVERIFY(protocol_commands.size() >= 12);
    for (const QList<QAction*>& commands : {bench_commands, protocol_commands}) {
      // A new map for each window, so a command such as Ctrl+R may have the same keys in both
      // windows.
      QMap<QString, QString> owner;
      for (QAction* action : commands) {
        QVERIFY2(!action->shortcuts().isEmpty(), qPrintable(action->text()));
        for (const QKeySequence& key : action->shortcuts()) {
          const QString keys = key.toString();
          // A key met twice is accepted when both times belong to a command with the same text;
          // two different texts fail, and the message names both.
          QVERIFY2(!owner.contains(keys) || owner[keys] == action->text(),
                   qPrintable(keys + QStringLiteral(": ") + owner.value(keys) + QStringLiteral(", ") + action->text()));
          owner[keys] = action->text();
        }
      }
    }
    // The bench's menu commands open their windows.
    QTest::keyClick(window_.get(), Qt::Key_M, Qt::ControlModifier);
    QTRY_VERIFY(protocol->isVisible());
    // F1 is sent only once the protocol window is active, since its shortcut would not fire before
    // that.
    QTRY_COMPARE(QApplication::activeWindow(), protocol);
    QTest::keyClick(protocol, Qt::Key_F1);
    QTRY_VERIFY(commands_->help_window()->isVisible());
  }

  void helpPageIsTheStudentsGuide() {
    QTest::keyClick(window_.get(), Qt::Key_F1);
    ProcedureHelp* help = commands_->help_window();
    QTRY_VERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("Порядок выполнения работы"));
    const QString text = help->browser()->toPlainText();
    for (const char* part :
         {"Порядок выполнения работы", "обратное включение", "Ключ C0", "b0 < 2·|b|", "A = √(Z1хх / (Z2хх − Z2кз))",
          "B = A·Z2кз", "Zc1 = √(Z1хх·Z1кз)", "g = ln(√(AD) + √(BC))", "Записать показания", "неизвестно"}) {
      QVERIFY2(text.contains(QString::fromUtf8(part)), part);
    }
    QTRY_COMPARE(QApplication::activeWindow(), help);
    // The key goes to the text browser and not to the window, because that is where a reader's
    // focus would be; the browser must not swallow it.
    QTest::keyClick(help->browser(), Qt::Key_Escape);
    QTRY_VERIFY(!help->isVisible());
  }

  // Saved through the window, read back through it, saved again: the same bytes.
  void fileRoundTrip() {
    const std::vector<ProtocolRecord> rows =
        RecordRows(std::vector<BenchSetting>(kFourTests.begin(), kFourTests.end()));
    // The comma, the quotes and the line break are the characters a CSV field has to be quoted
    // for, so a slip in quoting or reading back shows in this note.
    book_->SetNote(3, "повтор, \"C0\" закрыт\nвторая строка");
    ProtocolWindow* protocol = OpenProtocolWindow();
    const QString first = dir_->filePath(QStringLiteral("протокол"));  // the suffix comes from the window
    const QString second = dir_->filePath(QStringLiteral("again.csv"));
    QString path = first;
    // The chooser holds path by reference, so each assignment to path below sets the answer for
    // the next command that asks for a file.
    protocol->SetFileChooser([&](ProtocolWindow::FileQuestion, const QString&) { return path; });

    Trigger(protocol, "saveProtocol");
    const QString saved = first + QStringLiteral(".csv");
    // Taken from the book and not from the bench model, as the note was added after the recording.
    const std::vector<ProtocolRecord> recorded = book_->records();
    QCOMPARE(Raw(saved), QByteArray::fromStdString(twoport::WriteProtocol(recorded)));
    QVERIFY(Raw(saved).startsWith(QByteArray(twoport::kProtocolHeader) + "\r\n"));
    QVERIFY(!book_->modified());
    QVERIFY(!protocol->isWindowModified());
    QVERIFY(protocol->windowTitle().contains(QStringLiteral("протокол.csv")));

    Trigger(protocol, "newProtocol");  // saved: it asks nothing
    QVERIFY(book_->records().empty());
    // Waits for the pending recovery work; after it an empty protocol must have no copy left for
    // the next start to restore.
    QVERIFY(book_->FlushRecovery());
    QVERIFY(!QFile::exists(book_->recovery_path()));

    path = saved;
    Trigger(protocol, "openProtocol");
    QCOMPARE(book_->records(), recorded);
    QCOMPARE(protocol->measurements()->model()->rowCount(), 8);
    QCOMPARE(Cell(protocol->measurements()->model(), 3, MeasurementColumn::kNote),
             QStringLiteral("повтор, \"C0\" закрыт\nвторая строка"));
    path = second;
    Trigger(protocol, "saveProtocolAs");
    // Equal bytes mean that reading lost or altered nothing, in the numbers, the note or the line
    // ends.
    QCOMPARE(Bytes(second), Bytes(saved));
    // After "save as" the book belongs to the new file, so the next plain save goes there.
    QCOMPARE(book_->file_name(), QFileInfo(second).absoluteFilePath());
  }

  void badFileLeavesTheProtocol_data() {
    QTest::addColumn<QByteArray>("content");
    // Two negative values stand for things that are no files with content: -1 for a FIFO and -2
    // for a folder, both made in the test itself.
    QTest::addColumn<qint64>("size");  // a sparse file of this size instead, when not 0
    QTest::addColumn<QString>("expected");
    const QByteArray header = QByteArray(twoport::kProtocolHeader) + "\r\n";
    const QByteArray row1 = "1,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n";
    QTest::newRow("empty file") << QByteArray() << qint64(0) << "строка 1";
    QTest::newRow("another header") << QByteArray("n,connection,c0\r\n") << qint64(0) << "строка 1";
    QTest::newRow("sideways connection") << header +
                                                "1,sideways,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n"
                                         << qint64(0) << "строка 2, столбец 2 (connection)";
    QTest::newRow("c0 of 2 on line 3") << header + row1 +
                                              "2,direct,2,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n"
                                       << qint64(0) << "строка 3, столбец 3 (c0)";
    QTest::newRow("voltage beyond the slider")
        << header + "1,direct,0,0,0,181,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n"
        << qint64(0) << "строка 2, столбец 6 (voltage)";
    // Under the separator ',' the values with a comma are quoted and otherwise in order, so the
    // letter inside I1 is the one thing to refuse.
    QTest::newRow("I1 the bench could not show")
        << header + "1,direct,0,0,0,100,100,1,\",\",26,\"0,2\",44,90,100,\"1,1x6\",\"46,77\",0,\"79,15\",\r\n"
        << qint64(0) << "строка 2, столбец 15 (I1)";
    QTest::newRow("R1 the bench could not read")
        << header + "1,direct,0,0,0,100,100,1,.,3y0,0.2,44,90,100,1.06,46.77,0,79.15,\r\n"
        << qint64(0) << "строка 2, столбец 10 (R1)";
    QTest::newRow("too few fields") << header + "1,direct\r\n" << qint64(0) << "строка 2";
    QTest::newRow("quote never closed")
        << header + row1 + "2,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\"note\r\n"
        << qint64(0) << "строка 3";
    QTest::newRow("a note that is not UTF-8")
        << header + "1,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\xff\r\n"
        << qint64(0) << "строка 2";
    // One byte over the limit, so the boundary itself is tried and not some size far beyond it.
    QTest::newRow("over 68 MiB") << QByteArray() << qint64(twoport::kMaxProtocolBytes + 1)
                                 << "файл протокола больше 68 МиБ, такой файл не открывается";
    // Refused before it is opened: a FIFO read would wait for a writer for ever.
    QTest::newRow("a FIFO") << QByteArray() << qint64(-1)
                            << "это не обычный файл (канал FIFO, сокет или устройство), протокол из него не читается";
    QTest::newRow("a folder") << QByteArray() << qint64(-2) << "это папка";
  }

  void badFileLeavesTheProtocol() {
    QFETCH(QByteArray, content);
    QFETCH(qint64, size);
    QFETCH(QString, expected);
    // A protocol from a file, with a row more since.
    RecordRows({kFourTests[0], kFourTests[1]});
    ProtocolWindow* protocol = OpenProtocolWindow();
    const QString good = dir_->filePath(QStringLiteral("good.csv"));
    // Saving gives the book a file name and clears the modified mark; the row recorded next sets
    // the mark again. The refused file then has a name, rows, a mark and a recovery copy that it
    // could spoil, and each is checked below.
    QVERIFY(protocol->SaveFile(good));
    RecordRows({kFourTests[2]});
    const std::vector<ProtocolRecord> before = book_->records();
    // The copy is brought up to date before its bytes are kept, or a late write of the third row
    // would look like a change made by the bad file.
    QVERIFY(book_->FlushRecovery());
    const QString recovery = Bytes(book_->recovery_path());
    const QString bad = dir_->filePath(QStringLiteral("bad.csv"));
    if (size == -1) {
      QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
    } else if (size == -2) {
      QVERIFY(QDir().mkdir(bad));
    } else {
      QVERIFY(Write(bad, content));
    }
    // Growing the empty file by resizing gives the size without writing the bytes.
    if (size > 0) QVERIFY(QFile::resize(bad, size));
    RecordedErrors errors;

    protocol->OpenFile(bad);
    if (size == -1) QVERIFY(QFile::remove(bad));
    if (size == -2) QVERIFY(QDir().rmdir(bad));

    QCOMPARE(errors.texts.size(), std::size_t(1));
    const QString box = QString::fromStdString(errors.texts[0]);
    // The message must begin with the place of the error; what follows it may be worded freely up
    // to the closing sentence.
    QVERIFY2(box.startsWith(QStringLiteral("Файл «%1» не открыт: %2").arg(bad, expected)), qPrintable(box));
    QVERIFY2(box.endsWith(QStringLiteral(". Протокол в окне не изменён.")), qPrintable(box));
    QCOMPARE(book_->records(), before);
    QCOMPARE(book_->file_name(), QFileInfo(good).absoluteFilePath());
    QVERIFY(book_->modified());
    QCOMPARE(protocol->measurements()->model()->rowCount(), 3);
    // Flushed again, so that a write still waiting after the refusal would show in the bytes.
    QVERIFY(book_->FlushRecovery());
    QCOMPARE(Bytes(book_->recovery_path()), recovery);
  }

  void failedSaveKeepsTheOldFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    // A path under a regular file fails even for root.
    QTest::newRow("parent is a regular file") << "parent"
                                              << "— файл, а не папка";
    QTest::newRow("a folder in the way") << "folder"
                                         << "на этом месте папка";
    // The file size limit stands in for a full disk, also for root.
    QTest::newRow("the disk fills up") << "full"
                                       << "запись прервалась";
  }

  void failedSaveKeepsTheOldFile() {
    QFETCH(QString, kind);
    QFETCH(QString, why);
    RecordRows({kFourTests[0], kFourTests[1]});
    ProtocolWindow* protocol = OpenProtocolWindow();
    const QString old = dir_->filePath(QStringLiteral("old.csv"));
    QVERIFY(protocol->SaveFile(old));
    const QString old_bytes = Bytes(old);
    // The third row makes the text to be saved differ from the file on disk, and be longer than
    // it.
    RecordRows({kFourTests[2]});
    const std::vector<ProtocolRecord> rows = book_->records();
    QString target = old;
    if (kind == QStringLiteral("parent")) {
      QVERIFY(Write(dir_->filePath(QStringLiteral("plain")), "text"));
      target = dir_->filePath(QStringLiteral("plain/protocol.csv"));
    } else if (kind == QStringLiteral("folder")) {
      target = dir_->filePath(QStringLiteral("folder"));
      QVERIFY(QDir().mkpath(target));
    }
    // Listed after the obstacle has been made and before the save, so an entry that is new at the
    // end can only come from the save.
    const QStringList entries = QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    RecordedErrors errors;

    bool saved = true;
    if (kind == QStringLiteral("full")) {
      // The limit is the size of the old file with its two rows, so the three rows cannot be
      // written in full. It is in force only inside this block; the checks and the cleanup run
      // without it.
      const FileSizeLimit limit(rlim_t(Raw(old).size()));  // the new text is longer
      saved = protocol->SaveFile(target);
    } else {
      saved = protocol->SaveFile(target);
    }

    QVERIFY(!saved);
    QCOMPARE(errors.texts.size(), std::size_t(1));
    const QString box = QString::fromStdString(errors.texts[0]);
    QVERIFY2(box.startsWith(QStringLiteral("Протокол не сохранён в «%1»: ").arg(target)), qPrintable(box));
    QVERIFY2(box.contains(why), qPrintable(box));
    QVERIFY2(box.endsWith(QStringLiteral("Строки остались в окне, прежний файл не изменён.")), qPrintable(box));
    QCOMPARE(Bytes(old), old_bytes);
    QCOMPARE(book_->records(), rows);
    QVERIFY(book_->modified());
    // A failed save to another place must not move the book there: it still belongs to the old
    // file.
    QCOMPARE(book_->file_name(), QFileInfo(old).absoluteFilePath());
    // No half-written file left beside the old one.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
  }

  // The answers are the labels of the box's buttons. Cancelling keeps the one row; the other two
  // answers end in an empty protocol, and only the last one writes a file.
  void newProtocolAsksWhenRowsAreUnsaved_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("rows_after");
    QTest::addColumn<bool>("saved");
    QTest::newRow("cancel") << "Отмена" << 1 << false;
    QTest::newRow("do not save") << "Не сохранять" << 0 << false;
    QTest::newRow("save first") << "Сохранить…" << 0 << true;
  }

  void newProtocolAsksWhenRowsAreUnsaved() {
    QFETCH(QString, answer);
    QFETCH(int, rows_after);
    QFETCH(bool, saved);
    RecordRows({kFourTests[0]});
    ProtocolWindow* protocol = OpenProtocolWindow();
    const QString path = dir_->filePath(QStringLiteral("asked.csv"));
    // NOLINTNEXTLINE(performance-no-automatic-move): a captured reference, copied at each call
    protocol->SetFileChooser([&](ProtocolWindow::FileQuestion, const QString&) { return path; });
    const QString recovery = book_->recovery_path();
    // Makes sure there is a recovery copy before the question, so that its disappearance below
    // means something.
    QVERIFY(book_->FlushRecovery());
    QVERIFY(QFile::exists(recovery));
    // Must exist before the command is triggered: the checks come right after Trigger() without
    // waiting, so the box has to be answered while the command runs.
    BoxAnswer box(answer);

    Trigger(protocol, "newProtocol");
    QVERIFY(book_->FlushRecovery());

    QVERIFY2(box.text.startsWith(QStringLiteral("Строки протокола (1) не сохранены в файл. Сохранить их, прежде "
                                                "чем начать новый протокол?")),
             qPrintable(box.text));
    QCOMPARE(int(book_->records().size()), rows_after);
    QCOMPARE(QFile::exists(path), saved);
    // The copy lives as long as there are unsaved rows: it stays after a cancel and goes with both
    // other answers.
    QCOMPARE(QFile::exists(recovery), rows_after > 0);
    if (saved) QCOMPARE(Raw(path), QByteArray::fromStdString(twoport::WriteProtocol({ExpectedRecord(kFourTests[0])})));
  }

  // The rows a book left in its recovery file come back in the next one, and
  // the window says so and from when.
  void restoredProtocolIsAnnounced() {
    const QString folder = dir_->filePath(QStringLiteral("other"));
    const std::vector<ProtocolRecord> rows = RecordRows({kFourTests[0], kFourTests[6]});
    const QString file = dir_->filePath(QStringLiteral("rows.csv"));
    QVERIFY(Write(file, QByteArray::fromStdString(twoport::WriteProtocol(rows))));
    QString recovery;
    {
      // Opened, then changed and not saved: the rows stay in the copy.
      ProtocolBook first(folder);
      // Opens two rows and deletes the one with index 1, the second. FlushRecovery() is not
      // called, so the end of this block, where the book is destroyed, has to leave the copy
      // complete.
      first.Open(file);
      first.DeleteRows({1});
      recovery = first.recovery_path();
      QCOMPARE(QFileInfo(recovery).fileName(), QStringLiteral("recovery.csv"));
    }
    // Read before the second book is opened, which might write the copy anew; the notice must give
    // this time to the second.
    const QDateTime written = QFileInfo(recovery).lastModified();
    ProtocolBook next(folder);
    QCOMPARE(next.records(), std::vector<ProtocolRecord>{rows[0]});
    QCOMPARE(next.recovery_path(), recovery);
    QCOMPARE(next.file_name(), QFileInfo(file).absoluteFilePath());  // the file they belong to
    QVERIFY(next.modified());
    // A second protocol window over the restored book, with the actions of the fixture's own
    // commands. It is declared after the book and so is destroyed before it.
    ProtocolWindow protocol(next, commands_->record(), commands_->help());
    protocol.show();
    QVERIFY(protocol.notice()->isVisible());
    QVERIFY2(protocol.notice()->text().contains(QStringLiteral("восстановлен")), qPrintable(protocol.notice()->text()));
    QVERIFY2(protocol.notice()->text().contains(written.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))),
             qPrintable(protocol.notice()->text()));
    QCOMPARE(protocol.measurements()->model()->rowCount(), 1);
    BoxAnswer box(QStringLiteral("Не сохранять"));
    Trigger(&protocol, "newProtocol");
    QVERIFY(!protocol.notice()->isVisible());
    QVERIFY(next.FlushRecovery());
    QVERIFY(!QFile::exists(recovery));
  }

  // A recovery copy that cannot be written is said above the tables, and
  // said no more once it can be again.
  void failedRecoveryCopyIsAnnounced() {
    ProtocolWindow* protocol = OpenProtocolWindow();
    const QString recovery = book_->recovery_path();
    QVERIFY(QDir().mkpath(recovery));  // a folder where the copy goes
    {
      // Said afterwards where Ctrl+R was pressed, the bench; the row is kept.
      RecordedErrors errors;
      RecordRows({kFourTests[0]});
      // The message comes after the key has been handled, hence the waiting comparison; the row
      // itself must be in the book regardless.
      QTRY_COMPARE(errors.texts.size(), std::size_t(1));
      QCOMPARE(QString::fromStdString(errors.texts[0]),
               QStringLiteral("Показания записаны в протокол, но не в резервную копию: резервная копия «%1» не "
                              "записана: на этом месте папка. Сохраните протокол в файл.")
                   .arg(recovery));
      QCOMPARE(book_->records().size(), std::size_t(1));
    }
    QVERIFY(!book_->FlushRecovery());
    QTRY_VERIFY(protocol->notice()->isVisible());
    QCOMPARE(
        protocol->notice()->text(),
        QStringLiteral("Внимание: резервная копия «%1» не записана: на этом месте папка. Сохраните протокол в файл.")
            .arg(recovery));
    // With the folder gone the next recording can write the copy again, and that is what takes the
    // notice away.
    QVERIFY(QDir().rmdir(recovery));
    RecordRows({kFourTests[1]});
    QVERIFY(book_->FlushRecovery());
    QTRY_VERIFY(!protocol->notice()->isVisible());
    // The copy must hold both rows, including the one whose writing failed; adding just the newest
    // row to a file that was never made would lose the first.
    QCOMPARE(Raw(recovery), QByteArray::fromStdString(twoport::WriteProtocol(book_->records())));
  }

  // A row appended to the recovery copy that does not reach it is said at
  // Ctrl+R with the real cause; the copy keeps the rows it had.
  void failedRecoveryAppendNamesTheCause_data() {
    QTest::addColumn<QString>("why");
    QTest::newRow("a full disk") << "запись прервалась: на диске нет места";
    QTest::newRow("over the file size limit") << "запись прервалась: файл больше, чем позволяет система";
    // The %1 is filled in by the test, since the path of the copy is not known until init() has
    // made the folder.
    QTest::newRow("a read-only file") << "файл «%1» только для чтения";
  }

  void failedRecoveryAppendNamesTheCause() {
    QFETCH(QString, why);
    RecordRows({kFourTests[0]});
    QVERIFY(book_->FlushRecovery());
    const QString recovery = book_->recovery_path();
    const QByteArray before = Raw(recovery);
    // Raw() gives nothing for a missing file too, so this proves there is a copy whose content can
    // be compared later.
    QVERIFY(!before.isEmpty());
    const QByteArray tag = QTest::currentDataTag();
    if (tag == "a full disk") {
      QVERIFY(QFile::remove(recovery));
      // On Linux each write to /dev/full fails for lack of space, so a link to it acts as a full
      // disk without filling one.
      QVERIFY(QFile::link(QStringLiteral("/dev/full"), recovery));
    } else if (tag == "a read-only file") {
      QVERIFY(QFile::setPermissions(recovery, QFile::ReadOwner | QFile::ReadGroup));
    }
    RecordedErrors errors;
    {
      std::optional<FileSizeLimit> limit;
      // The limit equals the present size of the copy, so one more byte is already too many. The
      // optional holds a limit in this case alone and lifts it at the end of the block.
      if (tag == "over the file size limit") limit.emplace(rlim_t(before.size()));
      RecordRows({kFourTests[1]});
      // Flushed while the limit still holds, so that the failing write cannot slip to a moment
      // after it is lifted.
      QVERIFY(!book_->FlushRecovery());
    }
    QTRY_COMPARE(errors.texts.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(errors.texts[0]),
             QStringLiteral("Показания записаны в протокол, но не в резервную копию: резервная копия «%1» не "
                            "записана: %2. Сохраните протокол в файл.")
                 .arg(recovery, why.arg(recovery)));
    QCOMPARE(book_->records().size(), std::size_t(2));
    if (tag == "a full disk") {
      // Here the copy is a link to the device and has no old content to compare, so it is only
      // removed. In the other cases the earlier bytes must be intact, with no part of a row added.
      QVERIFY(QFile::remove(recovery));
    } else {
      QCOMPARE(Raw(recovery), before);
      QVERIFY(QFile::setPermissions(recovery, QFile::ReadOwner | QFile::WriteOwner));
    }
  }

  // The PDF's text, read back by pdftotext: the title, the readings and the
  // derived values, in an embedded face with Cyrillic letters.
  void pdfReportHoldsTheTables() {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
    if (pdftotext.isEmpty() || pdffonts.isEmpty()) QSKIP("poppler-utils is not installed");
    std::vector<BenchSetting> settings(kFourTests.begin(), kFourTests.end());
    settings.push_back({"under load", true, false, false, false, 100, 40});
    const std::vector<ProtocolRecord> rows = RecordRows(settings);
    ProtocolWindow* protocol = OpenProtocolWindow();
    const QString pdf = dir_->filePath(QStringLiteral("отчёт"));
    // Only the question for a PDF gets a name, so a command that asked for another kind of file
    // would not produce the report.
    protocol->SetFileChooser([&](ProtocolWindow::FileQuestion question, const QString&) {
      return question == ProtocolWindow::FileQuestion::kPdf ? pdf : QString();
    });
    RecordedErrors errors;
    QTest::keyClick(protocol, Qt::Key_E, Qt::ControlModifier);
    const QString written = pdf + QStringLiteral(".pdf");
    QTRY_VERIFY(QFile::exists(written));  // written after the shortcut has returned
    QCOMPARE(errors.texts.size(), std::size_t(0));

    QProcess text;
    text.start(pdftotext, {written, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    QCOMPARE(text.exitCode(), 0);
    // The expected texts below come from both ends: labels[1] of row 1 and labels[4] of row 3 are
    // readings, I1 and P, while the others are headings or values derived from all the rows.
    const QString report = QString::fromUtf8(text.readAllStandardOutput());
    // The default bench at 100 V: A from the tests and from the elements,
    // B from the tests, and U1 calculated at Rн = 40 Ω.
    for (const QString& part :
         {QStringLiteral("Исследование четырехполюсника"), QStringLiteral("Коэффициенты"),
          QStringLiteral("Таблица 1. Измерения"), QStringLiteral("Проверка под нагрузкой"),
          QStringLiteral("R1 = 26 Ом"), QString::fromStdString(rows[0].labels[1]),
          QString::fromStdString(rows[2].labels[4]), QStringLiteral("2.141∠41.82°"), QStringLiteral("1.591 + j1.427"),
          QStringLiteral("77.02∠4.882° Ом"), QStringLiteral("100.3 В")}) {
      QVERIFY2(report.contains(part), qPrintable(part + QStringLiteral(" not in:\n") + report));
    }

    QProcess fonts;
    fonts.start(pdffonts, {written});
    QVERIFY(fonts.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(fonts.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Stays false when no line names the face, so the check after the loop also catches a report
    // set in some other font.
    bool embedded = false;
    for (const QString& line : lines) {
      if (line.contains(QStringLiteral("DejaVuSans"))) {
        embedded = line.simplified().split(QLatin1Char(' ')).contains(QStringLiteral("yes"));
        QVERIFY2(embedded, qPrintable(line));
      }
    }
    QVERIFY2(embedded, qPrintable(lines.join(QLatin1Char('\n'))));
  }

  // A test recorded again: the newer row takes the older one's place, the
  // status bar says so, and the bold mark moves to it.
  void newerRowOfATestIsTold() {
    RecordRows({kFourTests[0], kFourTests[1]});
    ProtocolWindow* protocol = OpenProtocolWindow();
    // The same test as row 2, recorded as row 3. Row 1 belongs to another test and must keep its
    // mark.
    RecordRows({kFourTests[1]});
    QCOMPARE(protocol->statusBar()->currentMessage(),
             QStringLiteral("Строка 3 заняла в таблицах место строки 2: опыт 1хх с C0 записан ещё раз"));
    QAbstractItemModel* model = protocol->measurements()->model();
    QVERIFY(model->data(model->index(0, 0), Qt::FontRole).value<QFont>().bold());
    QVERIFY(!model->data(model->index(1, 0), Qt::FontRole).isValid());
    QVERIFY(model->data(model->index(2, 0), Qt::FontRole).value<QFont>().bold());
    // Cleared by hand, so that the empty text checked next means that nothing new was said, not
    // that the old message had timed out.
    protocol->statusBar()->clearMessage();
    RecordRows({kFourTests[2]});  // a new test: no row's place taken
    QCOMPARE(protocol->statusBar()->currentMessage(), QString());
    QTest::keyClick(protocol, Qt::Key_Z, Qt::ControlModifier);  // nor by undoing
    QCOMPARE(protocol->statusBar()->currentMessage(), QString());
  }

  // Quitting with unsaved rows asks, whichever way: Ctrl+Q in the bench,
  // closing the bench window, Ctrl+Q in the protocol window.
  void quittingWithUnsavedRowsAsks_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("answer");
    // Three ways by three answers give nine cases; each has both in its name, so a failure tells
    // which pair it was.
    for (const char* way : {"bench Ctrl+Q", "bench closed", "protocol Ctrl+Q"}) {
      for (const char* answer : {"Отмена", "Не сохранять", "Сохранить…"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromUtf8(way), QString::fromUtf8(answer))))
            << QString::fromUtf8(way) << QString::fromUtf8(answer);
      }
    }
  }

  void quittingWithUnsavedRowsAsks() {
    QFETCH(QString, way);
    QFETCH(QString, answer);
    const std::vector<ProtocolRecord> rows = RecordRows({kFourTests[0]});
    ProtocolWindow* protocol = OpenProtocolWindow();
    const QString saved = dir_->filePath(QStringLiteral("saved.csv"));
    // NOLINTNEXTLINE(performance-no-automatic-move): a captured reference, copied at each call
    protocol->SetFileChooser([&](ProtocolWindow::FileQuestion, const QString&) { return saved; });
    // The copy has to exist now for its absence at the end to prove that quitting removed it.
    QVERIFY(book_->FlushRecovery());
    const QString recovery = book_->recovery_path();
    QVERIFY(QFile::exists(recovery));
    BoxAnswer box(answer);
    if (way == QStringLiteral("bench Ctrl+Q")) {
      // The protocol window was activated last, so the bench has to be made active again or its
      // shortcut would not fire.
      window_->activateWindow();
      QTRY_VERIFY(QApplication::activeWindow() == window_.get());
      QTest::keyClick(window_.get(), Qt::Key_Q, Qt::ControlModifier);
    } else if (way == QStringLiteral("bench closed")) {
      window_->close();
    } else {
      QTest::keyClick(protocol, Qt::Key_Q, Qt::ControlModifier);
    }
    // The question is a modal window: it comes once the key has been handled.
    QTRY_VERIFY(!box.text.isEmpty());
    QVERIFY2(box.text.startsWith(QStringLiteral("Строки протокола (1) не сохранены в файл. Сохранить их, прежде чем "
                                                "выйти из программы?")),
             qPrintable(box.text));
    // After a cancel nothing may have changed: the bench is still open and the rows are as
    // recorded. The checks below are for a program that has really quit.
    if (answer == QStringLiteral("Отмена")) {
      QVERIFY(window_->isVisible());
      QCOMPARE(book_->records(), rows);
      return;
    }
    QTRY_VERIFY(!window_->isVisible());
    if (answer == QStringLiteral("Сохранить…")) {
      QCOMPARE(Raw(saved), QByteArray::fromStdString(twoport::WriteProtocol(rows)));
    } else {
      QVERIFY(book_->records().empty());
    }
    // Either way the next start brings nothing back.
    window_.reset();
    book_.reset();
    ProtocolBook next(dir_->filePath(QStringLiteral("data")));
    QVERIFY(next.records().empty());
    QVERIFY(!next.restored_from());
    QVERIFY(!QFile::exists(recovery));
  }

  // Nothing unsaved: the bench closes without a word.
  void quittingWithNothingUnsavedAsksNothing() {
    RecordRows({kFourTests[0]});
    ProtocolWindow* protocol = OpenProtocolWindow();
    QVERIFY(protocol->SaveFile(dir_->filePath(QStringLiteral("saved.csv"))));
    // Two watchers: this one notes any message box at all, while BoxAnswer would cancel a question
    // that came up against expectation, so the test would fail and not hang.
    const ShownBoxes shown;
    BoxAnswer box(QStringLiteral("Отмена"));
    window_->close();
    QVERIFY(!window_->isVisible());
    // The question comes inside close(); a deferred one would be among the
    // posted events.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(shown.texts, QStringList());
    QCOMPARE(box.text, QString());
  }

  void pdfThatCannotBeWrittenSaysWhy() {
    RecordRows({kFourTests[0]});
    ProtocolWindow* protocol = OpenProtocolWindow();
    // A regular file where the path needs a folder makes the writing fail whatever the user's
    // rights are.
    QVERIFY(Write(dir_->filePath(QStringLiteral("plain")), "text"));
    const QString path = dir_->filePath(QStringLiteral("plain/report.pdf"));
    RecordedErrors errors;
    // Called directly and not through Ctrl+E, so the message must be there when the call returns,
    // with no waiting.
    protocol->ExportPdf(path);
    QCOMPARE(errors.texts.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(errors.texts[0]),
             QStringLiteral("Отчёт не записан в «%1»: «%2» — файл, а не папка.")
                 .arg(path, dir_->filePath(QStringLiteral("plain"))));
  }

 private:
  // F2 on the first row of `view`: its editor, null when none took the focus.
  static QLineEdit* EditFirstRow(QTableView* view) {
    view->setFocus();
    // The current cell is in the number column, not in the note: F2 has to open the note's editor
    // from there, as noteEditIsUndoable() checks by the editor's name.
    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view, Qt::Key_F2);
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
  }

  // Shows the protocol window and waits until it is active, so that keys sent next reach its
  // shortcuts. When the wait fails there is only a warning and the test goes on. The window
  // belongs to commands_ and must not be deleted by the caller.
  ProtocolWindow* OpenProtocolWindow() {
    commands_->ShowWindow();
    ProtocolWindow* protocol = commands_->window();
    // Not qWaitForWindowActive: a window counts as active there while its
    // transient parent, the bench, has the focus.
    if (!QTest::qWaitFor([protocol] { return QApplication::activeWindow() == protocol; })) {
      qWarning("the protocol window did not become active");
    }
    return protocol;
  }

  std::vector<ProtocolRecord> RecordRows(const std::vector<BenchSetting>& settings) {
    // The :: is needed, as inside the class the name means this method. The rows returned are
    // those the model expects for these settings, not the whole content of the book.
    return ::RecordRows(*window_, settings);
  }

  void Trigger(QWidget* protocol, const char* action) { TriggerNow(Child<QAction>(protocol, action)); }

  // Null when the view has no accessible interface or that interface is no table. A new call is
  // made after rows are recorded in some tests, in others the pointer is kept while the table
  // stays unchanged.
  static QAccessibleTableInterface* AccessibleTable(QTableView* view) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view);
    return face != nullptr ? face->tableInterface() : nullptr;
  }

  // Everything the bench shows and holds that the student could see change.
  QStringList BenchSnapshot() {
    // The values are listed in a fixed order, so two snapshots can be compared as lists and a
    // failure names the first index that differs.
    QStringList shown;
    for (const char* name : kReadingLabels) shown << Child<QLabel>(window_.get(), name)->text();
    for (const char* name : {"kzcheck", "hhcheck", "c0check", "obratnoecheck"}) {
      shown << (Child<QCheckBox>(window_.get(), name)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    for (const char* name : {"U1track", "rntrack"})
      shown << QString::number(Child<TrackBar>(window_.get(), name)->value());
    for (const char* name : {"r1in", "l1in", "rin", "c1in"}) shown << Child<QLineEdit>(window_.get(), name)->text();
    for (const char* name : {"Shape1", "Shape2"}) shown << (Child(window_.get(), name)->isVisible() ? "on" : "off");
    shown << QString::number(window_->bench().poweron());
    return shown;
  }

  // Declared so that destruction in reverse order takes the window before the book and the book
  // before the folder, the same order cleanup() keeps.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<ProtocolBook> book_;
  std::unique_ptr<TForm3> window_;
  ProtocolCommands* commands_ = nullptr;
};

QTEST_MAIN(ProtocolWindowTest)
#include "protocol-window-test.moc"
