// Numbers written with a number of significant digits: the readings' digits
// and every other number the program shows.
//
// The separator is taken as a value; left out, it is the one in force for the
// whole program (bench/decimal-separator.h). The examples below assume the
// separator ",".
#pragma once

#include <string>

#include "bench/decimal-separator.h"

namespace twoport {

// Readings show this many significant digits.
inline constexpr int kReadingDigits = 15;

// Writes v with `precision` significant digits (1 to 18): 18 digits are
// formed by scaling |v| into [1e17, 1e18) in 80 bits and rounding (the power
// of ten is exact up to 10^27, so for 1e-10 <= |v| < 1e45 this is the once
// rounded product; beyond, the power is itself rounded); the 16th
// decides the rounding of the 15th, carrying left; trailing zeros go.
// Fixed notation while the decimal exponent E (v = 0.d1d2... * 10^E) of the
// rounded value lies in -3..precision, so that every digit shown is one of
// the significant ones (as printf's %g); else scientific with "E" and no plus
// sign or leading zeros. The readings (15 digits), the phasor table and the
// derived tables (4 digits) all write their numbers so.
//   0 and -0 -> "0"     1234.57 -> "1234,57"    0.01 -> "0,01"
//   1e15 -> "1E15"      5e16 -> "5E16"          1e-5 -> "1E-5"
//   precision 4: 1234.5 -> "1235"   12345.6 -> "1,235E4"   9999.6 -> "1E4"
// v is finite.
std::string FormatGeneral(long double v, int precision = kReadingDigits, char separator = DecimalSeparator());

}  // namespace twoport
