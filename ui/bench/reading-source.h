// Where the bench window's readings come from when its own model cannot
// give them: a source outside the program (a class server keeping a hidden
// variant's values). The window hands the source its controls after every
// event and shows what the source answers, later, as its model would have
// shown it; the model's recalculation does not run meanwhile.
//
//   window.UseReadingSource(&source);
//   (ON pressed)   source.Recalculate({.texts = {"26", …}, .power = true, …})
//   window.ShowReadings({.labels = {"100", "1,21", "35,86", "0,36", "83,71"}, .lamps = {true, false}})
//     -> the labels and the green lamp as after the model's ON
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "bench/recalculation.h"

namespace twoport {

// What the bench reads, as the window holds it now.
struct BenchControls {
  std::array<std::string, kFieldCount> texts;  // as ReadText gives them, in Field order
  std::array<bool, kSwitchCount> switches{};   // in Switch order
  std::array<std::int32_t, kSliderCount> sliders{};
  std::optional<bool> power;  // the button last pressed: ON true, OFF false; nothing before either
  char separator = '.';       // the one in force
};

// What the window shows of one answer.
struct BenchReadings {
  std::array<std::optional<std::string>, kReadingCount> labels;  // nothing: the label keeps its text
  std::array<bool, 2> lamps{};                                   // green, red
  std::string error;                                             // the error box's text; empty on success
  std::string hint;                                              // its second line
};

class ReadingSource {
 public:
  // Called after each event; answers later, or never (then it says why).
  virtual void Recalculate(const BenchControls& controls) = 0;

 protected:
  ~ReadingSource() = default;
};

}  // namespace twoport
