#include "bench/number-text.h"

#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>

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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

long double ParseParameter(std::string_view text) {
  const char separator = g_separator;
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
  if (!taken) throw EConvertError(text);

  std::int64_t exponent = 0;
  if (at(i) == 'E' || at(i) == 'e') {
    ++i;
    bool exponent_negative = false;
    if (at(i) == '+' || at(i) == '-') exponent_negative = text[i++] == '-';
    while (exponent < kExponentCutoff && IsDigit(at(i))) exponent = exponent * 10 + (text[i++] - '0');
    if (exponent_negative) exponent = -exponent;
  }
  while (at(i) == kBlank) ++i;
  if (i != end || std::isinf(digits)) throw EConvertError(text);

  // Zero digits make zero whatever the exponent (10^p may overflow: 0E4999).
  long double value = digits == 0 ? 0 : ScaleByPowerOfTen(digits, exponent - fraction_digits);
  if (std::isinf(value)) throw EConvertError(text);
  return negative ? -value : value;
}

double RoundToHundredths(double x) {
  const Real hundredths = Real(x) / Real(kHundredth);
  const std::int64_t count = RoundToInt64(hundredths);
  return static_cast<double>(static_cast<long double>(count) * kHundredth);
}

std::string FormatGeneral(long double v, int precision) {
  constexpr int kFormedDigits = 18;
  constexpr long double kFormedLow = 1e17L;
  constexpr long double kFormedEnd = 1e18L;
  constexpr int kFixedLowestExponent = -3;
  constexpr int kFixedHighestExponent = 15;
  // floor(e2 * log10(2)) for binary exponents of the 80-bit range.
  constexpr int kLog10Of2Times2To18 = 78913;

  if (v == 0) return "0";
  const long double magnitude = std::fabs(v);

  // decade = floor(log10 |v|); the estimate from the binary exponent may be
  // one too low, the first scaling tells.
  int decade = (std::ilogb(magnitude) * kLog10Of2Times2To18) >> 18;
  long double scaled = ScaleByPowerOfTen(magnitude, kFormedDigits - 1 - decade);
  if (scaled >= kFormedEnd) {
    ++decade;
    scaled = ScaleByPowerOfTen(magnitude, kFormedDigits - 1 - decade);
  } else if (scaled < kFormedLow) {
    --decade;
    scaled = ScaleByPowerOfTen(magnitude, kFormedDigits - 1 - decade);
  }

  // The rounded integer normally has 18 digits; rounding up to 10^18 gives 19.
  char formed[24];
  int count = 0;
  for (auto n = static_cast<std::uint64_t>(std::rint(scaled)); n != 0; n /= 10) formed[count++] = static_cast<char>('0' + n % 10);
  for (int a = 0, b = count - 1; a < b; ++a, --b) std::swap(formed[a], formed[b]);
  int exponent = decade + 1 + (count - kFormedDigits);

  if (count > precision) {
    const bool round_up = formed[precision] >= '5';
    count = precision;
    if (round_up) {
      int j = count - 1;
      while (j >= 0 && formed[j] == '9') formed[j--] = '0';
      if (j >= 0) {
        ++formed[j];
      } else {
        formed[0] = '1';
        count = 1;
        ++exponent;
      }
    }
  }
  while (count > 1 && formed[count - 1] == '0') --count;

  std::string text;
  if (v < 0) text += '-';
  const char separator = g_separator;
  if (exponent >= kFixedLowestExponent && exponent <= kFixedHighestExponent) {
    if (exponent > 0) {
      for (int j = 0; j < exponent; ++j) text += j < count ? formed[j] : '0';
      if (count > exponent) {
        text += separator;
        text.append(formed + exponent, formed + count);
      }
    } else {
      text += '0';
      text += separator;
      text.append(static_cast<std::size_t>(-exponent), '0');
      text.append(formed, formed + count);
    }
  } else {
    text += formed[0];
    if (count > 1) {
      text += separator;
      text.append(formed + 1, formed + count);
    }
    text += 'E';
    const int shown = exponent - 1;
    if (shown < 0) text += '-';
    text += std::to_string(std::abs(shown));
  }
  return text;
}

std::string FormatReading(Real reading) {
  return FormatGeneral(RoundToHundredths(NarrowToDouble(reading)), kReadingDigits);
}

}  // namespace twoport
