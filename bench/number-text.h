// Numbers as the student types them and as the meters show them.
//
// Both directions take the decimal separator as a value; left out, it is the
// one in force for the whole program, read from the user's locale. The
// examples below assume the separator ",".
#pragma once

#include <string>
#include <string_view>

#include "bench/checked-arithmetic.h"

namespace twoport {

// The separator in force; "." until one is read.
char DecimalSeparator();
// Puts a separator in force directly (tests, the --separator option).
void SetDecimalSeparator(char separator);
// Reads the separator of the C library's current LC_NUMERIC locale: its
// radix character when that is exactly one byte, else ".". Returns it.
char ReadDecimalSeparator();
// Makes the user's environment locale current (setlocale(LC_ALL, "")) and
// reads the separator again. For start-up and for a change of settings.
char LoadUserDecimalSeparator();

// Converts the text of a parameter field into an 80-bit number.
//
// Grammar: blanks (code 32 only), an optional sign, digits, optionally the
// separator and more digits (at least one digit or the separator in all),
// optionally "E" or "e", an optional sign and exponent digits (taken only
// while the exponent read so far is below kExponentCutoff), then blanks.
// The digits accumulate as one 80-bit integer; it is then multiplied by
// 10^p (divided by 10^-p for negative p), p being the exponent less the
// number of fraction digits. For at most 19 digits and |p| <= 27 the result
// is the 80-bit value nearest to the text.
//
//   " 26 " -> 26        "-,5" -> -0.5      "5," -> 5       "," -> 0
//   "1E+3" -> 1000      "5E"  -> 5         "1E500" -> about 1e500
//   "0.2", "", "-", "1 000", "1,2,3", "0x10", "\t26", "1E4999", "1E5000"
//         -> throw EConvertError("'<text>' is not a valid floating point value")
//
// Never raises an arithmetic error: a value that overflows is rejected as
// text, one that underflows becomes a subnormal or zero.
long double ParseParameter(std::string_view text, char separator = DecimalSeparator());

// Exponent digits stop being taken once the exponent has reached this.
inline constexpr int kExponentCutoff = 500;

// Rounds to whole hundredths: q = x / f in 80 bits, f being the double
// nearest to 0.01; q rounded to int64, ties to even; n * f in 80 bits, then
// to double. Throws EInvalidOp from 2^63 hundredths (about 9.22e16) on.
// The result is never -0.
//   2.675 -> 2.67   0.025 -> 0.03   27.265 -> 27.26 (an exact tie, to even)
double RoundToHundredths(double x);

// The double nearest to 0.01, formed as 1 / (10 * 10) in 80 bits.
inline constexpr double kHundredth = 0x1.47ae147ae147bp-7;
static_assert(kHundredth == static_cast<double>(1.0L / (10.0L * 10.0L)));

// Readings show this many significant digits.
inline constexpr int kReadingDigits = 15;

// Writes v with `precision` significant digits (1 to 18): 18 digits are
// formed by scaling |v| into [1e17, 1e18) in 80 bits and rounding (the power
// of ten is exact up to 10^27, so for 1e-10 <= |v| < 1e45 this is the once
// rounded product; beyond, the power is itself rounded); the 16th
// decides the rounding of the 15th, carrying left; trailing zeros go.
// Fixed notation while the decimal exponent E (v = 0.d1d2... * 10^E) lies in
// -3..15, else scientific with "E" and no plus sign or leading zeros.
//   0 and -0 -> "0"     1234.57 -> "1234,57"    0.01 -> "0,01"
//   1e15 -> "1E15"      5e16 -> "5E16"          1e-5 -> "1E-5"
std::string FormatGeneral(long double v, int precision = kReadingDigits, char separator = DecimalSeparator());

// The text of a reading's label: narrowed to double (EOverflow beyond the
// double range), RoundToHundredths (EInvalidOp from 2^63 hundredths), then
// FormatGeneral with 15 digits.
//   1234.5678 -> "1234,57"   -0.004 -> "0"   1e17 -> throws EInvalidOp
std::string FormatReading(Real reading, char separator = DecimalSeparator());

}  // namespace twoport
