// ReadStudentValue on arbitrary bytes, the first byte choosing the cell's
// quantity and shape.
//
// A text taken is made only of the grammar's signs and one unit word at its
// end, as this file lists them apart from the reader; its value is finite
// and within kMaxStudentMagnitude; written back in polar form with four
// digits it reads as the same value to that rounding. A text refused says
// why and gives an example, or is blank.

#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exercise/derived-text.h"
#include "exercise/student-value.h"
#include "fuzz/fuzz-check.h"

namespace twoport::fuzz {
namespace {

constexpr Quantity kQuantities[] = {Quantity::kRatio,      Quantity::kOhm,   Quantity::kSiemens,     Quantity::kHenry,
                                    Quantity::kMicrofarad, Quantity::kVolt,  Quantity::kAmpere,      Quantity::kWatt,
                                    Quantity::kDegree,     Quantity::kPhase, Quantity::kAttenuation, Quantity::kPercent,
                                    Quantity::kDifference, Quantity::kSign};
constexpr std::size_t kQuantityCount = sizeof kQuantities / sizeof kQuantities[0];

// Every sign a value may hold besides its unit, blanks among them.
constexpr std::string_view kSigns[] = {"0", "1", "2", "3", "4", "5",      "6",      "7",      "8",     "9", ",", ".",
                                       "e", "E", "+", "-", "j", "J",      "(",      ")",      "*",     "^", " ", "\t",
                                       "∠", "°", "·", "×", "−", "⁻",      "⁺",      "⁰",      "¹",     "²", "³", "⁴",
                                       "⁵", "⁶", "⁷", "⁸", "⁹", "\u00A0", "\u2009", "\u202F", "\u2007"};
constexpr std::string_view kUnits[] = {"Ом",      "\u03A9",  "\u2126", "См", "S",  "Гн",  "H",   "мкФ",
                                       "\u00B5F", "\u03BCF", "uF",     "Вт", "W",  "В",   "V",   "А",
                                       "A",       "Нп",      "Np",     "дБ", "dB", "рад", "rad", "%"};
constexpr std::string_view kSignLetters[] = {"L", "l", "C", "c", "С", "с"};

// Blanks count nowhere, in a unit word neither.
constexpr std::string_view kBlanks[] = {" ", "\t", "\u00A0", "\u2009", "\u202F", "\u2007"};

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    bool blank = false;
    for (const std::string_view b : kBlanks)
      if (text.starts_with(b)) {
        text.remove_prefix(b.size());
        blank = true;
        break;
      }
    if (!blank) {
      out += text.front();
      text.remove_prefix(1);
    }
  }
  return out;
}

// The text without one unit word at its end.
std::string_view WithoutUnit(std::string_view text) {
  for (const std::string_view unit : kUnits)
    if (text.ends_with(unit)) return text.substr(0, text.size() - unit.size());
  return text;
}

bool OnlySigns(std::string_view text) {
  while (!text.empty()) {
    bool found = false;
    for (const std::string_view sign : kSigns) {
      if (text.starts_with(sign)) {
        text.remove_prefix(sign.size());
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

void CheckOne(std::string_view text, Quantity quantity, Shape shape) {
  const Known<Complex> v = ReadStudentValue(text, quantity, shape, ',');
  const std::string where = "text " + Quote(text) + ": ";
  if (!v.known()) {
    Check(!v.reason.empty(), where + "refused without a reason");
    Check(v.reason == kEmptyValue || v.reason.find("; пример: ") != std::string::npos,
          where + "refused without an example: " + v.reason);
    return;
  }
  const Complex z = *v.value;
  Check(std::isfinite(z.real()) && std::isfinite(z.imag()) && std::abs(z) <= kMaxStudentMagnitude,
        where + "taken as a value out of reason");
  if (quantity == Quantity::kSign) {
    bool letter = false;
    for (const std::string_view sign : kSignLetters)
      for (std::string_view t = text; !t.empty(); t.remove_prefix(1))
        if (t.starts_with(sign)) letter = true;
    Check(letter && (z == Complex(1) || z == Complex(-1)), where + "taken as a character that is not L or C");
    return;
  }
  const std::string bare = WithoutBlanks(text);
  Check(OnlySigns(WithoutUnit(bare)), where + "taken with signs that are no part of a value");
  if (shape == Shape::kReal) Check(z.imag() == 0, where + "a real cell took an imaginary part");
  // Four digits of the modulus and of the angle read back within their rounding.
  if (shape == Shape::kComplex && quantity == Quantity::kRatio && std::abs(z) > 1e-9 && std::abs(z) < 1e9) {
    const Known<Complex> again = ReadStudentValue(FormatPolar(z, ','), quantity, shape, ',');
    Check(again.known(), where + "its polar form " + Quote(FormatPolar(z, ',')) + " refused: " + again.reason);
    Check(std::abs(std::abs(*again.value) - std::abs(z)) <= 1e-3 * std::abs(z) &&
              std::abs(std::arg(*again.value * std::conj(z))) <= 1e-2,
          where + "its polar form " + Quote(FormatPolar(z, ',')) + " reads as another value");
  }
}

}  // namespace
}  // namespace twoport::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t choice = data[0];
  const twoport::Quantity quantity = twoport::fuzz::kQuantities[choice % twoport::fuzz::kQuantityCount];
  const twoport::Shape shape =
      (choice / twoport::fuzz::kQuantityCount) % 2 ? twoport::Shape::kComplex : twoport::Shape::kReal;
  twoport::fuzz::CheckOne(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), quantity, shape);
  return 0;
}
