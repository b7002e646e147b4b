// The bench window's controls as the program starts: what TForm3 builds and
// what a MemoryBench starts from.
//
//   kInitialVoltage      -> 0, the voltage slider at the top
//   kInitialRheostat     -> 100
//   InitialFieldTexts(',') -> "26", "0,2", "44", "90" (R1, L1, R, C1)
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "bench/decimal-separator.h"
#include "bench/recalculation.h"

namespace twoport {

inline constexpr std::int32_t kInitialVoltage = 0;
inline constexpr std::int32_t kInitialRheostat = 100;
// The initial field texts in Field order; L1 is "0,2" with the separator.
std::array<std::string, kFieldCount> InitialFieldTexts(char separator = DecimalSeparator());

}  // namespace twoport
