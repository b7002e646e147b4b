/*
 * Turns a derivation and the protocol records it came from into text, CSV or JSON. WriteDerivation
 * builds the list of tables and hands it to the writer of the chosen format. The tables pass
 * through one shape, cells of text with an optional reason, and the three renderers differ mainly
 * in where the reason goes: a numbered note, brackets, or a member of its own. Records and d.rows
 * are matched by index, so d has to be derived from the very records passed with it.
 */
#include "tools/derivation-output.h"

#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <string_view>

#include "bench/translation.h"
#include "tools/header-output.h"
#include "tools/readings-output.h"

namespace twoport {

namespace {

// In the order of record.labels: JsonRow reads both with the same index, so a change of order here
// would put readings under the wrong names.
constexpr std::array<const char*, kReadingCount> kReadingNames = {"U1", "I1", "U2", "I2", "P"};
// The four tests' impedances, in kFourTests order: JSON names are ASCII, the
// tables' names are the report's.
constexpr std::array<const char*, 4> kImpedanceKeys = {"Z1xx", "Z1kz", "Z2xx", "Z2kz"};
// Kept as lookup keys; FullPrecisionTable passes each through Translated when it builds its rows.
constexpr std::array<const char*, 4> kImpedanceNames = {
    TWOPORT_TRANSLATABLE("twoport::Readings", "Z1хх"), TWOPORT_TRANSLATABLE("twoport::Readings", "Z1кз"),
    TWOPORT_TRANSLATABLE("twoport::Readings", "Z2хх"), TWOPORT_TRANSLATABLE("twoport::Readings", "Z2кз")};
// Stands in the unit column for the quantities without a unit: A, D and AD − BC.
constexpr char kDash[] = "—";

// A hyphen that stands for minus in a cell for a person, written as the
// language writes it: English a real minus sign (U+2212), as the window's
// tables; Russian the model's hyphen. A hyphen inside a word stays.
//   English: "4.16∠-46.2°" -> "4.16∠−46.2°",  "1 - j0.8" -> "1 − j0.8",  "2-port" -> "2-port"
std::string WithMinusSign(const std::string& text) {
  //: the minus sign of a number in a table printed for a person
  static const std::string sign = Translated("twoport::Readings", "-");
  // The sign is looked up at the first call and kept for the rest of the run, so the language must
  // be set before the first table is laid out. A translation equal to the hyphen leaves nothing to
  // replace.
  if (sign == "-") return text;
  // Several bytes long in UTF-8, so it can't be compared with the single char before the hyphen as
  // the other breaks are; ends_with checks the whole sequence.
  static const std::string_view angle = "∠";
  std::string shown;
  shown.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The zero byte after the last character fails each test below, so a hyphen that ends the text
    // stays.
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    const bool before_number = (next >= '0' && next <= '9') || next == 'j' || next == ' ';
    // Both sides must fit. In "-1.5e-05" the first hyphen opens the text and is replaced; the
    // second follows 'e', which is no break, so the exponent keeps its hyphen.
    const bool after_break = i == 0 || text[i - 1] == ' ' || text[i - 1] == '(' || text[i - 1] == '=' ||
                             std::string_view(text).substr(0, i).ends_with(angle);
    // A hyphen with a space after it counts only before an imaginary part: "1 - j0.8" changes,
    // while a dash between two words stays.
    if (c == '-' && before_number && after_break && (next != ' ' || text.compare(i + 1, 2, " j") == 0)) {
      shown += sign;
    } else {
      shown += c;
    }
  }
  return shown;
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "Ом" has four bytes and
// counts as 2. Column padding needs this, as size() would make Cyrillic cells look twice as wide.
std::size_t Characters(std::string_view text) {
  std::size_t count = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

bool IsTestRow(const ProtocolRecord& record) { return TestOf(record) != TestKind::kUnderLoad; }

// The exact input impedances, from the exact coefficients: Z1хх = A/C,
// Z1кз = B/D, Z2хх = D/C, Z2кз = B/A.
std::array<Known<Complex>, 4> ExactImpedances(const Derivation& d) {
  const Coefficients& k = d.coefficients;
  std::array<Known<Complex>, 4> z;
  const Known<Complex>* parts[] = {&k.A.exact, &k.B.exact, &k.C.exact, &k.D.exact};
  for (const Known<Complex>* part : parts) {
    // One unknown coefficient makes all four impedances unknown, even those that don't use it. The
    // reason is that of the first unknown in the order A, B, C, D.
    if (part->known()) continue;
    z.fill(Known<Complex>::Unknown(part->reason));
    return z;
  }
  const Complex A = *k.A.exact.value, B = *k.B.exact.value, C = *k.C.exact.value, D = *k.D.exact.value;
  // Zero divisors aren't tested beforehand; the finiteness check below catches their quotients.
  // With C = 0, Z1хх and Z2хх become unknown with kNotFinite, while Z1кз and Z2кз can still be
  // known.
  const Complex values[] = {A / C, B / D, D / C, B / A};
  for (std::size_t i = 0; i < z.size(); ++i) {
    const bool finite = std::isfinite(values[i].real()) && std::isfinite(values[i].imag());
    z[i] = finite ? Known<Complex>::Of(values[i]) : Known<Complex>::Unknown(kNotFinite);
  }
  return z;
}

// --- text

void WriteText(std::span<const ProtocolRecord> records, const std::vector<TextTable>& tables, std::ostream& out) {
  if (!records.empty()) {
    // The elements are taken from the last record alone, so earlier rows with other elements don't
    // show in this line. The field kR2 is printed as R, here and in the JSON.
    const auto& fields = records.back().fields;
    const auto unit = [](const char* name) { return Translated("twoport::Unit", name); };
    out << Substituted(
               Translated("twoport::Readings",
                          "Элементы (последняя строка протокола): R1 = %1 %2, L1 = %3 %4, R = %5 %2, C1 = %6 %7"),
               {fields[Index(Field::kR1)], unit(kOhm), fields[Index(Field::kL1)], unit(kHenry),
                fields[Index(Field::kR2)], fields[Index(Field::kC1)], unit(kMicrofarad)})
        << "\n\n";
  }
  // TableText ends each table with a newline, so one more in front of each but the first leaves a
  // single blank line between tables and none at the end.
  for (std::size_t i = 0; i < tables.size(); ++i) out << (i == 0 ? "" : "\n") << TableText(tables[i]);
}

// --- json

std::string JsonCell(const TextCell& cell) {
  // The "reason" member is present only for a cell that has one, so its absence tells a reader
  // that the text needs no explanation.
  std::string json = "{\"text\": " + JsonString(cell.text);
  if (!cell.reason.empty()) json += ", \"reason\": " + JsonString(cell.reason);
  return json + "}";
}

// The index is the record's place in the whole protocol, not in the JSON array, so "n" agrees with
// the № column of MeasurementTable even though test rows and load rows are written apart.
std::string JsonRow(std::size_t index, const ProtocolRecord& record, const RowUse& use) {
  std::string json =
      "{\"n\": " + std::to_string(index + 1) + ", \"test\": " + JsonString(TestName(record)) +
      ", \"connection\": " + JsonString(record.connection == Connection::kDirect ? "direct" : "reverse") +
      ", \"c0\": " + (record.c0 ? "true" : "false") + ", \"voltage\": " + std::to_string(record.voltage) +
      ", \"rheostat\": " + std::to_string(record.rheostat) +
      ", \"power\": " + JsonString(record.power_on ? "on" : "off");
  // Readings go out as strings, exactly as the record's labels show them, not as numbers.
  for (std::size_t r = 0; r < kReadingCount; ++r)
    json += ", " + JsonString(kReadingNames[r]) + ": " + JsonString(record.labels[r]);
  json += std::string(", \"used\": ") + (use.used ? "true" : "false") + ", \"mark\": " + JsonString(use.mark) +
          ", \"note\": " + JsonString(record.note) + "}";
  return json;
}

void WriteJson(const ProtocolHeader& header, const HandSigns& signs, std::span<const ProtocolRecord> records,
               const Derivation& d, const std::vector<TextTable>& tables, std::ostream& out) {
  out << "{\n  \"header\": " << HeaderJson(header)
      << (signs != HandSigns{} ? ",\n  \"signs_by_hand\": " + HandSignsJson(signs) : std::string())
      << ",\n  \"separator\": " << JsonString(std::string(1, d.separator)) << ",\n  \"elements\": ";
  if (records.empty()) {
    out << "null";
  } else {
    const auto& fields = records.back().fields;
    out << "{\"R1\": " << JsonString(fields[Index(Field::kR1)]) << ", \"L1\": " << JsonString(fields[Index(Field::kL1)])
        << ", \"R\": " << JsonString(fields[Index(Field::kR2)]) << ", \"C1\": " << JsonString(fields[Index(Field::kC1)])
        << "}";
  }
  // Two passes over the same records: the first writes the test rows, the second the rows under
  // load. Each keeps protocol order, and a record lands in exactly one array.
  for (const bool test_rows : {true, false}) {
    out << ",\n  " << (test_rows ? "\"rows\"" : "\"load_rows\"") << ": [";
    // Empty until the first row is written, so it serves as the separator and, after the loop, as
    // the sign that the array has rows: with none the result is a plain "[]".
    const char* comma = "";
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (IsTestRow(records[i]) != test_rows) continue;
      // d.rows is read without a bounds check: it needs an entry for each record.
      out << comma << "\n    " << JsonRow(i, records[i], d.rows[i]);
      comma = ",";
    }
    out << (*comma ? "\n  ]" : "]");
  }

  // From here each piece of output begins by closing the object the piece before left open, so the
  // blocks can't be moved or dropped singly without breaking the nesting.
  out << ",\n  \"impedances\": {";
  for (std::size_t i = 0; i < kFourTests.size(); ++i)
    out << (i ? ", " : "") << JsonKnownComplex(kImpedanceKeys[i], d.impedances[i].Z);
  const auto exact_impedances = ExactImpedances(d);
  out << "},\n  \"exact_impedances\": {";
  for (std::size_t i = 0; i < kFourTests.size(); ++i)
    out << (i ? ", " : "") << JsonKnownComplex(kImpedanceKeys[i], exact_impedances[i]);

  const Coefficients& k = d.coefficients;
  out << "},\n  \"measured\": {" << JsonKnownComplex("A", k.A.measured) << ", " << JsonKnownComplex("B", k.B.measured)
      << ", " << JsonKnownComplex("C", k.C.measured) << ", " << JsonKnownComplex("D", k.D.measured) << ", "
      << JsonKnownComplex("AD_minus_BC", k.determinant) << "}";
  out << ",\n  \"exact\": {" << JsonKnownComplex("A", k.A.exact) << ", " << JsonKnownComplex("B", k.B.exact) << ", "
      << JsonKnownComplex("C", k.C.exact) << ", " << JsonKnownComplex("D", k.D.exact) << ", "
      << JsonKnownComplex("AD_minus_BC", k.exact_determinant) << "}";

  // These tables repeat values given above, but as display text in the language in force; programs
  // find the numbers in the members before.
  out << ",\n  \"tables\": [";
  for (std::size_t i = 0; i < tables.size(); ++i) out << (i ? ",\n    " : "\n    ") << TableJson(tables[i]);
  out << "\n  ]\n}\n";
}

}  // namespace

// to_chars ignores the locale, so the point is the only character to replace. Seventeen
// significant digits are enough to read any double back exactly, and the buffer has ample room for
// them with sign, point and exponent. Infinity and NaN would come out as words, which is why
// JsonComplex tests for them first.
std::string FullPrecision(double v, char separator) {
  char digits[64];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::general, 17);
  std::string text(digits, error == std::errc() ? end : digits);
  for (char& c : text)
    if (c == '.') c = separator;
  return text;
}

std::string JsonComplex(Complex z) {
  if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) return "null";
  return "{\"re\": " + FullPrecision(z.real()) + ", \"im\": " + FullPrecision(z.imag()) + "}";
}

// Returns members without braces, to be placed inside an object the caller opened. There are three
// outcomes: a finite value, an unknown one with its own reason, and a known one that isn't finite,
// which is written as null with kNotFinite.
std::string JsonKnownComplex(const std::string& name, const Known<Complex>& value) {
  const std::string key = JsonString(name) + ": ";
  std::string reason = value.reason;
  if (value.known()) {
    const std::string json = JsonComplex(*value.value);
    // JsonComplex decides what counts as finite; its "null" is taken as the answer here so that
    // the test isn't written twice.
    if (json != "null") return key + json;
    reason = kNotFinite;
  }
  return key + "null, " + JsonString(name + "_reason") + ": " + JsonString(reason);
}

TextTable MeasurementTable(std::span<const ProtocolRecord> records, const Derivation& d) {
  TextTable table{
      .title = Translated("twoport::Readings", "Измерения"),
      .header = {Translated("twoport::Readings", "№"), Translated("twoport::Readings", "Опыт"),
                 Translated("twoport::Readings", "Включение"), "C0", Translated("twoport::Readings", "U1, В"),
                 Translated("twoport::Readings", "I1, А"), Translated("twoport::Readings", "P, Вт"),
                 Translated("twoport::Readings", "U2, В"), Translated("twoport::Readings", "I2, А"),
                 Translated("twoport::Readings", "Rн, Ом"), Translated("twoport::Readings", "Отметка")},
      .rows = {}};
  for (std::size_t i = 0; i < records.size(); ++i) {
    const ProtocolRecord& r = records[i];
    auto label = [&](Reading reading) { return TextCell{r.labels[Index(reading)], {}}; };
    // A record beyond the end of d.rows gets an empty mark instead of failing.
    std::string mark = i < d.rows.size() ? d.rows[i].mark : std::string();
    // The switched-off source is added to the derivation's mark, not put in its place: after an
    // existing mark it follows "; ", otherwise it stands alone.
    if (!r.power_on)
      mark += std::string(mark.empty() ? "" : "; ") + Translated("twoport::Readings", "источник выключен");
    // The cells must keep the order of the header above, P before U2 and I2; nothing checks that
    // titles and cells agree.
    table.rows.push_back({{std::to_string(i + 1), {}},
                          {TestName(r), {}},
                          {std::string(ConnectionName(r.connection)), {}},
                          {r.c0 ? Translated("twoport::Readings", "да") : Translated("twoport::Readings", "нет"), {}},
                          label(Reading::kU1),
                          label(Reading::kI1),
                          label(Reading::kP),
                          label(Reading::kU2),
                          label(Reading::kI2),
                          {LoadResistanceText(r), {}},
                          {mark, {}}});
  }
  return table;
}

TextTable FullPrecisionTable(const Derivation& d) {
  const char separator = d.separator;
  TextTable table{
      .title = Translated("twoport::Readings", "Ключ с полной точностью"),
      .header = {Translated("twoport::Readings", "Величина"), Translated("twoport::Readings", "Единица"),
                 Translated("twoport::Readings", "По опытам: Re"), Translated("twoport::Readings", "По опытам: Im"),
                 Translated("twoport::Readings", "По параметрам элементов: Re"),
                 Translated("twoport::Readings", "По параметрам элементов: Im")},
      .rows = {}};
  // An unknown value fills both its Re and Im cells with the same reason, which keeps each row at
  // six cells; in TableText the two share one note number.
  auto parts = [&](const Known<Complex>& v) -> std::array<TextCell, 2> {
    if (!v.known()) return {TextCell{kUnknownText, v.reason}, TextCell{kUnknownText, v.reason}};
    return {TextCell{FullPrecision(v.value->real(), separator), {}},
            TextCell{FullPrecision(v.value->imag(), separator), {}}};
  };
  auto add = [&](std::string name, const char* unit, const Known<Complex>& measured, const Known<Complex>& exact) {
    const auto m = parts(measured), e = parts(exact);
    table.rows.push_back({{std::move(name), {}}, {Translated("twoport::Unit", unit), {}}, m[0], m[1], e[0], e[1]});
  };
  const auto exact_impedances = ExactImpedances(d);
  for (std::size_t i = 0; i < kFourTests.size(); ++i)
    add(Translated("twoport::Readings", kImpedanceNames[i]), kOhm, d.impedances[i].Z, exact_impedances[i]);
  const Coefficients& k = d.coefficients;
  // A and D are ratios of like quantities and have no unit; B is a voltage over a current, in
  // ohms, and C a current over a voltage, in siemens.
  add("A", kDash, k.A.measured, k.A.exact);
  add("B", kOhm, k.B.measured, k.B.exact);
  add("C", kSiemens, k.C.measured, k.C.exact);
  add("D", kDash, k.D.measured, k.D.exact);
  // The name already holds a real minus sign, so WithMinusSign leaves it alone and it looks the
  // same in each language.
  add("AD − BC", kDash, k.determinant, k.exact_determinant);
  return table;
}

std::string TableText(const TextTable& table) {
  // Each distinct reason gets one number, in the order the cells are read.
  std::map<std::string, std::size_t> numbers;
  // Points at the keys of the map, whose nodes don't move when others are added, so the pointers
  // hold until the function returns.
  std::vector<const std::string*> notes;
  auto shown = [&](const TextCell& cell) {
    if (cell.reason.empty()) return WithMinusSign(cell.text);
    // The number offered is used only for a new reason. Reasons x, y, x give [1], [2], [1], and
    // the note list grows just twice.
    auto [at, added] = numbers.try_emplace(cell.reason, notes.size() + 1);
    if (added) notes.push_back(&at->first);
    return WithMinusSign(cell.text) + " [" + std::to_string(at->second) + "]";
  };
  // All cells are rendered before any width is measured, because a note number such as " [1]"
  // widens its cell.
  std::vector<std::vector<std::string>> lines{table.header};
  for (const auto& row : table.rows) {
    std::vector<std::string> line;
    line.reserve(row.size());
    for (const TextCell& cell : row) line.push_back(shown(cell));
    lines.push_back(std::move(line));
  }
  std::vector<std::size_t> widths;
  for (const auto& line : lines)
    for (std::size_t c = 0; c < line.size(); ++c) {
      // Widths grow on demand, so a row longer than the header still gets its columns measured.
      if (widths.size() <= c) widths.push_back(0);
      widths[c] = std::max(widths[c], Characters(line[c]));
    }
  std::string text = table.title + "\n";
  for (const auto& line : lines) {
    std::string row;
    for (std::size_t c = 0; c < line.size(); ++c) {
      if (c > 0) row += "  ";
      row += line[c];
      // Padding is the difference in characters: "Ом" in a column of width 5 gets three spaces.
      // The last cell isn't padded, and spaces left by empty cells at the end are cut below.
      if (c + 1 < line.size()) row.append(widths[c] - Characters(line[c]), ' ');
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    text += row + "\n";
  }
  for (std::size_t i = 0; i < notes.size(); ++i) text += "[" + std::to_string(i + 1) + "] " + *notes[i] + "\n";
  return text;
}

// Keeps the hyphen as it stands, unlike TableText, so that a spreadsheet can still read negative
// numbers.
std::string TableCsv(const TextTable& table) {
  std::string csv = CsvField(table.title) + "\r\n";
  auto line = [&](const std::vector<std::string>& fields) {
    for (std::size_t c = 0; c < fields.size(); ++c) csv += (c ? "," : "") + CsvField(fields[c]);
    csv += "\r\n";
  };
  line(table.header);
  for (const auto& row : table.rows) {
    std::vector<std::string> fields;
    fields.reserve(row.size());
    // The reason is joined to the text before CsvField sees it, so both are escaped as one field;
    // either may hold a comma, as a number does when the separator is one.
    for (const TextCell& cell : row)
      fields.push_back(cell.reason.empty() ? cell.text : cell.text + " (" + cell.reason + ")");
    line(fields);
  }
  return csv;
}

std::string TableJson(const TextTable& table) {
  std::string json = "{\"title\": " + JsonString(table.title) + ", \"header\": [";
  for (std::size_t c = 0; c < table.header.size(); ++c) json += (c ? ", " : "") + JsonString(table.header[c]);
  json += "], \"rows\": [";
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    json += r ? ", [" : "[";
    for (std::size_t c = 0; c < table.rows[r].size(); ++c) json += (c ? ", " : "") + JsonCell(table.rows[r][c]);
    json += "]";
  }
  return json + "]}";
}

void WriteDerivation(const ProtocolHeader& header, std::span<const ProtocolRecord> records, const Derivation& d,
                     OutputFormat format, std::ostream& out, const HandSigns& signs) {
  // Signs equal to the default count as none set. Even with an empty header, a sign set by hand is
  // enough to bring out this opening block and its blank line.
  const bool any_sign = signs != HandSigns{};
  if ((!header.empty() || any_sign) && format == OutputFormat::kText)
    out << HeaderText(header) << HandSignsText(signs) << "\n";
  if ((!header.empty() || any_sign) && format == OutputFormat::kCsv)
    out << HeaderCsv(header) << HandSignsCsv(signs) << "\r\n";
  const char separator = d.separator;
  std::vector<TextTable> tables{MeasurementTable(records, d),        InputImpedanceTable(d, separator),
                                ImpedanceCheckTable(d, separator),   CoefficientTable(d, separator),
                                DerivedParameterTable(d, separator), LoadCheckTable(d, separator)};
  switch (format) {
    case OutputFormat::kText:
      // Added for text and CSV only: JSON carries the same values as numbers in "impedances",
      // "exact_impedances", "measured" and "exact".
      tables.push_back(FullPrecisionTable(d));
      WriteText(records, tables, out);
      break;
    case OutputFormat::kCsv:
      tables.push_back(FullPrecisionTable(d));
      for (std::size_t i = 0; i < tables.size(); ++i) out << (i ? "\r\n" : "") << TableCsv(tables[i]);
      break;
    case OutputFormat::kJson:
      WriteJson(header, signs, records, d, tables, out);
      break;
  }
}

}  // namespace twoport
