// A window that is a handful of variables, with its bench, and the one way
// to set up a state of the bench on it: for the command-line host, the
// tests, the fuzzers and the benchmarks. Like the real window it holds its
// bench (bench()) and forwards the event operations to it.
//
// A MemoryBench starts as the real window does: fields "26", "0,2" (written
// with the separator in force), "44", "90"; voltage 0; rheostat 100; boxes
// clear; readings "0"; lamps hidden; FormCreate run.
//
//   MemoryBench bench(BenchState{.load = true, .voltage = 100});
//   bench.SwitchSource();            // ON, as the state's power_on says
//   bench.text[Index(Reading::kU1)]  -> "100"
//
//   RunState({.load = true, .voltage = 100}).labels -> "100", "1,21", …
#pragma once

#include <array>
#include <optional>
#include <string>

#include "bench/bench.h"
#include "bench/decimal-separator.h"
#include "bench/few-bytes.h"
#include "bench/initial-state.h"

namespace twoport {

// Field texts to set, in Field order; unset ones keep the initial text.
//   FieldTexts{.R2 = "0"}   FieldTexts{"-26", {}, {}, "1E18"}
struct FieldTexts {
  std::optional<std::string> R1{}, L1{}, R2{}, C1{};

  std::optional<std::string>& operator[](Field field) { return *Members()[Index(field)]; }
  const std::optional<std::string>& operator[](Field field) const {
    return *const_cast<FieldTexts*>(this)->Members()[Index(field)];
  }

 private:
  std::array<std::optional<std::string>*, kFieldCount> Members() { return {&R1, &L1, &R2, &C1}; }
};

// Everything the bench reads, as one value. Defaults: the window's initial
// controls, with the source to be switched on.
struct BenchState {
  bool power_on = true;  // SwitchSource presses ON, else OFF
  bool load = false;
  bool short_circuit = false;
  bool c0 = false;
  bool reverse = false;
  std::int32_t voltage = kInitialVoltage;
  std::int32_t rheostat = kInitialRheostat;
  FieldTexts fields{};
  std::optional<char> separator{};  // unset: the one in force for the program
};

class MemoryBench : public BenchWindow {
 public:
  MemoryBench();
  // A fresh bench with the controls of `state`; nothing is recalculated yet.
  explicit MemoryBench(const BenchState& state);
  MemoryBench(const MemoryBench&) = delete;
  MemoryBench& operator=(const MemoryBench&) = delete;
  virtual ~MemoryBench() = default;

  const std::string& ReadText(Field field) override { return field_text[Index(field)]; }
  bool ReadChecked(Switch which) override { return checked[Index(which)]; }
  std::int32_t ReadPosition(Slider slider) override { return position[Index(slider)]; }
  void WriteText(Reading reading, const std::string& value) override {
    std::string& shown = text[Index(reading)];
    // A label mostly keeps its length from one dispatch to the next.
    if (shown.size() == value.size()) {
      CopyBytes(shown.data(), value.data(), value.size());
    } else {
      shown = value;
    }
  }
  void SetVisible(Lamp lamp, bool visible) override { lamp_visible[Index(lamp)] = visible; }

  Bench& bench() { return bench_; }
  const Bench& bench() const { return bench_; }

  // The event operations, as the window forwards them.
  void FormCreate() { bench_.FormCreate(); }
  void Button1Click() { bench_.Button1Click(); }
  void Button2Click() { bench_.Button2Click(); }
  void c0checkClick() { bench_.c0checkClick(); }
  void hhcheckClick() { bench_.hhcheckClick(); }
  void kzcheckClick() { bench_.kzcheckClick(); }
  void obratnoecheckClick() { bench_.obratnoecheckClick(); }
  void rntrackChange() { bench_.rntrackChange(); }
  void U1trackChange() { bench_.U1trackChange(); }
  void direct() { bench_.direct(); }
  void inverse() { bench_.inverse(); }

  // The bench's, for short.
  std::uint8_t poweron() const { return bench_.poweron(); }
  const Recalculation& last_recalculation() const { return bench_.last_recalculation(); }
  bool recalculated() const { return bench_.recalculated(); }
  void AddObserver(RecalculationObserver* observer) { bench_.AddObserver(observer); }
  void RemoveObserver(RecalculationObserver* observer) { bench_.RemoveObserver(observer); }

  // Sets every control to `state` (and the separator, and which button
  // SwitchSource presses) without recalculating; the power flag stays.
  void SetControls(const BenchState& state);

  // Presses ON when the state set up says the source is on, else OFF.
  // Throws what the recalculation throws.
  void SwitchSource();

  std::array<std::string, kFieldCount> field_text;
  std::array<bool, kSwitchCount> checked{};  // in Switch order
  std::array<std::int32_t, kSliderCount> position{kInitialVoltage, kInitialRheostat};
  std::array<std::string, kReadingCount> text{"0", "0", "0", "0", "0"};
  std::array<bool, 2> lamp_visible{};
  bool power_on = true;  // for SwitchSource

 private:
  Bench bench_{*this};
};

// Sets up a fresh bench in `state` and switches the source; the fault, if
// any, is in the result's error, never thrown.
Recalculation RunState(const BenchState& state);

}  // namespace twoport
