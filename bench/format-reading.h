// The readings as the meters show them: whole hundredths, 15 significant
// digits.
//
// The separator is taken as a value; left out, it is the one in force for the
// whole program (bench/decimal-separator.h). The examples below assume the
// separator ",".
#pragma once

#include <cstddef>
#include <string>

#include "bench/checked-arithmetic.h"
#include "bench/decimal-separator.h"

namespace twoport {

// Rounds to whole hundredths: q = x / f in 80 bits, f being the double
// nearest to 0.01; q rounded to int64, ties to even; n * f in 80 bits, then
// to double. Throws EInvalidOp from 2^63 hundredths (about 9.22e16) on.
// The result is never -0.
//   2.675 -> 2.67   0.025 -> 0.03   27.265 -> 27.26 (an exact tie, to even)
double RoundToHundredths(double x);

// The double nearest to 0.01, formed as 1 / (10 * 10) in 80 bits.
inline constexpr double kHundredth = 0x1.47ae147ae147bp-7;
static_assert(kHundredth == static_cast<double>(1.0L / (10.0L * 10.0L)));

// The text of a reading's label: narrowed to double (EOverflow beyond the
// double range), RoundToHundredths (EInvalidOp from 2^63 hundredths), then
// FormatGeneral with kReadingDigits, 15 digits (bench/format-general.h).
//   1234.5678 -> "1234,57"   -0.004 -> "0"   1e17 -> throws EInvalidOp
std::string FormatReading(Real reading, char separator = DecimalSeparator());
// The longest text FormatReading gives: a sign, 15 digits with the
// separator, and the exponent of a reading from 10^15 to 2^63 hundredths.
//   -9,22337203685477E16
inline constexpr std::size_t kMaxReadingCharacters = 20;
// The same text written into `label`, whose buffer serves again: the bench
// forms its five labels this way at every dispatch.
void FormatReadingInto(std::string& label, Real reading, char separator);

}  // namespace twoport
