// Numbers as the student types them: the text of a parameter field.
//
// The separator is taken as a value; left out, it is the one in force for the
// whole program (bench/decimal-separator.h). The examples below assume the
// separator ",".
#pragma once

#include <cstddef>
#include <string_view>

#include "bench/decimal-separator.h"

namespace twoport {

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
//   a text of kMaxFieldCharacters + 1 characters, digits or not -> the same
//
// Never raises an arithmetic error: a value that overflows is rejected as
// text, one that underflows becomes a subnormal or zero.
long double ParseParameter(std::string_view text, char separator = DecimalSeparator());

// A field holds at most this many characters: a longer text is rejected as
// any other that is not a number, so that every row of a protocol has a
// bounded size (exercise/protocol-file.h). Every text the grammar takes is
// ASCII, so characters and bytes are one count here.
inline constexpr std::size_t kMaxFieldCharacters = 32;

// Exponent digits stop being taken once the exponent has reached this.
inline constexpr int kExponentCutoff = 500;

}  // namespace twoport
