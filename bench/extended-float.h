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
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace twoport {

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
  // Exact: 53 bits and the double exponent range fit.
  Extended80(double value);  // NOLINT: implicit, as long double's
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

  // To long double: exact where it is the x87 format or IEEE quad.
  long double ToLongDouble() const;
  // To double, to nearest with ties to even: a subnormal, zero or an infinity
  // where the value lies outside the double range.
  double ToDouble() const;
  // The nearest integer, ties to even; for |x| <= 2^63 only.
  std::int64_t RoundToInteger() const;
  // floor(log2 |x|) for finite x != 0.
  int BinaryExponent() const;

  friend constexpr Extended80 operator-(Extended80 a) {
    a.sign_field_ ^= 0x8000;
    return a;
  }
  friend Extended80 operator+(Extended80 a, Extended80 b) { return Add(a, b, false); }
  friend Extended80 operator-(Extended80 a, Extended80 b) { return Add(a, b, true); }
  friend Extended80 operator*(Extended80 a, Extended80 b);
  friend Extended80 operator/(Extended80 a, Extended80 b);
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
  static Extended80 FromLongDouble(long double value);
  // Any binary long double, by exact scaling by two: for constants.
  static constexpr Extended80 FromLongDoubleArithmetic(long double value);

  static Extended80 Add(Extended80 a, Extended80 b, bool subtract);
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
