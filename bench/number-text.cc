#include "bench/number-text.h"

#include <array>
#include <cassert>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bench/errors.h"

namespace twoport {

namespace {

char g_separator = '.';
constexpr char kDefaultSeparator = '.';
constexpr char kBlank = ' ';

// 10^0 to 10^27 are exact in 80 bits (5^27 < 2^64), so for |p| <= 27 the
// conversion is a single correctly rounded operation.
constexpr std::array<long double, 28> kExactPowersOfTen = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// Beyond this a power of ten overflows 80 bits: scaling is done in two steps.
constexpr std::int64_t kLargestPowerOfTen = 4932;

// 10^k for k >= 0 in 80 bits; infinite once it overflows.
long double PowerOfTen(std::int64_t k) {
  if (k < static_cast<std::int64_t>(kExactPowersOfTen.size())) return kExactPowersOfTen[k];
  long double result = 1;
  long double base = 10;
  for (;;) {
    if (k & 1) result *= base;
    k >>= 1;
    if (k == 0) return result;
    base *= base;
  }
}

// x * 10^k (x / 10^-k for negative k), in 80 bits, with no fault raised.
long double ScaleByPowerOfTen(long double x, std::int64_t k) {
  const std::int64_t magnitude = k < 0 ? -k : k;
  if (magnitude > kLargestPowerOfTen) {
    const std::int64_t half = k / 2;
    return ScaleByPowerOfTen(ScaleByPowerOfTen(x, half), k - half);
  }
  return k < 0 ? x / PowerOfTen(magnitude) : x * PowerOfTen(magnitude);
}

// 10^0 to 10^19, the powers that fit 64 bits.
constexpr std::array<std::uint64_t, 20> kIntegerPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// floor(log2 x) for finite x > 0, read from the exponent field; subnormals,
// whose field is zero, go the long way.
int BinaryExponent(long double x) {
  constexpr int kExponentBias = 16383;
  std::uint16_t sign_and_exponent;
  std::memcpy(&sign_and_exponent, reinterpret_cast<const char*>(&x) + sizeof(std::uint64_t), sizeof sign_and_exponent);
  const int field = sign_and_exponent & 0x7FFF;
  return field != 0 ? field - kExponentBias : std::ilogb(x);
}

// "00" to "99": two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Out of line, so that the parser's common path builds no error.
[[noreturn]] [[gnu::noinline, gnu::cold]] void RejectText(std::string_view text) { throw EConvertError(text); }

// A reading below 10^15 hundredths has at most 15 significant digits, so its
// label is the count itself with the separator before the last two digits.
constexpr std::int64_t kShortReadingHundredths = 1'000'000'000'000'000;

// The count of hundredths nearest to x, ties to even (see RoundToHundredths).
std::int64_t HundredthsOf(double x) { return RoundToInt64(Real(x) / Real(kHundredth)); }

double HundredthsToDouble(std::int64_t count) {
  return static_cast<double>(static_cast<long double>(count) * kHundredth);
}

// The label of `count` hundredths, |count| < kShortReadingHundredths, the
// same text FormatGeneral gives for HundredthsToDouble(count):
//   -6 -> "-0,06"   250 -> "2,5"   10000 -> "100"   0 -> "0"
// Why it is the same: that double is within 1.4e-16 of count/100 relative
// (0.21e-16 from f, 2^-64 from the product, 2^-53 from the narrowing), and
// the 18 digits FormatGeneral forms add 2^-64 and half a unit. count/100 has
// at most 15 significant digits, so in the 18-digit frame it ends in 000 and
// the digits formed lie within 150 of it: the 16th digit is 0, 1, 8 or 9,
// never the 5 at which its rounding could go the other way, and 15 digits
// bring back count/100 exactly.
std::string FormatHundredths(std::int64_t count, char separator) {
  assert(count > -kShortReadingHundredths && count < kShortReadingHundredths);
  if (count == 0) return "0";
  char text[24];  // formed backwards from the end
  char* const end = text + sizeof text;
  char* out = end;
  std::uint64_t whole = static_cast<std::uint64_t>(count < 0 ? -count : count);
  const std::uint64_t cents = whole % 100;
  whole /= 100;
  if (cents != 0) {
    if (cents % 10 != 0) *--out = static_cast<char>('0' + cents % 10);
    *--out = static_cast<char>('0' + cents / 10);
    *--out = separator;
  }
  for (; whole >= 100; whole /= 100) {
    out -= 2;
    std::memcpy(out, kDigitPairs + 2 * (whole % 100), 2);
  }
  if (whole >= 10) {
    out -= 2;
    std::memcpy(out, kDigitPairs + 2 * whole, 2);
  } else {
    *--out = static_cast<char>('0' + whole);  // "0" before the separator too
  }
  if (count < 0) *--out = '-';
  return std::string(out, end);
}

}  // namespace

char DecimalSeparator() { return g_separator; }

void SetDecimalSeparator(char separator) { g_separator = separator; }

char ReadDecimalSeparator() {
  const std::lconv* conventions = std::localeconv();
  const char* point = conventions != nullptr ? conventions->decimal_point : nullptr;
  const bool single = point != nullptr && point[0] != '\0' && point[1] == '\0';
  g_separator = single ? point[0] : kDefaultSeparator;
  return g_separator;
}

char LoadUserDecimalSeparator() {
  std::setlocale(LC_ALL, "");
  return ReadDecimalSeparator();
}

long double ParseParameter(std::string_view text, char separator) {
  const std::size_t end = text.size();
  std::size_t i = 0;
  auto at = [&](std::size_t j) { return j < end ? text[j] : '\0'; };

  while (at(i) == kBlank) ++i;
  bool negative = false;
  if (at(i) == '+' || at(i) == '-') negative = text[i++] == '-';

  long double digits = 0;
  bool taken = false;
  while (IsDigit(at(i))) {
    digits = digits * 10 + (text[i++] - '0');
    taken = true;
  }
  std::int64_t fraction_digits = 0;
  if (i < end && text[i] == separator) {
    ++i;
    taken = true;
    while (IsDigit(at(i))) {
      digits = digits * 10 + (text[i++] - '0');
      ++fraction_digits;
    }
  }
  if (!taken) RejectText(text);

  std::int64_t exponent = 0;
  if (at(i) == 'E' || at(i) == 'e') {
    ++i;
    bool exponent_negative = false;
    if (at(i) == '+' || at(i) == '-') exponent_negative = text[i++] == '-';
    while (exponent < kExponentCutoff && IsDigit(at(i))) exponent = exponent * 10 + (text[i++] - '0');
    if (exponent_negative) exponent = -exponent;
  }
  while (at(i) == kBlank) ++i;
  if (i != end || std::isinf(digits)) RejectText(text);

  // Zero digits make zero whatever the exponent (10^p may overflow: 0E4999).
  // Most texts are whole numbers: p = 0 needs no scaling (x * 1 is x).
  const std::int64_t p = exponent - fraction_digits;
  long double value = digits == 0 ? 0 : p == 0 ? digits : ScaleByPowerOfTen(digits, p);
  if (std::isinf(value)) RejectText(text);
  return negative ? -value : value;
}

double RoundToHundredths(double x) { return HundredthsToDouble(HundredthsOf(x)); }

std::string FormatGeneral(long double v, int precision, char separator) {
  constexpr int kFormedDigits = 18;
  constexpr long double kFormedLow = 1e17L;
  constexpr long double kFormedEnd = 1e18L;
  constexpr int kFixedLowestExponent = -3;
  constexpr int kFixedHighestExponent = 15;
  // floor(e2 * log10(2)) for binary exponents of the 80-bit range.
  constexpr int kLog10Of2Times2To18 = 78913;

  assert(precision >= 1 && precision <= kFormedDigits);
  if (v == 0) return "0";
  const long double magnitude = std::fabs(v);

  // decade = floor(log10 |v|); the estimate from the binary exponent may be
  // one too low, and the first scaling tells.
  int decade = (BinaryExponent(magnitude) * kLog10Of2Times2To18) >> 18;
  long double scaled = ScaleByPowerOfTen(magnitude, kFormedDigits - 1 - decade);
  if (scaled >= kFormedEnd) {
    ++decade;
    scaled = ScaleByPowerOfTen(magnitude, kFormedDigits - 1 - decade);
  } else if (scaled < kFormedLow) {
    --decade;
    scaled = ScaleByPowerOfTen(magnitude, kFormedDigits - 1 - decade);
  }

  // The 18 leading digits as one integer. Rounding may reach 10^18, a digit
  // more; a scaling of a value beyond the exact powers may fall short of 10^17.
  auto digits = static_cast<std::uint64_t>(std::llrint(scaled));
  int count = kFormedDigits + (digits >= kIntegerPowersOfTen[kFormedDigits]) -
              (digits < kIntegerPowersOfTen[kFormedDigits - 1]);
  int exponent = decade + 1 + (count - kFormedDigits);

  // The first digit dropped decides: 5 or more raises the last digit kept.
  // A carry out of the first digit leaves a lone 1 and raises the exponent.
  if (count > precision) {
    // Division by constants only: a 64-bit division by a variable costs as
    // much as the rest of the formatting.
    std::uint64_t with_next = digits;
    for (int dropped = count - precision - 1; dropped > 0; --dropped) with_next /= 10;
    digits = with_next / 10 + (with_next % 10 >= 5 ? 1 : 0);
    count = precision;
    if (digits == kIntegerPowersOfTen[precision]) {
      digits = 1;
      count = 1;
      ++exponent;
    }
  }
  // Trailing zeros go in steps of 8, 4, 2 and 1: at most 15 of them.
  auto strip = [&](int step, std::uint64_t power) {
    if (count > step && digits % power == 0) {
      digits /= power;
      count -= step;
    }
  };
  strip(8, 100000000);
  strip(4, 10000);
  strip(2, 100);
  strip(1, 10);

  char formed[kFormedDigits + 2];
  for (int i = count; i > 1; i -= 2, digits /= 100) std::memcpy(formed + i - 2, kDigitPairs + 2 * (digits % 100), 2);
  if (count % 2 == 1) formed[0] = static_cast<char>('0' + digits);

  // Longest text: sign, "0", separator, three zeros and 18 digits; or a sign,
  // 18 digits, separator, "E-" and the exponent.
  char text[48];
  char* out = text;
  auto copy = [&out](const char* from, int length) {
    std::memcpy(out, from, static_cast<std::size_t>(length));
    out += length;
  };
  auto zeros = [&out](int length) {
    std::memset(out, '0', static_cast<std::size_t>(length));
    out += length;
  };
  if (v < 0) *out++ = '-';
  if (exponent >= kFixedLowestExponent && exponent <= kFixedHighestExponent) {
    if (exponent <= 0) {
      *out++ = '0';
      *out++ = separator;
      zeros(-exponent);
      copy(formed, count);
    } else if (count <= exponent) {
      copy(formed, count);
      zeros(exponent - count);
    } else {
      copy(formed, exponent);
      *out++ = separator;
      copy(formed + exponent, count - exponent);
    }
  } else {
    *out++ = formed[0];
    if (count > 1) {
      *out++ = separator;
      copy(formed + 1, count - 1);
    }
    *out++ = 'E';
    int shown = exponent - 1;
    if (shown < 0) {
      *out++ = '-';
      shown = -shown;
    }
    char reversed[8];
    int length = 0;
    do {
      reversed[length++] = static_cast<char>('0' + shown % 10);
      shown /= 10;
    } while (shown != 0);
    while (length > 0) *out++ = reversed[--length];
  }
  return std::string(text, out);
}

std::string FormatReading(Real reading, char separator) {
  const std::int64_t count = HundredthsOf(NarrowToDouble(reading));
  // Nearly every reading is short; its text comes from the count directly,
  // at a fifth of the cost of the general formatting.
  if (count > -kShortReadingHundredths && count < kShortReadingHundredths) return FormatHundredths(count, separator);
  return FormatGeneral(HundredthsToDouble(count), kReadingDigits, separator);
}

}  // namespace twoport
