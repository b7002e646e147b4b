#include "bench/power-of-ten.h"

#include <array>

#include "bench/checked-arithmetic.h"

namespace twoport {

namespace {

// 10^0 to 10^27 are exact in 80 bits (5^27 < 2^64), so for |p| <= 27 the
// conversion is a single correctly rounded operation.
constexpr std::array<Float80, 28> kExactPowersOfTen = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
    1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// Beyond this a power of ten overflows 80 bits: scaling is done in two steps.
constexpr std::int64_t kLargestPowerOfTen = 4932;

// 10^k for k >= 0 in 80 bits; infinite once it overflows.
Float80 PowerOfTen(std::int64_t k) {
  if (k < static_cast<std::int64_t>(kExactPowersOfTen.size())) return kExactPowersOfTen[k];
  Float80 result = 1;
  Float80 base = 10;
  for (;;) {
    if (k & 1) result *= base;
    k >>= 1;
    if (k == 0) return result;
    base *= base;
  }
}

}  // namespace

Float80 ScaleByPowerOfTen(Float80 x, std::int64_t k) {
  const std::int64_t magnitude = k < 0 ? -k : k;
  if (magnitude > kLargestPowerOfTen) {
    const std::int64_t half = k / 2;
    return ScaleByPowerOfTen(ScaleByPowerOfTen(x, half), k - half);
  }
  return k < 0 ? x / PowerOfTen(magnitude) : x * PowerOfTen(magnitude);
}

}  // namespace twoport
