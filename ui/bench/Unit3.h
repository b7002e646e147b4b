// The bench window: the schematic, the controls laid over and around it, the
// five reading labels, the two lamps and the main menu.
//
// The window holds no state of the bench: its bench (twoport::Bench, a
// member, as a calculator window holds its engine) owns the power flag, the
// last recalculation and its observers. The window provides the bench
// window operations on its controls and binds each control event to its
// event operation, which it forwards to the bench, run through RunHandler.
// Building it runs FormCreate once and nothing else: the readings show "0"
// until the first user action. The other windows observe bench(), never
// this window's controls.
//
//   TForm3 window;                    // U1track 0, rntrack 100, boxes clear
//   window.ReadText(Field::kL1)      -> "0,2" (with the separator in force)
//   window.WriteText(Reading::kU1, "100");  // Label7 shows "100", sized to it
//   window.Button1Click();  window.bench().poweron()  -> 1
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include "bench/bench.h"
#include "ui/bench/reading-source.h"

class Announcer;
class QAction;
class QMenu;
class QCheckBox;
class QEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class ReadingLabel;
class TrackBar;

class TForm3 : public QMainWindow, public twoport::BenchWindow, private twoport::RecalculationObserver {
  Q_OBJECT

 public:
  // The client area below the menu bar.
  static constexpr int kClientWidth = 926;
  static constexpr int kClientHeight = 577;

  explicit TForm3(QWidget* parent = nullptr);
  ~TForm3() override;

  const std::string& ReadText(twoport::Field field) override;
  bool ReadChecked(twoport::Switch box) override;
  std::int32_t ReadPosition(twoport::Slider slider) override;
  void WriteText(twoport::Reading reading, const std::string& text) override;
  void SetVisible(twoport::Lamp lamp, bool visible) override;

  twoport::Bench& bench() { return bench_; }
  const twoport::Bench& bench() const { return bench_; }

  // The event operations, forwarded to the bench.
  void FormCreate() { bench_.FormCreate(); }
  // With a reading source in use they go to the source instead.
  void Button1Click() { Forward(true, &twoport::Bench::Button1Click); }
  void Button2Click() { Forward(false, &twoport::Bench::Button2Click); }
  void c0checkClick() { Forward(std::nullopt, &twoport::Bench::c0checkClick); }
  void hhcheckClick() { Forward(std::nullopt, &twoport::Bench::hhcheckClick); }
  void kzcheckClick() { Forward(std::nullopt, &twoport::Bench::kzcheckClick); }
  void obratnoecheckClick() { Forward(std::nullopt, &twoport::Bench::obratnoecheckClick); }
  void rntrackChange() { Forward(std::nullopt, &twoport::Bench::rntrackChange); }
  void U1trackChange() { Forward(std::nullopt, &twoport::Bench::U1trackChange); }

  // The readings come from `source` from now on (ui/bench/reading-source.h),
  // or from the bench's model again for nothing; `source` must outlive its
  // use. A source taken while the power was pressed is asked at once.
  void UseReadingSource(twoport::ReadingSource* source);
  bool reading_source_used() const { return source_ != nullptr; }
  // The controls as a recalculation would read them now.
  twoport::BenchControls Controls();
  // Shows a source's answer: the labels it wrote, the lamps, and its error
  // in the bench's error box with its hint; said as the model's readings.
  void ShowReadings(const twoport::BenchReadings& readings);
  // The source could not answer: the readings stand, greyed and said to be
  // not current, as after a failed recalculation.
  void ShowReadingsStale() { SayReadings(false, false); }
  void direct() { bench_.direct(); }
  void inverse() { bench_.inverse(); }

  // The menu commands: "Выход" (Ctrl+Q) closes the window, which ends the
  // program; "Об авторах" shows a new about window, modal to this one, and
  // returns once it has been closed and destroyed. The menu runs it after
  // the trigger has returned (ui/common/deferred-command.h).
  void N3Click();
  void N5Click();

  // Has an assistive tool say `text` now (ui/common/announcer.h). The window
  // says of itself the new readings once a run of recalculations that
  // changed one (or switched the source) has settled, and at once that they
  // are not current after a failed one; nothing when nothing changed.
  void Announce(const QString& text);

  // Sets `slider` to a number typed in a small modal entry (0 to 180), which
  // starts with `typed`, the digit that opened it; «Работа → Задать
  // напряжение ЛАТР…» (Ctrl+U), «Задать сопротивление Rн…» (Ctrl+Shift+U),
  // or a digit or Enter on a slider that has the focus. The slider then
  // reports as after a key; Escape changes nothing.
  void EnterPosition(twoport::Slider slider, const QString& typed = {});

  // Gives the keyboard focus to a parameter field: the one an error box named.
  void FocusField(twoport::Field field);

  // The menu "Работа", between "Файл" and "Информация": the windows that
  // observe the bench add their commands here.
  QMenu* WorkMenu() const { return work_menu_; }
  // Puts `command` in the menu "Файл" before "Выход", which stays last.
  void AddFileCommand(QAction* command);

  // The four fields take `texts` (R1, L1, R, C1), editable as usual.
  void ShowFieldTexts(const std::array<std::string, twoport::kFieldCount>& texts);
  // The four fields show that their values are hidden and cannot be edited;
  // ReadText gives `texts`, which only the window holds.
  //   window.HideFieldTexts({"54", "0,3", "86", "200"});
  //   r1in shows "скрыто", read-only;  window.ReadText(Field::kR1) -> "54"
  void HideFieldTexts(const std::array<std::string, twoport::kFieldCount>& texts);
  bool fields_hidden() const { return hidden_texts_.has_value(); }
  // The text the bench reads from a field: what it shows, or the hidden one.
  QString FieldText(twoport::Field field) const;
  // The title bar: the program's title, then " — " and `subtitle` unless it
  // is empty ("Иванов Иван, вариант 7").
  void SetSubtitle(const QString& subtitle);

 signals:
  // Every recalculation, successful or not, once, as the bench tells it.
  void recalculated(const twoport::Recalculation& recalculation);
  // A field's text changed, typed or set.
  void fieldTextChanged();

 protected:
  // The system's regional settings changed: read the separator again.
  void changeEvent(QEvent* event) override;
  // A modal window opened or closed over this one.
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls(QWidget* client);
  void BuildMenu();
  void BindEvents();
  void Recalculated(const twoport::Recalculation& recalculation) noexcept override;
  void Forward(std::optional<bool> press, void (twoport::Bench::*operation)());
  // Says the readings once they settle, as Recalculated and ShowReadings need.
  void SayReadings(bool succeeded, bool power);
  void ShowReadingsCurrent(bool current);
  // While a modal window blocks this one, no input reaches it from the
  // mouse or the keyboard, but an assistive tool's actions still do: the
  // controls take back what such an action changed, no handler runs and
  // the menu commands are disabled until the modal window has gone.
  void SetBlocked(bool blocked);
  void TakeBackChange();

  twoport::Bench bench_{*this};
  twoport::ReadingSource* source_ = nullptr;
  std::optional<bool> last_press_;  // ON true, OFF false; nothing before either
  std::array<QLineEdit*, 4> fields_{};
  std::array<std::string, 4> field_bytes_;  // the last text ReadText gave of each field
  // The texts behind the fields while a hidden variant is open.
  std::optional<std::array<std::string, twoport::kFieldCount>> hidden_texts_;
  std::array<QCheckBox*, 4> boxes_{};
  std::array<TrackBar*, 2> tracks_{};
  std::array<ReadingLabel*, 5> readings_{};
  std::array<QString, 5> reading_names_;  // "U1, В: ", the accessible name before the value
  std::array<QFrame*, 2> lamps_{};
  QPushButton* button1_ = nullptr;
  QPushButton* button2_ = nullptr;
  QMenu* n1_ = nullptr;
  QAction* n3_ = nullptr;
  QAction* n5_ = nullptr;
  QAction* set_voltage_ = nullptr;
  QAction* set_rheostat_ = nullptr;
  QMenu* work_menu_ = nullptr;
  Announcer* announcer_ = nullptr;
  bool readings_current_ = true;
  bool power_announced_ = false;   // the source as the last readings said it
  bool readings_changed_ = false;  // by WriteText since the last recalculation
  bool blocked_ = false;
  struct ControlState {
    std::array<QString, 4> texts;
    std::array<bool, 4> checked{};
    std::array<int, 2> positions{};
  };
  ControlState before_block_;  // the controls as the modal window found them
  std::vector<QPointer<QAction>> disabled_while_blocked_;
};

// The bench window, the program's main window.
extern TForm3* Form3;
