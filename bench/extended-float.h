// The x87's 80-bit extended format computed in integers, for processors
// whose long double is something else (IEEE quad on arm64, a double with
// MSVC): a 64-bit significand with an explicit integer bit, a 15-bit
// exponent biased by 16383, a sign. Every operation rounds once, to nearest
// with ties to even, and keeps gradual underflow, as the x87 does with its
// precision control at 64 bits and every exception masked: the results are
// the x87's bit for bit, infinities and NaNs included.
//
//   Extended80(1) / Extended80(3)           -> 0xa.aaaaaaaaaaaaaabp-5L, as on the x87
//   Extended80(0x1p-16382L) / 4             -> 0x1p-16384L (a subnormal)
//   Extended80(0x1p16383L) * 2              -> +inf
//   Extended80(0) / 0, Sqrt(Extended80(-1)) -> NaN
//
// Integer arithmetic uses unsigned __int128 where the compiler has it and
// 32-bit pieces otherwise; TWOPORT_SOFT_REAL_PORTABLE forces the pieces.
#pragma once

#include <bit>
#include <cfloat>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace twoport {

#if defined(__SIZEOF_INT128__) && !defined(TWOPORT_SOFT_REAL_PORTABLE)
#define TWOPORT_HAVE_INT128 1
#endif

#if defined(__GNUC__)
#define TWOPORT_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define TWOPORT_ALWAYS_INLINE inline
#endif

// The integer steps the operations share, inline for their fast paths.
namespace extended80_detail {

struct U128 {
  std::uint64_t hi = 0, lo = 0;
};

inline U128 Multiply(std::uint64_t a, std::uint64_t b) {
#ifdef TWOPORT_HAVE_INT128
  const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
  const std::uint64_t a_lo = a & 0xFFFFFFFF, a_hi = a >> 32;
  const std::uint64_t b_lo = b & 0xFFFFFFFF, b_hi = b >> 32;
  const std::uint64_t ll = a_lo * b_lo, lh = a_lo * b_hi, hl = a_hi * b_lo, hh = a_hi * b_hi;
  const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFF) + (hl & 0xFFFFFFFF);
  return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xFFFFFFFF)};
#endif
}

// (hi:lo) / d for hi < d: the quotient fits 64 bits.
struct QuotientRemainder {
  std::uint64_t quotient, remainder;
};
inline QuotientRemainder Divide(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
#if defined(TWOPORT_HAVE_INT128) && defined(__x86_64__)
  // One instruction; the compiler's 128-bit division is a call that cannot
  // know the quotient fits.
  std::uint64_t quotient, remainder;
  asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(lo), "d"(hi), "rm"(d) : "cc");
  return {quotient, remainder};
#elif defined(TWOPORT_HAVE_INT128)
  const unsigned __int128 n = (static_cast<unsigned __int128>(hi) << 64) | lo;
  return {static_cast<std::uint64_t>(n / d), static_cast<std::uint64_t>(n % d)};
#else
  // Long division in 32-bit digits (Knuth's algorithm D, two digits).
  const int s = std::countl_zero(d);
  d <<= s;
  if (s != 0) {
    hi = (hi << s) | (lo >> (64 - s));
    lo <<= s;
  }
  const std::uint64_t d1 = d >> 32, d0 = d & 0xFFFFFFFF;
  const std::uint64_t l1 = lo >> 32, l0 = lo & 0xFFFFFFFF;
  auto digit = [&](std::uint64_t top, std::uint64_t next) {  // (top:next) / d, top < d, next a 32-bit digit
    std::uint64_t q = top / d1;
    std::uint64_t r = top - q * d1;
    while (q > 0xFFFFFFFF || q * d0 > ((r << 32) | next)) {
      --q;
      r += d1;
      if (r > 0xFFFFFFFF) break;
    }
    return q;
  };
  const std::uint64_t q1 = digit(hi, l1);
  const std::uint64_t mid = ((hi << 32) | l1) - q1 * d;
  const std::uint64_t q0 = digit(mid, l0);
  const std::uint64_t rem = ((mid << 32) | l0) - q0 * d;
  return {(q1 << 32) | q0, rem >> s};
#endif
}

}  // namespace extended80_detail

class Extended80 {
 public:
  static constexpr int kExponentBias = 16383;
  static constexpr std::uint16_t kInfiniteField = 0x7FFF;

  constexpr Extended80() = default;
  // Exact: an integer of up to 64 bits fits the significand.
  template <std::integral I>
  constexpr Extended80(I value) {  // NOLINT: implicit, as long double's
    const bool negative = value < 0;
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if (negative) magnitude = ~magnitude + 1;
    *this = FromUnsigned(negative, magnitude);
  }
  // Exact: 53 bits and the double exponent range fit. __builtin_bit_cast, as
  // the C++ library of some toolchains (emscripten 3.1) has no std::bit_cast.
  Extended80(double value) {  // NOLINT: implicit, as long double's
    const auto bits = __builtin_bit_cast(std::uint64_t, value);
    const unsigned field = (bits >> 52) & 0x7FF;
    if (field - 1 < 0x7FE) {  // normal
      *this = FromFields((bits >> 63) != 0, static_cast<std::uint16_t>(field - 1023 + kExponentBias),
                         kIntegerBit | ((bits & ((1ULL << 52) - 1)) << 11));
    } else {
      *this = FromDoubleGeneral(value);
    }
  }
  // Exact where long double is the x87 format or IEEE quad's constants
  // that have 64 bits at most; otherwise rounded once, to nearest even.
  constexpr Extended80(long double value) {  // NOLINT: implicit on purpose
    if (std::is_constant_evaluated()) {
      *this = FromLongDoubleArithmetic(value);
    } else {
      *this = FromLongDouble(value);
    }
  }

  // The raw fields: value = significand * 2^(max(field, 1) - 16383 - 63).
  static constexpr Extended80 FromFields(bool negative, std::uint16_t field, std::uint64_t significand) {
    Extended80 x;
    x.sign_field_ = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | field);
    x.significand_ = significand;
    return x;
  }
  constexpr bool negative() const { return (sign_field_ & 0x8000) != 0; }
  constexpr std::uint16_t field() const { return sign_field_ & 0x7FFF; }
  constexpr std::uint64_t significand() const { return significand_; }

  constexpr bool IsZero() const { return field() == 0 && significand_ == 0; }
  constexpr bool IsInfinite() const { return field() == kInfiniteField && significand_ == 1ULL << 63; }
  constexpr bool IsNaN() const { return field() == kInfiniteField && significand_ != 1ULL << 63; }
  constexpr bool IsFinite() const { return field() != kInfiniteField; }

  // To long double: exact where it is the x87 format or IEEE quad.
#if LDBL_MANT_DIG == 64
  long double ToLongDouble() const {  // the same bits
    long double value = 0;
    __builtin_memcpy(&value, &significand_, sizeof significand_);
    __builtin_memcpy(reinterpret_cast<char*>(&value) + sizeof significand_, &sign_field_, sizeof sign_field_);
    return value;
  }
#else
  long double ToLongDouble() const;
#endif
  // To double, to nearest with ties to even: a subnormal, zero or an infinity
  // where the value lies outside the double range.
  double ToDouble() const {
    const int field = static_cast<int>(this->field()) - kExponentBias + 1023;  // the double's
    if (static_cast<unsigned>(field - 1) < 0x7FE && (significand_ >> 63) != 0) {
      // 53 of the 64 bits kept; the kept bits carry the integer bit, so adding
      // them to the field less one lets a carry raise the exponent, to
      // infinity at the top.
      const std::uint64_t kept = significand_ >> 11, rest = significand_ & 0x7FF;
      const bool up = rest > 0x400 || (rest == 0x400 && (kept & 1) != 0);
      const std::uint64_t bits = (static_cast<std::uint64_t>(field - 1) << 52) + kept + (up ? 1 : 0);
      return __builtin_bit_cast(double, bits | (static_cast<std::uint64_t>(negative()) << 63));
    }
    return ToDoubleGeneral();
  }
  // The nearest integer, ties to even; for |x| <= 2^63 only.
  std::int64_t RoundToInteger() const {
    const int exponent = static_cast<int>(field()) - kExponentBias;           // of the integer bit
    if (static_cast<unsigned>(exponent) < 63 && (significand_ >> 63) != 0) {  // 1 <= |x| < 2^63
      const int s = 63 - exponent;
      const std::uint64_t kept = significand_ >> s, rest = significand_ & ((1ULL << s) - 1), half = 1ULL << (s - 1);
      const std::uint64_t magnitude = kept + (rest > half || (rest == half && (kept & 1) != 0) ? 1 : 0);
      return static_cast<std::int64_t>(negative() ? ~magnitude + 1 : magnitude);
    }
    return RoundToIntegerGeneral();
  }
  // floor(log2 |x|) for finite x != 0.
  int BinaryExponent() const;

  friend constexpr Extended80 operator-(Extended80 a) {
    a.sign_field_ ^= 0x8000;
    return a;
  }
  TWOPORT_ALWAYS_INLINE friend Extended80 operator+(Extended80 a, Extended80 b) { return Add(a, b, false); }
  TWOPORT_ALWAYS_INLINE friend Extended80 operator-(Extended80 a, Extended80 b) { return Add(a, b, true); }
  TWOPORT_ALWAYS_INLINE friend Extended80 operator*(Extended80 a, Extended80 b) {
    // Normal operands and a normal product: the top 64 of the 128 bits,
    // rounded once.
    const int field = static_cast<int>(a.field()) + static_cast<int>(b.field()) - kExponentBias;
    if (static_cast<unsigned>(field - 1) < kInfiniteField - 2 && IsNormal(a) && IsNormal(b)) {
      extended80_detail::U128 p = extended80_detail::Multiply(a.significand_, b.significand_);
      if ((p.hi >> 63) != 0) {  // the product in [2, 4)
        return RoundNormal(a.negative() != b.negative(), field + 1, p.hi, (p.lo >> 63) != 0, (p.lo << 1) != 0);
      }
      return RoundNormal(a.negative() != b.negative(), field, (p.hi << 1) | (p.lo >> 63), ((p.lo >> 62) & 1) != 0,
                         (p.lo << 2) != 0);
    }
    return MultiplyGeneral(a, b);
  }
  TWOPORT_ALWAYS_INLINE friend Extended80 operator/(Extended80 a, Extended80 b) {
    // Normal operands and a normal quotient: one 128-by-64 division gives the
    // 64 bits, its remainder against the divisor the rounding.
    const bool whole = a.significand_ >= b.significand_;  // the quotient in [1, 2)
    const int field = static_cast<int>(a.field()) - static_cast<int>(b.field()) + kExponentBias - (whole ? 0 : 1);
    if (static_cast<unsigned>(field - 1) < kInfiniteField - 1 && IsNormal(a) && IsNormal(b)) {
      const std::uint64_t hi = whole ? a.significand_ >> 1 : a.significand_;
      const std::uint64_t lo = whole ? a.significand_ << 63 : 0;
      const auto [q, r] = extended80_detail::Divide(hi, lo, b.significand_);
      // remainder / divisor against one half; a tie only when 2r is the divisor.
      const std::uint64_t other = b.significand_ - r;
      return RoundNormal(a.negative() != b.negative(), field, q, r >= other, r > other);
    }
    return DivideGeneral(a, b);
  }
  friend Extended80 Sqrt(Extended80 a);
  Extended80& operator+=(Extended80 b) { return *this = *this + b; }
  Extended80& operator-=(Extended80 b) { return *this = *this - b; }
  Extended80& operator*=(Extended80 b) { return *this = *this * b; }
  Extended80& operator/=(Extended80 b) { return *this = *this / b; }

  // As IEEE comparison: -0 == +0, a NaN is unordered with everything.
  friend constexpr std::partial_ordering operator<=>(Extended80 a, Extended80 b) { return Compare(a, b); }
  friend constexpr bool operator==(Extended80 a, Extended80 b) { return Compare(a, b) == 0; }

  // Bit for bit, as stored.
  constexpr bool SameBits(Extended80 other) const {
    return sign_field_ == other.sign_field_ && significand_ == other.significand_;
  }

 private:
  static constexpr Extended80 FromUnsigned(bool negative, std::uint64_t magnitude) {
    if (magnitude == 0) return FromFields(negative, 0, 0);
    const int shift = std::countl_zero(magnitude);
    return FromFields(negative, static_cast<std::uint16_t>(kExponentBias + 63 - shift), magnitude << shift);
  }
#if LDBL_MANT_DIG == 64
  static Extended80 FromLongDouble(long double value) {  // the same bits
    Extended80 x;
    __builtin_memcpy(&x.significand_, &value, sizeof x.significand_);
    __builtin_memcpy(&x.sign_field_, reinterpret_cast<const char*>(&value) + sizeof x.significand_,
                     sizeof x.sign_field_);
    return x;
  }
#else
  static Extended80 FromLongDouble(long double value);
#endif
  // Any binary long double, by exact scaling by two: for constants.
  static constexpr Extended80 FromLongDoubleArithmetic(long double value);

  static constexpr std::uint64_t kIntegerBit = 1ULL << 63;

  // A nonzero finite number with its integer bit, outside the subnormals.
  static constexpr bool IsNormal(Extended80 x) {
    return static_cast<unsigned>(x.field() - 1) < kInfiniteField - 1 && (x.significand_ >> 63) != 0;
  }
  // The rounding of a normal result: `significand` with its integer bit at
  // `field` in [1, 0x7FFE], `half` the next bit, `below` anything under it.
  // A carry out of the significand raises the field, to infinity above 0x7FFE.
  static constexpr Extended80 RoundNormal(bool negative, int field, std::uint64_t significand, bool half, bool below) {
    significand += half && (below || (significand & 1) != 0) ? 1 : 0;
    const bool carry = significand == 0;
    return FromFields(negative, static_cast<std::uint16_t>(field + (carry ? 1 : 0)),
                      significand | (carry ? kIntegerBit : 0));
  }

  TWOPORT_ALWAYS_INLINE static Extended80 Add(Extended80 a, Extended80 b, bool subtract) {
    if (subtract) b.sign_field_ ^= 0x8000;
    if (static_cast<unsigned>(a.field() - 1) < kInfiniteField - 2 &&
        static_cast<unsigned>(b.field() - 1) < kInfiniteField - 2 && ((a.significand_ & b.significand_) >> 63) != 0) {
      return AddNormal(a, b);
    }
    if (b.IsZero() && IsNormal(a)) return a;
    if (a.IsZero() && IsNormal(b)) return b;
    return AddGeneral(a, b);
  }
  // Both normal with fields below 0x7FFE (a carry stays finite before the rounding).
  TWOPORT_ALWAYS_INLINE static Extended80 AddNormal(Extended80 a, Extended80 b) {
    const bool swap = a.field() < b.field() || (a.field() == b.field() && a.significand_ < b.significand_);
    const Extended80 x = swap ? b : a, y = swap ? a : b;  // |x| >= |y|
    int field = x.field();
    const int d = field - static_cast<int>(y.field());
    // y aligned to x, 64 bits below x's last one and the rest only as a
    // nonzero bit 0 (all rounding needs).
    std::uint64_t hi = y.significand_, lo = 0;
    if (d >= 128) {
      hi = 0, lo = 1;
    } else if (d >= 64) {
      lo = d == 64 ? hi : (hi >> (d - 64)) | ((hi << (128 - d)) != 0 ? 1 : 0);
      hi = 0;
    } else if (d != 0) {
      lo = hi << (64 - d);
      hi >>= d;
    }
    if (x.negative() == y.negative()) {
      hi += x.significand_;
      if (hi < x.significand_) {  // a carry: one bit down
        lo = (lo >> 1) | (lo & 1) | (hi << 63);
        hi = (hi >> 1) | kIntegerBit;
        ++field;
      }
      return RoundNormal(x.negative(), field, hi, (lo >> 63) != 0, (lo << 1) != 0);
    }
    hi = x.significand_ - hi - (lo != 0 ? 1 : 0);
    lo = 0 - lo;
    if (hi == 0) return lo == 0 ? Extended80() : AddGeneral(x, y);  // an exact cancellation is +0
    const int shift = std::countl_zero(hi);
    if (shift >= field) return AddGeneral(x, y);  // subnormal
    if (shift != 0) {
      hi = (hi << shift) | (lo >> (64 - shift));
      lo <<= shift;
      field -= shift;
    }
    return RoundNormal(x.negative(), field, hi, (lo >> 63) != 0, (lo << 1) != 0);
  }
  static Extended80 AddGeneral(Extended80 a, Extended80 b);
  static Extended80 MultiplyGeneral(Extended80 a, Extended80 b);
  static Extended80 DivideGeneral(Extended80 a, Extended80 b);
  static Extended80 FromDoubleGeneral(double value);
  double ToDoubleGeneral() const;
  std::int64_t RoundToIntegerGeneral() const;
  static constexpr std::partial_ordering Compare(Extended80 a, Extended80 b);

  std::uint64_t significand_ = 0;
  std::uint16_t sign_field_ = 0;
};

constexpr Extended80 Extended80::FromLongDoubleArithmetic(long double value) {
  if (value != value) return FromFields(false, kInfiniteField, 3ULL << 62);
  const bool negative = value < 0;
  long double a = negative ? -value : value;
  if (a == 0) return FromFields(negative, 0, 0);
  if (a > std::numeric_limits<long double>::max()) return FromFields(negative, kInfiniteField, 1ULL << 63);
  // a = scaled * 2^exponent with scaled in [2^63, 2^64), exactly.
  constexpr long double kLow = 0x1p63L, kEnd = 0x1p64L;
  constexpr int kLowestExponent = 1 - kExponentBias - 63;  // of the subnormals
  int exponent = 0;
  while (a >= kEnd) a /= 2, ++exponent;
  while (a < kLow && exponent > kLowestExponent) a *= 2, --exponent;
  // Below the normal range the significand is short: scaled < 2^63.
  std::uint64_t kept = static_cast<std::uint64_t>(a);
  const long double rest = a - static_cast<long double>(kept);
  if (rest > 0.5L || (rest == 0.5L && (kept & 1) != 0)) {
    ++kept;
    if (kept == 0) kept = 1ULL << 63, ++exponent;
  }
  if (kept == 0) return FromFields(negative, 0, 0);
  int field = exponent + kExponentBias + 63;
  if ((kept >> 63) == 0) field = 0;  // subnormal
  if (field >= kInfiniteField) return FromFields(negative, kInfiniteField, 1ULL << 63);
  return FromFields(negative, static_cast<std::uint16_t>(field), kept);
}

// Inline: every division and root compares with zero first.
constexpr std::partial_ordering Extended80::Compare(Extended80 a, Extended80 b) {
  if (a.IsNaN() || b.IsNaN()) return std::partial_ordering::unordered;
  if (a.IsZero() && b.IsZero()) return std::partial_ordering::equivalent;
  if (a.negative() != b.negative()) return a.negative() ? std::partial_ordering::less : std::partial_ordering::greater;
  // Same sign: the fields then the significands order the magnitudes
  // (a subnormal's field 0 sorts below every normal's).
  std::partial_ordering magnitude = std::partial_ordering::equivalent;
  if (a.field() != b.field()) {
    magnitude = a.field() < b.field() ? std::partial_ordering::less : std::partial_ordering::greater;
  } else if (a.significand() != b.significand()) {
    magnitude = a.significand() < b.significand() ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  if (!a.negative()) return magnitude;
  return magnitude == std::partial_ordering::less      ? std::partial_ordering::greater
         : magnitude == std::partial_ordering::greater ? std::partial_ordering::less
                                                       : magnitude;
}

}  // namespace twoport
