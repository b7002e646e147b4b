#include "bench/extended-float.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace twoport {

namespace {

// value = significand * 2^exponent for a finite Extended80 with field f:
// exponent = max(f, 1) - kSignificandExponent.
constexpr int kSignificandExponent = Extended80::kExponentBias + 63;
constexpr std::uint64_t kIntegerBit = 1ULL << 63;

using extended80_detail::Divide;
using extended80_detail::Multiply;
using extended80_detail::QuotientRemainder;
using extended80_detail::U128;

constexpr bool IsZero128(U128 x) { return (x.hi | x.lo) == 0; }

constexpr int LeadingZeros(U128 x) { return x.hi != 0 ? std::countl_zero(x.hi) : 64 + std::countl_zero(x.lo); }

constexpr U128 ShiftLeft(U128 x, int n) {  // 0 <= n < 128
  if (n == 0) return x;
  if (n >= 64) return {x.lo << (n - 64), 0};
  return {(x.hi << n) | (x.lo >> (64 - n)), x.lo << n};
}

// Shifts right; a bit shifted out sets bit 0 (it only ever stands for "more
// below", which is all rounding needs).
constexpr U128 ShiftRightJamming(U128 x, int n) {
  if (n == 0) return x;
  if (n >= 128) return {0, IsZero128(x) ? 0u : 1u};
  U128 r;
  std::uint64_t lost;
  if (n >= 64) {
    r = {0, n == 64 ? x.hi : x.hi >> (n - 64)};
    lost = x.lo | (n == 64 ? 0 : x.hi << (128 - n));
  } else {
    r = {x.hi >> n, (x.lo >> n) | (x.hi << (64 - n))};
    lost = x.lo << (64 - n);
  }
  if (lost != 0) r.lo |= 1;
  return r;
}

constexpr U128 Add(U128 a, U128 b) {
  const std::uint64_t lo = a.lo + b.lo;
  return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
}

constexpr U128 Subtract(U128 a, U128 b) {  // a >= b
  return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo};
}

constexpr bool Less(U128 a, U128 b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }

// The one rounding of every operation: value = m * 2^exponent, m != 0, with
// `sticky` for anything nonzero below m's last bit (only when m has a bit
// among its top 64).
Extended80 Round(bool negative, int exponent, U128 m, bool sticky) {
  const int shift = LeadingZeros(m);
  m = ShiftLeft(m, shift);
  exponent -= shift;
  // m in [2^127, 2^128): the significand is m's upper half, field f normal.
  int field = exponent + 64 + kSignificandExponent;
  if (field < 1) {
    m = ShiftRightJamming(m, 1 - field);
    field = 0;  // rounding may carry into the integer bit: field 1
  }
  std::uint64_t significand = m.hi;
  const bool half = (m.lo >> 63) != 0;
  const bool below = (m.lo << 1) != 0 || sticky;
  if (half && (below || (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {
      significand = kIntegerBit;
      ++field;
    }
  }
  if (field == 0 && (significand & kIntegerBit) != 0) field = 1;
  if (field >= Extended80::kInfiniteField)
    return Extended80::FromFields(negative, Extended80::kInfiniteField, kIntegerBit);
  return Extended80::FromFields(negative, static_cast<std::uint16_t>(field), significand);
}

constexpr Extended80 kNaN = Extended80::FromFields(true, Extended80::kInfiniteField, 3ULL << 62);  // the x87's default
Extended80 Infinity(bool negative) { return Extended80::FromFields(negative, Extended80::kInfiniteField, kIntegerBit); }
Extended80 Zero(bool negative) { return Extended80::FromFields(negative, 0, 0); }

int ExponentOf(Extended80 x) { return (x.field() == 0 ? 1 : x.field()) - kSignificandExponent; }

// The significand with its integer bit set (finite x != 0) and its exponent.
struct Normalized {
  std::uint64_t significand;
  int exponent;
};
Normalized Normalize(Extended80 x) {
  const int shift = std::countl_zero(x.significand());
  return {x.significand() << shift, ExponentOf(x) - shift};
}

}  // namespace

Extended80 Extended80::FromDoubleGeneral(double value) {
  Extended80 x;
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((1ULL << 52) - 1);
  if (field == 0x7FF) {
    x = fraction == 0 ? Infinity(negative)
                      : FromFields(negative, kInfiniteField, kIntegerBit | (fraction << 11) | (1ULL << 62));
  } else if (field == 0) {
    x = fraction == 0 ? Zero(negative) : Round(negative, 1 - 1075, {0, fraction}, false);
  } else {
    x = FromFields(negative, static_cast<std::uint16_t>(field - 1023 + kExponentBias), kIntegerBit | (fraction << 11));
  }
  return x;
}

#if LDBL_MANT_DIG != 64
Extended80 Extended80::FromLongDouble(long double value) {
#if LDBL_MANT_DIG == 113 && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // IEEE quad: sign, 15-bit exponent with the same bias, 112 fraction bits.
  std::uint64_t words[2];
  std::memcpy(words, &value, sizeof words);
  const bool negative = (words[1] >> 63) != 0;
  const int field = static_cast<int>((words[1] >> 48) & 0x7FFF);
  const U128 fraction{words[1] & ((1ULL << 48) - 1), words[0]};
  if (field == 0x7FFF) return IsZero128(fraction) ? Infinity(negative) : kNaN;
  if (field == 0 && IsZero128(fraction)) return Zero(negative);
  const U128 m{fraction.hi | (field != 0 ? 1ULL << 48 : 0), fraction.lo};
  return Round(negative, (field == 0 ? 1 : field) - kExponentBias - 112, m, false);
#elif LDBL_MANT_DIG == 53
  return Extended80(static_cast<double>(value));
#else
  return FromLongDoubleArithmetic(value);
#endif
}

long double Extended80::ToLongDouble() const {
  if (IsNaN()) return std::numeric_limits<long double>::quiet_NaN();
  const long double magnitude = IsInfinite() ? std::numeric_limits<long double>::infinity()
                                             : std::ldexp(static_cast<long double>(significand_), ExponentOf(*this));
  return negative() ? -magnitude : magnitude;
}
#endif

double Extended80::ToDoubleGeneral() const {
  const bool sign = negative();
  if (IsNaN()) return -std::numeric_limits<double>::quiet_NaN();
  if (IsInfinite()) return sign ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  if (IsZero()) return sign ? -0.0 : 0.0;
  const Normalized n = Normalize(*this);
  // The leading bit weighs 2^(exponent + 63): the double's field.
  int field = n.exponent + 63 + 1023;
  int dropped = 11;  // of the 64 bits, the 53 a normal double keeps
  if (field < 1) {
    dropped += 1 - field;
    field = 0;
  }
  std::uint64_t kept, rest, half;
  if (dropped >= 64) {
    kept = 0;
    rest = dropped == 64 ? n.significand : 1;  // below the half: only "nonzero" counts
    half = dropped == 64 ? kIntegerBit : 2;
  } else {
    kept = n.significand >> dropped;
    rest = n.significand & ((1ULL << dropped) - 1);
    half = 1ULL << (dropped - 1);
  }
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  // A normal double's kept bits carry the integer bit: adding them to the
  // field less one lets a carry raise the exponent, to infinity at the top.
  std::uint64_t bits = 0x7FFULL << 52;
  if (field < 0x7FF) {
    bits = field == 0 ? kept : (static_cast<std::uint64_t>(field - 1) << 52) + kept;
    if ((bits >> 52) >= 0x7FF) bits = 0x7FFULL << 52;
  }
  if (sign) bits |= 1ULL << 63;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::int64_t Extended80::RoundToIntegerGeneral() const {
  if (IsZero()) return 0;
  const int exponent = ExponentOf(*this);
  std::uint64_t magnitude;
  if (exponent >= 0) {
    magnitude = significand_ << exponent;  // |x| <= 2^63: only -2^63 itself
  } else if (exponent < -64) {
    magnitude = 0;
  } else {
    const int s = -exponent;
    const std::uint64_t kept = s == 64 ? 0 : significand_ >> s;
    const std::uint64_t rest = s == 64 ? significand_ : significand_ & ((1ULL << s) - 1);
    const std::uint64_t half = 1ULL << (s - 1);
    magnitude = kept + (rest > half || (rest == half && (kept & 1) != 0) ? 1 : 0);
  }
  return static_cast<std::int64_t>(negative() ? ~magnitude + 1 : magnitude);
}

int Extended80::BinaryExponent() const { return Normalize(*this).exponent + 63; }

Extended80 Extended80::AddGeneral(Extended80 a, Extended80 b) {
  if (a.IsNaN() || b.IsNaN()) return kNaN;
  if (a.IsInfinite() || b.IsInfinite()) {
    if (a.IsInfinite() && b.IsInfinite() && a.negative() != b.negative()) return kNaN;
    return a.IsInfinite() ? a : b;
  }
  if (b.IsZero()) return a.IsZero() ? Zero(a.negative() && b.negative()) : a;
  if (a.IsZero()) return b;
  // x the larger in magnitude: (exponent, significand) orders the magnitudes.
  const int ea = ExponentOf(a), eb = ExponentOf(b);
  const bool a_larger = ea > eb || (ea == eb && a.significand() >= b.significand());
  const Extended80 x = a_larger ? a : b, y = a_larger ? b : a;
  const int ex = a_larger ? ea : eb, ey = a_larger ? eb : ea;
  // Room above for a carry, 63 bits below for the alignment.
  const U128 mx = ShiftLeft({0, x.significand()}, 63);
  const U128 my = ShiftRightJamming(ShiftLeft({0, y.significand()}, 63), ex - ey);
  if (x.negative() == y.negative()) return Round(x.negative(), ex - 63, ::twoport::Add(mx, my), false);
  const U128 difference = Subtract(mx, my);
  if (IsZero128(difference)) return Zero(false);  // an exact cancellation is +0 when rounding to nearest
  return Round(x.negative(), ex - 63, difference, false);
}

Extended80 Extended80::MultiplyGeneral(Extended80 a, Extended80 b) {
  const bool negative = a.negative() != b.negative();
  if (a.IsNaN() || b.IsNaN()) return kNaN;
  if (a.IsInfinite() || b.IsInfinite()) return a.IsZero() || b.IsZero() ? kNaN : Infinity(negative);
  if (a.IsZero() || b.IsZero()) return Zero(negative);
  return Round(negative, ExponentOf(a) + ExponentOf(b), Multiply(a.significand(), b.significand()), false);
}

Extended80 Extended80::DivideGeneral(Extended80 a, Extended80 b) {
  const bool negative = a.negative() != b.negative();
  if (a.IsNaN() || b.IsNaN()) return kNaN;
  if (a.IsInfinite()) return b.IsInfinite() ? kNaN : Infinity(negative);
  if (b.IsInfinite()) return Zero(negative);
  if (b.IsZero()) return a.IsZero() ? kNaN : Infinity(negative);
  if (a.IsZero()) return Zero(negative);
  const Normalized na = Normalize(a), nb = Normalize(b);
  // na / nb in [1/2, 2): 64 quotient bits after the point twice over, the
  // remainder for the rest.
  const bool whole = na.significand >= nb.significand;
  const std::uint64_t r0 = whole ? na.significand - nb.significand : na.significand;
  const QuotientRemainder first = Divide(r0, 0, nb.significand);
  const QuotientRemainder second = Divide(first.remainder, 0, nb.significand);
  const int exponent = na.exponent - nb.exponent;
  if (whole) {
    const U128 q{kIntegerBit | (first.quotient >> 1), (first.quotient << 63) | (second.quotient >> 1)};
    return Round(negative, exponent - 127, q, (second.quotient & 1) != 0 || second.remainder != 0);
  }
  return Round(negative, exponent - 128, {first.quotient, second.quotient}, second.remainder != 0);
}

Extended80 Sqrt(Extended80 a) {
  if (a.IsNaN()) return kNaN;
  if (a.IsZero()) return a;
  if (a.negative()) return kNaN;
  if (a.IsInfinite()) return a;
  const Normalized n = Normalize(a);
  // m = significand * 2^s with an even exponent left, m in [2^126, 2^128).
  const bool odd = (n.exponent & 1) != 0;
  const U128 m = ShiftLeft({0, n.significand}, odd ? 63 : 64);
  const int exponent = n.exponent - (odd ? 63 : 64);
  // r = floor(sqrt(m)) in [2^63, 2^64). The double root of m's upper half is
  // within 1.6 * 2^-53 of sqrt(m) relative, 3300 in r; raised by 2^14 it lies
  // above the root, so m / r0 fits 64 bits. One Newton step from above gives
  // floor(sqrt(m)) or, within 10^-10 of the next integer, one more. Near
  // 2^64 the raised estimate is cut to 2^64 - 1; where m's upper half reaches
  // that, m >= (2^64 - 1)^2 and the root's floor is 2^64 - 1 itself.
  const double upper_half = 2.0 * static_cast<double>(static_cast<std::int64_t>(m.hi >> 1));
  const double half_estimate = std::sqrt(upper_half) * 0x1p31;
  std::uint64_t r0 =
      half_estimate >= 0x1p63 ? ~0ULL : static_cast<std::uint64_t>(static_cast<std::int64_t>(half_estimate)) << 1;
  r0 = r0 > ~0ULL - 0x4000 ? ~0ULL : r0 + 0x4000;
  std::uint64_t r = ~0ULL;
  if (m.hi < r0) {
    const std::uint64_t q = Divide(m.hi, m.lo, r0).quotient;
    r = (r0 >> 1) + (q >> 1) + (r0 & q & 1);  // floor((r0 + q) / 2)
  }
  if (Less(m, Multiply(r, r))) --r;
  const U128 remainder = Subtract(m, Multiply(r, r));
  // The root's next bit is 1 when m - r^2 > r; a root is never a tie, so
  // that bit alone decides. Roots are normal: the field is that of r.
  const bool half = Less({0, r}, remainder);
  return Extended80::RoundNormal(false, exponent / 2 + kSignificandExponent, r, half, true);
}

}  // namespace twoport
