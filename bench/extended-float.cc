#include "bench/extended-float.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#if defined(__SIZEOF_INT128__) && !defined(TWOPORT_SOFT_REAL_PORTABLE)
#define TWOPORT_HAVE_INT128 1
#endif

namespace twoport {

namespace {

// value = significand * 2^exponent for a finite Extended80 with field f:
// exponent = max(f, 1) - kSignificandExponent.
constexpr int kSignificandExponent = Extended80::kExponentBias + 63;
constexpr std::uint64_t kIntegerBit = 1ULL << 63;

struct U128 {
  std::uint64_t hi = 0, lo = 0;
};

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

U128 Multiply(std::uint64_t a, std::uint64_t b) {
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
QuotientRemainder Divide(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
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
  if (field >= Extended80::kInfiniteField) return Extended80::FromFields(negative, Extended80::kInfiniteField, kIntegerBit);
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

Extended80::Extended80(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((1ULL << 52) - 1);
  if (field == 0x7FF) {
    *this = fraction == 0 ? Infinity(negative) : FromFields(negative, kInfiniteField, kIntegerBit | (fraction << 11) | (1ULL << 62));
  } else if (field == 0) {
    *this = fraction == 0 ? Zero(negative) : Round(negative, 1 - 1075, {0, fraction}, false);
  } else {
    *this = FromFields(negative, static_cast<std::uint16_t>(field - 1023 + kExponentBias), kIntegerBit | (fraction << 11));
  }
}

Extended80 Extended80::FromLongDouble(long double value) {
#if LDBL_MANT_DIG == 64
  Extended80 x;
  std::memcpy(&x.significand_, &value, sizeof x.significand_);
  std::memcpy(&x.sign_field_, reinterpret_cast<const char*>(&value) + sizeof x.significand_, sizeof x.sign_field_);
  return x;
#elif LDBL_MANT_DIG == 113 && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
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
#if LDBL_MANT_DIG == 64
  long double value = 0;
  std::memcpy(&value, &significand_, sizeof significand_);
  std::memcpy(reinterpret_cast<char*>(&value) + sizeof significand_, &sign_field_, sizeof sign_field_);
  return value;
#else
  if (IsNaN()) return std::numeric_limits<long double>::quiet_NaN();
  const long double magnitude = IsInfinite() ? std::numeric_limits<long double>::infinity()
                                             : std::ldexp(static_cast<long double>(significand_), ExponentOf(*this));
  return negative() ? -magnitude : magnitude;
#endif
}

double Extended80::ToDouble() const {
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

std::int64_t Extended80::RoundToInteger() const {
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

Extended80 Extended80::Add(Extended80 a, Extended80 b, bool subtract) {
  if (subtract) b = -b;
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

Extended80 operator*(Extended80 a, Extended80 b) {
  const bool negative = a.negative() != b.negative();
  if (a.IsNaN() || b.IsNaN()) return kNaN;
  if (a.IsInfinite() || b.IsInfinite()) return a.IsZero() || b.IsZero() ? kNaN : Infinity(negative);
  if (a.IsZero() || b.IsZero()) return Zero(negative);
  return Round(negative, ExponentOf(a) + ExponentOf(b), Multiply(a.significand(), b.significand()), false);
}

Extended80 operator/(Extended80 a, Extended80 b) {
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
  // r = floor(sqrt(m)) in [2^63, 2^64): the double root to 52 bits, one
  // Newton step to 100, then exact by its square.
  const double estimate = std::sqrt(static_cast<double>(m.hi) * 0x1p64 + static_cast<double>(m.lo));
  std::uint64_t r = estimate >= 0x1p64 ? ~0ULL : static_cast<std::uint64_t>(estimate);
  {
    const QuotientRemainder upper = Divide(0, m.hi, r);
    const QuotientRemainder lower = Divide(upper.remainder, m.lo, r);
    // (r + m / r) / 2, m / r being upper:lower.
    const U128 sum = ::twoport::Add({upper.quotient, lower.quotient}, {0, r});
    const U128 half = ShiftRightJamming(sum, 1);
    r = half.hi != 0 ? ~0ULL : (sum.lo >> 1) | (sum.hi << 63);
  }
  while (Less(m, Multiply(r, r))) --r;
  U128 remainder = Subtract(m, Multiply(r, r));
  // (r + 1)^2 <= m  <=>  m - r^2 >= 2r + 1
  while (r != ~0ULL && !Less(remainder, Add(Add({0, r}, {0, r}), {0, 1}))) {
    remainder = Subtract(remainder, Add(Add({0, r}, {0, r}), {0, 1}));
    ++r;
  }
  // The root's next bit is 1 when m - r^2 > r (a root is never a tie).
  const bool half = Less({0, r}, remainder);
  const std::uint64_t below = half ? (kIntegerBit | 1) : (IsZero128(remainder) ? 0 : 1);
  return Round(false, exponent / 2 - 64, {r, below}, false);
}

}  // namespace twoport
