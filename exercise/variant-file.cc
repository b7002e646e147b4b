/*
 * Reads and writes the text file of a student's variant, a version line followed by "key = value"
 * lines. ReadVariantFile loads the bytes and passes them to ReadVariant, which limits the size and
 * runs a Reader over them once, from top to bottom. The first fault ends the reading with a
 * VariantFileError that names the file and, where there is one, the line. WriteVariant checks the
 * variant against the reader's rules before it builds the text. Values stay texts with a decimal
 * point throughout, and FieldTextsOf and VariantValue translate between them and the separator of
 * the bench's fields.
 */
#include "exercise/variant-file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "bench/parse-parameter.h"
#include "bench/translation.h"
#include "exercise/plain-text.h"
#include "exercise/whole-file.h"

namespace twoport {

namespace {

constexpr std::string_view kMagic = "twoport-variant";
// The UTF-8 byte order mark that some editors put first; left in place, it would keep the first
// line from matching.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
// In the order of StudentVariant::values, and the same order as these four names have in
// Reader::kKeys. WriteVariant goes by this table and Reader by the other, so the two must change
// together.
constexpr std::array<std::string_view, kFieldCount> kValueKeys = {"R1", "L1", "R", "C1"};
constexpr std::string_view kShown = "shown";
constexpr std::string_view kHidden = "hidden";
constexpr char kFileSeparator = '.';
// A text quoted in a message is cut after this many bytes.
constexpr std::size_t kShownBytes = 60;

// Makes file text fit for one line of a message: a tab comes out as the four characters \x09. The
// limit counts bytes of the text, not of the escaped result.
std::string Quoted(std::string_view text) {
  std::string shown;
  for (const char byte : text.substr(0, kShownBytes)) {
    // Without the cast, bytes of Cyrillic letters could be negative, fall below 0x20 and be
    // escaped.
    const auto c = static_cast<unsigned char>(byte);
    if (c < 0x20 || c == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      shown += escape;
    } else {
      shown += byte;
    }
  }
  if (text.size() > kShownBytes) {
    // Not in the middle of a character.
    while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80) shown.pop_back();
    // The loop removed the trailing bytes of the last character and this removes its first one. A
    // character that happened to fit whole goes as well: of 31 two-byte letters, 29 are shown
    // before "…".
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) >= 0xC0) shown.pop_back();
    shown += "…";
  }
  return Substituted(Translated("twoport::VariantFile", "«%1»"), {shown});
}

// A whole number as the writer writes it: digits, no sign, no leading zero.
template <typename Number>
std::optional<Number> WholeNumber(std::string_view text) {
  // Allows one spelling per number: "0" passes, "007" does not. The test for an empty text also
  // makes text[0] valid further down.
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars would accept "-5" for a signed type, hence the test of the first character. A
  // number too large for the type comes back as an error and is refused as well.
  if (error != std::errc() || end != text.data() + text.size() || text[0] == '-' || text[0] == '+') return std::nullopt;
  return value;
}

// Why a value of the file is not one the bench takes, or nothing.
std::optional<std::string> ValueFault(std::string_view value) {
  // There are three answers: no value when the text is fine, an empty string when it is wrong with
  // nothing more to say, and a reason otherwise. Callers must test the optional, not the string.
  // The comma is looked for first because it has a reason of its own to give.
  if (value.find(',') != std::string_view::npos)
    return Translated("twoport::VariantFile", "в файле варианта десятичный разделитель — точка");
  try {
    // The parsed number is dropped; only whether the call throws matters. An exception of another
    // type passes through to the caller.
    ParseParameter(value, kFileSeparator);
  } catch (const EConvertError&) {
    return std::string();
  }
  return std::nullopt;
}

// Walks through the text once. Read moves the position to the end, so an object serves for one
// call.
class Reader {
 public:
  // Both arguments are kept by view and by reference, so they must outlive the object.
  Reader(std::string_view text, const std::string& file) : text_(text), file_(file) {}

  StudentVariant Read() {
    if (text_.starts_with(kBom)) text_.remove_prefix(kBom.size());
    // The whole text is checked before any line is taken, so a bad byte near the end is reported
    // ahead of a wrong key near the top.
    if (const std::size_t bad = FirstInvalidUtf8(text_); bad != std::string_view::npos) {
      Fail(1 + static_cast<std::size_t>(std::count(text_.begin(), text_.begin() + bad, '\n')),
           Translated("twoport::VariantFile", "ожидался текст в UTF-8, найдена неверная последовательность байтов"));
    }
    // Comes before any key, so a file of another kind or version is refused as such and not for
    // its first unknown key.
    ReadVersion(NextLine());
    StudentVariant variant;
    bool seen[kKeyCount] = {};
    std::size_t lines[kKeyCount] = {};
    while (!AtEnd()) {
      const std::string_view line = NextLine();
      const std::string_view content = Trimmed(line);
      // Such lines still count in line_, which keeps the reported numbers in step with an editor.
      // "#" opens a comment only at the start of a line; after a value it belongs to the value.
      if (content.empty() || content.front() == '#') continue;
      // Splits at the first "=", so a value may hold further ones: "group = a=b" gives "a=b".
      const std::size_t equals = content.find('=');
      if (equals == std::string_view::npos)
        Fail(line_, Substituted(Translated("twoport::VariantFile", "ожидалась строка «ключ = значение», найдено %1"),
                                {Quoted(content)}));
      const std::string_view key = Trimmed(content.substr(0, equals));
      const std::string_view value = Trimmed(content.substr(equals + 1));
      const int index = KeyIndex(key);
      if (index < 0)
        Fail(line_, Substituted(Translated("twoport::VariantFile",
                                           "ожидался ключ student, group, variant, seed, R1, L1, R, C1, "
                                           "values, results или tolerance, найдено %1"),
                                {Quoted(key)}));
      // A repeated key is an error, even with the same value, so neither line silently wins. The
      // message names both lines.
      if (seen[index])
        Fail(line_, Substituted(Translated("twoport::VariantFile", "ключ %1 уже задан в строке %2"),
                                {key, std::to_string(lines[index])}));
      seen[index] = true;
      lines[index] = line_;
      if (HasControl(value))
        Fail(line_, Substituted(Translated("twoport::VariantFile",
                                           "ожидалось значение %1 без управляющих символов, найдено %2"),
                                {key, Quoted(value)}));
      Take(variant, index, key, value);
    }
    for (int index = 0; index < kKeyCount; ++index)
      if (!seen[index] && kKeys[index].required)
        Fail(0, Substituted(Translated("twoport::VariantFile", "в файле варианта нет ключа %1"), {kKeys[index].name}));
    return variant;
  }

 private:
  struct Key {
    std::string_view name;
    bool required;
  };
  static constexpr int kKeyCount = 11;
  // A key's place here is its number in the switch of Take, so a key put in the middle shifts the
  // cases after it as well as kFirstValueKey. `required` is read once the whole text has been gone
  // through.
  static constexpr std::array<Key, kKeyCount> kKeys = {{{"student", true},
                                                        {"group", false},
                                                        {"variant", true},
                                                        {"seed", false},
                                                        {"R1", true},
                                                        {"L1", true},
                                                        {"R", true},
                                                        {"C1", true},
                                                        {"values", false},
                                                        {"results", false},
                                                        {"tolerance", false}}};
  // The index of R1; Take subtracts it to reach the values, so C1 at index 7 goes to values[3].
  static constexpr int kFirstValueKey = 4;

  // The match is exact and sensitive to case; -1 stands for an unknown key.
  static int KeyIndex(std::string_view key) {
    for (int i = 0; i < kKeyCount; ++i)
      if (kKeys[i].name == key) return i;
    return -1;
  }

  // The position may be one past the size when the last line has no line feed, hence >= and not
  // ==.
  bool AtEnd() const { return position_ >= text_.size(); }

  std::string_view NextLine() {
    ++line_;
    // When there is no further line feed, find gives npos and the minimum is the end of the text.
    // "a\n" is one line, not two, since the position is then at the end. Call it only while AtEnd
    // is false; the first line is the exception, because position 0 is valid even in an empty
    // text.
    const std::size_t end = std::min(text_.find('\n', position_), text_.size());
    std::string_view line = text_.substr(position_, end - position_);
    position_ = end + 1;
    // Takes off the carriage return of files with Windows line ends.
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
  }

  void ReadVersion(std::string_view line) {
    const std::string expected = std::string(kMagic) + " " + std::to_string(kVariantFormatVersion);
    line = Trimmed(line);
    // The blank after the first word is demanded, so "twoport-variant1" is not taken for a version
    // line.
    if (line.starts_with(kMagic) && line.size() > kMagic.size() && IsBlank(line[kMagic.size()])) {
      const std::optional<int> version = WholeNumber<int>(Trimmed(line.substr(kMagic.size())));
      if (version == kVariantFormatVersion) return;
      // A newer version is told apart, as the remedy is another program. An older or unreadable
      // number falls through to the message that this is not a variant file.
      if (version && *version > kVariantFormatVersion)
        Fail(line_, Substituted(Translated("twoport::VariantFile",
                                           "файл варианта версии %1, а программа читает версии до %2; "
                                           "нужна более новая программа"),
                                {std::to_string(*version), std::to_string(kVariantFormatVersion)}));
    }
    Fail(line_, Substituted(Translated("twoport::VariantFile",
                                       "это не файл варианта: ожидалась первая строка «%1», найдено %2"),
                            {expected, Quoted(line)}));
  }

  // Stores one value that has passed the checks common to the keys. A case either returns or ends
  // in Fail, which does not return, so none runs on into the next.
  void Take(StudentVariant& variant, int index, std::string_view key, std::string_view value) {
    switch (index) {
      case 0:
        if (value.empty())
          Fail(line_, Translated("twoport::VariantFile", "ожидалось имя студента, найдено пустое значение"));
        variant.student = value;
        return;
      case 1:
        variant.group = value;
        return;
      case 2:
        // WholeNumber already refuses 2147483648 as too large for the type, so only the lower
        // bound is left to test.
        if (const auto number = WholeNumber<std::int32_t>(value); number && *number >= 1) {
          variant.number = *number;
          return;
        }
        Fail(line_, Substituted(Translated("twoport::VariantFile",
                                           "ожидался номер варианта, целое число от 1 до %1, найдено %2"),
                                {std::to_string(std::numeric_limits<std::int32_t>::max()), Quoted(value)}));
      case 3:
        // 0 is a seed like any other: the field can also be unset, which is what an absent key
        // leaves.
        if (const auto seed = WholeNumber<std::uint64_t>(value)) {
          variant.seed = *seed;
          return;
        }
        Fail(line_,
             Substituted(Translated("twoport::VariantFile", "ожидалось зерно, целое число от 0 до %1, найдено %2"),
                         {std::to_string(std::numeric_limits<std::uint64_t>::max()), Quoted(value)}));
      case 8:
        if (value == kShown || value == kHidden) {
          variant.hidden = value == kHidden;
          return;
        }
        Fail(line_, Substituted(Translated("twoport::VariantFile", "ожидалось shown или hidden, найдено %1"),
                                {Quoted(value)}));
      case 9:
        if (const auto policy = ResultsPolicyOf(value)) {
          variant.results = *policy;
          return;
        }
        Fail(line_, Substituted(Translated("twoport::VariantFile", "ожидалось shown, check или hidden, найдено %1"),
                                {Quoted(value)}));
      case 10:
        if (const auto tolerance = ToleranceOf(value)) {
          variant.tolerance = *tolerance;
          return;
        }
        Fail(line_,
             Substituted(Translated("twoport::VariantFile",
                                    "ожидался допуск вида «1 %, 1°», больше нуля и не больше «%1», найдено %2"),
                         {ToleranceText({kMaxModulusTolerancePercent, kMaxAngleToleranceDegrees}), Quoted(value)}));
      // Indexes 4 to 7, the four values; the other keys have cases above.
      default:
        if (const std::optional<std::string> fault = ValueFault(value)) {
          std::string expected = Substituted(
              Translated("twoport::VariantFile", "ожидалось значение %1 по правилам стенда с точкой, найдено %2"),
              {key, Quoted(value)});
          // The bracketed reason appears for a decimal comma; for other faults the string is empty
          // and the general wording has to do.
          if (!fault->empty()) expected += " (" + *fault + ")";
          Fail(line_, expected);
        }
        // The text is kept as written, not as a number, so WriteVariant can repeat it exactly and
        // RecordedWith can compare it.
        variant.values[static_cast<std::size_t>(index - kFirstValueKey)] = value;
        return;
    }
  }

  [[noreturn]] void Fail(std::size_t line, const std::string& expected) const {
    throw VariantFileError(file_, line, expected);
  }

  std::string_view text_;
  const std::string& file_;
  std::size_t position_ = 0;
  std::size_t line_ = 0;
};

[[noreturn]] void FailToRead(const std::string& path, int error) {
  std::string why;
  switch (error) {
    case ENOENT:
      why = Translated("twoport::VariantFile", "нет такого файла");
      break;
    case EACCES:
      why = Translated("twoport::VariantFile", "нет прав на чтение файла");
      break;
    case EISDIR:
      why = Translated("twoport::VariantFile", "это папка, а не файл варианта");
      break;
    default:
      why = Substituted(Translated("twoport::VariantFile", "файл не читается: %1"), {std::strerror(error)});
      break;
  }
  throw VariantFileError(path, 0, why);
}

}  // namespace

VariantFileError::VariantFileError(const std::string& file, std::size_t line, const std::string& expected)
    : Exception(file + ": " +
                (line == 0 ? std::string()
                           : Substituted(Translated("twoport::VariantFile", "строка %1: "), {std::to_string(line)})) +
                expected),
      file_(file),
      line_(line),
      expected_(expected) {}

// Works on a copy; the variant keeps its points. With ',' a value "0.5" becomes "0,5".
std::array<std::string, kFieldCount> FieldTextsOf(const StudentVariant& variant, char separator) {
  std::array<std::string, kFieldCount> texts = variant.values;
  for (std::string& text : texts) std::replace(text.begin(), text.end(), kFileSeparator, separator);
  return texts;
}

// The opposite of FieldTextsOf for one field: "0,5" with ',' gives "0.5" again.
std::string VariantValue(std::string_view field_text, char separator) {
  std::string value(field_text);
  std::replace(value.begin(), value.end(), separator, kFileSeparator);
  return value;
}

// Compares texts, not numbers, so "1" and "1.0" count as different. The separator is the record's
// own, and student, number and seed play no part.
bool RecordedWith(const ProtocolRecord& record, const StudentVariant& variant) {
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (VariantValue(record.fields[i], record.separator) != variant.values[i]) return false;
  }
  return true;
}

// The checks come first and throw std::invalid_argument, so a text is returned only for a variant
// that passed them.
std::string WriteVariant(const StudentVariant& variant) {
  const auto refuse = [](const std::string& what) {
    throw std::invalid_argument("variant file: " + what + "; the file could not be read back");
  };
  const auto check_text = [&](std::string_view name, const std::string& text) {
    // The reader trims values, so a blank at an end would be lost on the way back; it is refused
    // here instead.
    if (!IsUtf8(text) || HasControl(text) || Trimmed(text) != text)
      refuse(std::string(name) + " with a control character, a blank at an end or bytes that are not UTF-8");
  };
  check_text("student", variant.student);
  check_text("group", variant.group);
  if (variant.student.empty()) refuse("an empty student");
  if (variant.number < 1) refuse("variant number " + std::to_string(variant.number));
  // Uses the same ValueFault as the reader, so a decimal comma is stopped here and not when the
  // file is opened. The blank test is separate because the reader trims before it checks.
  for (std::size_t f = 0; f < kFieldCount; ++f)
    if (ValueFault(variant.values[f]) || Trimmed(variant.values[f]) != variant.values[f])
      refuse(std::string(kValueKeys[f]) + " '" + variant.values[f] + "'");

  std::string out = std::string(kMagic) + " " + std::to_string(kVariantFormatVersion) + "\n";
  out += "# Вариант стенда «Исследование четырехполюсника»\n";
  out += "student = " + variant.student + "\n";
  // The reader does not require this key, so an empty group is expressed by leaving the line out;
  // the seed is treated likewise.
  if (!variant.group.empty()) out += "group = " + variant.group + "\n";
  out += "variant = " + std::to_string(variant.number) + "\n";
  if (variant.seed) out += "seed = " + std::to_string(*variant.seed) + "\n";
  for (std::size_t f = 0; f < kFieldCount; ++f) out += std::string(kValueKeys[f]) + " = " + variant.values[f] + "\n";
  out += "values = " + std::string(variant.hidden ? kHidden : kShown) + "\n";
  // Left out as the defaults, so that a variant of the bench's own
  // calculation reads as it did before there were keys for it.
  if (variant.results != ResultsPolicy::kShown || variant.tolerance != Tolerance{}) {
    // The two are written as a pair: a changed tolerance alone also brings the line "results =
    // shown".
    out += "results = " + std::string(ResultsPolicyName(variant.results)) + "\n";
    out += "tolerance = " + ToleranceText(variant.tolerance) + "\n";
  }
  return out;
}

StudentVariant ReadVariant(std::string_view text, const std::string& file) {
  // Refuses by size before any parsing. ReadVariantFile depends on this check as well, as it sets
  // no message of its own for a large file.
  if (text.size() > kMaxVariantFileBytes)
    throw VariantFileError(file, 0,
                           Substituted(Translated("twoport::VariantFile", "файл больше %1 КиБ, это не файл варианта"),
                                       {std::to_string(kMaxVariantFileBytes / kKibibyte)}));
  return Reader(text, file).Read();
}

StudentVariant ReadVariantFile(const std::string& path) {
  std::string text;
  // Asks for one byte more than the limit: a file that is too large then yields a text longer than
  // kMaxVariantFileBytes, which ReadVariant refuses, while one of exactly the limit still passes.
  const int error = ReadWholeFile(path, kMaxVariantFileBytes + 1, text);
  // Handled ahead of FailToRead, which would take this code for an errno value and look up a
  // system message for it.
  if (error == kNotARegularFile)
    throw VariantFileError(path, 0,
                           Translated("twoport::VariantFile", "это не обычный файл, а файл варианта — обычный"));
  if (error != 0) FailToRead(path, error);
  return ReadVariant(text, path);
}

}  // namespace twoport
