/*
 * Reads a typed text as one complex number in the base unit of the cell's quantity, or says why it
 * is not one. ReadStudentValue first checks the raw bytes, then rewrites blanks and special signs
 * so that the parsers meet one byte a sign. It takes the unit off the end and the parentheses off
 * the rest, and hands what remains to the real, polar or rectangular parser. The result is scaled
 * by the unit and held to a limit. These steps build on one another and cannot change places.
 * Parsers answer with an empty optional, and the wording of a refusal is chosen in
 * ReadStudentValue.
 */
#include "exercise/student-value.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "exercise/derived-text.h"
#include "exercise/plain-text.h"

namespace twoport {
namespace {

// The text after its blanks are gone and its signs brought to one byte
// each, control bytes that no text taken holds: the grammar below reads one
// byte a sign. Letters and units stay UTF-8.
constexpr char kAngleMark = '\x0E';        // ∠
constexpr char kDegreeMark = '\x0F';       // °
constexpr char kTimesMark = '*';           // ·, ×, *
constexpr char kUpperMinus = '\x0B';       // ⁻
constexpr char kUpperPlus = '\x0C';        // ⁺
// The ten digits follow one another, so a digit's value is its byte minus this one. Some of these
// bytes are also tab and line feed, which is harmless only because the marks exist in normalized
// text alone, where typed tabs are already gone.
constexpr char kFirstUpperDigit = '\x01';  // ⁰ … ⁹ as 0x01 … 0x0A
// The last digit is 0x0A and the minus mark 0x0B; a shift of the digits by one would make ⁹ and ⁻
// the same byte.
static_assert(kFirstUpperDigit + 9 < kUpperMinus);

// The code point at `i` of valid UTF-8 and its length.
char32_t CodePoint(std::string_view text, std::size_t i, std::size_t& length) {
  // The cast keeps bytes above 0x7F from being negative where char is signed, which would send
  // them down the ASCII branch.
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x80) {
    length = 1;
    return c;
  }
  // The first byte gives the length, and the rest is trusted to be there, so the text must have
  // passed IsUtf8. For "°", bytes C2 B0: length 2, point 0x02, then (0x02 << 6) | 0x30 = 0xB0.
  length = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  char32_t point = c & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  for (std::size_t k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return point;
}

// Has three answers: no value means the character stays as it is, '\0' means it is dropped, and
// another byte replaces it.
std::optional<char> Marked(char32_t point) {
  switch (point) {
    case U' ':
    case U'\t':
    case U'\u00A0':
    case U'\u2009':
    case U'\u202F':
    case U'\u2007':
      return '\0';  // a blank: left out
    case U'\u2212':
      return '-';
    case U'\u2220':
      return kAngleMark;
    case U'\u00B0':
      return kDegreeMark;
    case U'\u00B7':
    case U'\u00D7':
    case U'*':
      return kTimesMark;
    case U'\u207B':
      return kUpperMinus;
    case U'\u207A':
      return kUpperPlus;
    case U'\u2070':
      return kFirstUpperDigit;
    case U'\u00B9':
      // ¹, ² and ³ lie apart from the other superscripts in Unicode, so they need cases of their
      // own; ⁴ to ⁹ are consecutive and handled by the range below.
      return char(kFirstUpperDigit + 1);
    case U'\u00B2':
      return char(kFirstUpperDigit + 2);
    case U'\u00B3':
      return char(kFirstUpperDigit + 3);
    default:
      // For ⁵, U+2075, this is 1 + 4 + 1 = 6, which TakeNumber turns back into '0' + (6 - 1) =
      // '5'.
      if (point >= U'\u2074' && point <= U'\u2079') return char(kFirstUpperDigit + 4 + (point - U'\u2074'));
      return std::nullopt;
  }
}

// Blanks vanish even inside a number, so "1 000" becomes "1000". "4,969·10⁻⁵ См" becomes
// "4,969*10", the bytes 0x0B and 0x06, then "См". The decimal mark is left for TakeNumber.
std::string Normalized(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    const char32_t point = CodePoint(text, i, length);
    if (const auto mark = Marked(point)) {
      if (*mark != '\0') out += *mark;
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Tests the mark bytes, not the superscripts as typed, so it is meaningful on normalized text
// only.
bool IsUpperDigit(char c) { return c >= kFirstUpperDigit && c < kFirstUpperDigit + 10; }

// A unit a student may write, and the quantity it belongs to.
struct UnitWord {
  // Compared with normalized text, so the degree sign stands in the table as its mark byte.
  std::string_view word;
  Quantity quantity;
  // The parsed number is multiplied by this: 7.12 dB divided by about 8.686 dB a neper gives 0.82
  // Np.
  double factor;  // to the quantity's base
};
// A word may stand here more than once: the degree mark belongs to kDegree as it is and to kPhase
// with a conversion to radians. Latin and Cyrillic letters that look alike, such as A and А, are
// separate entries because their bytes differ. A new word needs to be spelled without blanks,
// since Normalized removes them from the text.
constexpr std::array<UnitWord, 26> kUnitWords{{
    {"Ом", Quantity::kOhm, 1},
    {"\u03A9", Quantity::kOhm, 1},
    {"\u2126", Quantity::kOhm, 1},
    {"См", Quantity::kSiemens, 1},
    {"S", Quantity::kSiemens, 1},
    {"Гн", Quantity::kHenry, 1},
    {"H", Quantity::kHenry, 1},
    {"мкФ", Quantity::kMicrofarad, 1},
    {"\u00B5F", Quantity::kMicrofarad, 1},
    {"\u03BCF", Quantity::kMicrofarad, 1},
    {"uF", Quantity::kMicrofarad, 1},
    {"Вт", Quantity::kWatt, 1},
    {"W", Quantity::kWatt, 1},
    {"В", Quantity::kVolt, 1},
    {"V", Quantity::kVolt, 1},
    {"А", Quantity::kAmpere, 1},
    {"A", Quantity::kAmpere, 1},
    {"Нп", Quantity::kAttenuation, 1},
    {"Np", Quantity::kAttenuation, 1},
    {"дБ", Quantity::kAttenuation, 1 / kDecibelsPerNeper},
    {"dB", Quantity::kAttenuation, 1 / kDecibelsPerNeper},
    {"рад", Quantity::kPhase, 1},
    {"rad", Quantity::kPhase, 1},
    {"%", Quantity::kPercent, 1},
    {"\x0F", Quantity::kDegree, 1},
    {"\x0F", Quantity::kPhase, 1 / kDegreesPerRadian},
}};

// The table lists "%" under kPercent alone; this lets a kDifference cell take it too.
bool SamePercent(Quantity a, Quantity b) {
  const auto percent = [](Quantity q) { return q == Quantity::kPercent || q == Quantity::kDifference; };
  return a == b || (percent(a) && percent(b));
}

// The unit word the cell's quantity names first, as shown: "Ом", "°", "%".
std::string UnitShown(Quantity quantity) {
  switch (quantity) {
    case Quantity::kOhm:
      return Translated("twoport::Unit", kOhm);
    case Quantity::kSiemens:
      return Translated("twoport::Unit", kSiemens);
    case Quantity::kHenry:
      return Translated("twoport::Unit", kHenry);
    case Quantity::kMicrofarad:
      return Translated("twoport::Unit", kMicrofarad);
    case Quantity::kVolt:
      return Translated("twoport::Unit", kVolt);
    case Quantity::kAmpere:
      return Translated("twoport::Unit", kAmpere);
    case Quantity::kWatt:
      return Translated("twoport::Unit", kWatt);
    case Quantity::kAttenuation:
      return Translated("twoport::Unit", kNeper);
    case Quantity::kPhase:
      return Translated("twoport::Unit", kRadian);
    case Quantity::kDegree:
      return kDegree;
    case Quantity::kPercent:
    case Quantity::kDifference:
      return kPercent;
    case Quantity::kRatio:
    case Quantity::kSign:
      break;
  }
  // An empty text means a quantity without a unit. ValueExample and the unit refusal test for it.
  return {};
}

struct Refused {
  std::string why;
};

// A plain number of the grammar at `text`: digits with one decimal mark,
// an exponent. Reads as much as makes one and moves `text` past it.
std::optional<double> TakeNumber(std::string_view& text) {
  // Collects the number in C notation, so that decimal comma, superscripts and "·10" all reach one
  // converter: "4,969*10^-5" is gathered as "4.969e-5".
  std::string plain;
  // Counts digits on both sides of the mark together, so a lone "," is refused while one side may
  // be empty.
  std::size_t i = 0, digits = 0;
  while (i < text.size() && IsDigit(text[i])) plain += text[i++], ++digits;
  // Takes one decimal mark at most. In "1,2,3" the number ends before the second comma, and the
  // callers refuse what is left over.
  if (i < text.size() && (text[i] == ',' || text[i] == '.')) {
    plain += '.';
    ++i;
    while (i < text.size() && IsDigit(text[i])) plain += text[i++], ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) plain += text[i++];
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) plain += text[i++];
    // An exponent begun but without digits spoils the whole number: "2e" is not read as 2 with an
    // "e" left behind.
    if (i == start) return std::nullopt;
  } else if (i + 2 < text.size() && text[i] == kTimesMark && text[i + 1] == '1' && text[i + 2] == '0') {
    // The "*10" has been matched as three bytes; another factor, as in "2*5", never gets here and
    // stays in the text for the caller to refuse.
    i += 3;
    plain += 'e';
    std::size_t start = i;
    if (i < text.size() && text[i] == '^') {
      ++i;
      if (i < text.size() && (text[i] == '-' || text[i] == '+')) plain += text[i++];
      start = i;
      while (i < text.size() && IsDigit(text[i])) plain += text[i++];
    } else {
      // Without "^" the exponent has to be in superscripts. In "4*10-5" the minus is an ordinary
      // one, no digit is taken, and the number is refused at the check below, as is a bare "4*10".
      if (i < text.size() && (text[i] == kUpperMinus || text[i] == kUpperPlus))
        plain += text[i++] == kUpperMinus ? '-' : '+';
      start = i;
      while (i < text.size() && IsUpperDigit(text[i])) plain += char('0' + (text[i++] - kFirstUpperDigit));
    }
    if (i == start) return std::nullopt;
  }
  const std::optional<double> value = CNotationDouble(plain);
  if (!value) return std::nullopt;
  // The caller's view moves only once the conversion has succeeded; after a refusal it is
  // unchanged.
  text.remove_prefix(i);
  return *value;
}

// A signed real of the grammar, the whole text.
std::optional<double> WholeReal(std::string_view text) {
  // The sign is taken here because TakeNumber starts at a digit or a decimal mark. One sign is
  // allowed: in "--5" the second meets TakeNumber and is refused.
  double sign = 1;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    sign = text.front() == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  const auto value = TakeNumber(text);
  // Leftover text is a refusal, so "5abc" does not pass as 5.
  if (!value || !text.empty()) return std::nullopt;
  return sign * *value;
}

// Re + jIm in any order, j before or after its number.
std::optional<Complex> Rectangular(std::string_view text) {
  // Optionals rather than zeros, so that a part given twice can be told from one not given yet.
  std::optional<double> re, im;
  // The first term may go without a sign; later ones need it, otherwise "1j2" would read as 1 +
  // j2.
  bool first = true;
  while (!text.empty()) {
    double sign = 1;
    if (text.front() == '-' || text.front() == '+') {
      sign = text.front() == '-' ? -1 : 1;
      text.remove_prefix(1);
    } else if (!first) {
      return std::nullopt;
    }
    first = false;
    const bool j_before = !text.empty() && (text.front() == 'j' || text.front() == 'J');
    if (j_before) text.remove_prefix(1);
    const auto value = TakeNumber(text);
    // A j needs its number: "2+j" ends with nothing for TakeNumber and is refused.
    if (!value) return std::nullopt;
    // Looked for only when no j stood in front, so "j2j" leaves a "j" behind, which fails as a
    // term without a sign.
    const bool j_after = !j_before && !text.empty() && (text.front() == 'j' || text.front() == 'J');
    if (j_after) text.remove_prefix(1);
    std::optional<double>& part = j_before || j_after ? im : re;
    // Nothing is summed: "1+2" has two real parts and "j1+2j" two imaginary ones, and both are
    // refused.
    if (part) return std::nullopt;
    part = sign * *value;
  }
  // An empty text skips the loop and ends here; that is how a lone unit such as "Ом" is refused in
  // a complex cell.
  if (!re && !im) return std::nullopt;
  return Complex(re.value_or(0), im.value_or(0));
}

// The text must contain an angle mark, since the position found is used without a test. Sets
// empty_angle so that the caller can give that case its own message.
std::optional<Complex> Polar(std::string_view text, bool& empty_angle) {
  const std::size_t mark = text.find(kAngleMark);
  std::string_view angle = text.substr(mark + 1);
  // Only one degree sign is taken off; "2∠30°°" keeps one and WholeReal refuses it.
  if (angle.ends_with(kDegreeMark)) angle.remove_suffix(1);
  if (angle.empty()) {
    empty_angle = true;
    return std::nullopt;
  }
  const auto modulus = WholeReal(text.substr(0, mark));
  const auto degrees = WholeReal(angle);
  if (!modulus || !degrees) return std::nullopt;
  // std::polar gives no dependable result for such arguments. The infinity returned instead makes
  // the caller refuse the value as out of limits, not as unreadable.
  if (!std::isfinite(*modulus) || !std::isfinite(*degrees)) return Complex(std::numeric_limits<double>::infinity(), 0);
  // std::polar wants radians: "2∠90" becomes 90 / 57.296 = 1.571 and gives j2, up to rounding.
  return std::polar(*modulus, *degrees / kDegreesPerRadian);
}

// Adds an example of the cell's form to the reason. The empty text is refused without it, so its
// message stays exactly kEmptyValue.
Known<Complex> Refuse(const std::string& why, Quantity quantity, Shape shape, char separator) {
  return Known<Complex>::Unknown(
      why + "; " +
      Substituted(Translated("twoport::StudentValue", "пример: %1"), {ValueExample(quantity, shape, separator)}));
}

}  // namespace

std::string ValueExample(Quantity quantity, Shape shape, char separator) {
  const auto with = [separator](std::string text) {
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
  };
  const std::string unit = UnitShown(quantity);
  // The blank belongs to the unit, so a quantity without one gets an example with no blank at its
  // end.
  const std::string spaced = unit.empty() ? std::string() : " " + unit;
  if (quantity == Quantity::kSign) return Translated("twoport::StudentValue", "L или C");
  // Decided before the quantity, because a complex cell shows the polar and the rectangular form
  // whatever its unit.
  if (shape == Shape::kComplex)
    return Substituted(Translated("twoport::StudentValue", "%1 или %2"),
                       {with("2.141∠41.82°") + spaced, with("1.596 + j1.428") + spaced});
  switch (quantity) {
    case Quantity::kDegree:
      return with("41.82°");
    // Both examples are the same angle: 68.75 / 57.296 = 1.2 rad. The attenuation pair below
    // matches in the same way.
    case Quantity::kPhase:
      return Substituted(Translated("twoport::StudentValue", "%1 или %2"), {with("1.2") + spaced, with("68.75°")});
    case Quantity::kAttenuation:
      return Substituted(Translated("twoport::StudentValue", "%1 или %2"),
                         {with("0.82") + spaced, with("7.12 ") + Translated("twoport::Unit", kDecibel)});
    case Quantity::kSiemens:
      return with("4.969E-5") + spaced;
    case Quantity::kPercent:
    case Quantity::kDifference:
      return with("0.36") + spaced;
    default:
      return with("77.25") + spaced;
  }
}

Known<Complex> ReadStudentValue(std::string_view text, Quantity quantity, Shape shape, char separator) {
  if (text.size() > kMaxStudentTextBytes)
    return Refuse(Substituted(Translated("twoport::StudentValue", "текст длиннее %1 байт"),
                              {std::to_string(kMaxStudentTextBytes)}),
                  quantity, shape, separator);
  // Has to come before Normalized: CodePoint relies on valid UTF-8, and a typed byte 0x0E would
  // otherwise pass for an angle sign.
  if (!IsUtf8(text) || HasControl(text))
    return Refuse(Translated("twoport::StudentValue", "не значение"), quantity, shape, separator);
  std::string normal = Normalized(text);
  if (normal.empty()) return Known<Complex>::Unknown(Translated("twoport::StudentValue", kEmptyValue));

  // A sign cell holds a letter, not a number, so it is settled before the unit search.
  if (quantity == Quantity::kSign) {
    if (normal == "L" || normal == "l") return Known<Complex>::Of(1);
    // The Latin C and the Cyrillic С look alike.
    if (normal == "C" || normal == "c" || normal == "С" || normal == "с") return Known<Complex>::Of(-1);
    return Refuse(Translated("twoport::StudentValue", "ожидалось L или C"), quantity, shape, separator);
  }

  // The unit: the longest word at the end.
  double factor = 1;
  const UnitWord* unit = nullptr;
  for (const UnitWord& word : kUnitWords) {
    // On equal length the first entry stays. For a degree mark that is the kDegree one, even in a
    // kPhase cell, so this pass finds the word and not yet the quantity.
    if (!normal.ends_with(word.word) || (unit != nullptr && unit->word.size() >= word.word.size())) continue;
    // A degree sign ends a polar angle, not a unit, in a complex cell.
    if (word.word.front() == kDegreeMark && shape == Shape::kComplex) continue;
    unit = &word;
  }
  if (unit != nullptr) {
    // Looks the found word up again under the cell's quantity. "68,75°" in a kPhase cell finds the
    // second degree entry here, and its factor makes it 1.2 rad.
    const UnitWord* fitting = nullptr;
    for (const UnitWord& word : kUnitWords)
      if (word.word == unit->word && SamePercent(word.quantity, quantity)) fitting = &word;
    if (fitting == nullptr) {
      // The table holds the mark byte, which would be unreadable in a message, so the sign itself
      // is put back.
      const std::string shown = unit->word.front() == kDegreeMark ? std::string(kDegree) : std::string(unit->word);
      const std::string wanted = UnitShown(quantity);
      return Refuse(
          wanted.empty()
              ? Substituted(Translated("twoport::StudentValue", "единица «%1» не подходит: здесь величина без единицы"),
                            {shown})
              : Substituted(Translated("twoport::StudentValue", "единица «%1» не подходит: здесь %2"), {shown, wanted}),
          quantity, shape, separator);
    }
    factor = fitting->factor;
    // Cuts the unit's bytes, not characters: "Ом" takes four.
    normal.resize(normal.size() - unit->word.size());
  }
  // A view into `normal`, which must not change from here on.
  std::string_view body = normal;
  // Done after the unit is gone, so "(1+j2)Ом" is opened. In "(1+j2Ом)" the unit is not at the
  // end, stays in the body and makes it unreadable. The length test also keeps front() and back()
  // off an empty body.
  if (body.size() >= 2 && body.front() == '(' && body.back() == ')') body = body.substr(1, body.size() - 2);

  std::optional<Complex> value;
  if (shape == Shape::kReal) {
    // Caught before parsing, so that a complex value in a real cell is told what is wrong with it.
    if (body.find(kAngleMark) != std::string_view::npos || body.find_first_of("jJ") != std::string_view::npos)
      return Refuse(Translated("twoport::StudentValue", "здесь действительное число, без j и ∠"), quantity, shape,
                    separator);
    if (const auto real = WholeReal(body)) value = Complex(*real, 0);
  } else if (body.find(kAngleMark) != std::string_view::npos) {
    bool empty_angle = false;
    // With two angle marks `value` stays empty and the general refusal below applies.
    if (std::count(body.begin(), body.end(), kAngleMark) == 1) value = Polar(body, empty_angle);
    if (empty_angle) return Refuse(Translated("twoport::StudentValue", "после ∠ нет угла"), quantity, shape, separator);
  } else {
    value = Rectangular(body);
  }
  if (!value) return Refuse(Translated("twoport::StudentValue", "не значение"), quantity, shape, separator);
  *value *= factor;
  // Measured after scaling, so the limit holds in base units; a modulus of exactly 1e12 passes.
  // The test with Finite is needed besides, since a NaN is not greater than anything.
  if (!Finite(*value) || std::abs(*value) > kMaxStudentMagnitude)
    return Refuse(Translated("twoport::StudentValue", "число вне разумных пределов"), quantity, shape, separator);
  return Known<Complex>::Of(*value);
}

}  // namespace twoport
