#include "tools/assignment-check.h"

#include <algorithm>

#include "bench/errors.h"
#include "bench/parse-parameter.h"
#include "bench/translation.h"
#include "tools/protocol-check.h"

namespace twoport {

namespace {

// A sheet is small: a line a student, at most kMaxVariants of them.
constexpr std::size_t kMaxSheetBytes = std::size_t{16} * 1024 * 1024;
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::array<const char*, kFieldCount> kFieldNames = {"R1", "L1", "R", "C1"};

struct SheetLine {
  std::size_t line = 0;  // from 1, where the record begins
  std::vector<std::string> cells;
};

// The text mark a CSV writer puts before a formula-like text, taken off.
std::string Unmarked(std::string cell) {
  if (cell.starts_with('\'') && NeedsTextMark(std::string_view(cell).substr(1))) cell.erase(0, 1);
  return cell;
}

// The records of a CSV text: quoted cells with doubled quotes, CRLF or LF.
std::vector<SheetLine> SplitCsv(std::string_view text, char delimiter) {
  std::vector<SheetLine> lines;
  SheetLine current{.line = 1, .cells = {}};
  std::string cell;
  std::size_t line = 1;
  bool quoted = false, any = false;
  const auto end_cell = [&] {
    current.cells.push_back(Unmarked(std::move(cell)));
    cell.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        cell += c;
      }
      continue;
    }
    any = true;
    if (c == '"') {
      quoted = true;
    } else if (c == delimiter) {
      end_cell();
    } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      if (c == '\r') ++i;
      end_cell();
      lines.push_back(std::move(current));
      current = SheetLine{.line = ++line, .cells = {}};
      any = false;
    } else {
      cell += c;
    }
  }
  if (any) {
    end_cell();
    lines.push_back(std::move(current));
  }
  return lines;
}

char SheetDelimiter(std::string_view text) {
  constexpr std::string_view kFirst = "student";
  const std::size_t at = text.starts_with('"') ? kFirst.size() + 2 : kFirst.size();
  return text.size() > at && (text[at] == ';' || text[at] == '\t') ? text[at] : ',';
}

// A number the sheet or a protocol holds, whichever decimal mark it has.
std::optional<long double> ValueOf(const std::string& text, char separator) {
  try {
    std::string same = text;
    std::replace(same.begin(), same.end(), separator == ',' ? '.' : ',', separator);
    return ParseParameter(same, separator);
  } catch (const Exception&) {
    return std::nullopt;
  }
}

bool SameValues(const std::array<std::string, kFieldCount>& assigned, const ProtocolRecord& record) {
  for (std::size_t f = 0; f < kFieldCount; ++f) {
    const std::optional<long double> a = ValueOf(assigned[f], '.'), b = ValueOf(record.fields[f], record.separator);
    if (!a || !b || *a != *b) return false;
  }
  return true;
}

std::string ValuesText(const std::array<std::string, kFieldCount>& fields) {
  std::string text;
  for (std::size_t f = 0; f < kFieldCount; ++f)
    text += (f ? ", " : "") + std::string(kFieldNames[f]) + " = " + fields[f];
  return text;
}

std::string StudentText(const Assignment& a) {
  return "«" + a.student + "»" + (a.group.empty() ? "" : " (" + a.group + ")");
}

}  // namespace

bool LooksLikeAssignmentSheet(std::string_view text) {
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  const char d = SheetDelimiter(text);
  std::string start = "student,group,file,values,";
  std::replace(start.begin(), start.end(), ',', d);
  std::string quoted = "\"student\",\"group\",\"file\",\"values\",";
  std::replace(quoted.begin(), quoted.end(), ',', d);
  return text.starts_with(start) || text.starts_with(quoted);
}

std::vector<Assignment> ReadAssignmentSheet(const std::string& path) {
  std::string_view text;
  const std::string bytes = ReadRegularFile(path, kMaxSheetBytes);
  text = bytes;
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  const auto fail = [&](std::size_t line, const std::string& why) {
    throw ProtocolReadError(
        EscapedControls(path) + ": " +
        (line ? Substituted(Translated("twoport::Readings", "строка %1: "), {std::to_string(line)}) : "") + why);
  };
  const std::vector<SheetLine> lines = SplitCsv(text, SheetDelimiter(text));
  if (lines.empty()) fail(0, Translated("twoport::Readings", "пустой файл, а не лист заданий (--assign)"));
  const std::vector<std::string>& names = lines.front().cells;
  const auto column = [&](const char* name) {
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
      fail(1, Substituted(Translated("twoport::Readings",
                                     "ожидался лист заданий (--assign) со столбцом «%1», такого столбца нет"),
                          {name}));
    return static_cast<std::size_t>(found - names.begin());
  };
  const std::size_t student = column("student"), group = column("group"), n = column("n");
  std::array<std::size_t, kFieldCount> fields{};
  for (std::size_t f = 0; f < kFieldCount; ++f) fields[f] = column(kFieldNames[f]);

  std::vector<Assignment> sheet;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const SheetLine& l = lines[i];
    if (std::all_of(l.cells.begin(), l.cells.end(), [](const std::string& c) { return c.empty(); })) continue;
    if (l.cells.size() != names.size())
      fail(l.line, Substituted(Translated("twoport::Readings", "ожидалось полей %1, найдено %2"),
                               {std::to_string(names.size()), std::to_string(l.cells.size())}));
    Assignment a{.student = l.cells[student], .group = l.cells[group], .variant = 0, .fields = {}};
    const std::string& number = l.cells[n];
    if (number.empty() || number.size() > 5 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
      fail(l.line, Substituted(Translated("twoport::Readings", "ожидался номер варианта в столбце «n», найдено «%1»"),
                               {EscapedControls(number)}));
    a.variant = std::stoi(number);
    for (std::size_t f = 0; f < kFieldCount; ++f) {
      a.fields[f] = l.cells[fields[f]];
      if (!ValueOf(a.fields[f], '.'))
        fail(l.line, Substituted(Translated("twoport::Readings", "ожидалось значение %1, найдено «%2»"),
                                 {kFieldNames[f], EscapedControls(a.fields[f])}));
    }
    if (a.student.empty())
      fail(l.line, Translated("twoport::Readings", "ожидалось имя студента в столбце «student», найдено пустое поле"));
    sheet.push_back(std::move(a));
  }
  if (sheet.empty()) fail(0, Translated("twoport::Readings", "в листе заданий нет ни одного студента"));
  return sheet;
}

std::optional<std::size_t> AssignedRow(const std::vector<Assignment>& sheet, const ProtocolHeader& header,
                                       std::string& why) {
  if (!header.student.empty()) {
    std::vector<std::size_t> named;
    for (std::size_t i = 0; i < sheet.size(); ++i)
      if (sheet[i].student == header.student && (header.group.empty() || sheet[i].group == header.group))
        named.push_back(i);
    if (named.size() == 1) return named.front();
    const std::string who = "«" + header.student + "»" + (header.group.empty() ? "" : " (" + header.group + ")");
    why = Substituted(named.empty()
                          ? Translated("twoport::Readings", "студента %1 нет в листе заданий")
                          : Translated("twoport::Readings",
                                       "в листе заданий несколько студентов %1, а группа в заголовке не указана"),
                      {who});
    return std::nullopt;
  }
  if (!header.variant.empty()) {
    for (std::size_t i = 0; i < sheet.size(); ++i)
      if (std::to_string(sheet[i].variant) == header.variant) return i;
    why = Substituted(Translated("twoport::Readings", "варианта %1 нет в листе заданий"), {header.variant});
    return std::nullopt;
  }
  why = Translated("twoport::Readings",
                   "в заголовке протокола нет ни студента, ни варианта: чей он, по листу заданий не сказать");
  return std::nullopt;
}

std::vector<std::string> AssignmentReasons(const std::vector<Assignment>& sheet, const ProtocolHeader& header,
                                           const std::vector<ProtocolRecord>& records) {
  std::string why;
  const std::optional<std::size_t> row = AssignedRow(sheet, header, why);
  if (!row) return {why};
  const Assignment& assigned = sheet[*row];
  std::vector<std::string> reasons;
  if (!header.variant.empty() && header.variant != std::to_string(assigned.variant))
    reasons.push_back(
        Substituted(Translated("twoport::Readings", "в заголовке вариант %1, а студенту %2 выдан вариант %3"),
                    {header.variant, StudentText(assigned), std::to_string(assigned.variant)}));
  const auto other = std::find_if(records.begin(), records.end(),
                                  [&](const ProtocolRecord& r) { return !SameValues(assigned.fields, r); });
  if (other == records.end()) return reasons;
  const std::size_t n = static_cast<std::size_t>(other - records.begin()) + 1;
  const auto more =
      std::count_if(other + 1, records.end(), [&](const ProtocolRecord& r) { return !SameValues(assigned.fields, r); });
  std::string reason = Substituted(Translated("twoport::Readings", "значения элементов строки №%1 (%2)"),
                                   {std::to_string(n), ValuesText(other->fields)});
  if (more > 0) reason += Substituted(Translated("twoport::Readings", " и ещё %1 строк"), {std::to_string(more)});
  const auto owner =
      std::find_if(sheet.begin(), sheet.end(), [&](const Assignment& a) { return SameValues(a.fields, *other); });
  if (owner != sheet.end())
    reason += Substituted(Translated("twoport::Readings", " — варианта %1, выданного студенту %2"),
                          {std::to_string(owner->variant), StudentText(*owner)});
  else
    reason += Translated("twoport::Readings", " — не выданные студенту");
  reason += Substituted(Translated("twoport::Readings", "; студенту %1 выдан вариант %2: %3"),
                        {StudentText(assigned), std::to_string(assigned.variant), ValuesText(assigned.fields)});
  reasons.push_back(std::move(reason));
  return reasons;
}

}  // namespace twoport
