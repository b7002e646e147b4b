#include "bench/format-reading.h"

#include <cassert>
#include <cstdint>
#include <cstring>

#include "bench/digit-pairs.h"
#include "bench/few-bytes.h"
#include "bench/format-general.h"

namespace twoport {

namespace {

// A reading below 10^15 hundredths has at most 15 significant digits, so its
// label is the count itself with the separator before the last two digits.
constexpr std::int64_t kShortReadingHundredths = 1'000'000'000'000'000;

// The count of hundredths nearest to x, ties to even (see RoundToHundredths).
std::int64_t HundredthsOf(double x) { return RoundToInt64(Real(Float80(x)) / Real(Float80(kHundredth))); }

double HundredthsToDouble(std::int64_t count) { return ToDouble(Float80(count) * Float80(kHundredth)); }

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
void FormatHundredths(std::string& label, std::int64_t count, char separator) {
  assert(count > -kShortReadingHundredths && count < kShortReadingHundredths);
  if (count == 0) {
    label.assign(1, '0');
    return;
  }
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
  // From one dispatch to the next a label mostly keeps its length: its bytes
  // are overwritten where they are.
  const std::size_t size = static_cast<std::size_t>(end - out);
  if (label.size() == size) {
    CopyBytes(label.data(), out, size);
  } else {
    label.assign(out, end);
  }
}

}  // namespace

double RoundToHundredths(double x) { return HundredthsToDouble(HundredthsOf(x)); }

void FormatReadingInto(std::string& label, Real reading, char separator) {
  const std::int64_t count = HundredthsOf(NarrowToDouble(reading));
  // Nearly every reading is short; its text comes from the count directly,
  // at a fifth of the cost of the general formatting.
  if (count > -kShortReadingHundredths && count < kShortReadingHundredths) {
    FormatHundredths(label, count, separator);
  } else {
    label = FormatGeneral(HundredthsToDouble(count), kReadingDigits, separator);
  }
}

std::string FormatReading(Real reading, char separator) {
  std::string label;
  FormatReadingInto(label, reading, separator);
  return label;
}

}  // namespace twoport
