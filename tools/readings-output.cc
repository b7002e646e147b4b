/*
 * Turns a list of computed bench states into text, CSV or JSON on a stream. WriteReadings picks
 * one of three writers; all of them take the switch columns from StateColumns and, when phasors
 * are asked for, walk kPhasorColumns, so names and order agree between the formats. PhasorParts
 * formats each complex value through PhasorPart, with a filler for a part that is not finite.
 * Nothing is kept between calls.
 */
#include "tools/readings-output.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "exercise/protocol-file.h"

namespace twoport {

namespace {

// Entry r names labels[r] of StateReadings, so both must keep the same order.
constexpr std::array<const char*, 5> kReadingNames = {"U1", "I1", "U2", "I2", "P"};

// Pairs a printed name with a pointer to a member of Phasors, so that one loop reads them all; a
// row added to the table below appears in all three formats.
struct PhasorColumn {
  const char* name;
  Phasor Phasors::*member;
};
constexpr PhasorColumn kPhasorColumns[] = {
    {"U1", &Phasors::U1},   {"I1", &Phasors::I1},   {"Iin", &Phasors::Iin}, {"IC0", &Phasors::IC0},
    {"UR1", &Phasors::UR1}, {"UL1", &Phasors::UL1}, {"UR2", &Phasors::UR2}, {"IR2", &Phasors::IR2},
    {"UC1", &Phasors::UC1}, {"U2", &Phasors::U2},   {"I2", &Phasors::I2},
};

// Enough digits to bring the 80-bit value back exactly.
constexpr int kPhasorDigits = std::numeric_limits<long double>::max_digits10;

// The parts of one phasor, real first, as written; `missing` for one that is not finite.
std::array<std::string, 2> PhasorParts(const Phasors& phasors, const PhasorColumn& column, const char* missing) {
  // The parts are replaced separately: an infinite real part beside an imaginary part of 2 gives
  // `missing` and "2".
  const Phasor value = phasors.*column.member;
  return {PhasorPart(value.real()).value_or(missing), PhasorPart(value.imag()).value_or(missing)};
}

// The state's columns: name and value.
std::array<std::array<std::string, 2>, 5> StateColumns(const StateReadings& row) {
  return {{{"connection", row.reverse ? "reverse" : "direct"},
           {"power", row.power_on ? "on" : "off"},
           {"load", row.load ? "closed" : "open"},
           {"short", row.short_circuit ? "closed" : "open"},
           {"c0", row.c0 ? "on" : "off"}}};
}

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not one.
std::size_t Utf8Length(const std::string& text, std::size_t i) {
  // Unsigned, since a plain char above 0x7F may be negative and would shift wrongly. The top bits
  // give the length: 0xD1 >> 5 is 6, so two bytes; 0xE2 >> 4 is 0xE, so three. A continuation byte
  // such as 0x80 fits no pattern and gives 0.
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  // A sequence cut off by the end of the string counts as broken. This test must come before the
  // loop, which reads the bytes after the lead.
  if (length == 0 || i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return 0;
  return length;
}

void WriteText(const std::vector<StateReadings>& rows, const ReadingsExtras& extras, std::ostream& out) {
  for (const StateReadings& row : rows) {
    const auto columns = StateColumns(row);
    out << columns[0][1] << " " << columns[1][1];
    for (std::size_t c = 2; c < columns.size(); ++c) out << " " << columns[c][0] << "=" << columns[c][1];
    out << ":";
    for (std::size_t r = 0; r < kReadingNames.size(); ++r) out << " " << kReadingNames[r] << "=" << row.labels[r];
    if (row.error) out << " (" << *row.error << ")";
    out << "\n";
    if (extras.phasors && row.phasors) {
      out << "  phasors:";
      for (const PhasorColumn& column : kPhasorColumns) {
        const auto parts = PhasorParts(*row.phasors, column, "null");
        out << " " << column.name << ".re=" << parts[0] << " " << column.name << ".im=" << parts[1];
      }
      out << "\n";
    }
  }
}

void WriteCsv(const std::vector<StateReadings>& rows, const ReadingsExtras& extras, std::ostream& out) {
  // A default state is enough for the header, as the column names do not depend on the values.
  for (const auto& column : StateColumns({})) out << column[0] << ",";
  for (const char* name : kReadingNames) out << name << ",";
  out << "error";
  // After the error, so the columns before it stay where they are.
  if (extras.phasors)
    for (const PhasorColumn& column : kPhasorColumns) out << "," << column.name << ".re," << column.name << ".im";
  out << "\r\n";
  for (const StateReadings& row : rows) {
    for (const auto& column : StateColumns(row)) out << CsvField(column[1]) << ",";
    for (const std::string& label : row.labels) out << CsvField(label) << ",";
    out << (row.error ? CsvField(*row.error) : "");
    if (extras.phasors) {
      for (const PhasorColumn& column : kPhasorColumns) {
        // A state without phasors still writes two empty cells per column, so its row has as many
        // fields as the header.
        const auto parts = row.phasors ? PhasorParts(*row.phasors, column, "") : std::array<std::string, 2>{};
        out << "," << parts[0] << "," << parts[1];
      }
    }
    out << "\r\n";
  }
}

void WriteJson(const std::vector<StateReadings>& rows, const ReadingsExtras& extras, std::ostream& out) {
  out << "[";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const StateReadings& row = rows[i];
    out << (i == 0 ? "\n  {" : ",\n  {");
    const char* comma = "";
    for (const auto& column : StateColumns(row)) {
      out << comma << JsonString(column[0]) << ": " << JsonString(column[1]);
      comma = ", ";
    }
    for (std::size_t r = 0; r < kReadingNames.size(); ++r)
      out << ", " << JsonString(kReadingNames[r]) << ": " << JsonString(row.labels[r]);
    if (extras.phasors) {
      out << ", \"phasors\": ";
      if (row.phasors) {
        const char* separator = "{";
        for (const PhasorColumn& column : kPhasorColumns) {
          // The parts go out unquoted as JSON numbers, so the filler has to be the bare word null
          // and not an empty string.
          const auto parts = PhasorParts(*row.phasors, column, "null");
          out << separator << JsonString(column.name) << ": {\"re\": " << parts[0] << ", \"im\": " << parts[1] << "}";
          separator = ", ";
        }
        out << "}";
      } else {
        out << "null";
      }
    }
    // The key is left out for a state without an error, unlike the CSV column, which stays and is
    // empty.
    if (row.error) out << ", \"error\": " << JsonString(*row.error);
    out << "}";
  }
  out << "\n]\n";
}

}  // namespace

std::optional<std::string> PhasorPart(long double part) {
  if (!std::isfinite(part)) return std::nullopt;
  char text[64];
  // to_chars ignores the locale and writes no terminating zero, so the string is built up to the
  // returned end pointer. The buffer has room for a sign, 21 digits, a point and a four-digit
  // exponent.
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, part, std::chars_format::general, kPhasorDigits);
  return std::string(text, written.ptr);
}

std::string CsvField(const std::string& field) { return CsvCell(EscapedControls(field)); }

std::string JsonString(const std::string& text) {
  std::string json = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const std::size_t length = Utf8Length(text, i);
    // Only one byte is skipped, so reading resumes at the next: 0xC3 followed by the letter A
    // gives U+FFFD and then A, instead of losing the A.
    if (length == 0) {
      json += "\\ufffd";
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (c == '\n') {
      json += "\\n";
    } else if (c == '\r') {
      json += "\\r";
    } else if (c == '\t') {
      json += "\\t";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      json += escaped;
    } else if (length == 2 && static_cast<unsigned char>(c) == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      // A C1 control (U+0080..U+009F): CSI among them starts a terminal's escape.
      char escaped[8];
      // After the lead 0xC2 the second byte equals the code point and can be printed directly:
      // 0xC2 0x9B is U+009B.
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(text[i + 1]));
      json += escaped;
    } else {
      json.append(text, i, length);
    }
    i += length;
  }
  return json + "\"";
}

void WriteReadings(const std::vector<StateReadings>& rows, OutputFormat format, std::ostream& out,
                   const ReadingsExtras& extras) {
  switch (format) {
    case OutputFormat::kText:
      WriteText(rows, extras, out);
      break;
    case OutputFormat::kCsv:
      WriteCsv(rows, extras, out);
      break;
    case OutputFormat::kJson:
      WriteJson(rows, extras, out);
      break;
  }
}

}  // namespace twoport
