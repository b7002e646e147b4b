// ParseParameter on arbitrary bytes, under the comma and the point.
//
// An independent reading of the grammar decides what must be accepted and
// what must be rejected; glibc's correctly rounded strtold gives the value a
// short text must read as. Where the two cannot be compared (very long
// texts, values near the ends of the 80-bit range) only the outcome's form
// is checked: a finite value, or EConvertError with the text verbatim. A
// text over the field's limit must be refused.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bench/decimal-separator.h"
#include "bench/errors.h"
#include "bench/parse-parameter.h"
#include "fuzz/fuzz-check.h"

namespace twoport::fuzz {
namespace {

// The 80-bit range ends a little above 1.19e4932.
constexpr long kLargestDecimalExponent = 4932;
// Digits accumulate exactly up to 2^64; 19 digits always fit.
constexpr std::size_t kExactDigits = 19;
// 10^27 is exact in 80 bits (5^27 < 2^64), so int * 10^p rounds once.
constexpr long kExactPowerOfTen = 27;

struct Syntax {
  bool well_formed = false;
  bool negative = false;
  std::string digits;  // whole and fraction digits, in order
  std::size_t fraction_digits = 0;
  long exponent = 0;  // with its sign
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

Syntax Scan(std::string_view text, char separator) {
  Syntax syntax;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) syntax.negative = text[i++] == '-';
  bool taken = false;
  while (i < n && IsDigit(text[i])) {
    syntax.digits += text[i++];
    taken = true;
  }
  if (i < n && text[i] == separator) {
    ++i;
    taken = true;
    while (i < n && IsDigit(text[i])) {
      syntax.digits += text[i++];
      ++syntax.fraction_digits;
    }
  }
  if (!taken) return syntax;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negative_exponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative_exponent = text[i++] == '-';
    while (i < n && IsDigit(text[i]) && syntax.exponent < kExponentCutoff)
      syntax.exponent = syntax.exponent * 10 + (text[i++] - '0');
    if (negative_exponent) syntax.exponent = -syntax.exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  syntax.well_formed = i == n;
  return syntax;
}

// The same number in the C locale's notation, for strtold.
std::string CNotation(const Syntax& syntax) {
  const std::string whole = syntax.digits.substr(0, syntax.digits.size() - syntax.fraction_digits);
  const std::string fraction = syntax.digits.substr(whole.size());
  return std::string(syntax.negative ? "-" : "") + (whole.empty() ? "0" : whole) + "." + fraction + "0e" +
         std::to_string(syntax.exponent);
}

void CheckOne(std::string_view text, char separator) {
  SetDecimalSeparator(separator);
  const std::string where = "text " + Quote(text) + " with separator '" + separator + "': ";
  const Syntax syntax = Scan(text, separator);

  const std::size_t first_significant = syntax.digits.find_first_not_of('0');
  const bool zero = first_significant == std::string::npos;
  const std::size_t significant = zero ? 0 : syntax.digits.size() - first_significant;
  const long p = syntax.exponent - static_cast<long>(syntax.fraction_digits);
  // The decimal exponent of the value: 10^magnitude <= |value| < 10^(magnitude + 1).
  const long magnitude = static_cast<long>(significant) - 1 + p;

  bool must_accept = false;
  // A field holds at most kMaxFieldCharacters: anything longer is refused.
  bool must_reject = !syntax.well_formed || text.size() > kMaxFieldCharacters;
  if (syntax.well_formed && !zero) {
    if (magnitude > kLargestDecimalExponent) must_reject = true;
    if (significant < kLargestDecimalExponent && magnitude < kLargestDecimalExponent && p > -kLargestDecimalExponent)
      must_accept = true;
  }
  if (syntax.well_formed && zero && p >= -kLargestDecimalExponent && p <= kLargestDecimalExponent) must_accept = true;
  if (must_reject) must_accept = false;

  long double value = 0;
  try {
    value = ParseParameter(text);
  } catch (const EConvertError& error) {
    Check(!must_accept, where + "rejected, but it is a number well inside the 80-bit range");
    const std::string expected = "'" + std::string(text) + "' is not a valid floating point value";
    Check(error.Message() == expected, where + "message " + Quote(error.Message()) + ", expected " + Quote(expected));
    return;
  } catch (const Exception& error) {
    Fail(where + "an error other than EConvertError: " + Quote(error.Message()));
  } catch (...) {
    Fail(where + "something that is not a bench error escaped");
  }

  Check(!must_reject, where + "accepted as " + Hex(value) + ", but it must be rejected");
  Check(std::isfinite(value), where + "accepted as a value that is not finite: " + Hex(value));
  if (zero) {
    Check(value == 0 && std::signbit(value) == syntax.negative, where + "zero digits read as " + Hex(value));
    return;
  }
  if (!must_accept) return;

  const long double nearest = std::strtold(CNotation(syntax).c_str(), nullptr);
  if (significant <= kExactDigits && p >= -kExactPowerOfTen && p <= kExactPowerOfTen) {
    Check(value == nearest && std::signbit(value) == std::signbit(nearest),
          where + "read as " + Hex(value) + ", the nearest 80-bit value is " + Hex(nearest));
  } else if (std::isnormal(nearest) && std::fabs(nearest) < 1e4900L && std::fabs(nearest) > 1e-4900L &&
             syntax.digits.size() <= 1000) {
    // Longer texts round more than once; anything sane stays this close.
    constexpr long double kLooseRelative = 1e-12L;
    Check(std::fabs(value - nearest) <= kLooseRelative * std::fabs(nearest),
          where + "read as " + Hex(value) + ", far from " + Hex(nearest));
  }
}

}  // namespace
}  // namespace twoport::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  twoport::fuzz::CheckOne(text, ',');
  twoport::fuzz::CheckOne(text, '.');
  return 0;
}
