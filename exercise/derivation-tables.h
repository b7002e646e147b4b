// The tables of a report as texts, built from a Derivation.
#pragma once

#include <string>
#include <vector>

#include "exercise/derived-text.h"
#include "exercise/protocol-derivation.h"

namespace twoport {

// The tables 2 to 5 as texts, for the window, the PDF and the command
// line alike. A cell is its text and, when the value is unknown, the reason
// (the text is then kUnknownText, or a partial value such as "±46,15°" for
// a φ whose sign is unknown).
struct TextCell {
  std::string text;
  std::string reason;  // empty when known
};

// Whether a table shows what comes from the element values typed in the
// fields (the exact coefficients, the T-equivalent's own elements, the
// differences from them). A hidden variant leaves them out, so that the
// student identifies the two-port from its ports alone.
enum class ElementColumns { kShown, kHidden };

struct TextTable {
  std::string title;                        // "Входные сопротивления"
  std::vector<std::string> header;          // column titles with units
  std::vector<std::vector<TextCell>> rows;  // each as long as header
};

// A sign of φ set by hand is marked wherever it is used: table 2's type
// "L (задан вручную)", and every value that follows from it, in tables 2
// to 5, carries "знак φ 1кз задан вручную" beside its name. Values from tests whose sign is measured carry
// no mark: A..D use 1хх, 2хх and 2кз; Zc1 1хх and 1кз; Zc2 2хх and 2кз.
inline constexpr char kSetByHand[] = TWOPORT_TRANSLATABLE("twoport::Derivation", "задан вручную");
inline constexpr char kUsesSignByHand[] = TWOPORT_TRANSLATABLE("twoport::Derivation", "знак φ %1 задан вручную");

// Table 2: test, z, cos φ, φ°, R, X, type; a row for each of the four tests.
TextTable InputImpedanceTable(const Derivation& d, char separator);
// Shown right under table 2, without a number of its own: the check
// Z1хх/Z2хх = Z1кз/Z2кз, one row, each side and the difference under its
// own header:
//   «Проверка» | «Z1хх/Z2хх» | «Z1кз/Z2кз» | «Разница»
//   "Z1хх/Z2хх = Z1кз/Z2кз" | "1,67∠80,45°" | "1,665∠80,56°" | "0,3565 %"
// (the default bench, its eight rows, separator ',').
// The name carries "(знак φ 1кз задан вручную)" when a side uses a sign set by hand.
TextTable ImpedanceCheckTable(const Derivation& d, char separator);
// Table 3: coefficient, measured (∠ and Re + jIm), exact (∠ and Re + jIm),
// difference %; rows A, B, C, D, AD − BC, then the four meter checks.
// Hidden: coefficient, measured (∠ and Re + jIm), difference % (the meter
// checks' alone); each meter check's ratio of the meters in the third column.
TextTable CoefficientTable(const Derivation& d, char separator, ElementColumns elements = ElementColumns::kShown);
// Table 4: quantity, from the tests, from the elements, difference %;
// rows R1, L1, R2, C1, Z1T, Z2T, Z3T, the П-equivalent, Zc1, Zc2, g, a (Np, dB), b (rad, °).
// Hidden: quantity and from the tests only.
TextTable DerivedParameterTable(const Derivation& d, char separator, ElementColumns elements = ElementColumns::kShown);
// Table 5: №, test, U1 measured / calculated / δ %, I1 …, P …, η.
TextTable LoadCheckTable(const Derivation& d, char separator);
// Table 5 in parts, for a page that makes again only the rows whose check
// changed: its title and header without rows; the mark every row's test
// carries ("" or "знак φ 1кз задан вручную"); the row of check c.
//   LoadCheckRow(c, "", ',') -> "9", "Rн = 100 Ом", "79,74 В", … as LoadCheckTable's row of c
TextTable LoadCheckTableHead();
std::string LoadCheckNote(const Derivation& d);
std::vector<TextCell> LoadCheckRow(const LoadCheck& c, const std::string& note, char separator);

}  // namespace twoport
