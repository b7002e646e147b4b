// 80-bit extended arithmetic in which every fault is an error.
//
// Real wraps a finite long double (x87 extended: 64-bit significand, 15-bit
// exponent, rounding to nearest with ties to even). Each operation checks its
// operands and its result instead of reading the floating-point status flags,
// which the compiler is free to move arithmetic across:
//
//   Real(1) / Real(0)    -> throws EZeroDivide
//   Real(0) / Real(0)    -> throws EInvalidOp
//   Sqrt(Real(-1))       -> throws EInvalidOp
//   Real(0x1p16383L) * 2 -> throws EOverflow
//   Real(0x1p-16382L) / 4 -> 0x1p-16384L (underflow and inexact are no errors)
//
// Precondition of every operation: its operands are finite. A Real is only
// ever built from a parsed parameter, an integer or a constant, and every
// operation keeps the result finite or throws, so this holds by construction.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace twoport {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the bench needs the 80-bit extended format for long double");
static_assert(std::numeric_limits<long double>::is_iec559);

[[noreturn]] void RaiseInvalidOp();
[[noreturn]] void RaiseZeroDivide();
[[noreturn]] void RaiseOverflow();

class Real {
 public:
  constexpr Real() = default;
  constexpr Real(long double value) : value_(value) {}  // NOLINT: implicit on purpose
  constexpr long double value() const { return value_; }

  friend Real operator-(Real a) { return Real(-a.value_); }
  friend Real operator+(Real a, Real b) { return Checked(a.value_ + b.value_); }
  friend Real operator-(Real a, Real b) { return Checked(a.value_ - b.value_); }
  friend Real operator*(Real a, Real b) { return Checked(a.value_ * b.value_); }
  friend Real operator/(Real a, Real b) {
    if (b.value_ == 0) {
      if (a.value_ == 0) RaiseInvalidOp();
      RaiseZeroDivide();
    }
    return Checked(a.value_ / b.value_);
  }
  friend Real Sqrt(Real a) {
    if (a.value_ < 0) RaiseInvalidOp();
    return Real(std::sqrt(a.value_));
  }

 private:
  // A finite operation whose result is infinite has overflowed; NaN cannot
  // arise from finite operands except through the cases caught above.
  static Real Checked(long double result) {
    if (std::isinf(result)) RaiseOverflow();
    return Real(result);
  }

  long double value_ = 0;
};

// Narrows to double, to nearest with ties to even. Throws EOverflow when the
// value lies beyond the double range; a value too small becomes a subnormal
// or zero.
//   NarrowToDouble(0x1p1024L) -> throws EOverflow
//   NarrowToDouble(0x1p-1080L) -> 0.0
// Inline: every reading passes here and through RoundToInt64.
inline double NarrowToDouble(Real x) {
  const double narrowed = static_cast<double>(x.value());
  if (std::isinf(narrowed)) RaiseOverflow();
  return narrowed;
}

// Rounds to the nearest integer, ties to even, as a signed 64-bit integer.
// Throws EInvalidOp when the rounded value does not fit.
//   RoundToInt64(2.5L) -> 2,  RoundToInt64(0x1p63L) -> throws EInvalidOp
inline std::int64_t RoundToInt64(Real x) {
  // Below 2^63 the 80-bit values step by 1/2: 2^63 - 1/2 is a tie that goes
  // to the even 2^63, the first value that does not fit. -2^63 + 1/2 goes to
  // -2^63, which does.
  constexpr long double kInt64Low = -0x1p63L;  // the smallest int64
  constexpr long double kInt64End = 0x1p63L;   // the first value past the largest
  const long double q = x.value();
  if (!(q >= kInt64Low && q < kInt64End - 0.5L)) RaiseInvalidOp();
  // llrint rounds in the current mode, which the bench never changes from
  // its default: to nearest, ties to even.
  return std::llrint(q);
}

}  // namespace twoport
