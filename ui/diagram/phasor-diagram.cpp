/*
 * Shows the bench's phasors in a window of their own, as a drawing beside a table, and exports the
 * drawing. While the window is shown it observes the bench: a recalculation passes through Observe
 * into content_, and ShowContent hands that to the drawing, the table and the status line.
 * PaintSoon then holds repainting to the pace of a timer. Screen, SVG, PNG and clipboard image all
 * come from Paint with the same content_, so an export matches what was last received. Geometry,
 * splitter, form and folder live in QSettings between runs.
 */
#include "ui/diagram/phasor-diagram.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QSplitter>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "bench/bench.h"
#include "bench/errors.h"
#include "ui/common/deferred-command.h"
#include "ui/common/run-handler.h"
#include "ui/common/text-cell-delegate.h"
#include "ui/common/whole-file.h"

namespace phasor_diagram {
namespace {

constexpr QSize kDefaultWindowSize(860, 600);
constexpr int kBesideGap = 8;

// Renaming one of these keys loses what users have stored under it.
const char kGeometryKey[] = "phasorDiagram/geometry";
const char kSplitterKey[] = "phasorDiagram/splitter";
const char kFormKey[] = "phasorDiagram/form";
const char kFolderKey[] = "phasorDiagram/folder";

// Opened afresh for each use; a QSettings cannot be copied or moved, hence the pointer. Changes
// still pending are written when it is destroyed.
std::unique_ptr<QSettings> OpenSettings() {
  // The program names only its application; its settings go under that name.
  const QString application = QCoreApplication::applicationName();
  QString organisation = QCoreApplication::organizationName();
  if (organisation.isEmpty()) organisation = application;
  return std::make_unique<QSettings>(organisation, application);
}

}  // namespace

// ---- the drawing -------------------------------------------------------------

namespace {

// The drawing is a picture to an assistive tool; its description is the
// text the SVG export carries.
QAccessibleInterface* GraphicFor(const QString& class_name, QObject* object) {
  // The literal must follow the class's full name: after a rename the factory would answer null
  // and the drawing would lose its graphic role without an error. Null leaves the object to the
  // other factories.
  if (class_name != QLatin1String("phasor_diagram::Drawing") || !object->isWidgetType()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
}

}  // namespace

Drawing::Drawing(QWidget* parent) : QWidget(parent), texts_(std::make_unique<TextCache>()) {
  static const bool installed = [] {
    QAccessible::installFactory(GraphicFor);
    return true;
  }();
  (void)installed;
  setObjectName(QStringLiteral("phasorDrawing"));
  setAccessibleName(WindowTitle());
  setFocusPolicy(Qt::StrongFocus);  // a screen reader reaches it with Tab
  // Qt then does not clear the background first, so Paint has to cover the whole rectangle, or old
  // pixels would remain.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Gives the drawing a description before the first content arrives.
  Show(content_);
}

// Stores the content and its description but asks for no repaint; that is left to
// Window::PaintSoon, which keeps the drawing in step with the table.
void Drawing::Show(const Content& content) {
  content_ = content;
  setAccessibleDescription(Description(content_));
}

Drawing::~Drawing() = default;

QSize Drawing::sizeHint() const { return {500, 480}; }
QSize Drawing::minimumSizeHint() const { return {240, 220}; }

void Drawing::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  Paint(painter, rect(), content_, texts_.get());
}

// ---- the window -------------------------------------------------------------

Window::Window(QWidget& bench_window, twoport::Bench& bench)
    : QMainWindow(&bench_window, Qt::Window), bench_window_(bench_window), bench_(bench) {
  setObjectName(QStringLiteral("phasorDiagram"));
  setWindowTitle(WindowTitle());
  // Runs only after a paint. When it expires with a change waiting, PaintSoon paints that change
  // and starts it again; with none waiting it stays stopped, so an idle window has no ticking
  // timer.
  frame_ = new QTimer(this);
  frame_->setSingleShot(true);
  frame_->setInterval(kFrameInterval);
  connect(frame_, &QTimer::timeout, this, [this] {
    if (!frame_waiting_) return;
    frame_waiting_ = false;
    PaintSoon();
  });

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("phasorSplitter"));
  splitter->setChildrenCollapsible(false);
  drawing_ = new Drawing(splitter);

  auto* panel = new QWidget(splitter);
  auto* column = new QVBoxLayout(panel);
  status_ = new QLabel(panel);
  status_->setObjectName(QStringLiteral("phasorStatus"));
  status_->setWordWrap(true);
  status_->setTextFormat(Qt::PlainText);
  auto* forms = new QGroupBox(tr("Напряжения"), panel);
  auto* forms_column = new QVBoxLayout(forms);
  from_origin_ = new QRadioButton(tr("&из начала координат"), forms);
  from_origin_->setObjectName(QStringLiteral("fromOrigin"));
  topographic_ = new QRadioButton(tr("&топографическая диаграмма"), forms);
  topographic_->setObjectName(QStringLiteral("topographic"));
  forms_column->addWidget(from_origin_);
  forms_column->addWidget(topographic_);
  model_ = new TableModel(this);
  table_ = new QTableView(panel);
  table_->setObjectName(QStringLiteral("phasorTable"));
  table_->setAccessibleName(tr("Векторы: модуль, угол, Re, Im"));
  table_->setModel(model_);
  // The view does not own its delegate, so the table is made its parent to have it deleted.
  table_->setItemDelegate(new TextCellDelegate(table_));
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Tab leaves the table instead of stepping through its cells, so the order set below reaches the
  // drawing.
  table_->setTabKeyNavigation(false);
  table_->setWordWrap(false);
  table_->verticalHeader()->hide();
  // Im takes the rest of the width; the refit in ShowContent leaves it alone.
  table_->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
  column->addWidget(status_);
  column->addWidget(forms);
  column->addWidget(table_, 1);
  // The order of these two calls fixes the indexes used below: 0 is the drawing, which takes the
  // extra width when the window grows, and 1 is the panel.
  splitter->addWidget(drawing_);
  splitter->addWidget(panel);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 0);
  setCentralWidget(splitter);
  // The controls come before the drawing, although the drawing stands first in the splitter.
  setTabOrder(from_origin_, topographic_);
  setTabOrder(topographic_, table_);
  setTabOrder(table_, drawing_);

  QMenu* file = menuBar()->addMenu(tr("&Файл"));
  QAction* svg = file->addAction(tr("Сохранить как &SVG…"));
  svg->setObjectName(QStringLiteral("saveSvg"));
  svg->setShortcut(QKeySequence::Save);
  QAction* png = file->addAction(tr("Сохранить как &PNG…"));
  png->setObjectName(QStringLiteral("savePng"));
  png->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  QAction* copy = file->addAction(tr("&Копировать изображение"));
  copy->setObjectName(QStringLiteral("copyDiagram"));
  copy->setShortcut(QKeySequence::Copy);
  file->addSeparator();
  QAction* close_action = file->addAction(tr("&Закрыть"));
  close_action->setObjectName(QStringLiteral("closeDiagram"));
  close_action->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)});
  // The file dialog is modal: it opens after the trigger has returned.
  BindDeferred(svg, [this] { AskAndSave(Format::kSvg); });
  BindDeferred(png, [this] { AskAndSave(Format::kPng); });
  connect(copy, &QAction::triggered, this, [this] { Copy(); });
  connect(close_action, &QAction::triggered, this, &QWidget::close);

  const auto settings = OpenSettings();
  // A missing or unknown value counts as the form from the origin.
  content_.form = settings->value(QString::fromLatin1(kFormKey)).toString() == QStringLiteral("topographic")
                      ? Form::kTopographic
                      : Form::kFromOrigin;
  (content_.form == Form::kTopographic ? topographic_ : from_origin_)->setChecked(true);
  // Connected after the stored form has been checked, so that restoring it does not run ChooseForm
  // in a half-built window. One click toggles both buttons; each reacts only to being switched on.
  connect(from_origin_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ChooseForm(Form::kFromOrigin);
  });
  connect(topographic_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ChooseForm(Form::kTopographic);
  });

  // With nothing stored yet the array is empty and restoreGeometry returns false, so the first run
  // places the window itself.
  if (!restoreGeometry(settings->value(QString::fromLatin1(kGeometryKey)).toByteArray())) PlaceBesideBench();
  if (!splitter->restoreState(settings->value(QString::fromLatin1(kSplitterKey)).toByteArray())) {
    // The panel gets 360 and the drawing the rest: 500 at the default width of 860.
    splitter->setSizes({width() - 360, 360});
  }
  ShowContent();
}

// A base class destructor can no longer reach this class's hideEvent, which saves otherwise, so a
// window still open saves here.
Window::~Window() {
  if (isVisible()) SaveGeometry();
}

void Window::PlaceBesideBench() {
  resize(kDefaultWindowSize);
  const QRect bench = bench_window_.frameGeometry();
  const QScreen* screen = bench_window_.screen();
  const QRect free = screen != nullptr ? screen->availableGeometry() : QRect(QPoint(), kDefaultWindowSize);
  // QRect::right() is the last column inside, hence the + 1. On a screen 1920 wide starting at 0,
  // a bench ending at column 799 gives x = 808, and the window ends at 1668. A bench ending at
  // 1199 gives 1208, which would end at 2068, so x becomes 1920 - 860 = 1060 and the windows
  // overlap.
  int x = bench.right() + 1 + kBesideGap;
  if (x + kDefaultWindowSize.width() > free.right() + 1) {
    x = std::max(free.left(), free.right() + 1 - kDefaultWindowSize.width());
  }
  move(x, std::max(free.top(), bench.top()));
}

void Window::SaveGeometry() const {
  const auto settings = OpenSettings();
  settings->setValue(QString::fromLatin1(kGeometryKey), saveGeometry());
  // Found by the object name given in the constructor; the two must stay equal, or the splitter is
  // silently not saved.
  if (const auto* splitter = findChild<QSplitter*>(QStringLiteral("phasorSplitter"))) {
    settings->setValue(QString::fromLatin1(kSplitterKey), splitter->saveState());
  }
}

void Window::showEvent(QShowEvent* event) {
  // Listens only while shown; what happened meanwhile is the bench's last
  // recalculation.
  if (observed() == nullptr) {
    // The test on observed() keeps a further show event from registering the window twice.
    bench_.AddObserver(this);
    // Before the first recalculation there is none to read, and content_ stays as it was.
    if (bench_.recalculated()) Observe(bench_.last_recalculation());
  }
  QMainWindow::showEvent(event);
}

// A hidden window does no work for the bench's recalculations; showEvent catches up with the last
// one.
void Window::hideEvent(QHideEvent* event) {
  StopObserving();
  SaveGeometry();
  QMainWindow::hideEvent(event);
}

// As this is noexcept, an exception from showing the content ends the program instead of unwinding
// into the bench.
void Window::Recalculated(const twoport::Recalculation& recalculation) noexcept { Observe(recalculation); }

// A success replaces everything but the form, which is the user's choice. A failure touches only
// the stale mark, so the kind, phasors, connection and separator kept all come from the same
// earlier recalculation.
void Window::Observe(const twoport::Recalculation& recalculation) {
  if (recalculation.succeeded()) {
    content_.kind = recalculation.inputs.power_on ? Content::Kind::kPhasors : Content::Kind::kSourceOff;
    content_.phasors = recalculation.phasors;
    content_.connection = recalculation.inputs.connection;
    content_.separator = recalculation.inputs.separator;
    content_.stale = false;
  } else {
    content_.stale = true;  // the last drawing stays, marked
  }
  ShowContent();
}

void Window::ShowContent() {
  drawing_->Show(content_);
  // Fitting a column measures every cell in it: only when its longest text
  // grew, not at every step of a drag.
  if (model_->Show(content_)) {
    for (int column = 0; column < 4; ++column) table_->resizeColumnToContents(column);
  }
  // The drawing heads itself with what it shows; beside the table the
  // status is needed only when there is no current drawing.
  const bool current = content_.kind == Content::Kind::kPhasors && !content_.stale;
  status_->setVisible(!current);
  const QString status = StatusText(content_);
  // Recalculations can come in quick succession, so an unchanged label is left alone. The colour
  // is set only along with a new text, which relies on StatusText wording stale content
  // differently.
  if (status_->text() != status) {
    status_->setText(status);
    QPalette look = status_->palette();
    look.setColor(QPalette::WindowText, content_.stale ? QColor(kBannerInk) : palette().color(QPalette::WindowText));
    status_->setPalette(look);
  }
  PaintSoon();
}

// Paints the first change at once and gathers later ones until the timer expires. Three changes
// within one interval give two paints: the first immediately, then one with the content of the
// third, as content_ is already up to date by then.
void Window::PaintSoon() {
  if (frame_->isActive()) {
    frame_waiting_ = true;
    return;
  }
  // The table is held to the same pace as the drawing, so both move on together.
  model_->Tell();
  drawing_->update();
  frame_->start();
}

void Window::ChooseForm(Form form) {
  if (content_.form == form) return;
  content_.form = form;
  ShowContent();
  // Stored at once rather than on hiding. The constructor compares with the same word
  // "topographic", so both places must change together.
  OpenSettings()->setValue(QString::fromLatin1(kFormKey),
                           form == Form::kTopographic ? QStringLiteral("topographic") : QStringLiteral("fromOrigin"));
}

// Draws the diagram anew instead of grabbing the widget, so it does not depend on what is on the
// screen. The image has one pixel for each of the widget's logical pixels.
QImage Window::Image() const {
  QImage image(drawing_->size(), QImage::Format_ARGB32_Premultiplied);
  // The drawing's resolution, so that its fonts in points come out as on screen.
  constexpr double kInchesPerMetre = 1 / 0.0254;
  // PNG and QImage count dots per metre: 96 dpi is 96 / 0.0254 = 3779.5, rounded to 3780.
  image.setDotsPerMeterX(qRound(drawing_->logicalDpiX() * kInchesPerMetre));
  image.setDotsPerMeterY(qRound(drawing_->logicalDpiY() * kInchesPerMetre));
  // A new QImage holds uninitialised pixels, so it is filled before painting.
  image.fill(QColor(kPaper));
  QPainter painter(&image);
  painter.setFont(drawing_->font());
  Paint(painter, image.rect(), content_);
  return image;
}

namespace {

QString SaveFailed(const QString& path, const QString& reason) {
  // Both places are filled in one pass, so a path that itself contains "%2" is kept as it is.
  return Window::tr("Не удалось сохранить «%1»: %2").arg(QDir::toNativeSeparators(path), reason);
}

std::optional<QString> WriteWhole(const QString& path, const QByteArray& bytes) {
  // The size is passed explicitly because PNG data contains zero bytes, at which a plain C string
  // would end.
  if (const auto why = WriteWholeFile(path, std::string_view(bytes.constData(), std::size_t(bytes.size())))) {
    return SaveFailed(path, *why);
  }
  return std::nullopt;
}

}  // namespace

// Composes the document in memory and hands it over in one piece, so the target file is not
// touched while the drawing is under way.
std::optional<QString> Window::SaveSvg(const QString& path) const {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(drawing_->size());
  generator.setViewBox(QRect(QPoint(), drawing_->size()));
  generator.setResolution(drawing_->logicalDpiY());
  generator.setTitle(WindowTitle());
  generator.setDescription(Description(content_));
  {
    // QSvgGenerator writes the document out when its painter ends; the block ends it before the
    // buffer is read.
    QPainter painter(&generator);
    painter.setFont(drawing_->font());
    Paint(painter, QRect(QPoint(), drawing_->size()), content_);
  }
  return WriteWhole(path, buffer.data());
}

std::optional<QString> Window::SavePng(const QString& path) const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // An image that cannot be encoded is reported before the file at `path` is touched.
  if (!Image().save(&buffer, "PNG")) return SaveFailed(path, tr("изображение не закодировано в PNG"));
  return WriteWhole(path, bytes);
}

// Turns the error text into an exception for a caller that handles failures itself; SaveReporting
// wraps this in RunHandler, which shows it to the user.
void Window::Save(Format format, const QString& path) const {
  if (const std::optional<QString> error = format == Format::kSvg ? SaveSvg(path) : SavePng(path)) {
    throw twoport::Exception(error->toStdString());
  }
}

void Window::SaveReporting(Format format, const QString& path) const {
  twoport::RunHandler([&] { Save(format, path); });
}

void Window::AskAndSave(Format format) {
  const bool svg = format == Format::kSvg;
  const auto settings = OpenSettings();
  QString folder = settings->value(QString::fromLatin1(kFolderKey)).toString();
  // The remembered folder may have been deleted or its disk removed since; the user's pictures
  // folder then takes its place.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  }
  QFileDialog dialog(this, svg ? tr("Сохранить диаграмму как SVG") : tr("Сохранить диаграмму как PNG"), folder);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(svg ? tr("Рисунок SVG (*.svg)") : tr("Рисунок PNG (*.png)"));
  // Completes a name typed without an extension: "a" is saved as "a.svg" or "a.png".
  dialog.setDefaultSuffix(svg ? QStringLiteral("svg") : QStringLiteral("png"));
  //: the file name offered, in the language of the window
  dialog.selectFile(svg ? tr("векторная-диаграмма.svg") : tr("векторная-диаграмма.png"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().constFirst();
  // Reached only after a file was chosen, so cancelling keeps the earlier folder. It comes before
  // saving, so the folder is remembered even if the write fails.
  settings->setValue(QString::fromLatin1(kFolderKey), QFileInfo(path).absolutePath());
  SaveReporting(format, path);
}

// Offers picture and description together, so a text field can paste the words where an image is
// not accepted. The clipboard takes ownership of the data.
void Window::Copy() const {
  auto* data = new QMimeData;
  data->setImageData(Image());
  data->setText(Description(content_));
  QGuiApplication::clipboard()->setMimeData(data);
}

void AddCommand(QWidget& bench_window, QMenu& work, twoport::Bench& bench) {
  QAction* command = work.addAction(Window::tr("Векторная диаграмма…"));
  command->setObjectName(QStringLiteral("phasorDiagramCommand"));
  command->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  // The bench window is the connection's context, so the connection ends with it. The bench is
  // captured by reference and has to outlive the command.
  QObject::connect(command, &QAction::triggered, &bench_window, [&bench_window, &bench] {
    // Created at the first use and found again by its type later: closing only hides the window,
    // so its content and form are still there. Raising and activating bring one that is already
    // open to the front.
    auto* window = bench_window.findChild<Window*>(QString(), Qt::FindDirectChildrenOnly);
    if (window == nullptr) window = new Window(bench_window, bench);
    window->show();
    window->raise();
    window->activateWindow();
  });
}

}  // namespace phasor_diagram
