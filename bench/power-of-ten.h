// Scaling by a power of ten in 80 bits, for reading and for writing decimals.
//
//   ScaleByPowerOfTen(26, -1)   -> 2.6 (the 80-bit value nearest to it)
//   ScaleByPowerOfTen(1, 5000)  -> +inf       ScaleByPowerOfTen(5, -5000) -> 0
#pragma once

#include <cstdint>

#include "bench/checked-arithmetic.h"

namespace twoport {

// x * 10^k (x / 10^-k for negative k), in 80 bits, with no fault raised:
// overflow gives an infinity, underflow a subnormal or zero. 10^0 to 10^27
// are exact, so for |k| <= 27 the result is the once rounded product or
// quotient; beyond, the power is itself rounded.
Float80 ScaleByPowerOfTen(Float80 x, std::int64_t k);

}  // namespace twoport
