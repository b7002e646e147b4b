#include "bench/checked-arithmetic.h"

#include "bench/errors.h"

namespace twoport {

namespace {
// -2^63 is the smallest int64; 2^63 is the first value past the largest.
constexpr long double kInt64Low = -0x1p63L;
constexpr long double kInt64End = 0x1p63L;
}  // namespace

void RaiseInvalidOp() { throw EInvalidOp(); }
void RaiseZeroDivide() { throw EZeroDivide(); }
void RaiseOverflow() { throw EOverflow(); }

double NarrowToDouble(Real x) {
  const double narrowed = static_cast<double>(x.value());
  if (std::isinf(narrowed)) RaiseOverflow();
  return narrowed;
}

std::int64_t RoundToInt64(Real x) {
  // rintl rounds in the current mode, which the bench never changes from
  // its default: to nearest, ties to even.
  const long double rounded = std::rint(x.value());
  if (!(rounded >= kInt64Low && rounded < kInt64End)) RaiseInvalidOp();
  return static_cast<std::int64_t>(rounded);
}

}  // namespace twoport
