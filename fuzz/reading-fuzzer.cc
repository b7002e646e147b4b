// FormatReading on arbitrary 80-bit values, under the comma and the point.
//
// The input's first ten bytes are an x87 extended value, little-endian:
// eight bytes of significand with its explicit integer bit, then sign and
// exponent. NaN and infinity are skipped (a Real is always finite), and the
// encodings the FPU itself never produces (unnormals, pseudo-denormals) are
// made canonical by setting or clearing the integer bit.

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "bench/decimal-separator.h"
#include "bench/errors.h"
#include "bench/format-general.h"
#include "bench/format-reading.h"
#include "bench/parse-parameter.h"
#include "fuzz/fuzz-check.h"

namespace twoport::fuzz {
namespace {

constexpr std::size_t kExtendedBytes = 10;
constexpr std::uint16_t kExponentMask = 0x7fff;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// The largest value that still narrows to a finite double, and the smallest
// that surely does not: DBL_MAX and DBL_MAX plus half its last unit.
constexpr long double kDoubleMax = DBL_MAX;
constexpr long double kDoubleOverflow = 0x1.fffffffffffff8p1023L;
// 2^63 hundredths; the quotient by the double nearest to 0.01 moves the
// limit by a few parts in 10^17, hence the margin either side.
constexpr long double kHundredthsLimit = 0x1p63L / 100;
constexpr long double kLimitMargin = 1e-15L;

bool Decode(const std::uint8_t* data, long double& value) {
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
  std::memcpy(&significand, data, sizeof significand);
  std::memcpy(&sign_exponent, data + sizeof significand, sizeof sign_exponent);
  const std::uint16_t exponent = sign_exponent & kExponentMask;
  if (exponent == kExponentMask) return false;
  if (exponent == 0) {
    significand &= ~kIntegerBit;
  } else {
    significand |= kIntegerBit;
  }
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &significand, sizeof significand);
  std::memcpy(bytes + sizeof significand, &sign_exponent, sizeof sign_exponent);
  std::memcpy(&value, bytes, sizeof value);
  return true;
}

// The digits after the separator in fixed notation; none in scientific.
std::size_t FractionDigits(const std::string& text, char separator) {
  if (text.find('E') != std::string::npos) return 0;
  const std::size_t at = text.find(separator);
  return at == std::string::npos ? 0 : text.size() - at - 1;
}

void CheckOne(long double value, char separator) {
  SetDecimalSeparator(separator);
  const std::string where = "reading " + Hex(value) + " with separator '" + separator + "': ";
  const long double magnitude = std::fabs(value);
  std::string text;
  try {
    text = FormatReading(Real(value));
  } catch (const EOverflow&) {
    Check(magnitude > kDoubleMax, where + "EOverflow inside the double range");
    return;
  } catch (const EInvalidOp&) {
    Check(magnitude >= kHundredthsLimit * (1 - kLimitMargin), where + "EInvalidOp below 2^63 hundredths");
    return;
  } catch (const Exception& error) {
    Fail(where + "an unexpected error: " + Quote(error.Message()));
  } catch (...) {
    Fail(where + "something that is not a bench error escaped");
  }
  Check(magnitude < kDoubleOverflow, where + "gave " + Quote(text) + " beyond the double range");
  Check(magnitude < kHundredthsLimit * (1 + kLimitMargin), where + "gave " + Quote(text) + " from 2^63 hundredths on");
  Check(!text.empty() && text != "-0" && text.rfind("-0E", 0) != 0, where + "gave " + Quote(text));
  Check(FractionDigits(text, separator) <= 2, where + "more than two decimals in " + Quote(text));

  long double shown = 0;
  try {
    shown = ParseParameter(text);
  } catch (const Exception& error) {
    Fail(where + "the label text " + Quote(text) + " does not read back: " + error.Message());
  }
  if (shown == 0) Check(text == "0", where + "zero written as " + Quote(text));
  // Hundredths, plus half a unit of the 15th significant digit once the
  // hundredths run out of digits, plus the narrowing to double.
  long double tolerance = 0.005L + 1e-15L * magnitude;
  if (shown != 0) {
    const long double last_digit = std::pow(10.0L, std::floor(std::log10(std::fabs(shown))) + 1 - kReadingDigits);
    if (last_digit > 0.01L) tolerance += last_digit / 2;
  }
  Check(std::fabs(shown - value) <= tolerance,
        where + "the label " + Quote(text) + " reads back as " + Hex(shown) + ", too far off");
}

}  // namespace
}  // namespace twoport::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < twoport::fuzz::kExtendedBytes) return 0;
  long double value = 0;
  if (!twoport::fuzz::Decode(data, value)) return 0;
  twoport::fuzz::CheckOne(value, ',');
  twoport::fuzz::CheckOne(value, '.');
  return 0;
}
