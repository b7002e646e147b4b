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
  // Below 2^63 the 80-bit values step by 1/2: 2^63 - 1/2 is a tie that goes
  // to the even 2^63, the first value that does not fit. -2^63 + 1/2 goes to
  // -2^63, which does.
  const long double q = x.value();
  if (!(q >= kInt64Low && q < kInt64End - 0.5L)) RaiseInvalidOp();
  // llrint rounds in the current mode, which the bench never changes from
  // its default: to nearest, ties to even.
  return std::llrint(q);
}

}  // namespace twoport
