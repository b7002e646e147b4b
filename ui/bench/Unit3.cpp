#include "ui/bench/Unit3.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QEvent>
#include <QEventLoop>
#include <QFrame>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QSignalBlocker>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <limits>

#include "bench/decimal-separator.h"
#include "bench/initial-state.h"
#include "ui/bench/Unit1.h"
#include "ui/bench/accessible-silence.h"
#include "ui/bench/bench-error-box.h"
#include "ui/bench/reading-label.h"
#include "ui/bench/schematic-view.h"
#include "ui/bench/source-lamp.h"
#include "ui/bench/track-bar.h"
#include "ui/common/announcer.h"
#include "ui/common/application-title.h"
#include "ui/common/bench-font.h"
#include "ui/common/deferred-command.h"
#include "ui/common/dialog-focus.h"
#include "ui/common/run-handler.h"
#include "ui/common/schematic-picture.h"
#include "ui/diagram/phasor-diagram.h"

TForm3* Form3 = nullptr;

namespace {

using twoport::Field;
using twoport::Index;
using twoport::Lamp;
using twoport::Reading;
using twoport::Slider;
using twoport::Switch;

// Qt knows no colours of window borders: neutral greys stand in for the
// window's background ("active border") and the check boxes' fill
// ("inactive border"), the latter lighter so that each switch shows as a
// box over the schematic's own grey.
constexpr QRgb kWindowColour = qRgb(212, 212, 212);
constexpr QRgb kBoxColour = qRgb(240, 240, 240);
constexpr QRgb kButtonCaption = qRgb(0, 128, 0);
constexpr QRgb kLampOutline = qRgb(0, 128, 0);  // the red lamp's too
constexpr QRgb kGreenLamp = qRgb(0, 255, 0);
constexpr QRgb kRedLamp = qRgb(255, 0, 0);
constexpr QRgb kStaleReading = qRgb(128, 128, 128);  // the readings' greyed text

constexpr QRect kImage1(176, 40, 577, 217);
// The picture is drawn at its natural size; Image1 cuts off its bottom two
// rows and leaves a strip of window background at its right.
constexpr QSize kSchematicSize(574, 219);

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Every text below that a person reads or hears is Russian in the source and
// marked for TForm3's translation; names, symbols and numbers (R1, U1, 0,
// max, ON) are not marked and pass through the translation unchanged.
QString Tr(const char* text) { return TForm3::tr(text); }

struct Caption {
  const char* name;
  int left, top;
  const char* text;
};

// Labels with fixed texts; each sizes itself to its text.
constexpr Caption kCaptions[] = {
    {"Label15", 56, 24, QT_TRANSLATE_NOOP("TForm3", "ЛАТР")},
    {"Label16", 30, 40, "0"},
    {"Label17", 24, 244, "180"},
    {"Label18", 808, 24, QT_TRANSLATE_NOOP("TForm3", "Rн")},
    {"Label19", 781, 40, "0"},
    {"Label20", 781, 244, "max"},
    {"papametr", 552, 304, QT_TRANSLATE_NOOP("TForm3", "параметры четырехполюсника")},
    {"Label2", 544, 336, "R1"},
    {"Label3", 607, 336, "L1"},
    {"Label4", 663, 336, QT_TRANSLATE_NOOP("TForm3", "R")},  // R2 in English
    {"Label5", 727, 336, "C1"},
    {"Label1", 72, 408, "U1"},
    {"Label6", 160, 408, "I1"},
    {"Label8", 240, 408, "U2"},
    {"Label9", 323, 408, "I2"},
    {"Label10", 400, 408, "P"},
};

struct Control {
  const char* name;
  QRect geometry;
  const char* accessible_name;
  const char* description;
};

// In the order of the enums of bench/bench.h.
const Control kFields[] = {
    {"r1in",
     {544, 368, 57, 21},
     QT_TRANSLATE_NOOP("TForm3", "R1, Ом"),
     QT_TRANSLATE_NOOP("TForm3", "Сопротивление резистора R1 четырехполюсника, Ом")},
    {"l1in",
     {607, 368, 50, 21},
     QT_TRANSLATE_NOOP("TForm3", "L1, Гн"),
     QT_TRANSLATE_NOOP("TForm3", "Индуктивность катушки L1 четырехполюсника, Гн")},
    {"rin",
     {663, 368, 58, 21},
     QT_TRANSLATE_NOOP("TForm3", "R2, Ом"),
     QT_TRANSLATE_NOOP("TForm3", "Сопротивление резистора R2 четырехполюсника, Ом")},
    {"c1in",
     {727, 368, 58, 21},
     QT_TRANSLATE_NOOP("TForm3", "C1, мкФ"),
     QT_TRANSLATE_NOOP("TForm3", "Ёмкость конденсатора C1 четырехполюсника, мкФ")},
};
const char* const kFieldCaptions[] = {"Label2", "Label3", "Label4", "Label5"};

const Control kBoxes[] = {
    {"kzcheck",
     {696, 80, 17, 25},
     QT_TRANSLATE_NOOP("TForm3", "Короткое замыкание Rн"),
     QT_TRANSLATE_NOOP("TForm3", "Ключ, замыкающий реостат Rн накоротко; отмечен — ключ замкнут")},
    {"hhcheck",
     {607, 200, 17, 25},
     QT_TRANSLATE_NOOP("TForm3", "Нагрузка"),
     QT_TRANSLATE_NOOP("TForm3", "Ключ в обратном проводе цепи нагрузки; отмечен — цепь нагрузки замкнута")},
    {"c0check",
     {368, 120, 17, 25},
     QT_TRANSLATE_NOOP("TForm3", "Ключ C0"),
     QT_TRANSLATE_NOOP("TForm3", "Ключ конденсатора C0; отмечен — C0 подключён к входным зажимам 1–1'")},
    {"obratnoecheck",
     {552, 282, 201, 16},
     QT_TRANSLATE_NOOP("TForm3", "Обратное включение"),
     QT_TRANSLATE_NOOP("TForm3", "Отмечен — четырехполюсник включён в обратном направлении")},
};
const char kReverseCaption[] = QT_TRANSLATE_NOOP("TForm3", "обратное включение");

struct Track {
  Control control;
  const char* hint;
};
const Track kTracks[] = {
    {{"U1track",
      {56, 40, 45, 217},
      QT_TRANSLATE_NOOP("TForm3", "Напряжение ЛАТР"),
      QT_TRANSLATE_NOOP("TForm3", "Выходное напряжение автотрансформатора, В, от 0 вверху до 180 внизу")},
     QT_TRANSLATE_NOOP("TForm3", "Напряжение ЛАТР")},
    {{"rntrack",
      {800, 40, 45, 217},
      QT_TRANSLATE_NOOP("TForm3", "Сопротивление нагрузки Rн"),
      QT_TRANSLATE_NOOP("TForm3", "Сопротивление реостата нагрузки Rн, Ом, от 0 вверху до 180 внизу")},
     QT_TRANSLATE_NOOP("TForm3", "Rнагр")},
};

struct ReadingLook {
  const char* name;
  int left, top;
  const char* quantity;  // the accessible name, followed by the reading
  const char* description;
};
const ReadingLook kReadings[] = {
    {"Label7", 72, 448, QT_TRANSLATE_NOOP("TForm3", "U1, В"),
     QT_TRANSLATE_NOOP("TForm3", "Показание вольтметра V1, напряжение на входе")},
    {"Label11", 160, 448, QT_TRANSLATE_NOOP("TForm3", "I1, А"),
     QT_TRANSLATE_NOOP("TForm3", "Показание амперметра A1, ток на входе")},
    {"Label12", 248, 448, QT_TRANSLATE_NOOP("TForm3", "U2, В"),
     QT_TRANSLATE_NOOP("TForm3", "Показание вольтметра V2, напряжение на выходе")},
    {"Label13", 323, 448, QT_TRANSLATE_NOOP("TForm3", "I2, А"),
     QT_TRANSLATE_NOOP("TForm3", "Показание амперметра A2, ток нагрузки")},
    {"Label14", 400, 448, QT_TRANSLATE_NOOP("TForm3", "P, Вт"),
     QT_TRANSLATE_NOOP("TForm3", "Показание ваттметра W, активная мощность")},
};
const char kInitialReading[] = "0";
// The readings (%1) said when the source has just been switched on or off.
const char kPowerOnAnnouncement[] = QT_TRANSLATE_NOOP("TForm3", "Источник включён. %1");
const char kPowerOffAnnouncement[] = QT_TRANSLATE_NOOP("TForm3", "Источник выключен. %1");
// Said once when a failed recalculation leaves the readings standing.
const char kStaleAnnouncement[] =
    QT_TRANSLATE_NOOP("TForm3", "Показания не текущие: последний пересчёт завершился ошибкой.");
// A reading's description (%1) while a failed recalculation left the reading
// standing: the note follows it.
const char kStaleNote[] =
    QT_TRANSLATE_NOOP("TForm3", "%1 Показание не текущее: последний пересчёт завершился ошибкой.");

struct LampLook {
  Control control;
  QRgb fill;
};
const LampLook kLamps[] = {
    {{"Shape1",
      {552, 440, 17, 25},
      QT_TRANSLATE_NOOP("TForm3", "Источник включён"),
      QT_TRANSLATE_NOOP("TForm3", "Зелёная лампа: горит, пока источник включён")},
     kGreenLamp},
    {{"Shape2",
      {688, 440, 17, 25},
      QT_TRANSLATE_NOOP("TForm3", "Источник выключен"),
      QT_TRANSLATE_NOOP("TForm3", "Красная лампа: горит после выключения источника")},
     kRedLamp},
};

struct Button {
  Control control;
  const char* text;
};
const Button kButton1 = {{"Button1",
                          {575, 440, 75, 25},
                          QT_TRANSLATE_NOOP("TForm3", "Включить источник"),
                          QT_TRANSLATE_NOOP("TForm3", "Включает источник и пересчитывает показания")},
                         "ON"};
const Button kButton2 = {{"Button2",
                          {711, 440, 75, 25},
                          QT_TRANSLATE_NOOP("TForm3", "Выключить источник"),
                          QT_TRANSLATE_NOOP("TForm3", "Выключает источник и пересчитывает показания")},
                         "OFF"};

void Place(QWidget* widget, const Control& control) {
  widget->setObjectName(Utf8(control.name));
  widget->setGeometry(control.geometry);
  widget->setAccessibleName(Tr(control.accessible_name));
  widget->setAccessibleDescription(Tr(control.description));
}

QPushButton* MakeButton(QWidget* client, const Button& look) {
  auto* button = new QPushButton(Utf8(look.text), client);
  Place(button, look.control);
  // Neither is the window's default button: Enter presses neither.
  button->setAutoDefault(false);
  button->setDefault(false);
  QPalette colours = button->palette();
  colours.setColor(QPalette::ButtonText, QColor(kButtonCaption));
  button->setPalette(colours);
  return button;
}

}  // namespace

TForm3::TForm3(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(ApplicationTitle());
  setFont(BenchFont());
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(kWindowColour));
  colours.setColor(QPalette::WindowText, Qt::black);
  setPalette(colours);

  // Fixed places, no layout and no scroll area: a smaller window simply
  // hides what lies beyond its edge.
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setAutoFillBackground(true);
  setCentralWidget(client);
  BuildControls(client);
  BuildMenu();
  const int menu_height = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
  resize(kClientWidth, kClientHeight + menu_height);

  BindEvents();
  phasor_diagram::AddCommand(*this, *work_menu_, bench_);
  bench_.AddObserver(this);
  twoport::UseBenchErrorBox(*this, bench_);
  ReturnFocusAfterDialogs();
  twoport::RunHandler([this] { FormCreate(); });
}

TForm3::~TForm3() {
  SetBlocked(false);  // nothing stays silenced
  if (Form3 == this) Form3 = nullptr;
}

void TForm3::BuildControls(QWidget* client) {
  for (const Caption& caption : kCaptions) {
    auto* label = new QLabel(Tr(caption.text), client);
    label->setObjectName(Utf8(caption.name));
    label->move(caption.left, caption.top);
    label->adjustSize();
  }

  for (std::size_t i = 0; i < readings_.size(); ++i) {
    const ReadingLook& reading = kReadings[i];
    auto* label = new ReadingLabel(Tr(reading.quantity), client);
    label->setObjectName(Utf8(reading.name));
    label->move(reading.left, reading.top);
    label->setAccessibleDescription(Tr(reading.description));
    // A student may copy a reading with the mouse (eventFilter); the
    // keyboard keeps to the controls.
    label->installEventFilter(this);
    // Greyed when stale, yet still legible; a selectable label draws its
    // text in the Text role.
    QPalette stale = label->palette();
    stale.setColor(QPalette::Disabled, QPalette::WindowText, QColor(kStaleReading));
    stale.setColor(QPalette::Disabled, QPalette::Text, QColor(kStaleReading));
    label->setPalette(stale);
    readings_[i] = label;
    // Translated once: WriteText runs at every drag step.
    reading_names_[i] = Tr(reading.quantity) + QStringLiteral(": ");
    WriteText(static_cast<Reading>(i), kInitialReading);
  }

  announcer_ = new Announcer(client);
  readings_changed_ = false;  // the initial "0" is no news

  auto* image = new QWidget(client);
  image->setObjectName(QStringLiteral("Image1"));
  image->setGeometry(kImage1);
  image->setAccessibleName(tr("Схема стенда"));
  image->setAccessibleDescription(
      tr("ЛАТР, амперметр A1, вольтметр V1, ваттметр W, конденсатор C0 с ключом, "
         "четырехполюсник R1, L1, R2, C1, амперметр A2, вольтметр V2 и реостат Rн"));
  // A vector picture, so it stays sharp at any screen scale; the parent
  // clips what lies outside Image1.
  auto* schematic = new SchematicView(SchematicSvg(), image);
  schematic->setObjectName(QStringLiteral("schematic"));
  schematic->setGeometry(QRect(QPoint(0, 0), kSchematicSize));

  // Built after Image1, so the switch boxes lie over the schematic.
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    auto* box = new QCheckBox(client);
    Place(box, kBoxes[i]);
    // The switches drawn on the schematic have no caption of their own.
    if (i != Index(Switch::kReverse)) box->setToolTip(Tr(kBoxes[i].accessible_name));
    QPalette fill = box->palette();
    fill.setColor(QPalette::Window, QColor(kBoxColour));
    box->setPalette(fill);
    box->setBackgroundRole(QPalette::Window);
    box->setAutoFillBackground(true);
    boxes_[i] = box;
  }
  boxes_[Index(Switch::kReverse)]->setText(Tr(kReverseCaption));

  const auto initial_texts = twoport::InitialFieldTexts();
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    auto* field = new QLineEdit(QString::fromStdString(initial_texts[i]), client);
    Place(field, kFields[i]);
    // Free text: as long as the student likes.
    field->setMaxLength(std::numeric_limits<int>::max());
    client->findChild<QLabel*>(Utf8(kFieldCaptions[i]))->setBuddy(field);
    fields_[i] = field;
  }

  const std::int32_t initial_positions[] = {twoport::kInitialVoltage, twoport::kInitialRheostat};
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    auto* track = new TrackBar(client);
    Place(track, kTracks[i].control);
    track->setToolTip(Tr(kTracks[i].hint));
    track->SetValueFormat(i == 0 ? TForm3::tr("%1 В") : TForm3::tr("%1 Ом"));
    track->setValue(initial_positions[i]);  // events are bound later: no report
    track->installEventFilter(this);        // a digit or Enter opens the typed entry
    tracks_[i] = track;
  }

  for (std::size_t i = 0; i < lamps_.size(); ++i) {
    auto* lamp = new SourceLamp(client);
    Place(lamp, kLamps[i].control);
    lamp->setFrameStyle(QFrame::Box | QFrame::Plain);
    lamp->setLineWidth(1);
    QPalette look = lamp->palette();
    look.setColor(QPalette::Window, QColor(kLamps[i].fill));
    look.setColor(QPalette::WindowText, QColor(kLampOutline));
    lamp->setPalette(look);
    lamp->setAutoFillBackground(true);
    lamp->hide();
    lamps_[i] = lamp;
  }

  button1_ = MakeButton(client, kButton1);
  button2_ = MakeButton(client, kButton2);

  QWidget* const tab_order[] = {
      boxes_[Index(Switch::kShortCircuit)],
      boxes_[Index(Switch::kLoad)],
      boxes_[Index(Switch::kReverse)],
      tracks_[Index(Slider::kVoltage)],
      tracks_[Index(Slider::kRheostat)],
      fields_[Index(Field::kR1)],
      fields_[Index(Field::kL1)],
      fields_[Index(Field::kR2)],
      fields_[Index(Field::kC1)],
      boxes_[Index(Switch::kC0)],
      button1_,
      button2_,
  };
  for (std::size_t i = 1; i < std::size(tab_order); ++i) {
    setTabOrder(tab_order[i - 1], tab_order[i]);
  }
  tab_order[0]->setFocus();
}

void TForm3::BuildMenu() {
  // "Файл" and "Информация": no accelerator letters; "Выход" has the
  // usual Ctrl+Q.
  n1_ = menuBar()->addMenu(tr("Файл"));
  n1_->setObjectName(QStringLiteral("N1"));
  n3_ = n1_->addAction(tr("Выход"));
  n3_->setObjectName(QStringLiteral("N3"));
  n3_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  // The exercise beyond the meters; its commands have shortcuts.
  work_menu_ = menuBar()->addMenu(tr("Работа"));
  work_menu_->setObjectName(QStringLiteral("workMenu"));
  QMenu* n2 = menuBar()->addMenu(tr("Информация"));
  n2->setObjectName(QStringLiteral("N2"));
  n5_ = n2->addAction(tr("Об авторах"));
  n5_->setObjectName(QStringLiteral("N5"));
  // The two sliders by a typed number: fewer keys than steps.
  set_voltage_ = work_menu_->addAction(tr("Задать напряжение ЛАТР…"));
  set_voltage_->setObjectName(QStringLiteral("setVoltage"));
  set_voltage_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
  set_rheostat_ = work_menu_->addAction(tr("Задать сопротивление Rн…"));
  set_rheostat_->setObjectName(QStringLiteral("setRheostat"));
  set_rheostat_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U));
  work_menu_->addSeparator();
}

void TForm3::BindEvents() {
  // Every handler goes through RunHandler: nothing may unwind into Qt. Under
  // a modal window none runs, and the control takes its change back.
  const auto run = [this](auto handler) {
    return [this, handler] {
      if (blocked_) {
        TakeBackChange();
        return;
      }
      twoport::RunHandler(handler);
    };
  };
  connect(button1_, &QPushButton::clicked, this, run([this] { Button1Click(); }));
  connect(button2_, &QPushButton::clicked, this, run([this] { Button2Click(); }));
  // toggled, not clicked: an assistive tool's Toggle action changes the box
  // without a click. The program never sets a box itself, so every toggle is
  // the student's.
  connect(boxes_[Index(Switch::kC0)], &QCheckBox::toggled, this, run([this] { c0checkClick(); }));
  connect(boxes_[Index(Switch::kLoad)], &QCheckBox::toggled, this, run([this] { hhcheckClick(); }));
  connect(boxes_[Index(Switch::kShortCircuit)], &QCheckBox::toggled, this, run([this] { kzcheckClick(); }));
  connect(boxes_[Index(Switch::kReverse)], &QCheckBox::toggled, this, run([this] { obratnoecheckClick(); }));
  connect(tracks_[Index(Slider::kRheostat)], &TrackBar::positionReported, this, run([this] { rntrackChange(); }));
  connect(tracks_[Index(Slider::kVoltage)], &TrackBar::positionReported, this, run([this] { U1trackChange(); }));
  // Typing changes no reading; only a modal window's block has to undo it.
  for (QLineEdit* field : fields_) {
    connect(field, &QLineEdit::textChanged, this, [this] {
      if (blocked_) TakeBackChange();
      emit fieldTextChanged();
    });
  }
  connect(n3_, &QAction::triggered, this, run([this] { N3Click(); }));
  // After the trigger has returned: the about window is modal.
  BindDeferred(n5_, run([this] { N5Click(); }));
  BindDeferred(set_voltage_, [this] { EnterPosition(Slider::kVoltage); });
  BindDeferred(set_rheostat_, [this] { EnterPosition(Slider::kRheostat); });
}

const std::string& TForm3::ReadText(Field field) {
  if (hidden_texts_) return (*hidden_texts_)[Index(field)];
  std::string& bytes = field_bytes_[Index(field)];
  bytes = fields_[Index(field)]->text().toStdString();
  return bytes;
}

QString TForm3::FieldText(Field field) const {
  if (hidden_texts_) return QString::fromStdString((*hidden_texts_)[Index(field)]);
  return fields_[Index(field)]->text();
}

void TForm3::AddFileCommand(QAction* command) { n1_->insertAction(n3_, command); }

void TForm3::ShowFieldTexts(const std::array<std::string, twoport::kFieldCount>& texts) {
  hidden_texts_.reset();
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    fields_[i]->setReadOnly(false);
    fields_[i]->setAccessibleDescription(Tr(kFields[i].description));
    fields_[i]->setText(QString::fromStdString(texts[i]));
  }
}

void TForm3::HideFieldTexts(const std::array<std::string, twoport::kFieldCount>& texts) {
  hidden_texts_ = texts;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    fields_[i]->setReadOnly(true);
    fields_[i]->setAccessibleDescription(
        tr("%1. Значение скрыто: преподаватель выдал вариант со скрытыми параметрами элементов, "
           "четырехполюсник определяется по измерениям на его зажимах")
            .arg(Tr(kFields[i].description)));
    fields_[i]->setText(tr("скрыто"));
  }
}

void TForm3::SetSubtitle(const QString& subtitle) {
  setWindowTitle(subtitle.isEmpty() ? ApplicationTitle() : ApplicationTitle() + QStringLiteral(" — ") + subtitle);
}

bool TForm3::ReadChecked(Switch box) { return boxes_[Index(box)]->isChecked(); }

std::int32_t TForm3::ReadPosition(Slider slider) { return tracks_[Index(slider)]->value(); }

void TForm3::WriteText(Reading reading, const std::string& text) {
  ReadingLabel* label = readings_[Index(reading)];
  const QString shown = QString::fromStdString(text);
  // The same text again tells an assistive tool nothing: no event.
  if (shown == label->text()) return;
  readings_changed_ = true;
  // No event of the label's own: the announcer says the new readings once.
  label->SetReading(shown);
}

void TForm3::SetVisible(Lamp lamp, bool visible) { lamps_[Index(lamp)]->setVisible(visible); }

void TForm3::Recalculated(const twoport::Recalculation& recalculation) noexcept {
  SayReadings(recalculation.succeeded(), bench_.poweron() != 0);
  emit recalculated(recalculation);
}

void TForm3::Forward(std::optional<bool> press, void (twoport::Bench::*operation)()) {
  if (press) last_press_ = press;
  if (source_ == nullptr) {
    (bench_.*operation)();
    return;
  }
  source_->Recalculate(Controls());
}

void TForm3::UseReadingSource(twoport::ReadingSource* source) {
  source_ = source;
  if (source_ != nullptr && last_press_) source_->Recalculate(Controls());
}

twoport::BenchControls TForm3::Controls() {
  twoport::BenchControls controls;
  for (std::size_t i = 0; i < twoport::kFieldCount; ++i) controls.texts[i] = ReadText(Field(i));
  for (std::size_t i = 0; i < twoport::kSwitchCount; ++i) controls.switches[i] = ReadChecked(Switch(i));
  for (std::size_t i = 0; i < twoport::kSliderCount; ++i) controls.sliders[i] = ReadPosition(Slider(i));
  controls.power = last_press_;
  controls.separator = twoport::DecimalSeparator();
  return controls;
}

void TForm3::ShowReadings(const twoport::BenchReadings& readings) {
  for (std::size_t i = 0; i < readings.labels.size(); ++i) {
    if (readings.labels[i]) WriteText(Reading(i), *readings.labels[i]);
  }
  SetVisible(Lamp::kOn, readings.lamps[0]);
  SetVisible(Lamp::kOff, readings.lamps[1]);
  SayReadings(readings.error.empty(), readings.lamps[0]);
  if (!readings.error.empty()) twoport::ShowSourceErrorBox(readings.error, QString::fromStdString(readings.hint));
}

void TForm3::SayReadings(bool succeeded, bool power) {
  const bool was_current = readings_current_;
  ShowReadingsCurrent(succeeded);
  if (succeeded && (readings_changed_ || power != power_announced_)) {
    QStringList readings;
    for (std::size_t i = 0; i < readings_.size(); ++i) readings << reading_names_[i] + readings_[i]->text();
    QString text = readings.join(QStringLiteral("; "));
    // ON at 0 V changes no reading, yet the student has to hear it.
    if (power != power_announced_) {
      text = (power ? Tr(kPowerOnAnnouncement) : Tr(kPowerOffAnnouncement)).arg(text);
      power_announced_ = power;
    }
    // Once per settle: a drag's steps are not said one by one.
    announcer_->SayWhenSettled(text);
  } else if (!succeeded && was_current) {
    announcer_->Say(Tr(kStaleAnnouncement));
  }
  readings_changed_ = false;
}

void TForm3::Announce(const QString& text) { announcer_->Say(text); }

// The texts stay as they were written, greyed and described as not current
// until a recalculation succeeds again.
void TForm3::ShowReadingsCurrent(bool current) {
  if (current == readings_current_) return;  // most drag steps
  readings_current_ = current;
  for (std::size_t i = 0; i < readings_.size(); ++i) {
    readings_[i]->setEnabled(current);
    QString description = Tr(kReadings[i].description);
    if (!current) description = Tr(kStaleNote).arg(description);
    readings_[i]->setAccessibleDescription(description);
  }
}

// A selectable label lays out a text document at every change of its text
// and every paint, which halves the pace of a drag: a reading is selectable
// only while the mouse is on it, or while it holds the focus a click gave.
bool TForm3::eventFilter(QObject* watched, QEvent* event) {
  auto* const track = std::find(tracks_.begin(), tracks_.end(), watched);
  if (track != tracks_.end() && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    const bool digit = text.size() == 1 && text.front().isDigit() && text.front().unicode() < 0x80;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if ((digit || enter) && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      const auto slider = static_cast<Slider>(track - tracks_.begin());
      const QString typed = digit ? text : QString();
      // After the key's own handling: the entry is modal.
      QTimer::singleShot(0, this, [this, slider, typed] { EnterPosition(slider, typed); });
      return true;
    }
  }
  auto* const reading = std::find(readings_.begin(), readings_.end(), watched);
  if (reading != readings_.end()) {
    QLabel* label = *reading;
    switch (event->type()) {
      case QEvent::Enter:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::ContextMenu:
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        break;
      case QEvent::Leave:
        if (!label->hasFocus()) label->setTextInteractionFlags(Qt::NoTextInteraction);
        break;
      case QEvent::FocusOut:
        if (!label->underMouse()) label->setTextInteractionFlags(Qt::NoTextInteraction);
        break;
      default:
        break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

bool TForm3::event(QEvent* event) {
  if (event->type() == QEvent::WindowBlocked) SetBlocked(true);
  if (event->type() == QEvent::WindowUnblocked) SetBlocked(false);
  return QMainWindow::event(event);
}

void TForm3::SetBlocked(bool blocked) {
  if (blocked == blocked_) return;
  blocked_ = blocked;
  // A refused action and its take-back stay silent.
  const auto silence = [blocked](QObject* control) {
    if (blocked) {
      SilenceAccessibleEvents(control);
    } else {
      UnsilenceAccessibleEvents(control);
    }
  };
  for (QLineEdit* field : fields_) silence(field);
  for (QCheckBox* box : boxes_) silence(box);
  for (TrackBar* track : tracks_) silence(track);
  if (blocked) {
    for (std::size_t i = 0; i < fields_.size(); ++i) before_block_.texts[i] = fields_[i]->text();
    for (std::size_t i = 0; i < boxes_.size(); ++i) before_block_.checked[i] = boxes_[i]->isChecked();
    for (std::size_t i = 0; i < tracks_.size(); ++i) before_block_.positions[i] = tracks_[i]->value();
    // The commands of every menu, "Работа" included, whoever added them.
    std::vector<QAction*> pending;
    for (QAction* action : menuBar()->actions()) pending.push_back(action);
    while (!pending.empty()) {
      QAction* action = pending.back();
      pending.pop_back();
      if (QMenu* menu = action->menu()) {
        for (QAction* item : menu->actions()) pending.push_back(item);
      } else if (action->isEnabled() && !action->isSeparator()) {
        action->setEnabled(false);
        disabled_while_blocked_.emplace_back(action);
      }
    }
  } else {
    for (const QPointer<QAction>& action : disabled_while_blocked_) {
      if (action) action->setEnabled(true);
    }
    disabled_while_blocked_.clear();
  }
}

void TForm3::TakeBackChange() {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i]->text() == before_block_.texts[i]) continue;
    const QSignalBlocker quiet(fields_[i]);
    fields_[i]->setText(before_block_.texts[i]);
  }
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const QSignalBlocker quiet(boxes_[i]);
    boxes_[i]->setChecked(before_block_.checked[i]);
  }
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    const QSignalBlocker quiet(tracks_[i]);
    tracks_[i]->setValue(before_block_.positions[i]);
  }
}

void TForm3::EnterPosition(Slider slider, const QString& typed) {
  if (blocked_) return;
  TrackBar* track = tracks_[Index(slider)];
  QInputDialog entry(this);
  entry.setObjectName(QStringLiteral("positionEntry"));
  const bool voltage = slider == Slider::kVoltage;
  entry.setWindowTitle(voltage ? Tr(kTracks[0].control.accessible_name) : Tr(kTracks[1].control.accessible_name));
  entry.setLabelText(voltage ? tr("Напряжение ЛАТР, В, от 0 до 180:") : tr("Сопротивление Rн, Ом, от 0 до 180:"));
  entry.setInputMode(QInputDialog::IntInput);
  entry.setIntRange(TrackBar::kMinimum, TrackBar::kMaximum);
  entry.setIntStep(1);
  entry.setIntValue(track->value());
  if (!typed.isEmpty()) {
    // The digit that opened the entry is its first.
    QTimer::singleShot(0, &entry, [&entry, typed] {
      if (auto* edit = entry.findChild<QLineEdit*>()) {
        edit->setText(typed);
        edit->end(false);
      }
    });
  }
  if (entry.exec() != QDialog::Accepted) return;
  const int value = entry.intValue();
  track->setFocus(Qt::OtherFocusReason);
  if (value == track->value()) return;
  // As a key's step: the handler runs on the report.
  twoport::RunHandler([track, value] { track->setValue(value); });
}

void TForm3::FocusField(Field field) { fields_[Index(field)]->setFocus(Qt::OtherFocusReason); }

void TForm3::N3Click() { close(); }

void TForm3::N5Click() {
  auto* about = new TForm1(this);
  Form1 = about;
  // Over the bench window, where the student looks, not where the window
  // system would put a new window.
  about->move(frameGeometry().center() - about->rect().center());
  QEventLoop until_closed;
  connect(about, &QObject::destroyed, &until_closed, &QEventLoop::quit);
  about->show();
  until_closed.exec();
}

void TForm3::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) twoport::LoadUserDecimalSeparator();
  QMainWindow::changeEvent(event);
}
