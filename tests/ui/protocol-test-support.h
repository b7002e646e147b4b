// Helpers of the protocol tests: setting up a state on the real bench window
// through its own controls, and the eight rows of the four tests.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "bench/memory-bench.h"
#include "exercise/protocol-record.h"
#include "tests/ui/ui-test-support.h"
#include "ui/bench/Unit3.h"
#include "ui/bench/track-bar.h"

// A state of the bench as the student sets it; the source is switched on last.
struct BenchSetting {
  const char* name;
  bool load = false, short_circuit = false, c0 = false, reverse = false;
  int voltage = 100;
  int rheostat = twoport::kInitialRheostat;
};

// The four tests, each without and with C0, at 100 V: the rows the
// coefficients need.
inline const std::array<BenchSetting, 8> kFourTests = {{
    {"1хх", false, false, false, false},
    {"1хх с C0", false, false, true, false},
    {"1кз", true, true, false, false},
    {"1кз с C0", true, true, true, false},
    {"2хх", false, false, false, true},
    {"2хх с C0", false, false, true, true},
    {"2кз", true, true, false, true},
    {"2кз с C0", true, true, true, true},
}};

// Clicks the boxes that differ, moves the sliders and presses ON, as the
// student would: every control reaches its handler.
inline void SetBench(TForm3& window, const BenchSetting& setting) {
  const struct {
    const char* box;
    bool checked;
  } boxes[] = {{"hhcheck", setting.load},
               {"kzcheck", setting.short_circuit},
               {"c0check", setting.c0},
               {"obratnoecheck", setting.reverse}};
  for (const auto& box : boxes) {
    auto* check = Child<QCheckBox>(&window, box.box);
    if (check->isChecked() != box.checked) check->click();
  }
  Child<TrackBar>(&window, "U1track")->setValue(setting.voltage);
  Child<TrackBar>(&window, "rntrack")->setValue(setting.rheostat);
  Child<QPushButton>(&window, "Button1")->click();
}

// The same state on the bench model, with the point separator.
inline twoport::BenchState ModelState(const BenchSetting& setting) {
  return {.power_on = true,
          .load = setting.load,
          .short_circuit = setting.short_circuit,
          .c0 = setting.c0,
          .reverse = setting.reverse,
          .voltage = setting.voltage,
          .rheostat = setting.rheostat,
          .fields = {},
          .separator = '.'};
}

// The row the bench model gives for the setting: what recording it must append.
inline twoport::ProtocolRecord ExpectedRecord(const BenchSetting& setting) {
  return twoport::RecordOf(twoport::RunState(ModelState(setting)));
}

// Presses Ctrl+R in the bench window, as the student records.
inline void PressRecord(TForm3& window) { QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier); }

// Sets each state on the bench and records it with Ctrl+R in the bench
// window; the rows the protocol must have got.
inline std::vector<twoport::ProtocolRecord> RecordRows(TForm3& window, const std::vector<BenchSetting>& settings) {
  std::vector<twoport::ProtocolRecord> rows;
  for (const BenchSetting& setting : settings) {
    SetBench(window, setting);
    if (QApplication::activeWindow() != &window) {
      window.activateWindow();
      if (!QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; })) {
        qWarning("the bench window did not become active");
      }
    }
    PressRecord(window);
    rows.push_back(ExpectedRecord(setting));
  }
  return rows;
}
