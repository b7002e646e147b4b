// A bench whose window is a handful of variables: for the command-line host,
// the tests and the benchmarks.
//
// It starts as the real window does: fields "26", "0,2" (written with the
// separator in force), "44", "90"; voltage 0; rheostat 100; boxes clear;
// readings "0"; lamps hidden; FormCreate run.
//
//   MemoryBench bench;
//   bench.checked[Index(Box::hhcheck)] = true;
//   bench.position[Index(Slider::U1track)] = 100;
//   bench.Button1Click();
//   bench.text[Index(Label::Label7)]  -> "100"
#pragma once

#include <array>
#include <string>

#include "bench/bench.h"

namespace twoport {

template <typename Enum>
constexpr std::size_t Index(Enum e) {
  return static_cast<std::size_t>(e);
}

// The window's initial state.
inline constexpr std::int32_t kInitialVoltage = 0;
inline constexpr std::int32_t kInitialRheostat = 100;
// The initial field texts in the order r1in, l1in, rin, c1in; L1 is "0,2"
// with the separator in force.
std::array<std::string, 4> InitialFieldTexts();

class MemoryBench : public Bench {
 public:
  MemoryBench();

  const std::string& ReadText(Field field) override { return field_text[Index(field)]; }
  bool ReadChecked(Box box) override { return checked[Index(box)]; }
  std::int32_t ReadPosition(Slider slider) override { return position[Index(slider)]; }
  void WriteText(Label label, std::string value) override { text[Index(label)] = std::move(value); }
  void SetVisible(Lamp lamp, bool visible) override { lamp_visible[Index(lamp)] = visible; }

  std::array<std::string, 4> field_text;
  std::array<bool, 4> checked{};
  std::array<std::int32_t, 2> position{kInitialVoltage, kInitialRheostat};
  std::array<std::string, 5> text{"0", "0", "0", "0", "0"};
  std::array<bool, 2> lamp_visible{};
};

}  // namespace twoport
