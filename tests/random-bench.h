// Pseudo-random benches with element values a student could type, for
// tests that compare the bench with other roads to the same quantities.
//
//   SplitMixGenerator random(1);
//   PlausibleBench(random, {.load = true})
//     -> fields like "37.25", "0.412", "118.07", "63.9" (separator '.'),
//        voltage 1..180, rheostat 0..180, the switches as given
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "bench/memory-bench.h"
#include "bench/random.h"

namespace twoport {

// The switches of one state: every combination of these, in both
// connections, is a state the bench can be in.
struct Switches {
  bool load = false, short_circuit = false, c0 = false, reverse = false;
};
inline constexpr int kSwitchStates = 16;
inline Switches SwitchState(int index) {
  return {
      .load = (index & 1) != 0, .short_circuit = (index & 2) != 0, .c0 = (index & 4) != 0, .reverse = (index & 8) != 0};
}

// `count` units of 10^-decimals, written with '.': Decimal(3725, 2) -> "37.25".
inline std::string Decimal(std::int64_t count, int decimals) {
  std::int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  char text[48];
  std::snprintf(text, sizeof text, "%lld.%0*lld", static_cast<long long>(count / scale), decimals,
                static_cast<long long>(count % scale));
  return text;
}

// Positive elements (R1 0.01..100 Ω, L1 0.001..1.5 H, R 1..200 Ω, C1
// 1..500 µF), a voltage of 1..180 V with the source on, a rheostat of 0..180.
inline BenchState PlausibleBench(SplitMixGenerator& random, const Switches& switches) {
  BenchState state{.power_on = true,
                   .load = switches.load,
                   .short_circuit = switches.short_circuit,
                   .c0 = switches.c0,
                   .reverse = switches.reverse,
                   .separator = '.'};
  state.fields.R1 = Decimal(DrawBetween(random, 1, 10000), 2);
  state.fields.L1 = Decimal(DrawBetween(random, 1, 1500), 3);
  state.fields.R2 = Decimal(DrawBetween(random, 100, 20000), 2);
  state.fields.C1 = Decimal(DrawBetween(random, 10, 5000), 1);
  state.voltage = static_cast<std::int32_t>(DrawBetween(random, 1, 180));
  state.rheostat = static_cast<std::int32_t>(DrawBetween(random, 0, 180));
  return state;
}

// For failure messages: "direct on load C0 R1=37.25 L1=0.412 R=118.07 C1=63.9 U=55 Rн=103".
inline std::string Describe(const BenchState& s) {
  return std::string(s.reverse ? "reverse" : "direct") + (s.power_on ? " on" : " off") + (s.load ? " load" : "") +
         (s.short_circuit ? " short" : "") + (s.c0 ? " C0" : "") + " R1=" + s.fields.R1.value_or("26") +
         " L1=" + s.fields.L1.value_or("0.2") + " R=" + s.fields.R2.value_or("44") +
         " C1=" + s.fields.C1.value_or("90") + " U=" + std::to_string(s.voltage) + " Rн=" + std::to_string(s.rheostat);
}

}  // namespace twoport
