/*
 * Shows a protocol of measurements with the tables and the chart derived from it, and lets the
 * user record, edit, check, save, export and print it. ProtocolBook holds the data: a command
 * changes the book, and its signals `changed` and `stateChanged` bring the change back through
 * ShowTables and ShowState, which read the book afresh. ProtocolCommands belongs to the bench
 * window; it owns the actions for recording and help, makes the protocol window at first need and
 * lets that window ask about unsaved rows before the bench closes. Work that may throw runs inside
 * RunHandler, so a failure deep in a command is reported in one way. The views must be built
 * before the actions, because several actions are attached to them.
 */
#include "ui/protocol/protocol-window.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include "bench/bench.h"
#include "exercise/calculation-check.h"
#include "exercise/derivation.h"
#include "exercise/load-characteristic.h"
#include "exercise/protocol-file.h"
#include "ui/common/announcer.h"
#include "ui/common/deferred-command.h"
#include "ui/common/procedure-help.h"
#include "ui/common/run-handler.h"
#include "ui/common/text-cell-delegate.h"
#include "ui/protocol/load-chart.h"
#include "ui/protocol/protocol-book.h"
#include "ui/protocol/protocol-header-form.h"
#include "ui/protocol/protocol-models.h"
#include "ui/protocol/protocol-report.h"

namespace {

constexpr QSize kInitialSize(1120, 720);
// Columns are fitted to this many rows around the visible ones: enough for
// the texts of a protocol, cheap for one of 100 000 rows.
constexpr int kFitRows = 200;
constexpr int kRowPadding = 8;  // px above and below a row's text together
// Marked for translation, so that a translation can put the parts of the date in another order;
// ShowState translates it when it formats the time.
const char kTimeFormat[] = QT_TRANSLATE_NOOP("ProtocolWindow", "dd.MM.yyyy HH:mm:ss");
// QT_TRANSLATE_NOOP only marks a text and leaves it untranslated: each filter has to pass through
// Translated() where it is shown.
const char kProtocolFilter[] = QT_TRANSLATE_NOOP("ProtocolWindow", "Протокол (*.csv);;Все файлы (*)");
const char kPdfFilter[] = QT_TRANSLATE_NOOP("ProtocolWindow", "Отчёт PDF (*.pdf)");
// Suffixes stand without the dot, which WithSuffix adds.
const char kProtocolSuffix[] = "csv";
const char kPdfSuffix[] = "pdf";
const char kSvgFilter[] = QT_TRANSLATE_NOOP("ProtocolWindow", "Рисунок SVG (*.svg)");
const char kPngFilter[] = QT_TRANSLATE_NOOP("ProtocolWindow", "Рисунок PNG (*.png)");
const char kSvgSuffix[] = "svg";
const char kPngSuffix[] = "png";

QString Utf8(const char* text) { return QString::fromUtf8(text); }
// A text marked with QT_TRANSLATE_NOOP in this file's context.
QString Translated(const char* marked) { return QCoreApplication::translate("ProtocolWindow", marked); }

// What a derived table's tab needs before there is any data; the table's own title comes later,
// with its contents, in ShowTables.
struct TableLook {
  // The Qt object name, not shown to the user and not translated.
  const char* object_name;
  // The marked source text of the tab; Translated() gives the text to show.
  const char* tab;
};
// The tables 2 to 5, in order.
constexpr TableLook kTables[] = {
    {"impedances", QT_TRANSLATE_NOOP("ProtocolWindow", "Входные сопротивления")},
    {"coefficients", QT_TRANSLATE_NOOP("ProtocolWindow", "Коэффициенты")},
    {"derived", QT_TRANSLATE_NOOP("ProtocolWindow", "Производные параметры")},
    {"loadCheck", QT_TRANSLATE_NOOP("ProtocolWindow", "Проверка под нагрузкой")},
};

// The program's own table for an index from 0 to 3, which stands for the tables 2 to 5; the
// default branch is index 3. Only the coefficients and the derived parameters have columns that
// depend on the element values, so the other two do not take `elements`.
twoport::TextTable Table(int table, const twoport::Derivation& d, char separator, twoport::ElementColumns elements) {
  switch (table) {
    case 0:
      return twoport::InputImpedanceTable(d, separator);
    case 1:
      return twoport::CoefficientTable(d, separator, elements);
    case 2:
      return twoport::DerivedParameterTable(d, separator, elements);
    default:
      return twoport::LoadCheckTable(d, separator);
  }
}

// `number` is the printed one: index 0 is shown as table 2. The title is put in last, so a percent
// sign within it is not taken for a place still to be filled.
QString TableName(int number, const std::string& title) {
  return QCoreApplication::translate("ProtocolWindow", "Таблица %1. %2").arg(number).arg(QString::fromStdString(title));
}

// The settings shared by the measurements, the tables 2 to 5 and the check; the callers add the
// model, the selection mode and the edit triggers. The delegate gets the view as its parent
// because setItemDelegate takes no ownership: the view then frees it.
QTableView* MakeView(QWidget* parent, const QString& name) {
  auto* view = new QTableView(parent);
  view->setObjectName(name);
  view->setFocusPolicy(Qt::StrongFocus);
  view->setTabKeyNavigation(false);  // Tab leaves the table, arrows move in it
  view->setAlternatingRowColors(true);
  view->setWordWrap(false);
  view->verticalHeader()->hide();
  // Rows as high as their text needs: more of the protocol in sight.
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + kRowPadding);
  view->horizontalHeader()->setResizeContentsPrecision(kFitRows);
  view->setItemDelegate(new TextCellDelegate(view));
  return view;
}

// Adds the suffix where the user typed none: "work" becomes "work.csv", while "work.txt" stays as
// it is. An empty path, which means the question was cancelled, stays empty, so callers can test
// for it after this call.
QString WithSuffix(QString path, const char* suffix) {
  if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + QString::fromLatin1(suffix);
  return path;
}

}  // namespace

// The signals tell only of later changes, so ShowTables and ShowState are called once by hand for
// what the book already holds. Both come after BuildViews and BuildActions: ShowTables uses the
// views and also `check_`, which BuildActions makes.
ProtocolWindow::ProtocolWindow(ProtocolBook& book, QAction* record, QAction* help, QWidget* parent)
    : QMainWindow(parent, Qt::Window), book_(book) {
  setObjectName(QStringLiteral("protocolWindow"));
  BuildViews();
  BuildActions(record, help);
  connect(&book_, &ProtocolBook::changed, this, &ProtocolWindow::ShowTables);
  connect(&book_, &ProtocolBook::stateChanged, this, &ProtocolWindow::ShowState);
  // A protocol replaced whole takes no row's place.
  connect(&book_, &ProtocolBook::replaced, this, [this] { shown_rows_.reset(); });
  ShowTables();
  ShowState();
  resize(kInitialSize);
}

ProtocolWindow::~ProtocolWindow() = default;

// Lays out the header form, the two notices and, in a splitter, the measurements above the tabs.
// The derived tables get empty models here; their contents, heights and accessible names come from
// ShowTables.
void ProtocolWindow::BuildViews() {
  auto* client = new QWidget(this);
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(6, 6, 6, 6);

  notice_ = new QLabel(client);
  notice_->setObjectName(QStringLiteral("restoredNotice"));
  notice_->setWordWrap(true);
  // Plain text, because file names and reasons of errors go into the notice and must not be read
  // as markup.
  notice_->setTextFormat(Qt::PlainText);
  notice_->setFrameStyle(QFrame::StyledPanel);
  // The text colour is set together with the background: under a dark theme the usual light text
  // would be unreadable on the pale yellow.
  notice_->setStyleSheet(QStringLiteral("QLabel { background: #fff4c8; color: black; padding: 4px; }"));
  notice_->hide();
  header_form_ = new ProtocolHeaderForm(book_, client);
  layout->addWidget(header_form_);
  layout->addWidget(notice_);
  elements_notice_ = new ElementsNotice(book_, client);
  layout->addWidget(elements_notice_);

  auto* splitter = new QSplitter(Qt::Vertical, client);
  measurement_model_ = new MeasurementModel(book_, this);
  measurements_ = MakeView(splitter, QStringLiteral("measurements"));
  measurements_->setModel(measurement_model_);
  // The note, the one cell edited, holds what a row of the file holds.
  static_cast<TextCellDelegate*>(measurements_->itemDelegate())->SetEditorMaxLength(int(twoport::kMaxNoteCharacters));
  measurements_->setAccessibleName(tr("Таблица 1. Измерения"));
  measurements_->setAccessibleDescription(
      tr("Записанные строки. Delete удаляет выделенные, Ctrl+Z возвращает, F2 правит примечание"));
  // Whole rows are selected because DeleteSelectedRows asks for selectedRows(), which leaves out a
  // row with only some of its cells selected.
  measurements_->setSelectionBehavior(QAbstractItemView::SelectRows);
  measurements_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  measurements_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::SelectedClicked);
  // The last column takes the width left over, which is why FitMeasurementColumns leaves it out
  // when it widens columns.
  measurements_->horizontalHeader()->setStretchLastSection(true);
  // Rows removed leave the columns as they are; a protocol replaced whole
  // has them fitted afresh.
  connect(measurement_model_, &QAbstractItemModel::modelReset, this, [this] { refit_measurements_ = true; });
  // A row just recorded comes into view.
  connect(measurement_model_, &QAbstractItemModel::rowsInserted, measurements_,
          [this](const QModelIndex&, int, int last) {
            // Only an insertion that reaches the end scrolls the table; rows put in further up
            // leave the view where the user has it.
            if (last == measurement_model_->rowCount() - 1) measurements_->scrollTo(measurement_model_->index(last, 0));
          });

  tabs_ = new QTabWidget(splitter);
  tabs_->setObjectName(QStringLiteral("tables"));
  const auto table_view = [this](QWidget* parent, const char* name, TextTableModel* model) {
    QTableView* view = MakeView(parent, Utf8(name));
    view->setModel(model);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the student's cells take an edit (TextTableModel::flags).
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    return view;
  };
  // The tabs are added in the order of the tables, so a tab's index is also the table's index, 0
  // to 3, and the chart comes after them as 4. FitDerivedColumns relies on this: a tab put in
  // between needs a mapping there.
  for (int i = 0; i < 4; ++i) {
    table_models_[i] = new TextTableModel(this);
    if (i > 0) {
      table_views_[i] = table_view(tabs_, kTables[i].object_name, table_models_[i]);
      tabs_->addTab(table_views_[i], Translated(kTables[i].tab));
      continue;
    }
    // Table 2 with its check right under it, on one tab.
    auto* page = new QWidget(tabs_);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    table_views_[0] = table_view(page, kTables[0].object_name, table_models_[0]);
    check_model_ = new TextTableModel(this);
    check_title_ = new QLabel(page);
    check_title_->setObjectName(QStringLiteral("impedanceCheckTitle"));
    check_view_ = table_view(page, "impedanceCheck", check_model_);
    check_title_->setBuddy(check_view_);
    column->addWidget(table_views_[0]);
    column->addWidget(check_title_);
    column->addWidget(check_view_);
    // Both tables on this page get a fixed height in ShowTables; the stretch takes the rest of the
    // page, so the check stays right under table 2.
    column->addStretch(1);
    tabs_->addTab(page, Translated(kTables[0].tab));
  }
  load_chart_ = new LoadChart(tabs_);
  tabs_->addTab(load_chart_, tr("Нагрузочная характеристика"));
  // Connected after the tabs are in place: the first addTab makes its tab the current one and
  // would call the slot while the tables are still empty.
  connect(tabs_, &QTabWidget::currentChanged, this, &ProtocolWindow::FitDerivedColumns);
  // Both widgets are already children of the splitter; adding them again settles their order, the
  // measurements above the tabs.
  splitter->addWidget(measurements_);
  splitter->addWidget(tabs_);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter, 1);
  setCentralWidget(client);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("protocolStatus"));
  // A long file name must not widen the window.
  status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  statusBar()->addWidget(status_, 1);

  // Keyboard order: the header, the measurements, the tab bar, the table on the tab.
  setTabOrder(header_form_->field(4), measurements_);
  setTabOrder(measurements_, tabs_);
}

// Makes the window's commands, connects them and puts them into the menus and the tool bar.
// `record` and `help` come from outside and stay their owner's; the rest are children of this
// window. It reads `measurements_` and `table_views_[0]`, so BuildViews must have run.
void ProtocolWindow::BuildActions(QAction* record, QAction* help) {
  // Wraps a command without a result in RunHandler, so that a ProtocolError thrown in it is
  // reported instead of leaving a Qt slot.
  const auto run = [this](void (ProtocolWindow::*command)()) {
    return [this, command] { twoport::RunHandler([this, command] { (this->*command)(); }); };
  };
  // A shortcut works only once its action is added to a widget: the menus do that for the window's
  // commands, addAction on a table for those of that table.
  const auto action = [this](const QString& text, const char* name, const QKeySequence& shortcut) {
    auto* a = new QAction(text, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(shortcut);
    return a;
  };

  QAction* new_protocol = action(tr("Новый протокол"), "newProtocol", QKeySequence::New);
  QAction* open = action(tr("Открыть протокол…"), "openProtocol", QKeySequence::Open);
  QAction* save = action(tr("Сохранить протокол…"), "saveProtocol", QKeySequence::Save);
  QAction* save_as =
      action(tr("Сохранить протокол как…"), "saveProtocolAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  QAction* pdf = action(tr("Экспорт отчёта (PDF)…"), "exportPdf", QKeySequence(Qt::CTRL | Qt::Key_E));
  QAction* print = action(tr("Печать…"), "print", QKeySequence::Print);
  QAction* chart_svg =
      action(tr("Сохранить характеристику (SVG)…"), "saveChartSvg", QKeySequence(Qt::CTRL | Qt::Key_G));
  QAction* chart_png =
      action(tr("Сохранить характеристику (PNG)…"), "saveChartPng", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
  QAction* close_window = action(tr("Закрыть окно"), "closeProtocol", QKeySequence(Qt::CTRL | Qt::Key_W));
  QAction* quit = action(tr("Выход"), "quit", QKeySequence(Qt::CTRL | Qt::Key_Q));
  QAction* remove = action(tr("Удалить строки"), "deleteRows", QKeySequence::Delete);
  check_ = action(tr("Проверить"), "checkCalculation", QKeySequence(Qt::CTRL | Qt::Key_Return));
  // Qt tells the Enter of the main keyboard (Key_Return) from that of the number pad (Key_Enter).
  // This list replaces the single shortcut set when the action was made.
  check_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  check_->setToolTip(tr("Отметить каждую заполненную ячейку расчёта: верно или неверно (Ctrl+Enter)"));
  connect(check_, &QAction::triggered, this, run(&ProtocolWindow::CheckCalculation));
  QAction* note = action(tr("Изменить примечание"), "editNote", QKeySequence(Qt::Key_F2));
  // Short words on the tool bar, so that all of it fits the window.
  open->setIconText(tr("Открыть"));
  save->setIconText(tr("Сохранить"));
  pdf->setIconText(QStringLiteral("PDF"));
  print->setIconText(tr("Печать"));
  remove->setIconText(tr("Удалить"));
  new_protocol->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
  open->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  remove->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));

  // Fixed texts, the step in the tooltip: a text that changes with every
  // step would resize the tool bar, and the whole window would repaint.
  QUndoStack& stack = book_.undo_stack();
  QAction* undo = action(tr("Отменить"), "undo", QKeySequence::Undo);
  undo->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  QAction* redo = action(tr("Повторить"), "redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  redo->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
  // The stack signals only a change, so the state it has now is set by hand.
  undo->setEnabled(stack.canUndo());
  redo->setEnabled(stack.canRedo());
  connect(undo, &QAction::triggered, &stack, &QUndoStack::undo);
  connect(redo, &QAction::triggered, &stack, &QUndoStack::redo);
  connect(&stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
  connect(&stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
  // With nothing to undo, the command's name alone, not "Отменить: ".
  connect(&stack, &QUndoStack::undoTextChanged, undo, [undo](const QString& step) {
    undo->setToolTip(step.isEmpty() ? tr("Отменить") : tr("Отменить: %1").arg(step));
  });
  connect(&stack, &QUndoStack::redoTextChanged, redo, [redo](const QString& step) {
    redo->setToolTip(step.isEmpty() ? tr("Повторить") : tr("Повторить: %1").arg(step));
  });

  // Delete and F2 act on the measurements only, not on a derived table.
  for (QAction* own : {remove, note}) {
    own->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    measurements_->addAction(own);
  }

  // The sign of φ by hand, on a test's row of the input impedances, where
  // the C0 test cannot tell it.
  QTableView* impedances = table_views_[0];
  QAction* inductive =
      action(tr("Считать индуктивным"), "signInductive", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
  QAction* capacitive =
      action(tr("Считать ёмкостным"), "signCapacitive", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  QAction* unset =
      action(tr("Снять знак, заданный вручную"), "signUnset", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X));
  // The test whose row is current in table 2, whose rows follow the order of kFourTests. It gives
  // nothing when no cell is current or the row lies past the tests, so callers check the result
  // before they use it.
  const auto current_test = [impedances]() -> std::optional<twoport::TestKind> {
    const int row = impedances->currentIndex().isValid() ? impedances->currentIndex().row() : -1;
    if (row < 0 || row >= int(twoport::kFourTests.size())) return std::nullopt;
    return twoport::kFourTests[std::size_t(row)];
  };
  // An empty `sign` takes the sign set by hand off again. Without a current test nothing happens:
  // neither the book nor the announcer is called.
  const auto set_sign = [this, current_test](std::optional<twoport::Reactance> sign) {
    const auto test = current_test();
    if (!test) return;
    book_.SetSign(*test, sign);
    const QString name = QString::fromStdString(twoport::TestKindText(*test));
    AnnounceNear(this, !sign ? tr("Знак φ опыта %1 снят").arg(name)
                       : *sign == twoport::Reactance::kInductive
                           ? tr("Знак φ опыта %1 задан вручную: индуктивный").arg(name)
                           : tr("Знак φ опыта %1 задан вручную: ёмкостный").arg(name));
  };
  // Runs at each move of the current cell and at each change of the book, since either can decide
  // whether a sign may be set.
  const auto update_sign_actions = [this, current_test, inductive, capacitive, unset] {
    const auto test = current_test();
    // Looked up anew on each run and not kept: it points into the book's derivation, which a
    // change of the book may replace.
    const twoport::InputImpedance* in = test ? &book_.derivation().impedances[twoport::TestIndex(*test)] : nullptr;
    // Only where the magnitudes are known and the C0 test does not tell.
    const bool open = in != nullptr && in->abs_phi.known() && (!in->type.known() || in->sign_by_hand);
    // With the magnitudes known, an unknown type opens both commands, and a type found by the C0
    // test closes them. `sign_by_hand` keeps them open after a choice, so that inductive can still
    // be changed to capacitive without taking the sign off first.
    inductive->setEnabled(open);
    capacitive->setEnabled(open);
    // Asks only whether a sign is stored, not whether one could be set now: a sign given earlier
    // can still be taken off after the test's rows are gone. `test` comes first because it is
    // dereferenced next.
    unset->setEnabled(test && book_.signs()[twoport::TestIndex(*test)].has_value());
  };
  for (QAction* own : {inductive, capacitive, unset}) {
    own->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    impedances->addAction(own);
  }
  // A menu of three disabled items says nothing to a screen reader: with
  // none open, the reason is said instead.
  impedances->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(
      impedances, &QWidget::customContextMenuRequested, this,
      [this, impedances, current_test, inductive, capacitive, unset](const QPoint& place) {
        if (inductive->isEnabled() || capacitive->isEnabled() || unset->isEnabled()) {
          // For a scrolling view the signal gives the place in the viewport's coordinates, not the
          // view's: mapped from the view itself, the menu would open shifted by the header.
          QMenu::exec({inductive, capacitive, unset}, impedances->viewport()->mapToGlobal(place), nullptr, impedances);
          return;
        }
        const auto test = current_test();
        const twoport::InputImpedance* in = test ? &book_.derivation().impedances[twoport::TestIndex(*test)] : nullptr;
        // The order of the questions matters. A null `in` is caught before it is read; then come
        // magnitudes not yet known. What remains is a known type not set by hand, since otherwise
        // the two commands would be enabled and the menu shown.
        AnnounceNear(this, in == nullptr ? tr("Знак φ задаётся в строке опыта: выберите опыт")
                           : !in->abs_phi.known() ? tr("Знак φ задать нельзя: опыт ещё не измерен")
                                                  : tr("Знак φ задать нельзя: его определил опыт с C0"));
      });
  connect(inductive, &QAction::triggered, this, [set_sign] { set_sign(twoport::Reactance::kInductive); });
  connect(capacitive, &QAction::triggered, this, [set_sign] { set_sign(twoport::Reactance::kCapacitive); });
  connect(unset, &QAction::triggered, this, [set_sign] { set_sign(std::nullopt); });
  // The selection model belongs to the model set in BuildViews. A later setModel on this view
  // would bring a new one, and this connection would have to be made again.
  connect(impedances->selectionModel(), &QItemSelectionModel::currentChanged, this, update_sign_actions);
  connect(&book_, &ProtocolBook::changed, this, update_sign_actions);
  update_sign_actions();

  // Each may ask in a modal window: run after the trigger has returned.
  BindDeferred(new_protocol, run(&ProtocolWindow::NewProtocol));
  BindDeferred(open, run(&ProtocolWindow::Open));
  // Save and SaveAs return a bool and so do not fit `run`; SaveFile, where the writing is done,
  // has a RunHandler of its own.
  BindDeferred(save, [this] { Save(); });
  BindDeferred(save_as, [this] { SaveAs(); });
  BindDeferred(pdf, run(&ProtocolWindow::Export));
  BindDeferred(print, run(&ProtocolWindow::Print));
  // The file question doubles as the format: it chooses the dialog, the suffix and the way of
  // saving.
  BindDeferred(chart_svg, [this] { ExportChart(FileQuestion::kSvg); });
  BindDeferred(chart_png, [this] { ExportChart(FileQuestion::kPng); });
  BindDeferred(close_window, [this] { close(); });
  // The program ends with the bench window, which asks first.
  BindDeferred(quit, [this] {
    // Closing the bench window sends it a close event, which ProtocolCommands::eventFilter catches
    // to call MayQuit. Without a parent window the command does nothing.
    if (parentWidget() != nullptr) parentWidget()->window()->close();
  });
  connect(remove, &QAction::triggered, this, run(&ProtocolWindow::DeleteSelectedRows));
  connect(note, &QAction::triggered, this, run(&ProtocolWindow::EditNote));

  QMenu* file = menuBar()->addMenu(tr("Протокол"));
  file->setObjectName(QStringLiteral("protocolMenu"));
  file->addActions({new_protocol, open, save, save_as});
  file->addSeparator();
  file->addActions({pdf, print});
  file->addActions({chart_svg, chart_png});
  file->addSeparator();
  file->addActions({close_window, quit});
  QMenu* edit = menuBar()->addMenu(tr("Правка"));
  edit->setObjectName(QStringLiteral("editMenu"));
  edit->addActions({undo, redo});
  edit->addSeparator();
  // The same `record` action as in the bench window: added here too, its shortcut also works while
  // this window is active, and both places share one enabled state.
  edit->addActions({record, remove, note});
  edit->addSeparator();
  edit->addAction(check_);
  QMenu* help_menu = menuBar()->addMenu(tr("Справка"));
  help_menu->setObjectName(QStringLiteral("helpMenu"));
  help_menu->addAction(help);

  QToolBar* tools = addToolBar(tr("Протокол"));
  tools->setObjectName(QStringLiteral("protocolTools"));
  tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  tools->setMovable(false);
  tools->addActions({record, remove, undo, redo, check_});
  tools->addSeparator();
  tools->addActions({open, save, pdf, print});
}

// Fills all the views from the book after any change; nothing is carried over from the last call
// but the column widths and what TellReplacedRows remembers. The tables are set first and the
// columns fitted last, because fitting measures the new texts.
void ProtocolWindow::ShowTables() {
  const twoport::Derivation& derivation = book_.derivation();
  const char separator = book_.separator();
  const bool hidden = book_.elements_hidden();
  for (int c = 0; c < kMeasurementColumnCount; ++c) {
    if (IsElementColumn(MeasurementColumn(c))) measurements_->setColumnHidden(c, hidden);
  }
  const twoport::StudentCalculation& calculation = book_.calculation();
  // True for two policies, check and hidden: in both the tables hold the student's texts. The
  // command to check is visible in both and enabled under check alone.
  const bool students = calculation.results != twoport::ResultsPolicy::kShown;
  check_->setEnabled(calculation.results == twoport::ResultsPolicy::kCheck);
  check_->setVisible(students);
  // The student's own: each derived cell an editor, the program's values never shown.
  const auto student_table = [&](twoport::StudentTableKind kind, TextTableModel* model) {
    // `student` brings the table together with a description of its editable cells. The loop
    // writes each cell's text into the table and files its view under (row, column), by which the
    // model finds it.
    twoport::StudentTable student = twoport::StudentTableOf(kind, derivation, calculation, separator);
    std::map<std::pair<int, int>, StudentCellView> cells;
    for (const twoport::CellMark& cell : student.cells) {
      StudentCellView view{cell.cell.name, cell.cell.quantity, cell.cell.shape,
                           cell.text,      cell.mark,          twoport::MarkShown(calculation, cell)};
      // Must come before the emplace below, which moves `view` away.
      student.table.rows[cell.cell.row][cell.cell.column].text = StudentCellText(view).toStdString();
      cells.emplace(std::pair(int(cell.cell.row), int(cell.cell.column)), std::move(view));
    }
    // The callback outlives this call, so it captures only `this`; the cell it concerns is handed
    // to it by the model. A text that EditCell refuses is reported by RunHandler.
    model->SetStudentCells(std::move(cells), [this](const StudentCellView& cell, const QString& text) {
      twoport::RunHandler([&] { EditCell(cell, text); });
    });
    // The move is written out because a member of a local variable would otherwise be copied on
    // return.
    return std::move(student.table);
  };
  constexpr twoport::StudentTableKind kKinds[] = {
      twoport::StudentTableKind::kImpedances, twoport::StudentTableKind::kCoefficients,
      twoport::StudentTableKind::kDerived, twoport::StudentTableKind::kLoadCheck};
  for (int i = 0; i < 4; ++i) {
    twoport::TextTable table;
    if (students) {
      table = student_table(kKinds[i], table_models_[i]);
    } else {
      // Takes away the student's cells left from an earlier protocol: without this they would stay
      // editable over the program's values.
      table_models_[i]->SetStudentCells({}, {});
      table =
          Table(i, derivation, separator, hidden ? twoport::ElementColumns::kHidden : twoport::ElementColumns::kShown);
    }
    // The title is read before the next line moves the table away.
    table_views_[i]->setAccessibleName(TableName(i + 2, table.title));
    table_models_[i]->SetTable(std::move(table));
    // The new texts have not been measured yet; FitDerivedColumns does it when the tab is shown.
    unfitted_[i] = true;
  }
  twoport::TextTable check;
  if (students) {
    check = student_table(twoport::StudentTableKind::kImpedanceCheck, check_model_);
  } else {
    check_model_->SetStudentCells({}, {});
    check = twoport::ImpedanceCheckTable(derivation, separator);
  }
  check_title_->setText(QString::fromStdString(check.title));
  check_view_->setAccessibleName(QString::fromStdString(check.title));
  check_model_->SetTable(std::move(check));
  // Table 2 and its check as high as their rows: the check right under the four tests.
  for (QTableView* view : {table_views_[0], check_view_}) {
    // Counts the rows of the model, so it has to follow SetTable. With a header of 26 px, four
    // rows of 24 px and a frame of 1 px, the height is 26 + 4 * 24 + 2 * 1 = 124 px.
    view->setFixedHeight(view->horizontalHeader()->sizeHint().height() +
                         view->model()->rowCount() * view->verticalHeader()->defaultSectionSize() +
                         2 * view->frameWidth());
  }
  load_chart_->Show(students ? twoport::StudentsLoadCharacteristics(book_.records(), derivation)
                             : twoport::LoadCharacteristics(
                                   book_.records(), derivation,
                                   hidden ? twoport::ElementColumns::kHidden : twoport::ElementColumns::kShown),
                    separator);
  TellReplacedRows();
  FitDerivedColumns(tabs_->currentIndex());
  FitMeasurementColumns();
}

// Tells in the status bar that a row just recorded has taken the place of an older one in the
// tables. It compares the rows used now with those of the last call, so it must run once for each
// change. After anything but the addition of exactly one row it just remembers the new state.
void ProtocolWindow::TellReplacedRows() {
  const twoport::Derivation& d = book_.derivation();
  std::array<std::optional<std::size_t>, 8> now;
  // Two slots for each test: the even one for its row without C0, the odd one for its row with C0.
  // Test 2 has the slots 4 and 5.
  for (std::size_t i = 0; i < 4; ++i) {
    now[2 * i] = d.impedances[i].row;
    now[2 * i + 1] = d.impedances[i].c0_row;
  }
  const std::size_t rows = book_.records().size();
  // Empty at the first call and after a protocol was replaced: a loaded file that happens to have
  // one row more than the last one is then not taken for a recording.
  if (shown_rows_ && rows == *shown_rows_ + 1) {
    const std::size_t newest = rows - 1;
    for (std::size_t k = 0; k < now.size(); ++k) {
      // A slot that was empty before is a first measurement and replaces nothing; a slot that does
      // not hold the newest row now was not touched by it.
      if (!used_rows_[k] || now[k] != newest || *used_rows_[k] == newest) continue;
      const twoport::ProtocolRecord& record = book_.records()[newest];
      // Indices count from 0, the rows shown from 1: when the row with index 8 takes a slot that
      // held index 1, the message names rows 9 and 2.
      statusBar()->showMessage((record.c0
                                    ? tr("Строка %1 заняла в таблицах место строки %2: опыт %3 с C0 записан ещё раз")
                                    : tr("Строка %1 заняла в таблицах место строки %2: опыт %3 записан ещё раз"))
                                   .arg(newest + 1)
                                   .arg(*used_rows_[k] + 1)
                                   .arg(QString::fromStdString(twoport::TestKindText(twoport::TestOf(record)))));
    }
  }
  // Stored also when nothing was said, so that the next call compares with the state just shown.
  used_rows_ = now;
  shown_rows_ = rows;
}

// Fitting a column measures the text of each of its cells, which costs more
// than the rest of a recording: only the table shown is fitted, the others
// when their tab is chosen, and of the measurements only the rows added.
void ProtocolWindow::FitDerivedColumns(int table) {
  // Also called with the index of a newly chosen tab: 4 is the chart and -1 means no tab, and
  // neither has columns to fit. A table already fitted since its last change is left alone, so
  // widths set by the user survive a change of tabs.
  if (table < 0 || table >= 4 || !unfitted_[table]) return;
  table_views_[table]->resizeColumnsToContents();
  // The check stands on the same tab as table 2 and shares its flag.
  if (table == 0) check_view_->resizeColumnsToContents();
  unfitted_[table] = false;
}

// Three cases: after a model reset the columns are fitted afresh, after added rows they may only
// grow, and after removed rows nothing changes but the count.
void ProtocolWindow::FitMeasurementColumns() {
  const int rows = measurement_model_->rowCount();
  if (refit_measurements_) {
    // A new protocol or an opened one: fit to what is there.
    measurements_->resizeColumnsToContents();
    refit_measurements_ = false;
  } else if (rows > fitted_rows_) {
    // Rows added: widen a column where a new text needs it, never narrow one.
    const int grid = measurements_->showGrid() ? 1 : 0;
    for (int column = 0; column + 1 < kMeasurementColumnCount; ++column) {
      int width = measurements_->columnWidth(column);
      // Starts at the first row not yet measured, but no further back than kFitRows. From 1000 to
      // 1001 rows it measures one row; from 0 to 100 000 it starts at 99 800.
      for (int row = std::max(fitted_rows_, rows - kFitRows); row < rows; ++row) {
        // The size hint of a cell does not include the grid line, so its pixel is added.
        width = std::max(width, measurements_->sizeHintForIndex(measurement_model_->index(row, column)).width() + grid);
      }
      // Setting a width makes the header lay itself out, so an unchanged one is not set.
      if (width != measurements_->columnWidth(column)) measurements_->setColumnWidth(column, width);
    }
  }
  // Follows the count downwards too. With ten rows fitted and three deleted it becomes 7, and if
  // three rows are added again, the rows 7 to 9 are measured.
  fitted_rows_ = rows;
  if (rows > 0) measurements_->horizontalHeader()->setStretchLastSection(true);
}

// Shows what concerns the file and not the rows: the window's title, the notice above the tables
// and the status bar.
void ProtocolWindow::ShowState() {
  QString title = tr("Протокол измерений");
  if (!book_.file_name().isEmpty()) title += QStringLiteral(" — ") + QFileInfo(book_.file_name()).fileName();
  // Qt replaces "[*]" with the mark of unsaved changes. The title has to hold it before
  // setWindowModified is called, or there is no place for the mark.
  setWindowTitle(title + QStringLiteral("[*]"));
  setWindowModified(book_.modified());

  // One line for each thing to tell, and several can apply at once; with none the notice is
  // hidden.
  QStringList notice;
  if (const auto& from = book_.restored_from()) {
    notice << tr("Протокол восстановлен из резервной копии от %1: это строки, записанные до того, как "
                 "программа завершилась в прошлый раз. Сохраните их в файл или начните новый протокол.")
                  .arg(from->toString(QCoreApplication::translate("ProtocolWindow", kTimeFormat)));
  }
  for (const QString& warning : book_.recovery_warnings()) notice << tr("Внимание: %1.").arg(warning);
  if (!book_.calculation_problem().empty()) {
    notice << tr("Раздел расчёта в файле повреждён (%1): строки протокола открыты, из расчёта взято то, что "
                 "читается.")
                  .arg(QString::fromStdString(book_.calculation_problem()));
  }
  if (!book_.recovery_error().isEmpty()) {
    notice << tr("Внимание: %1. Сохраните протокол в файл.").arg(book_.recovery_error());
  }
  notice_->setText(notice.join(QLatin1Char('\n')));
  notice_->setAccessibleName(notice_->text());
  notice_->setVisible(!notice.isEmpty());

  // No count of rows here: a text that changes with every row relays the
  // status bar out, and that repaints the whole window (the № column counts).
  QString status = book_.file_name().isEmpty() ? tr("Протокол не сохранён в файл")
                                               : tr("Файл %1").arg(QDir::toNativeSeparators(book_.file_name()));
  // Without a file the status already says that the protocol is not saved, so the addition is left
  // out.
  if (book_.modified() && !book_.file_name().isEmpty()) status += tr(" (есть несохранённые изменения)");
  status_->setText(status);
}

// `table` must be 0 to 3, for the tables 2 to 5: it is used as an index directly.
QTableView* ProtocolWindow::derived_view(int table) const { return table_views_[table]; }
QTableView* ProtocolWindow::check_view() const { return check_view_; }

// The text is read after Show has been given the rows, so that the status bar repeats the notice
// for these rows and not for earlier ones.
void ProtocolWindow::ShowElementsChanged(const std::vector<std::size_t>& rows) {
  elements_notice_->Show(rows);
  statusBar()->showMessage(elements_notice_->text());
}

// A chooser set here answers in place of the file dialogs; an empty one brings the dialogs back.
void ProtocolWindow::SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

// The path the user chose, or an empty one when the question was cancelled. `suggested` is a
// folder when opening and a full file name when saving.
QString ProtocolWindow::Choose(FileQuestion question, const QString& suggested) {
  if (chooser_) return chooser_(question, suggested);
  switch (question) {
    case FileQuestion::kOpen:
      return QFileDialog::getOpenFileName(this, tr("Открыть протокол"), suggested, Translated(kProtocolFilter));
    case FileQuestion::kSave:
      return QFileDialog::getSaveFileName(this, tr("Сохранить протокол"), suggested, Translated(kProtocolFilter));
    case FileQuestion::kPdf:
      return QFileDialog::getSaveFileName(this, tr("Экспорт отчёта"), suggested, Translated(kPdfFilter));
    case FileQuestion::kSvg:
      return QFileDialog::getSaveFileName(this, tr("Сохранить характеристику"), suggested, Translated(kSvgFilter));
    case FileQuestion::kPng:
      return QFileDialog::getSaveFileName(this, tr("Сохранить характеристику"), suggested, Translated(kPngFilter));
  }
  return {};
}

// Asks before the protocol is replaced; `what` completes the sentence "Сохранить их, прежде чем
// …?". Rows the user lets go are not cleared here: the caller replaces them, and may still stop
// before doing so.
bool ProtocolWindow::MayReplace(const QString& what) {
  const Answer answer = AskToSave(what);
  return answer != Answer::kCancelled;
}

bool ProtocolWindow::MayQuit() {
  const Answer answer = AskToSave(tr("выйти из программы"));
  // Rows let go are not brought back at the next start.
  if (answer == Answer::kDiscarded) book_.Clear();
  return answer != Answer::kCancelled;
}

// Nothing unsaved is answered without a question. The callers go on after any answer but
// kCancelled, so whatever leaves the rows unsaved against the user's wish has to end as
// kCancelled.
ProtocolWindow::Answer ProtocolWindow::AskToSave(const QString& what) {
  if (!book_.unsaved()) return Answer::kNothingUnsaved;
  QMessageBox box(this);
  box.setObjectName(QStringLiteral("replaceQuestion"));
  box.setWindowTitle(tr("Протокол измерений"));
  box.setIcon(QMessageBox::Question);
  box.setTextFormat(Qt::PlainText);
  box.setText(tr("Строки протокола (%1) не сохранены в файл.").arg(book_.records().size()));
  box.setInformativeText(tr("Сохранить их, прежде чем %1?").arg(what));
  box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  box.button(QMessageBox::Save)->setText(tr("Сохранить…"));
  box.button(QMessageBox::Discard)->setText(tr("Не сохранять"));
  box.button(QMessageBox::Cancel)->setText(tr("Отмена"));
  // Enter saves, and Escape or closing the box cancels: neither of the quick ways out loses rows.
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save:
      // A file dialog that was cancelled or a file that could not be written counts as a
      // cancellation: the user asked to save, so the rows must not be dropped.
      return Save() ? Answer::kSaved : Answer::kCancelled;
    case QMessageBox::Discard:
      return Answer::kDiscarded;
    default:
      return Answer::kCancelled;
  }
}

void ProtocolWindow::NewProtocol() {
  if (MayReplace(tr("начать новый протокол"))) book_.Clear();
}

// The question about unsaved rows comes before the choice of a file. Cancelling that choice leaves
// the protocol as it was, even after the answer not to save.
void ProtocolWindow::Open() {
  if (!MayReplace(tr("открыть другой протокол"))) return;
  const QString folder = book_.file_name().isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             : QFileInfo(book_.file_name()).absolutePath();
  const QString path = Choose(FileQuestion::kOpen, folder);
  if (!path.isEmpty()) OpenFile(path);
}

// True only when the file was written; AskToSave depends on this to decide whether the rows may
// go.
bool ProtocolWindow::Save() {
  if (book_.file_name().isEmpty()) return SaveAs();
  return SaveFile(book_.file_name());
}

bool ProtocolWindow::SaveAs() {
  const QString suggested =
      book_.file_name().isEmpty()
          ? QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(tr("протокол.csv"))
          : book_.file_name();
  const QString path = WithSuffix(Choose(FileQuestion::kSave, suggested), kProtocolSuffix);
  return !path.isEmpty() && SaveFile(path);
}

void ProtocolWindow::Export() {
  // Suggests a name beside the protocol's file. completeBaseName drops only the last suffix, so
  // "work.1.csv" gives "work.1.pdf" and not "work.pdf".
  const QString base =
      book_.file_name().isEmpty()
          ? QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(tr("отчёт.pdf"))
          : QFileInfo(book_.file_name()).absolutePath() + QLatin1Char('/') +
                QFileInfo(book_.file_name()).completeBaseName() + QStringLiteral(".pdf");
  const QString path = WithSuffix(Choose(FileQuestion::kPdf, base), kPdfSuffix);
  if (!path.isEmpty()) ExportPdf(path);
}

// `format` has to be kSvg or kPng: the code tests for kSvg alone and treats any other value as
// PNG.
void ProtocolWindow::ExportChart(FileQuestion format) {
  const bool svg = format == FileQuestion::kSvg;
  const QString folder = book_.file_name().isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             : QFileInfo(book_.file_name()).absolutePath();
  const QString suggested =
      QDir(folder).filePath(tr("характеристика.%1").arg(QString::fromLatin1(svg ? kSvgSuffix : kPngSuffix)));
  const QString path = WithSuffix(Choose(format, suggested), svg ? kSvgSuffix : kPngSuffix);
  if (!path.isEmpty()) SaveChart(format, path);
}

void ProtocolWindow::SaveChart(FileQuestion format, const QString& path) {
  // Saving returns a reason when it fails and nothing when it succeeds, so an empty `why` is the
  // good case.
  const auto why = format == FileQuestion::kSvg ? load_chart_->SaveSvg(path) : load_chart_->SavePng(path);
  if (!why) {
    const QString said = tr("Характеристика записана: %1").arg(QDir::toNativeSeparators(path));
    statusBar()->showMessage(said);
    AnnounceNear(this, said);
    return;
  }
  // Turns the returned reason into an exception, so that a chart that was not written is reported
  // the same way as a protocol that was not.
  twoport::RunHandler([&] { throw ProtocolError(why->toStdString()); });
}

// Two ways of telling: an error thrown by the book goes to RunHandler, while a text passed to the
// callback is shown in a box that waits until it is read.
void ProtocolWindow::OpenFile(const QString& path) {
  twoport::RunHandler([&] {
    book_.Open(path, [this](const QString& skipped) {
      QMessageBox box(QMessageBox::Warning, tr("Открыть протокол"), skipped + QLatin1Char('.'), QMessageBox::Ok, this);
      box.setObjectName(QStringLiteral("damagedOpened"));
      box.setTextFormat(Qt::PlainText);
      box.exec();
    });
  });
}

// `saved` is set only after book_.Save has returned: when it throws, RunHandler takes the
// exception, the line is never reached and the function returns false.
bool ProtocolWindow::SaveFile(const QString& path) {
  bool saved = false;
  twoport::RunHandler([&] {
    book_.Save(path);
    saved = true;
    AnnounceNear(this, tr("Протокол сохранён: %1").arg(QDir::toNativeSeparators(path)));
  });
  return saved;
}

void ProtocolWindow::ExportPdf(const QString& path) {
  twoport::RunHandler([&] {
    // The values follow the order of the fields of ReportContent. Its records and derivation are
    // references into the book, which holds them for the length of the call.
    WriteReportPdf({book_.records(), book_.derivation(), QDate::currentDate(), book_.header(), book_.elements_hidden(),
                    book_.calculation()},
                   path);
    const QString said = tr("Отчёт записан: %1").arg(QDir::toNativeSeparators(path));
    statusBar()->showMessage(said);
    AnnounceNear(this, said);
  });
}

void ProtocolWindow::Print() {
  QPrinter printer(QPrinter::HighResolution);
  // Page size and orientation are set before the dialog opens, so that it starts from them and the
  // user's own choice there comes last.
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Landscape);  // as the PDF
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(tr("Печать отчёта"));
  if (dialog.exec() != QDialog::Accepted) return;
  PrintReport({book_.records(), book_.derivation(), QDate::currentDate(), book_.header(), book_.elements_hidden(),
               book_.calculation()},
              printer);
}

// Stores what the student typed in a cell, once it can be read. A text that cannot be read throws
// before the book is touched, so the cell keeps its old one. An empty text, or one of spaces
// alone, is not read at all and empties the cell.
void ProtocolWindow::EditCell(const StudentCellView& cell, const QString& text) {
  const std::string typed = text.trimmed().toStdString();
  if (!typed.empty()) {
    // Reading only decides whether the text is accepted: the number is dropped and the text itself
    // is stored.
    const twoport::Known<twoport::Complex> value =
        twoport::ReadStudentValue(typed, cell.quantity, cell.shape, book_.separator());
    if (!value.known()) {
      // All three texts go into a single arg call: with chained calls a "%3" typed by the student
      // would be taken for the place of the reason.
      throw ProtocolError(
          tr("Ячейка «%1»: «%2» не принято: %3")
              .arg(QString::fromStdString(cell.name), text.trimmed(), QString::fromStdString(value.reason))
              .toStdString());
    }
  }
  book_.SetCellText(cell.name, typed);
}

void ProtocolWindow::CheckCalculation() {
  // The action is disabled under the other policies; this keeps the rule for a direct call as
  // well.
  if (book_.calculation().results != twoport::ResultsPolicy::kCheck) return;
  // The book's own check runs first, so the number of checks and the summary read below are those
  // after it.
  book_.CheckCalculation();
  const twoport::CalculationCheck check = twoport::CheckCalculation(book_.derivation(), book_.calculation());
  const QString said = tr("Проверка %1: %2")
                           .arg(book_.calculation().checks)
                           .arg(QString::fromStdString(twoport::CalculationSummary(check)));
  statusBar()->showMessage(said);
  // Without an announcer in the window the message stays in the status bar alone.
  if (auto* announcer = findChild<Announcer*>()) announcer->Say(said);
}

// Deletes the selected rows or, with none selected, the row of the current cell; with neither it
// does nothing.
void ProtocolWindow::DeleteSelectedRows() {
  std::vector<std::size_t> rows;
  for (const QModelIndex& index : measurements_->selectionModel()->selectedRows())
    rows.push_back(std::size_t(index.row()));
  if (rows.empty() && measurements_->currentIndex().isValid())
    rows.push_back(std::size_t(measurements_->currentIndex().row()));
  if (rows.empty()) return;
  // Where the selection began, taken before the rows are moved into the book. After rows 3 and 5
  // are deleted it is index 2, where the former row 4 now stands.
  const int next = int(*std::min_element(rows.begin(), rows.end()));
  // The selection lists rows in the order they were picked; sorted, they are announced in
  // ascending order.
  std::sort(rows.begin(), rows.end());
  QStringList numbers;
  for (std::size_t row : rows) numbers << QString::number(row + 1);
  // `rows` is moved away here, so the numbers for the message are collected before.
  book_.DeleteRows(std::move(rows));
  AnnounceNear(this, numbers.size() == 1 ? tr("Удалена строка %1").arg(numbers.front())
                                         : tr("Удалены строки %1").arg(numbers.join(QStringLiteral(", "))));
  // The keyboard stays in the table, on the row that took the first one's place.
  const int count = measurement_model_->rowCount();
  if (count > 0) {
    // When the last rows were deleted, `next` lies past the end: with ten rows and the tenth
    // deleted it is 9, and the minimum gives 8, the new last row.
    measurements_->setCurrentIndex(measurement_model_->index(std::min(next, count - 1), 0));
  }
}

// Opens the note of the current row for editing, or that of the first row when no cell is current.
// The cell is made current first, so that the keyboard is on it once the editor closes.
void ProtocolWindow::EditNote() {
  if (measurement_model_->rowCount() == 0) return;
  const int row = measurements_->currentIndex().isValid() ? measurements_->currentIndex().row() : 0;
  const QModelIndex note = measurement_model_->index(row, int(MeasurementColumn::kNote));
  measurements_->setCurrentIndex(note);
  measurements_->edit(note);
}

// A child of the bench window, so it is destroyed with it; the book is held by reference and must
// live longer. The actions made here go into the bench's menu, and `record_` and `help_` are later
// passed to the protocol window.
ProtocolCommands::ProtocolCommands(QWidget& bench_window, QMenu& work, twoport::Bench& bench, ProtocolBook& book)
    : QObject(&bench_window), bench_window_(bench_window), book_(book) {
  book_.Observe(bench);
  record_ = new QAction(tr("Записать показания"), this);
  record_->setObjectName(QStringLiteral("recordReadings"));
  record_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  open_protocol_ = new QAction(tr("Протокол измерений…"), this);
  open_protocol_->setObjectName(QStringLiteral("openProtocolWindow"));
  open_protocol_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  help_ = new QAction(tr("Порядок выполнения работы"), this);
  help_->setObjectName(QStringLiteral("procedure"));
  help_->setShortcut(QKeySequence(Qt::Key_F1));

  connect(record_, &QAction::triggered, this, [this] {
    twoport::RunHandler([this] {
      // A recorder, when set, takes the place of the direct recording and of its announcement.
      // TakeRecorded is the entry for a finished record and announces the row itself.
      if (recorder_) {
        recorder_();
        return;
      }
      Record();
      SayRecorded();
    });
  });
  // A row that did not reach the recovery copy is said afterwards, over the
  // window where Ctrl+R was pressed.
  connect(&book_, &ProtocolBook::recoveryFailed, this, [this](const QString& why) {
    // Falls back to the bench window when no window was active at the recording or that window is
    // gone since.
    QWidget* where = recorded_from_ ? recorded_from_.data() : &bench_window_;
    if (QApplication::activeWindow() != where) where->activateWindow();
    twoport::RunHandler([&] { throw ProtocolError(RecoveryNotWrittenMessage(why).toStdString()); });
  });
  connect(open_protocol_, &QAction::triggered, this, [this] { ShowWindow(); });
  connect(help_, &QAction::triggered, this, [this] { ShowHelp(); });

  bench_window_.installEventFilter(this);
  work.addActions({record_, open_protocol_, help_});
  // What the recovery found at start is said once the bench is up, over it.
  QTimer::singleShot(0, this, [this] { ShowRecoveryWarnings(); });
}

bool ProtocolCommands::eventFilter(QObject* watched, QEvent* event) {
  // The order of the conditions matters: window() makes the protocol window if there is none yet,
  // so it is reached only for a close with unsaved rows.
  if (watched == &bench_window_ && event->type() == QEvent::Close && book_.unsaved() && !window()->MayQuit()) {
    // Both are needed: ignore() keeps the window open, and returning true keeps the event from the
    // window's own handler, which could accept it again.
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void ProtocolCommands::ShowRecoveryWarnings() {
  QStringList warnings = book_.recovery_warnings();
  // A copy that cannot be kept at all is said at start too, with its reason.
  if (!book_.recovery_error().isEmpty()) warnings << book_.recovery_error();
  if (warnings.isEmpty()) return;
  // On the heap because show() returns at once and the box outlives this function;
  // WA_DeleteOnClose frees it when the user closes it.
  auto* box =
      new QMessageBox(QMessageBox::Warning, tr("Резервная копия протокола"),
                      warnings.join(QStringLiteral("\n\n")) + QLatin1Char('.'), QMessageBox::Ok, &bench_window_);
  box->setObjectName(QStringLiteral("recoveryWarning"));
  box->setTextFormat(Qt::PlainText);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);  // the bench stays usable while it is read
  box->show();
}

// A row of other element values than the rows before it turns them into rows
// the tables do not use: the protocol window says so at once, naming them.
void ProtocolCommands::Record() {
  // Remembered before recording, since recoveryFailed may arrive when another window is already
  // active.
  recorded_from_ = QApplication::activeWindow();
  // The marks change only with the newest element values: the rows are
  // looked through only then (or when those could not be read).
  const twoport::Known<twoport::Elements> newest = book_.derivation().elements;
  // `newest` is a copy because book_.Record() changes the derivation; `now` below is a reference
  // and is taken only after that.
  const std::vector<std::size_t> before =
      newest.known() ? std::vector<std::size_t>() : ElementsNotice::MarkedRows(book_);
  const std::size_t rows = book_.records().size();
  book_.Record();
  const twoport::Known<twoport::Elements>& now = book_.derivation().elements;
  if (newest.known() && now.known() && twoport::SameElements(*newest.value, *now.value)) return;
  // With the newest values known before, the row that held them is marked
  // now and was not: the marks differ.
  const std::vector<std::size_t> after = ElementsNotice::MarkedRows(book_);
  // Speaks only when a row was really added and some row is marked. With the former values known,
  // that is enough; with them unreadable, the marked rows must also differ from those before, or
  // old marks would be announced again at each recording.
  if (book_.records().size() == rows + 1 && !after.empty() && (newest.known() || after != before)) {
    ProtocolWindow* w = window();
    w->ShowElementsChanged(after);
    // Shown and raised but, unlike in ShowWindow, not asked to become the active window: the user
    // goes on recording at the bench.
    w->show();
    w->raise();
  }
}

// Appends a record made elsewhere; as in Record, the active window is noted first for a later
// message about the recovery copy.
void ProtocolCommands::TakeRecorded(twoport::ProtocolRecord record) {
  recorded_from_ = QApplication::activeWindow();
  book_.Append(std::move(record));
  SayRecorded();
}

// The protocol window may lie behind the bench: the bench window's
// announcer says it, with what tells two rows of one test apart (the
// test's name holds Rн under load).
void ProtocolCommands::SayRecorded() {
  // Needs at least one row. Both callers come here right after adding one, and an exception on the
  // way skips this call.
  const std::size_t row = book_.records().size() - 1;
  const twoport::ProtocolRecord& recorded = book_.records().back();
  QStringList said{MeasurementText(recorded, row, MeasurementColumn::kTest),
                   tr("%1 включение").arg(MeasurementText(recorded, row, MeasurementColumn::kConnection))};
  said << (recorded.c0 ? tr("с C0") : tr("без C0"));
  AnnounceNear(&bench_window_, tr("Записана строка %1: %2").arg(row + 1).arg(said.join(QStringLiteral(", "))));
}

// Made at the first request and kept, so a protocol window never opened costs nothing. As a child
// of the bench window it is destroyed with it.
ProtocolWindow* ProtocolCommands::window() {
  if (!window_) window_ = new ProtocolWindow(book_, record_, help_, &bench_window_);
  return window_;
}

ProcedureHelp* ProtocolCommands::help_window() {
  if (!help_window_) help_window_ = new ProcedureHelp(&bench_window_);
  return help_window_;
}

// show() alone does nothing for a window already open behind others: raise() brings it to the
// front and activateWindow() gives it the keyboard.
void ProtocolCommands::ShowWindow() {
  ProtocolWindow* w = window();
  w->show();
  w->raise();
  w->activateWindow();
}

void ProtocolCommands::ShowHelp() {
  ProcedureHelp* w = help_window();
  w->show();
  w->raise();
  w->activateWindow();
}

QLabel* ProtocolWindow::elements_notice() const { return elements_notice_; }
