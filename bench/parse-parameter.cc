#include "bench/parse-parameter.h"

#include <cmath>
#include <cstdint>

#include "bench/checked-arithmetic.h"
#include "bench/errors.h"
#include "bench/power-of-ten.h"

namespace twoport {

namespace {

constexpr char kBlank = ' ';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Out of line, so that the parser's common path builds no error.
[[noreturn]] [[gnu::noinline, gnu::cold]] void RejectText(std::string_view text) { throw EConvertError(text); }

}  // namespace

long double ParseParameter(std::string_view text, char separator) {
  if (text.size() > kMaxFieldCharacters) RejectText(text);
  const std::size_t end = text.size();
  std::size_t i = 0;
  auto at = [&](std::size_t j) { return j < end ? text[j] : '\0'; };

  while (at(i) == kBlank) ++i;
  bool negative = false;
  if (at(i) == '+' || at(i) == '-') negative = text[i++] == '-';

  // Below 2^64 every step digits * 10 + d is exact in 80 bits, so with the
  // software type the count runs in an integer until it would pass that (the
  // x87 is as quick at it as an integer).
  constexpr std::uint64_t kExactCountEnd = (~std::uint64_t{0} - 9) / 10;
  std::uint64_t count = 0;
  bool counting = TWOPORT_SOFT_REAL_SELECTED;
  Float80 digits = 0;
  auto take = [&](char c) {
    const int digit = c - '0';
    if (counting && count <= kExactCountEnd) {
      count = count * 10 + static_cast<std::uint64_t>(digit);
      return;
    }
    if (counting) digits = Float80(count), counting = false;
    digits = digits * 10 + digit;
  };
  bool taken = false;
  while (IsDigit(at(i))) {
    take(text[i++]);
    taken = true;
  }
  std::int64_t fraction_digits = 0;
  if (i < end && text[i] == separator) {
    ++i;
    taken = true;
    while (IsDigit(at(i))) {
      take(text[i++]);
      ++fraction_digits;
    }
  }
  if (counting) digits = Float80(count);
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
  if (i != end || IsInfinite(digits)) RejectText(text);

  // Zero digits make zero whatever the exponent (10^p may overflow: 0E4999).
  // Most texts are whole numbers: p = 0 needs no scaling (x * 1 is x).
  const std::int64_t p = exponent - fraction_digits;
  const Float80 value = digits == 0 ? Float80(0) : p == 0 ? digits : ScaleByPowerOfTen(digits, p);
  if (IsInfinite(value)) RejectText(text);
  // Exact: long double is the x87 format or a wider one.
  return ToLongDouble(negative ? -value : value);
}

}  // namespace twoport
