#include "exercise/protocol-file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "bench/errors.h"
#include "bench/format-general.h"
#include "bench/format-reading.h"
#include "bench/parse-parameter.h"
#include "bench/translation.h"
#include "exercise/plain-text.h"

namespace twoport {

namespace {

constexpr std::size_t kColumnCount = kProtocolColumns.size();

// The names are the header line, split at its commas.
constexpr bool ColumnsMakeHeader() {
  std::string_view header = kProtocolHeader;
  for (std::size_t i = 0; i < kColumnCount; ++i) {
    if (i > 0) {
      if (!header.starts_with(',')) return false;
      header.remove_prefix(1);
    }
    if (!header.starts_with(kProtocolColumns[i])) return false;
    header.remove_prefix(kProtocolColumns[i].size());
  }
  return header.empty();
}
static_assert(ColumnsMakeHeader());

// Where each value sits in a row.
enum Column : std::size_t {
  kN,
  kConnection,
  kC0,
  kLoad,
  kShort,
  kVoltage,
  kRheostat,
  kPower,
  kSeparator,
  kFirstField,
  kFirstLabel = kFirstField + kFieldCount,
  kNote = kFirstLabel + kReadingCount,
};
static_assert(kNote + 1 == kColumnCount);

constexpr std::string_view kDirect = "direct";
constexpr std::string_view kReverse = "reverse";
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";
// Row n of the file, its line end included (defined at the end).
void AppendRow(std::string& out, const ProtocolRecord& record, std::size_t n);

// A set of bytes, looked up in one step: find_first_of would search the set
// for every byte of the text.
class ByteSet {
 public:
  constexpr explicit ByteSet(std::string_view bytes) {
    for (const char c : bytes) members_[static_cast<unsigned char>(c)] = true;
  }
  constexpr bool Has(char c) const { return members_[static_cast<unsigned char>(c)]; }
  // The first position from `from` on whose byte is in the set, or text.size().
  std::size_t FindIn(std::string_view text, std::size_t from) const {
    while (from < text.size() && !members_[static_cast<unsigned char>(text[from])]) ++from;
    return from;
  }

 private:
  std::array<bool, 256> members_{};
};

// What makes the writer quote a field.
constexpr ByteSet kSpecialBytes(",\"\r\n");
// What ends an unquoted field in a file of each delimiter, or makes it bad.
constexpr ByteSet kCommaBytes(",\"\r\n");
constexpr ByteSet kSemicolonBytes(";\"\r\n");
constexpr ByteSet kTabBytes("\t\"\r\n");
// The prefix spreadsheets take as "this cell is text".
constexpr char kTextMark = '\'';
static_assert(kMaxProtocolBytes % kMebibyte == 0, "the size limit is told in whole MiB");
// A text quoted in a message is cut after this many characters.
constexpr std::size_t kShownCharacters = 40;

// «text» for a message, with control bytes escaped and a long text cut.
// The text is valid UTF-8.
std::string Shown(std::string_view text) {
  std::size_t end = 0, characters = 0;
  while (end < text.size() && characters < kShownCharacters) {
    ++end, ++characters;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  std::string shown = EscapedControls(text.substr(0, end));
  if (end < text.size()) shown += "…";
  return Substituted(Translated("twoport::ProtocolFile", "«%1»"), {shown});
}

std::string Place(std::size_t line, std::size_t column) {
  if (line == 0) return {};
  if (column == 0) return Substituted(Translated("twoport::ProtocolFile", "строка %1: "), {std::to_string(line)});
  if (column > kColumnCount)
    return Substituted(Translated("twoport::ProtocolFile", "строка %1, столбец %2: "),
                       {std::to_string(line), std::to_string(column)});
  return Substituted(Translated("twoport::ProtocolFile", "строка %1, столбец %2 (%3): "),
                     {std::to_string(line), std::to_string(column), kProtocolColumns[column - 1]});
}

[[noreturn]] void Fail(std::size_t line, std::size_t column, const std::string& expected) {
  throw ProtocolFileError(line, column, expected);
}

[[noreturn]] void FailUtf8(std::size_t line, std::size_t column, unsigned char byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", byte);
  Fail(line, column,
       Substituted(Translated("twoport::ProtocolFile",
                              "ожидался текст в UTF-8, найдена неверная последовательность с байта %1"),
                   {hex}));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text as a spreadsheet's re-save gives it back in the row's separator:
// the other decimal mark taken for it when the text holds only that one.
std::string WithSeparator(std::string_view text, char separator) {
  std::string out(text);
  const char other = separator == ',' ? '.' : ',';
  if (out.find(separator) == std::string::npos && std::count(out.begin(), out.end(), other) == 1)
    std::replace(out.begin(), out.end(), other, separator);
  return out;
}

// A decimal text cut to kReadingDigits significant digits, rounded half up,
// the fraction's trailing zeros dropped, the exponent kept: what is left of
// a number a spreadsheet wrote with the digits of its binary value
// ("0,20000000000000001" -> "0,2"). A text of fewer digits, or that is not
// a plain decimal, comes back as it is.
std::string AtReadingDigits(std::string text, char separator) {
  std::size_t start = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
  std::size_t end = start;
  while (end < text.size() && (IsDigit(text[end]) || text[end] == separator)) ++end;
  if (end < text.size() && text[end] != 'e' && text[end] != 'E') return text;
  std::string mantissa = text.substr(start, end - start);
  const std::string exponent = text.substr(end);
  const std::size_t mark = mantissa.find(separator);
  // Two decimal marks make no decimal: its fraction cannot be told.
  if (mark != std::string::npos && mantissa.find(separator, mark + 1) != std::string::npos) return text;
  std::size_t digits = 0, cut = std::string::npos;
  for (std::size_t i = 0; i < mantissa.size(); ++i) {
    if (!IsDigit(mantissa[i]) || (digits == 0 && mantissa[i] == '0')) continue;
    if (++digits == static_cast<std::size_t>(kReadingDigits) + 1) {
      cut = i;
      break;
    }
  }
  if (cut == std::string::npos) return text;
  bool up = mantissa[cut] >= '5';
  // Digits after the cut become zeros in the integer part, go in the fraction.
  for (std::size_t i = cut; i < mantissa.size(); ++i)
    if (IsDigit(mantissa[i])) mantissa[i] = '0';
  if (mark != std::string::npos && cut > mark) mantissa.resize(cut);
  for (std::size_t i = cut; up && i-- > 0;) {
    if (mantissa[i] == separator) continue;
    if (mantissa[i] < '9') {
      ++mantissa[i];
      up = false;
      break;
    }
    mantissa[i] = '0';
  }
  if (up) mantissa.insert(mantissa.begin(), '1');
  if (const std::size_t point = mantissa.find(separator); point != std::string::npos) {
    while (mantissa.ends_with('0')) mantissa.pop_back();
    if (mantissa.ends_with(separator)) mantissa.pop_back();
  }
  return text.substr(0, start) + mantissa + exponent;
}

bool Parses(std::string_view text, char separator) {
  try {
    ParseParameter(text, separator);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// An element's text as the bench took it: kept as typed while the bench
// reads it as the row's separator says and it has no more digits than the
// bench shows; else what a spreadsheet made of it is undone (blanks, the
// other decimal mark, the digits of a binary value). Nothing when even that
// is not a number the bench reads.
// A decimal the bench reads as it stands and shows whole: a sign, digits
// with at most one separator among them, at least one digit and no more
// than kReadingDigits; no blanks, no exponent. What the writer writes.
bool IsPlainElement(std::string_view text, char separator) {
  std::size_t i = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
  int digits = 0;
  bool mark = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      ++digits;
    } else if (text[i] == separator && !mark) {
      mark = true;
    } else {
      return false;
    }
  }
  return digits > 0 && digits <= kReadingDigits;
}

std::optional<std::string> ElementText(std::string_view text, char separator) {
  // Most cells: nothing to parse, cut or repair.
  if (IsPlainElement(text, separator)) return std::string(text);
  const std::string kept(text);
  // No more digits than the bench shows: nothing to cut.
  const bool few_digits = std::count_if(text.begin(), text.end(), IsDigit) <= kReadingDigits;
  if (Parses(text, separator) && (few_digits || AtReadingDigits(kept, separator) == kept)) return kept;
  std::string repaired = AtReadingDigits(WithSeparator(Trimmed(text), separator), separator);
  if (!Parses(repaired, separator)) return std::nullopt;
  return repaired;
}

// A reading's text as the bench writes it: the cell's number at the
// label's hundredths, in the row's separator ("0.79000000000000000002" ->
// "0,79"); nothing for a cell that is not a number.
// Whether a text is one the bench writes as it stands and reads back the
// same: a sign, a whole part of at most 13 digits without a leading zero,
// at most two decimals not ending in 0; never "-0". Below 10^13 the
// hundredths of such a value survive the narrowing to double and the
// rounding, so FormatReading gives the text back (a test checks this
// against FormatReading itself).
bool IsLabelForm(std::string_view text, char separator) {
  constexpr std::size_t kMostWholeDigits = 13;
  std::size_t i = text.starts_with('-') ? 1 : 0;
  const std::size_t whole = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  const std::size_t digits = i - whole;
  if (digits == 0 || digits > kMostWholeDigits || (digits > 1 && text[whole] == '0')) return false;
  if (i == text.size()) return !(whole == 1 && digits == 1 && text[1] == '0');
  if (text[i] != separator) return false;
  const std::size_t fraction = text.size() - i - 1;
  if (fraction == 0 || fraction > 2 || text.back() == '0') return false;
  for (std::size_t j = i + 1; j < text.size(); ++j)
    if (!IsDigit(text[j])) return false;
  return true;
}

std::optional<std::string> ReadingText(std::string_view text, char separator) {
  // Already in the label's form: the other decimal mark is not in it, so
  // WithSeparator would leave it as it is.
  if (const std::string_view trimmed = Trimmed(text); IsLabelForm(trimmed, separator)) return std::string(trimmed);
  std::string cell = WithSeparator(Trimmed(text), separator);
  // What the bench wrote, as it wrote it: most cells, read at once.
  if (IsLabelForm(cell, separator)) return cell;
  // Longer than any field the bench reads: the digits of a binary value.
  if (cell.size() > kMaxFieldCharacters) cell = AtReadingDigits(std::move(cell), separator);
  if (std::none_of(cell.begin(), cell.end(), IsDigit)) return std::nullopt;
  try {
    return FormatReading(ParseParameter(cell, separator), separator);
  } catch (const Exception&) {
    return std::nullopt;
  }
}

// One CSV field as read: its text without the quotes (a view into the file,
// or into `unquoted` when the field held doubled quotes), the line it began on.
struct FieldText {
  std::string_view text;
  std::string unquoted;
  std::size_t line = 0;
  bool quoted = false;
};

enum class FieldEnd { kComma, kLineEnd, kTextEnd };

// Reads a text field by field, counting its lines.
class Scanner {
 public:
  Scanner(std::string_view text, char delimiter)
      : text_(text),
        delimiter_(delimiter),
        special_(delimiter == ';'    ? kSemicolonBytes
                 : delimiter == '\t' ? kTabBytes
                                     : kCommaBytes),
        // Fields end at ASCII bytes, so in a valid text every field is
        // valid: one pass over the whole instead of one a field.
        check_utf8_(!IsUtf8(text)) {}

  bool AtEnd() const { return position_ == text_.size(); }
  // Whether nothing but blanks, delimiters and line ends is left: the empty
  // lines a spreadsheet may leave after the last row.
  bool OnlyBlankLinesLeft() const {
    return text_.find_first_not_of(std::string{' ', '\t', '\r', '\n', delimiter_}, position_) == std::string_view::npos;
  }
  std::size_t line() const { return line_; }

  // Where a line begins, to go on from after it.
  struct Mark {
    std::size_t position = 0, line = 1;
  };
  Mark mark() const { return {position_, line_}; }
  // To the start of the line after the one `from` is on.
  void SkipLineFrom(Mark from) {
    const std::size_t feed = text_.find('\n', from.position);
    position_ = feed == std::string_view::npos ? text_.size() : feed + 1;
    line_ = from.line + 1;
  }

  // Reads the field at the position and what ends it. `column` names the
  // field in errors.
  FieldEnd Read(FieldText& field, std::size_t column) {
    field.line = line_;
    field.quoted = !AtEnd() && text_[position_] == '"';
    if (field.quoted) {
      ReadQuoted(field, column);
    } else {
      const std::size_t end = special_.FindIn(text_, position_);
      field.text = text_.substr(position_, end - position_);
      position_ = end;
      if (const std::size_t bad = check_utf8_ ? FirstInvalidUtf8(field.text) : std::string_view::npos;
          bad != std::string_view::npos)
        FailUtf8(line_, column, static_cast<unsigned char>(field.text[bad]));
      if (!AtEnd() && text_[position_] == '"')
        Fail(line_, column,
             Translated("twoport::ProtocolFile",
                        "ожидалось поле в кавычках целиком, найдена кавычка внутри поля без кавычек"));
    }
    return End(column);
  }

 private:
  void ReadQuoted(FieldText& field, std::size_t column) {
    const std::size_t start = ++position_;
    bool doubled = false;
    for (;;) {
      const std::size_t quote = text_.find('"', position_);
      if (quote == std::string_view::npos)
        Fail(field.line, column,
             Translated("twoport::ProtocolFile", "ожидалась закрывающая кавычка поля, найден конец файла"));
      const std::string_view piece = text_.substr(position_, quote - position_);
      if (const std::size_t bad = check_utf8_ ? FirstInvalidUtf8(piece) : std::string_view::npos;
          bad != std::string_view::npos)
        FailUtf8(line_ + std::count(piece.begin(), piece.begin() + bad, '\n'), column,
                 static_cast<unsigned char>(piece[bad]));
      line_ += std::count(piece.begin(), piece.end(), '\n');
      if (doubled) field.unquoted += piece;
      position_ = quote + 1;
      if (AtEnd() || text_[position_] != '"') {
        field.text = doubled ? std::string_view(field.unquoted) : text_.substr(start, quote - start);
        return;
      }
      // A doubled quote is one quote of the text: from here on the text is
      // formed apart from the file.
      if (!doubled) field.unquoted.assign(text_.substr(start, quote - start));
      doubled = true;
      field.unquoted += '"';
      ++position_;
    }
  }

  FieldEnd End(std::size_t column) {
    if (AtEnd()) return FieldEnd::kTextEnd;
    const std::string_view rest = text_.substr(position_);
    if (rest.starts_with(delimiter_)) {
      ++position_;
      return FieldEnd::kComma;
    }
    if (rest.starts_with('\n') || rest.starts_with(kLineEnd)) {
      position_ += rest.starts_with('\n') ? 1 : kLineEnd.size();
      ++line_;
      return FieldEnd::kLineEnd;
    }
    if (rest.starts_with('\r'))
      Fail(line_, column, Translated("twoport::ProtocolFile", "ожидался конец строки CRLF или LF, найден CR без LF"));
    // Only a quoted field can stop at anything else: at what follows its
    // closing quote.
    const std::string_view after = rest.substr(0, special_.FindIn(rest, 0));
    if (const std::size_t bad = FirstInvalidUtf8(after); bad != std::string_view::npos)
      FailUtf8(line_, column, static_cast<unsigned char>(after[bad]));
    Fail(line_, column,
         Substituted(Translated("twoport::ProtocolFile",
                                "ожидалась запятая или конец строки после закрывающей кавычки, найдено %1"),
                     {Shown(after)}));
  }

  std::string_view text_;
  char delimiter_;
  const ByteSet& special_;
  bool check_utf8_;
  std::size_t position_ = 0;
  std::size_t line_ = 1;
};

// A cell's text without the spreadsheet's text mark.
std::string_view Unmarked(std::string_view text) {
  if (text.starts_with(kTextMark) && NeedsTextMark(text.substr(1))) text.remove_prefix(1);
  return text;
}

// A cell that holds a value, not free text: no value begins with the text
// mark, so one is taken off whatever follows it ("'26" -> "26"), and so are
// the blanks around.
std::string_view ValueText(std::string_view text) {
  if (text.starts_with(kTextMark)) text.remove_prefix(1);
  return text;
}
std::string_view CellValue(const FieldText& field) { return Trimmed(ValueText(field.text)); }

// The fields of one line of the protocol (of more than one, when a quoted
// field holds line breaks).
struct Row {
  std::array<FieldText, kColumnCount> fields;
  std::size_t count = 0;       // fields read; kColumnCount + 1 when there were more
  std::size_t extra_line = 0;  // where the first field too many began
  std::size_t end_line = 0;    // where the row ended
};

void ReadRow(Scanner& scanner, Row& row) {
  row.count = 0;
  for (;;) {
    if (row.count == kColumnCount) {
      row.extra_line = scanner.line();
      ++row.count;
      return;
    }
    const FieldEnd end = scanner.Read(row.fields[row.count], row.count + 1);
    ++row.count;
    if (end != FieldEnd::kComma) {
      row.end_line = scanner.line() - (end == FieldEnd::kLineEnd ? 1 : 0);
      return;
    }
  }
}

void CheckCount(const Row& row) {
  if (row.count == kColumnCount) return;
  const std::string columns = std::to_string(kColumnCount);
  if (row.count > kColumnCount)
    Fail(row.extra_line, kColumnCount + 1,
         Substituted(Translated("twoport::ProtocolFile", "ожидалось %1 полей, найдено больше"), {columns}));
  Fail(row.end_line, row.count + 1,
       Substituted(Translated("twoport::ProtocolFile", "ожидалось %1 полей, найдено %2"),
                   {columns, std::to_string(row.count)}));
}

void CheckHeader(const Row& row) {
  // Names first: a file that is not a protocol at all is told by its first field.
  for (std::size_t i = 0; i < std::min(row.count, kColumnCount); ++i) {
    const FieldText& field = row.fields[i];
    if (CellValue(field) != kProtocolColumns[i])
      Fail(field.line, i + 1,
           Substituted(Translated("twoport::ProtocolFile", "ожидался заголовок столбца «%1», найдено %2"),
                       {kProtocolColumns[i], Shown(field.text)}));
  }
  CheckCount(row);
}

// A number written as the writer writes it: digits, no leading zero, at most
// `max_digits` of them; nothing otherwise.
std::optional<std::size_t> Canonical(std::string_view text, std::size_t max_digits) {
  if (text.empty() || text.size() > max_digits || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::size_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  return value;
}

// A free text of at most `most` characters; `expected` is marked for
// translation and has the limit as %1, the length found as %2.
// A cell's text as a row's value takes it, and the line it began on.
struct CellText {
  std::string_view text;
  std::size_t line = 0;
};

void CheckLength(const CellText& field, std::size_t column, std::size_t most, const char* expected) {
  const std::size_t characters = CharacterCount(field.text);
  if (characters > most)
    Fail(
        field.line, column,
        Substituted(Translated("twoport::ProtocolFile", expected), {std::to_string(most), std::to_string(characters)}));
}

bool Flag(const CellText& field, Column column) {
  if (field.text.size() == 1 && (field.text[0] == '0' || field.text[0] == '1')) return field.text[0] == '1';
  Fail(field.line, column + 1,
       Substituted(Translated("twoport::ProtocolFile", "ожидалось 0 или 1, найдено %1"), {Shown(field.text)}));
}

std::int32_t Position(const CellText& field, Column column) {
  constexpr std::size_t kDigits = 3;
  static_assert(kMaxSliderPosition >= 100 && kMaxSliderPosition < 1000);
  const std::optional<std::size_t> value = Canonical(field.text, kDigits);
  if (!value || *value > kMaxSliderPosition)
    Fail(field.line, column + 1,
         Substituted(Translated("twoport::ProtocolFile", "ожидалось целое число от 0 до %1, найдено %2"),
                     {std::to_string(kMaxSliderPosition), Shown(field.text)}));
  return static_cast<std::int32_t>(*value);
}

// Fills `record`, made in place in the protocol's rows: a record moved
// copies each of its texts once more.
void RecordFrom(const Row& row, std::size_t n, ProtocolRecord& record) {
  if (row.count == 1 && !row.fields[0].quoted && row.fields[0].text.empty())
    Fail(row.end_line, 0,
         Substituted(Translated("twoport::ProtocolFile", "ожидалась строка измерения %1, найдена пустая строка"),
                     {std::to_string(n)}));
  CheckCount(row);
  // Every value without the blanks or the text mark a spreadsheet may have
  // put around it; the note as it stands, the mark taken off.
  std::array<CellText, kColumnCount> f;
  for (std::size_t i = 0; i < kColumnCount; ++i) {
    f[i].line = row.fields[i].line;
    f[i].text = i == kNote ? Unmarked(row.fields[i].text) : CellValue(row.fields[i]);
  }

  // n has as many digits as the row limit at most.
  constexpr std::size_t kRowDigits = 6;
  static_assert(kMaxProtocolRows < 1000000);
  // Any order and gaps: a spreadsheet sorts rows, a student deletes one.
  const std::optional<std::size_t> number = Canonical(f[kN].text, kRowDigits);
  if (!number || *number == 0 || *number > kMaxProtocolRows)
    Fail(f[kN].line, kN + 1,
         Substituted(Translated("twoport::ProtocolFile", "ожидался номер строки, целое число от 1 до %1, найдено %2"),
                     {std::to_string(kMaxProtocolRows), Shown(f[kN].text)}));

  if (f[kConnection].text == kDirect) {
    record.connection = Connection::kDirect;
  } else if (f[kConnection].text == kReverse) {
    record.connection = Connection::kReverse;
  } else {
    Fail(f[kConnection].line, kConnection + 1,
         Substituted(Translated("twoport::ProtocolFile", "ожидалось %1 или %2, найдено %3"),
                     {kDirect, kReverse, Shown(f[kConnection].text)}));
  }
  record.c0 = Flag(f[kC0], kC0);
  record.load = Flag(f[kLoad], kLoad);
  record.short_circuit = Flag(f[kShort], kShort);
  record.voltage = Position(f[kVoltage], kVoltage);
  record.rheostat = Position(f[kRheostat], kRheostat);
  record.power_on = Flag(f[kPower], kPower);
  if (f[kSeparator].text != "." && f[kSeparator].text != ",")
    Fail(f[kSeparator].line, kSeparator + 1,
         Substituted(Translated("twoport::ProtocolFile", "ожидалось «.» или «,», найдено %1"),
                     {Shown(f[kSeparator].text)}));
  record.separator = f[kSeparator].text[0];
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const CellText& field = f[kFirstField + i];
    const std::string_view cell = ValueText(row.fields[kFirstField + i].text);
    if (IsPlainElement(cell, record.separator)) {
      record.fields[i].assign(cell);
      continue;
    }
    std::optional<std::string> text = ElementText(cell, record.separator);
    if (!text)
      Fail(field.line, kFirstField + i + 1,
           Substituted(Translated("twoport::ProtocolFile",
                                  "ожидалось значение элемента, какое принимает стенд "
                                  "(число с разделителем «%1»), найдено %2"),
                       {std::string(1, record.separator), Shown(field.text)}));
    record.fields[i] = std::move(*text);
  }
  for (std::size_t i = 0; i < kReadingCount; ++i) {
    const CellText& field = f[kFirstLabel + i];
    if (IsLabelForm(field.text, record.separator)) {
      record.labels[i].assign(field.text);
      continue;
    }
    std::optional<std::string> text = ReadingText(field.text, record.separator);
    if (!text)
      Fail(field.line, kFirstLabel + i + 1,
           Substituted(Translated("twoport::ProtocolFile",
                                  "ожидалось показание прибора, какое даёт стенд "
                                  "(число с разделителем «%1»), найдено %2"),
                       {std::string(1, record.separator), Shown(field.text)}));
    record.labels[i] = std::move(*text);
  }
  CheckLength(f[kNote], kNote + 1, kMaxNoteCharacters,
              TWOPORT_TRANSLATABLE("twoport::ProtocolFile", "ожидалось примечание не длиннее %1 знаков, найдено %2"));
  record.note.assign(f[kNote].text);
}

// The header's members in kProtocolHeaderKeys order.
constexpr std::array<std::string ProtocolHeader::*, kProtocolHeaderKeys.size()> kHeaderMembers = {
    &ProtocolHeader::student, &ProtocolHeader::group, &ProtocolHeader::variant, &ProtocolHeader::date,
    &ProtocolHeader::program};

// Takes a line of the header into `header`; false for a line that is not
// one (the column line, or what stands in its place). `lines` holds where
// each key was seen, 0 for not yet.
bool TakeHeaderLine(const Row& row, ProtocolHeader& header, std::array<std::size_t, kHeaderMembers.size()>& lines) {
  const FieldText& key = row.fields[0];
  const auto* found = std::find(kProtocolHeaderKeys.begin(), kProtocolHeaderKeys.end(), CellValue(key));
  if (found == kProtocolHeaderKeys.end()) return false;
  const auto k = static_cast<std::size_t>(found - kProtocolHeaderKeys.begin());
  if (lines[k] != 0)
    Fail(key.line, 0,
         Substituted(
             Translated("twoport::ProtocolFile", "ожидалась одна строка «%1», найдена вторая (первая — строка %2)"),
             {*found, std::to_string(lines[k])}));
  lines[k] = key.line;
  if (row.count > kColumnCount)
    Fail(row.extra_line, 0,
         Substituted(Translated("twoport::ProtocolFile", "ожидалось «%1» и одно значение, найдено больше полей"),
                     {*found}));
  for (std::size_t i = 2; i < row.count; ++i)
    if (!row.fields[i].text.empty())
      Fail(row.fields[i].line, 0,
           Substituted(Translated("twoport::ProtocolFile", "ожидалось «%1» и одно значение, найдено ещё поле %2"),
                       {*found, Shown(row.fields[i].text)}));
  // The value as written, the text mark the writer put before a formula
  // taken off.
  header.*kHeaderMembers[k] = row.count > 1 ? std::string(Unmarked(row.fields[1].text)) : std::string();
  if (row.count > 1)
    CheckLength({row.fields[1].text, row.fields[1].line}, 0, kMaxHeaderCharacters,
                TWOPORT_TRANSLATABLE("twoport::ProtocolFile", "ожидалось значение не длиннее %1 знаков, найдено %2"));
  return true;
}

// Takes a sign line into `signs`; false for a line that is not one. `lines`
// holds where each was seen, 0 for not yet.
bool TakeSignLine(const Row& row, HandSigns& signs, std::array<std::size_t, kHandSignKeys.size()>& lines) {
  const FieldText& key = row.fields[0];
  const auto* found = std::find(kHandSignKeys.begin(), kHandSignKeys.end(), key.text);
  if (found == kHandSignKeys.end()) return false;
  const auto k = static_cast<std::size_t>(found - kHandSignKeys.begin());
  if (lines[k] != 0)
    Fail(key.line, 0,
         Substituted(
             Translated("twoport::ProtocolFile", "ожидалась одна строка «%1», найдена вторая (первая — строка %2)"),
             {*found, std::to_string(lines[k])}));
  lines[k] = key.line;
  for (std::size_t i = 2; i < std::min(row.count, kColumnCount); ++i)
    if (!row.fields[i].text.empty())
      Fail(row.fields[i].line, 0,
           Substituted(Translated("twoport::ProtocolFile", "ожидалось «%1» и одно значение, найдено ещё поле %2"),
                       {*found, Shown(row.fields[i].text)}));
  if (row.count > kColumnCount)
    Fail(row.extra_line, 0,
         Substituted(Translated("twoport::ProtocolFile", "ожидалось «%1» и одно значение, найдено больше полей"),
                     {*found}));
  const std::string_view value = row.count > 1 ? row.fields[1].text : std::string_view();
  if (value == kInductiveValue) {
    signs[k] = Reactance::kInductive;
  } else if (value == kCapacitiveValue) {
    signs[k] = Reactance::kCapacitive;
  } else {
    Fail(row.count > 1 ? row.fields[1].line : key.line, 0,
         Substituted(
             Translated("twoport::ProtocolFile", "столбец 2 (%1): ожидалось inductive или capacitive, найдено %2"),
             {*found, Shown(value)}));
  }
  return true;
}

void CheckWritable(const ProtocolRecord& record, std::size_t n) {
  const auto refuse = [n](const std::string& what) {
    throw std::invalid_argument("protocol row " + std::to_string(n) + ": " + what +
                                "; the file could not be read back");
  };
  for (const std::int32_t position : {record.voltage, record.rheostat})
    if (position < 0 || position > kMaxSliderPosition) refuse("slider position " + std::to_string(position));
  if (record.separator != '.' && record.separator != ',') refuse("separator byte " + std::to_string(record.separator));
  const auto check_text = [&](const std::string& text) {
    // Most texts are a few ASCII bytes: a call for each costs more than the look.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii && FirstInvalidUtf8(text) != std::string_view::npos) refuse("a text that is not UTF-8");
  };
  for (const std::string& text : record.fields) check_text(text);
  for (const std::string& text : record.labels) check_text(text);
  check_text(record.note);
  for (const std::string& text : record.fields)
    if (text.size() > kMaxFieldCharacters ||
        !(IsPlainElement(text, record.separator) || ElementText(text, record.separator)))
      refuse("an element text the bench does not read");
  for (const std::string& text : record.labels)
    if (text.size() > kMaxReadingCharacters) refuse("a reading longer than the bench writes");
  if (CharacterCount(record.note) > kMaxNoteCharacters) refuse("a note of more than the characters a row holds");
  for (const std::string& text : record.labels)
    if (!IsLabelForm(Trimmed(text), record.separator) && !ReadingText(text, record.separator))
      refuse("a reading that is not a number");
}

void AppendField(std::string& out, std::string_view text) {
  const bool marked = NeedsTextMark(text);
  if (kSpecialBytes.FindIn(text, 0) == text.size()) {
    if (marked) out += kTextMark;
    out += text;
    return;
  }
  out += '"';
  if (marked) out += kTextMark;
  for (std::size_t start = 0;;) {
    const std::size_t quote = text.find('"', start);
    out += text.substr(start, quote - start);
    if (quote == std::string_view::npos) break;
    out += "\"\"";
    start = quote + 1;
  }
  out += '"';
}

// The delimiter of the file: what follows the first name of the first line
// that begins with one, a header key or "n" (quoted or not): a comma as the
// writer writes, a semicolon or a tab as a spreadsheet may save. A line of
// a header key alone tells nothing, so the next one is looked at; a comma
// for anything else, which the header check then names.
char FileDelimiter(std::string_view text) {
  // The byte after `name` at the start of the line, or 0.
  const auto after = [](std::string_view line, std::string_view name) -> char {
    if (line.starts_with('"') && line.substr(1).starts_with(name) && line.substr(1 + name.size()).starts_with('"'))
      name = line.substr(0, name.size() + 2);
    return line.starts_with(name) && line.size() > name.size() ? line[name.size()] : '\0';
  };
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    for (const std::string_view name : kProtocolHeaderKeys)
      if (const char next = after(line, name); next == ',' || next == ';' || next == '\t') return next;
    if (const char next = after(line, kProtocolColumns[0]); next == ';' || next == '\t') return next;
    const std::string_view bare = Trimmed(line.substr(0, line.find('\r')));
    if (std::find(kProtocolHeaderKeys.begin(), kProtocolHeaderKeys.end(), bare) == kProtocolHeaderKeys.end())
      return ',';
    start = end + 1;
  }
  return ',';
}

// The student's section, from its first line `first` to the end; a line
// the scanner cannot read ends it, named as the section's problem.
void ReadCalculationSection(Scanner& scanner, const Row& first, ProtocolDocument& document) {
  const std::size_t version_line = first.fields[0].line;
  const std::string version = first.count > 1 ? std::string(CellValue(first.fields[1])) : std::string();
  std::vector<SectionLine> lines;
  std::string fault;
  Row row;
  try {
    while (!scanner.AtEnd() && !scanner.OnlyBlankLinesLeft()) {
      ReadRow(scanner, row);
      SectionLine line{row.fields[0].line, {}};
      for (std::size_t i = 0; i < std::min(row.count, kColumnCount); ++i)
        line.cells.emplace_back(i == 1 ? Unmarked(Trimmed(row.fields[i].text)) : CellValue(row.fields[i]));
      if (row.count > kColumnCount) line.cells.emplace_back("?");
      lines.push_back(std::move(line));
    }
  } catch (const ProtocolFileError& error) {
    fault = error.what();
  }
  ReadCalculation read = ReadCalculationLines(version, version_line, lines);
  document.calculation = std::move(read.calculation);
  document.calculation_problem = read.problem.empty() ? fault : read.problem;
}

// memchr goes through a large text many bytes at a time; std::count a byte
// at a time.
std::size_t CountLineFeeds(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t from = 0; from < text.size(); ++count) {
    const void* found = std::memchr(text.data() + from, '\n', text.size() - from);
    if (found == nullptr) break;
    from = static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) + 1;
  }
  return count;
}

void AppendNumber(std::string& out, std::size_t value) {
  char digits[24];
  out.append(digits, std::to_chars(digits, std::end(digits), value).ptr);
}

// The reader of both: with `skipped` null the first fault throws; else a
// line that does not read is named there, and reading goes on at the line
// after the one it began on.
ProtocolDocument ReadDocument(std::string_view text, std::vector<SkippedLine>* skipped) {
  if (text.size() > kMaxProtocolBytes)
    Fail(0, 0,
         Substituted(Translated("twoport::ProtocolFile", "файл протокола больше %1 МиБ, такой файл не открывается"),
                     {std::to_string(kMaxProtocolBytes / kMebibyte)}));
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());

  Scanner scanner(text, FileDelimiter(text));
  if (scanner.AtEnd())
    Fail(1, 0,
         Substituted(Translated("twoport::ProtocolFile", "ожидался заголовок «%1», найден пустой файл"),
                     {kProtocolHeader}));
  // Runs `read` on the line at the scanner; a fault there, when salvaging,
  // is named and the scanner moved to the next line. True when it read.
  const auto salvaging = [&](const auto& read) {
    if (skipped == nullptr) {
      read();
      return true;
    }
    const Scanner::Mark mark = scanner.mark();
    try {
      read();
      return true;
    } catch (const ProtocolFileError& error) {
      skipped->push_back({error.line() != 0 ? error.line() : mark.line, error.what()});
      scanner.SkipLineFrom(mark);
      return false;
    }
  };
  Row row;
  ProtocolDocument document;
  std::array<std::size_t, kHeaderMembers.size()> header_lines{};
  std::array<std::size_t, kHandSignKeys.size()> sign_lines{};
  for (bool columns = false; !columns;) {
    if (scanner.AtEnd())
      Fail(scanner.line(), 0,
           Substituted(Translated("twoport::ProtocolFile", "ожидался заголовок «%1», найден конец файла"),
                       {kProtocolHeader}));
    salvaging([&] {
      ReadRow(scanner, row);
      if (TakeSignLine(row, document.signs, sign_lines) || TakeHeaderLine(row, document.header, header_lines)) return;
      CheckHeader(row);
      columns = true;
    });
  }

  // Every row but perhaps the last ends with a line end, and no row is
  // shorter than the shortest: a bound on the rows that a text of line feeds
  // alone cannot inflate.
  constexpr std::size_t kShortestRow = std::string_view("1,direct,0,0,0,0,0,0,.,,,,,,,,,,").size();
  const std::size_t most_rows = std::min({CountLineFeeds(text) + 1, text.size() / kShortestRow + 1, kMaxProtocolRows});
  std::vector<ProtocolRecord>& records = document.records;
  records.reserve(most_rows);
  while (!scanner.AtEnd() && !scanner.OnlyBlankLinesLeft()) {
    const std::size_t line = scanner.line();
    bool calculation = false;
    salvaging([&] {
      ReadRow(scanner, row);
      if (row.count >= 1 && CellValue(row.fields[0]) == kCalculationKey) {
        ReadCalculationSection(scanner, row, document);
        calculation = true;
        return;
      }
      if (records.size() == kMaxProtocolRows)
        Fail(line, 0,
             Substituted(
                 Translated("twoport::ProtocolFile", "в протоколе больше %1 измерений, такой файл не открывается"),
                 {std::to_string(kMaxProtocolRows)}));
      ProtocolRecord& record = records.emplace_back();
      try {
        RecordFrom(row, records.size(), record);
      } catch (const ProtocolFileError&) {
        records.pop_back();
        throw;
      }
    });
    if (calculation) break;
  }
  return document;
}

}  // namespace

std::string EscapedControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto hex = [&out](unsigned char c) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02x", c);
    out += escape;
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t bad = FirstInvalidUtf8(text.substr(i, 4));
    if (bad == 0) {
      hex(c);
      ++i;
    } else if (c == '\0') {
      out += "\\0", ++i;
    } else if (c == '\r') {
      out += "\\r", ++i;
    } else if (c == '\n') {
      out += "\\n", ++i;
    } else if (c < 0x20 || c == 0x7F) {
      hex(c), ++i;
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      // U+0080..U+009F: the C1 controls, CSI among them.
      char escape[12];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(text[i + 1]));
      out += escape;
      i += 2;
    } else {
      const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

bool IsCsvNumber(std::string_view text) {
  std::size_t i = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && (text[i] == '.' || text[i] == ',')) ++i;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t exponent = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == exponent) return false;
  }
  return i == text.size();
}

bool NeedsTextMark(std::string_view text) {
  const std::string_view rest = text.substr(std::min(text.find_first_not_of(kTextMark), text.size()));
  // The first byte first: most cells begin with none of these.
  static constexpr ByteSet kFormulaStarts("=+-@\t\r");
  if (rest.empty() || !kFormulaStarts.Has(rest[0])) return false;
  return !IsCsvNumber(rest);
}

std::string CsvCell(std::string_view text) {
  std::string out;
  AppendField(out, text);
  return out;
}

ProtocolFileError::ProtocolFileError(std::size_t line, std::size_t column, const std::string& expected)
    : std::runtime_error(Place(line, column) + expected), line_(line), column_(column), expected_(expected) {}

bool ProtocolHeader::empty() const { return *this == ProtocolHeader{}; }

std::string WriteProtocol(const std::vector<ProtocolRecord>& records) {
  return WriteProtocol(ProtocolHeader{}, records);
}

std::string WriteProtocol(const ProtocolHeader& header, const std::vector<ProtocolRecord>& records,
                          const HandSigns& signs, const StudentCalculation& calculation) {
  for (std::size_t k = 0; k < kHeaderMembers.size(); ++k) {
    const std::string& value = header.*kHeaderMembers[k];
    if (FirstInvalidUtf8(value) != std::string_view::npos || CharacterCount(value) > kMaxHeaderCharacters)
      throw std::invalid_argument("protocol header " + std::string(kProtocolHeaderKeys[k]) +
                                  ": not UTF-8, or too long; the file could not be read back");
  }
  if (records.size() > kMaxProtocolRows)
    throw std::invalid_argument("more protocol rows than a file holds; the file could not be read back");
  // About what the numbers, flags and commas of a row take: the file is
  // formed in one allocation, unless many quotes are doubled.
  constexpr std::size_t kRowFrame = 64;
  std::size_t size = sizeof kProtocolHeader + kLineEnd.size();
  for (std::size_t i = 0; i < records.size(); ++i) {
    const ProtocolRecord& record = records[i];
    CheckWritable(record, i + 1);
    size += kRowFrame + record.note.size();
    for (const std::string& text : record.fields) size += text.size();
    for (const std::string& text : record.labels) size += text.size();
  }

  for (std::size_t k = 0; k < kHeaderMembers.size(); ++k) size += (header.*kHeaderMembers[k]).size() + kRowFrame;

  std::string out;
  out.reserve(size);
  for (std::size_t k = 0; k < kHeaderMembers.size(); ++k) {
    const std::string& value = header.*kHeaderMembers[k];
    if (value.empty()) continue;
    out += kProtocolHeaderKeys[k];
    out += ',';
    AppendField(out, value);
    out += kLineEnd;
  }
  for (std::size_t k = 0; k < signs.size(); ++k) {
    if (!signs[k]) continue;
    out += kHandSignKeys[k];
    out += ',';
    out += *signs[k] == Reactance::kInductive ? kInductiveValue : kCapacitiveValue;
    out += kLineEnd;
  }
  out += kProtocolHeader;
  out += kLineEnd;
  for (std::size_t i = 0; i < records.size(); ++i) AppendRow(out, records[i], i + 1);
  for (const std::vector<std::string>& line : CalculationLines(calculation)) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (!IsUtf8(line[i]) || HasControl(line[i]))
        throw std::invalid_argument("calculation cell '" + line[0] +
                                    "': a text with control bytes or not UTF-8; the file could not be read back");
      if (i > 0) out += ',';
      AppendField(out, line[i]);
    }
    out += kLineEnd;
  }
  return out;
}

std::vector<ProtocolRecord> ReadProtocol(std::string_view text) { return ReadProtocolDocument(text).records; }

ProtocolDocument ReadProtocolDocument(std::string_view text) { return ReadDocument(text, nullptr); }

SalvagedProtocol SalvageProtocol(std::string_view text) {
  SalvagedProtocol salvaged;
  salvaged.document = ReadDocument(text, &salvaged.skipped);
  return salvaged;
}

std::string ProtocolRowLine(const ProtocolRecord& record, std::size_t n) {
  CheckWritable(record, n);
  std::string out;
  AppendRow(out, record, n);
  return out;
}

namespace {

void AppendRow(std::string& out, const ProtocolRecord& record, std::size_t n) {
  const auto flag = [&out](bool value) { out += value ? "1," : "0,"; };
  AppendNumber(out, n);
  out += ',';
  out += record.connection == Connection::kDirect ? kDirect : kReverse;
  out += ',';
  flag(record.c0);
  flag(record.load);
  flag(record.short_circuit);
  AppendNumber(out, static_cast<std::size_t>(record.voltage));
  out += ',';
  AppendNumber(out, static_cast<std::size_t>(record.rheostat));
  out += ',';
  flag(record.power_on);
  AppendField(out, std::string_view(&record.separator, 1));
  for (const std::string& text : record.fields) {
    out += ',';
    AppendField(out, text);
  }
  for (const std::string& text : record.labels) {
    out += ',';
    AppendField(out, text);
  }
  out += ',';
  AppendField(out, record.note);
  out += kLineEnd;
}

}  // namespace

}  // namespace twoport
