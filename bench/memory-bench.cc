/*
 * Copies a BenchState into the window's plain variables, then runs the bench on them by pressing
 * ON or OFF.
 */
#include "bench/memory-bench.h"

#include "bench/decimal-separator.h"
#include "bench/errors.h"

namespace twoport {

MemoryBench::MemoryBench() : field_text(InitialFieldTexts()) { FormCreate(); }

// FormCreate runs on the initial controls, before those of the state replace them.
MemoryBench::MemoryBench(const BenchState& state) : MemoryBench() { SetControls(state); }

void MemoryBench::SetControls(const BenchState& state) {
  // Starting again from the initial texts makes a field unset in the state drop its earlier text;
  // separator ',' gives L1 "0,2".
  field_text = InitialFieldTexts(state.separator.value_or(DecimalSeparator()));
  for (std::size_t i = 0; i < kFieldCount; ++i)
    if (const auto& text = state.fields[static_cast<Field>(i)]) field_text[i] = *text;
  checked = {state.short_circuit, state.load, state.c0, state.reverse};
  position = {state.voltage, state.rheostat};
  power_on = state.power_on;
  bench_.UseSeparator(state.separator);
}

void MemoryBench::SwitchSource() {
  if (power_on) {
    Button1Click();
  } else {
    Button2Click();
  }
}

Recalculation RunState(const BenchState& state) {
  MemoryBench bench(state);
  try {
    bench.SwitchSource();
  } catch (const Exception&) {
    // The recalculation holds the error.
  }
  // Copied out by value, since the bench ends with this call.
  return bench.last_recalculation();
}

}  // namespace twoport
