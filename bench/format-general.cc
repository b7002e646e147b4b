#include "bench/format-general.h"

#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "bench/digit-pairs.h"
#include "bench/power-of-ten.h"

namespace twoport {

namespace {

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

}  // namespace

std::string FormatGeneral(long double v, int precision, char separator) {
  constexpr int kFormedDigits = 18;
  constexpr Float80 kFormedLow = 1e17L;
  constexpr Float80 kFormedEnd = 1e18L;
  constexpr int kFixedLowestExponent = -3;
  // floor(e2 * log10(2)) for binary exponents of the 80-bit range.
  constexpr int kLog10Of2Times2To18 = 78913;

  assert(precision >= 1 && precision <= kFormedDigits);
  assert(std::isfinite(v));
  if (v == 0) return "0";
  const Float80 magnitude = Magnitude(Float80(v));

  // decade = floor(log10 |v|); the estimate from the binary exponent may be
  // one too low, and the first scaling tells.
  int decade = (BinaryExponent(magnitude) * kLog10Of2Times2To18) >> 18;
  Float80 scaled = ScaleByPowerOfTen(magnitude, kFormedDigits - 1 - decade);
  if (scaled >= kFormedEnd) {
    ++decade;
    scaled = ScaleByPowerOfTen(magnitude, kFormedDigits - 1 - decade);
  } else if (scaled < kFormedLow) {
    --decade;
    scaled = ScaleByPowerOfTen(magnitude, kFormedDigits - 1 - decade);
  }

  // The 18 leading digits as one integer. Rounding may reach 10^18, a digit
  // more; a scaling of a value beyond the exact powers may fall short of 10^17.
  auto digits = static_cast<std::uint64_t>(RoundToInteger(scaled));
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
  if (exponent >= kFixedLowestExponent && exponent <= precision) {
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

}  // namespace twoport
