// The five operations through which the bench reads and writes its window:
// the Qt window (TForm3) and the in-memory one (MemoryBench) each provide
// them on their controls. Nothing else of a window is known to the bench.
//
//   window.ReadText(Field::kL1)          -> "0,2", as typed
//   window.ReadChecked(Switch::kLoad)    -> true while the load box is checked
//   window.ReadPosition(Slider::kVoltage) -> 100
//   window.WriteText(Reading::kU1, "100")   // the label shows "100"
//   window.SetVisible(Lamp::kOn, true)      // the green lamp lights
#pragma once

#include <cstdint>
#include <string>

#include "bench/recalculation.h"

namespace twoport {

class BenchWindow {
 public:
  // The field's text as typed, in bytes (UTF-8); the reference holds until
  // the next ReadText of the same field, which is all a recalculation needs
  // and spares a copy.
  virtual const std::string& ReadText(Field field) = 0;
  virtual bool ReadChecked(Switch box) = 0;
  virtual std::int32_t ReadPosition(Slider slider) = 0;
  // Given the recalculation's own copy of the label text.
  virtual void WriteText(Reading reading, const std::string& text) = 0;
  virtual void SetVisible(Lamp lamp, bool visible) = 0;

 protected:
  ~BenchWindow() = default;
};

}  // namespace twoport
