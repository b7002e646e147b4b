// A value the student types into a derived cell, read as people write it;
// nothing else is ever taken for one.
//
// Blanks anywhere (spaces, tabs, no-break and thin spaces) do not count. A
// number has the decimal comma or point, whichever (never both), and an
// exponent as "E-5", "e-5", "·10⁻⁵", "×10^-5" or "*10^-5"; "−" (U+2212)
// is a minus. A complex value is polar, "2,141∠41,82°" (the degree sign may
// be left out), or rectangular with j before or after its number:
// "1,596 + j1,428", "1.596+1.428j", "-j0.8", "j0,8 + 2"; parentheses around
// it may stand before a unit. The unit comes last and is the cell's
// quantity's, or none: "77 Ом", "0,0227 См", "(1 + j2) Ом".
//
//   ReadStudentValue("2,141∠41,82°", kRatio, kComplex)  -> 1.596 + j1.427
//   ReadStudentValue("-j0.8", kRatio, kComplex)         -> -j0.8
//   ReadStudentValue("4,969·10⁻⁵ См", kSiemens, kReal)  -> 4.969e-5
//   ReadStudentValue("77 См", kOhm, kReal)              -> unknown: the unit «См» does not fit
//   ReadStudentValue("1E4000", kOhm, kReal)             -> unknown: out of reason
//   ReadStudentValue("2∠", kRatio, kComplex)            -> unknown: the angle is empty
//   ReadStudentValue("C", kSign, kReal)                 -> -1 (capacitive; "L" -> +1)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "bench/translation.h"
#include "exercise/derived-value.h"

namespace twoport {

// What a cell holds, which decides the unit it takes and the base the
// value is given in.
enum class Quantity {
  kRatio,        // no unit: cos φ, A, D, g, a ratio of meters
  kOhm,          // Ω
  kSiemens,      // S
  kHenry,        // H
  kMicrofarad,   // µF
  kVolt,         // V
  kAmpere,       // A
  kWatt,         // W
  kDegree,       // an angle in degrees, "°" or none
  kPhase,        // b: radians, "рад" or none; or degrees, with "°"
  kAttenuation,  // a: nepers, "Нп" or none; or decibels, with "дБ"
  kPercent,      // a share in %, "%" or none: η
  kDifference,   // a difference in %, "%" or none: δ, the check's «Разница»
  kSign,         // the character of an input: L or C
};

enum class Shape { kReal, kComplex };

// A text longer than this is no value a student writes.
inline constexpr std::size_t kMaxStudentTextBytes = 80;
// No quantity of the exercise comes near: a larger modulus is a slip.
inline constexpr double kMaxStudentMagnitude = 1e12;

// The value in the quantity's base (Ω, S, H, µF, V, A, W, degrees,
// radians, nepers, %; +1 for L and −1 for C), a real one with a zero
// imaginary part; or, unknown, why the text is no value of the cell, with
// an example of the cell's form (ValueExample) at its end. An empty text
// (blanks only) is unknown with kEmptyValue.
Known<Complex> ReadStudentValue(std::string_view text, Quantity quantity, Shape shape, char separator = ',');

inline constexpr char kEmptyValue[] = TWOPORT_TRANSLATABLE("twoport::StudentValue", "пусто");

// The form of a value of the cell, for a refusal: never a value of the
// protocol.
//   ValueExample(kOhm, kComplex, ',') -> "2,141∠41,82° Ом или 1,596 + j1,428 Ом"
//   ValueExample(kSign, kReal, ',')   -> "L или C"
std::string ValueExample(Quantity quantity, Shape shape, char separator);

}  // namespace twoport
