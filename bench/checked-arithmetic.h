// 80-bit extended arithmetic in which every fault is an error.
//
// Real wraps a finite Float80: the x87's long double where that is the
// compiler's long double, the bit-for-bit equal Extended80 elsewhere
// (x87 extended: 64-bit significand, 15-bit exponent, rounding to nearest
// with ties to even). Each operation checks its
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

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "bench/extended-float.h"

// Where long double is not the x87 format the program's own 80-bit type
// stands in; -DTWOPORT_SOFT_REAL=ON forces it on x86 too, to compare the two.
#if (defined(TWOPORT_SOFT_REAL) && TWOPORT_SOFT_REAL) || LDBL_MANT_DIG != 64
#define TWOPORT_SOFT_REAL_SELECTED 1
#else
#define TWOPORT_SOFT_REAL_SELECTED 0
#endif

namespace twoport {

// The 80-bit number the readings and their texts are computed in.
#if TWOPORT_SOFT_REAL_SELECTED
using Float80 = Extended80;
inline bool IsInfinite(Float80 x) { return x.IsInfinite(); }
// After an operation on finite operands, where NaN cannot arise: the field alone.
inline bool IsOverflow(Float80 result) { return !result.IsFinite(); }
inline bool IsZero(Float80 x) { return x.IsZero(); }
inline Float80 Magnitude(Float80 x) { return x.negative() ? -x : x; }
// To long double: exact on x86 and where long double is IEEE quad.
inline long double ToLongDouble(Float80 x) { return x.ToLongDouble(); }
inline double ToDouble(Float80 x) { return x.ToDouble(); }
inline std::int64_t RoundToInteger(Float80 x) { return x.RoundToInteger(); }
inline int BinaryExponent(Float80 x) { return x.BinaryExponent(); }
inline Float80 SquareRoot(Float80 x) { return Sqrt(x); }
#else
static_assert(std::numeric_limits<long double>::is_iec559);
using Float80 = long double;
inline bool IsInfinite(Float80 x) { return std::isinf(x); }
inline bool IsOverflow(Float80 result) { return std::isinf(result); }  // cheaper than !isfinite
inline bool IsZero(Float80 x) { return x == 0; }
inline Float80 Magnitude(Float80 x) { return std::fabs(x); }
inline long double ToLongDouble(Float80 x) { return x; }
inline Float80 SquareRoot(Float80 x) { return std::sqrt(x); }
inline double ToDouble(Float80 x) { return static_cast<double>(x); }
// llrint rounds in the current mode, which the bench never changes from
// its default: to nearest, ties to even.
inline std::int64_t RoundToInteger(Float80 x) { return std::llrint(x); }
// Read from the exponent field; subnormals, whose field is zero, go the
// long way.
inline int BinaryExponent(Float80 x) {
  constexpr int kExponentBias = 16383;
  std::uint16_t sign_and_exponent;
  __builtin_memcpy(&sign_and_exponent, reinterpret_cast<const char*>(&x) + sizeof(std::uint64_t),
                   sizeof sign_and_exponent);
  const int field = sign_and_exponent & 0x7FFF;
  return field != 0 ? field - kExponentBias : std::ilogb(x);
}
#endif
// Also: IsInfinite(x); IsOverflow(x), the result of an operation on finite
// operands that is no finite number; IsZero(x), true for either zero;
// Magnitude(x) = |x|; SquareRoot(x); ToDouble(x) to nearest, ties to even,
// with no fault; RoundToInteger(x) for |x| < 2^63, ties to even;
// BinaryExponent(x) = floor(log2 |x|) for finite x != 0.
//   BinaryExponent(Float80(0x1p-16445L)) -> -16445   RoundToInteger(Float80(2.5L)) -> 2

[[noreturn]] void RaiseInvalidOp();
[[noreturn]] void RaiseZeroDivide();
[[noreturn]] void RaiseOverflow();

class Real {
 public:
  constexpr Real() = default;
  constexpr Real(long double value) : value_(value) {}  // NOLINT: implicit on purpose
#if TWOPORT_SOFT_REAL_SELECTED
  constexpr Real(Float80 value) : value_(value) {}  // NOLINT: implicit on purpose
  // Exact: long double is the x87 format or a wider one (IEEE quad).
  long double value() const { return ToLongDouble(value_); }
#else
  constexpr long double value() const { return value_; }
#endif
  constexpr Float80 extended() const { return value_; }

  friend Real operator-(Real a) { return Real(-a.value_); }
  TWOPORT_ALWAYS_INLINE friend Real operator+(Real a, Real b) { return Checked(a.value_ + b.value_); }
  TWOPORT_ALWAYS_INLINE friend Real operator-(Real a, Real b) { return Checked(a.value_ - b.value_); }
  TWOPORT_ALWAYS_INLINE friend Real operator*(Real a, Real b) { return Checked(a.value_ * b.value_); }
  TWOPORT_ALWAYS_INLINE friend Real operator/(Real a, Real b) {
    if (IsZero(b.value_)) {
      if (IsZero(a.value_)) RaiseInvalidOp();
      RaiseZeroDivide();
    }
    return Checked(a.value_ / b.value_);
  }
  friend Real Sqrt(Real a) {
    if (a.value_ < 0) RaiseInvalidOp();
    return Real(SquareRoot(a.value_));
  }

 private:
  // A finite operation whose result is not finite has overflowed: NaN cannot
  // arise from finite operands except through the cases caught above.
  TWOPORT_ALWAYS_INLINE static Real Checked(Float80 result) {
    if (IsOverflow(result)) RaiseOverflow();
    return Real(result);
  }

  Float80 value_ = 0;
};

// Narrows to double, to nearest with ties to even. Throws EOverflow when the
// value lies beyond the double range; a value too small becomes a subnormal
// or zero.
//   NarrowToDouble(0x1p1024L) -> throws EOverflow
//   NarrowToDouble(0x1p-1080L) -> 0.0
// Inline: every reading passes here and through RoundToInt64.
inline double NarrowToDouble(Real x) {
  const double narrowed = ToDouble(x.extended());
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
  constexpr Float80 kInt64Low = -0x1p63L;         // the smallest int64
  constexpr Float80 kInt64Last = 0x1p63L - 0.5L;  // the tie that rounds to 2^63
  const Float80 q = x.extended();
  if (!(q >= kInt64Low && q < kInt64Last)) RaiseInvalidOp();
  return RoundToInteger(q);
}

}  // namespace twoport
