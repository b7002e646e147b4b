/*
 * Reads a CSV sheet that gives each student a variant with its element values, and decides whose
 * work a protocol is and whether its records hold the values given out. ReadAssignmentSheet splits
 * the text into records, finds columns by their header names and throws on the first bad row.
 * MatchSheet takes those rows with a protocol's header and records, looks for the student by name
 * and then by variant number, and gathers coded reasons and notes. Element values are compared as
 * parsed numbers, so spelling and decimal mark do not matter. A match holds an index into the
 * sheet, so it is good only while the rows keep their order.
 */
#include "tools/assignment-check.h"

#include <algorithm>

#include "bench/errors.h"
#include "bench/parse-parameter.h"
#include "bench/translation.h"
#include "exercise/whole-file.h"
#include "tools/person-names.h"
#include "tools/protocol-check.h"

namespace twoport {

namespace {

// A sheet is small: a line a student, at most kMaxVariants of them.
constexpr std::size_t kMaxSheetBytes = 16 * kMebibyte;
constexpr std::string_view kBom = "\xEF\xBB\xBF";
// The order here is the index order of the fields arrays in assignments and protocol records, so
// fields[1] is L1 throughout.
constexpr std::array<const char*, kFieldCount> kFieldNames = {"R1", "L1", "R", "C1"};
// This text in the "values" column marks a student as removed. The row stays in the sheet, so that
// the student can still be recognised, but its variant number and values no longer count as given
// out.
constexpr std::string_view kRemovedValues = "removed";

// Holds a record twice: as decoded cells, and as a byte range from which its original text can be
// copied with quotes and marks intact.
struct SheetLine {
  std::size_t line = 0;  // from 1, where the record begins
  std::vector<std::string> cells;
  std::size_t begin = 0, end = 0;  // the record's bytes in the text, its line end not counted
};

// The text mark a CSV writer puts before a formula-like text, taken off.
std::string Unmarked(std::string cell) {
  // The quote goes only when the text after it would need a mark. A cell that merely starts with
  // an apostrophe keeps it.
  if (cell.starts_with('\'') && NeedsTextMark(std::string_view(cell).substr(1))) cell.erase(0, 1);
  return cell;
}

// The records of a CSV text: quoted cells with doubled quotes, CRLF or LF.
std::vector<SheetLine> SplitCsv(std::string_view text, char delimiter) {
  std::vector<SheetLine> lines;
  SheetLine current{.line = 1, .cells = {}, .begin = 0, .end = 0};
  std::string cell;
  std::size_t line = 1;
  // The second flag says that the current record has begun. It is false after a line end, so a
  // text that ends in one gets no extra empty record.
  bool quoted = false, any = false;
  const auto end_cell = [&] {
    current.cells.push_back(Unmarked(std::move(cell)));
    // A moved-from string has no promised content, so it is cleared before the next cell is built
    // in it.
    cell.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // The doubled quote has to be tested before the single one, or its first half would close
      // the cell.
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
      // The end is taken before a CR is stepped over, so the range holds neither CR nor LF. A CR
      // with no LF after it is ordinary cell text.
      current.end = i;
      if (c == '\r') ++i;
      end_cell();
      lines.push_back(std::move(current));
      // The index now stands on the LF in both cases, so the next record begins one byte after it.
      current = SheetLine{.line = ++line, .cells = {}, .begin = i + 1, .end = 0};
      any = false;
    } else {
      cell += c;
    }
  }
  // Keeps a last record that has no line end of its own.
  if (any) {
    current.end = text.size();
    end_cell();
    lines.push_back(std::move(current));
  }
  return lines;
}

// Judges by the byte after the first header name: index 7 for a bare student, 9 for a quoted one.
// Anything but a semicolon or a tab there, or a text too short, means a comma. A byte order mark
// has to be off already, as it would shift the index.
char SheetDelimiter(std::string_view text) {
  constexpr std::string_view kFirst = "student";
  const std::size_t at = text.starts_with('"') ? kFirst.size() + 2 : kFirst.size();
  return text.size() > at && (text[at] == ';' || text[at] == '\t') ? text[at] : ',';
}

// A number the sheet or a protocol holds, whichever decimal mark it has.
std::optional<long double> ValueOf(const std::string& text, char separator) {
  try {
    std::string same = text;
    // The other decimal mark is turned into the expected one first, so "0,3" and "0.3" give the
    // same number with either separator. Text that cannot be parsed gives no value instead of an
    // exception.
    std::replace(same.begin(), same.end(), separator == ',' ? '.' : ',', separator);
    return ParseParameter(same, separator);
  } catch (const Exception&) {
    return std::nullopt;
  }
}

bool SameValues(const std::array<std::string, kFieldCount>& assigned, const ProtocolRecord& record) {
  for (std::size_t f = 0; f < kFieldCount; ++f) {
    const std::optional<long double> a = ValueOf(assigned[f], '.'), b = ValueOf(record.fields[f], record.separator);
    // The parsed numbers have to be exactly equal, with no tolerance. A field that does not parse
    // on either side counts as different.
    if (!a || !b || *a != *b) return false;
  }
  return true;
}

// Gives, for example, "R1 = 54, L1 = 0.3, R = 86, C1 = 200".
std::string ValuesText(const std::array<std::string, kFieldCount>& fields) {
  std::string text;
  for (std::size_t f = 0; f < kFieldCount; ++f)
    text += (f ? ", " : "") + std::string(kFieldNames[f]) + " = " + fields[f];
  return text;
}

// Has the shape of StudentText, but escapes control characters, because this text comes from the
// protocol's header and goes into messages.
std::string HeaderStudentText(const ProtocolHeader& header) {
  return "«" + EscapedControls(header.student) + "»" +
         (header.group.empty() ? "" : " (" + EscapedControls(header.group) + ")");
}

bool SameGroup(const std::string& a, const std::string& b) { return GroupKey(a) == GroupKey(b); }

// The sheet's student nearest the name, when only a few code points apart:
// what a look-alike letter or a stray mark makes of a name.
std::optional<std::size_t> NearestName(const std::vector<Assignment>& sheet, const std::string& name) {
  constexpr std::size_t kNear = 3;
  std::optional<std::size_t> nearest;
  // Starting one past the limit lets distances 0 to 3 through and refuses 4. The strict comparison
  // below keeps the first row among equally near ones.
  std::size_t best = kNear + 1;
  const std::string key = NameKey(name);
  for (std::size_t i = 0; i < sheet.size(); ++i) {
    const std::size_t distance = CodePointDistance(key, NameKey(sheet[i].student));
    if (distance < best) {
      best = distance;
      nearest = i;
    }
  }
  return nearest;
}

// The reasons the records are not the assigned student's own values.
std::vector<VerdictReason> ValueReasons(const std::vector<Assignment>& sheet, const Assignment& assigned,
                                        const std::vector<ProtocolRecord>& records) {
  // Gives one reason at most: the first record that differs is described in full, and the later
  // ones are only counted.
  const auto other = std::find_if(records.begin(), records.end(),
                                  [&](const ProtocolRecord& r) { return !SameValues(assigned.fields, r); });
  if (other == records.end()) return {};
  // Records are numbered from 1 in the message, so an iterator two past the start is record 3.
  const std::size_t n = static_cast<std::size_t>(other - records.begin()) + 1;
  const auto more =
      std::count_if(other + 1, records.end(), [&](const ProtocolRecord& r) { return !SameValues(assigned.fields, r); });
  std::string reason = Substituted(Translated("twoport::Readings", "значения элементов строки №%1 (%2)"),
                                   {std::to_string(n), EscapedControls(ValuesText(other->fields))});
  if (more > 0) reason += Substituted(Translated("twoport::Readings", " и ещё %1 строк"), {std::to_string(more)});
  // Looks for the student whose values these are, so that the message can name them. Removed rows
  // are passed over, and a set of values found in no other row is reported as not given out.
  const auto owner = std::find_if(sheet.begin(), sheet.end(),
                                  [&](const Assignment& a) { return !a.removed && SameValues(a.fields, *other); });
  if (owner != sheet.end())
    reason += Substituted(Translated("twoport::Readings", " — варианта %1, выданного студенту %2"),
                          {std::to_string(owner->variant), StudentText(*owner)});
  else
    reason += Translated("twoport::Readings", " — не выданные студенту");
  reason += Substituted(Translated("twoport::Readings", "; студенту %1 выдан вариант %2: %3"),
                        {StudentText(assigned), std::to_string(assigned.variant), ValuesText(assigned.fields)});
  return {{"other_values", reason}};
}

}  // namespace

std::string StudentText(const Assignment& a) {
  return "«" + a.student + "»" + (a.group.empty() ? "" : " (" + a.group + ")");
}

bool HasValuesOf(const Assignment& assignment, const std::vector<ProtocolRecord>& records) {
  // With no records all_of would be true, and a protocol without a single measurement would count
  // as having the assigned values. The check for empty prevents that.
  return !records.empty() && std::all_of(records.begin(), records.end(),
                                         [&](const ProtocolRecord& r) { return SameValues(assignment.fields, r); });
}

// Looks only at the start of the header, with the four names in this order and either all bare or
// all quoted. ReadAssignmentSheet is less strict, as it finds its columns in any order.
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
  // The view points into bytes, which therefore has to stay alive and unchanged until the rows are
  // built. Each row takes copies.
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
  // For columns that may be absent. Then file and values stay empty, nobody counts as removed, and
  // results and tolerance keep the defaults of Assignment.
  const auto optional_column = [&](const char* name) -> std::optional<std::size_t> {
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) return std::nullopt;
    return static_cast<std::size_t>(found - names.begin());
  };
  const std::optional<std::size_t> file = optional_column("file"), values = optional_column("values");
  std::array<std::size_t, kFieldCount> fields{};
  for (std::size_t f = 0; f < kFieldCount; ++f) fields[f] = column(kFieldNames[f]);
  const auto results = optional_column("results"), tolerance = optional_column("tolerance");

  std::vector<Assignment> sheet;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const SheetLine& l = lines[i];
    // Skips blank lines and rows of bare delimiters. This has to come before the count of cells,
    // since a blank line has one cell and would fail it.
    if (std::all_of(l.cells.begin(), l.cells.end(), [](const std::string& c) { return c.empty(); })) continue;
    // Every column index is below the number of header cells, so this check also keeps the lookups
    // below within the row.
    if (l.cells.size() != names.size())
      fail(l.line, Substituted(Translated("twoport::Readings", "ожидалось полей %1, найдено %2"),
                               {std::to_string(names.size()), std::to_string(l.cells.size())}));
    Assignment a{.student = l.cells[student],
                 .group = l.cells[group],
                 .variant = 0,
                 .fields = {},
                 .file = file ? l.cells[*file] : std::string(),
                 .values = values ? l.cells[*values] : std::string(),
                 .removed = values && l.cells[*values] == kRemovedValues,
                 .line = std::string(text.substr(l.begin, l.end - l.begin))};
    const std::string& number = l.cells[n];
    // At most five digits and nothing else, so the number cannot exceed 99999 and stoi can neither
    // overflow nor throw.
    if (number.empty() || number.size() > 5 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
      fail(l.line, Substituted(Translated("twoport::Readings", "ожидался номер варианта в столбце «n», найдено «%1»"),
                               {EscapedControls(number)}));
    a.variant = std::stoi(number);
    for (std::size_t f = 0; f < kFieldCount; ++f) {
      // The text is kept as typed and only tested for being a number, so messages show the sheet's
      // own spelling.
      a.fields[f] = l.cells[fields[f]];
      if (!ValueOf(a.fields[f], '.'))
        fail(l.line, Substituted(Translated("twoport::Readings", "ожидалось значение %1, найдено «%2»"),
                                 {kFieldNames[f], EscapedControls(a.fields[f])}));
    }
    if (a.student.empty())
      fail(l.line, Translated("twoport::Readings", "ожидалось имя студента в столбце «student», найдено пустое поле"));
    if (results) {
      const auto policy = ResultsPolicyOf(l.cells[*results]);
      if (!policy)
        fail(l.line, Substituted(Translated("twoport::Readings",
                                            "ожидалось shown, check или hidden в столбце «results», найдено «%1»"),
                                 {EscapedControls(l.cells[*results])}));
      a.results = *policy;
    }
    if (tolerance) {
      const auto t = ToleranceOf(l.cells[*tolerance]);
      if (!t)
        fail(l.line, Substituted(Translated("twoport::Readings",
                                            "ожидался допуск вида «1 %, 1°» в столбце «tolerance», найдено «%1»"),
                                 {EscapedControls(l.cells[*tolerance])}));
      a.tolerance = *t;
    }
    sheet.push_back(std::move(a));
  }
  // A header with no students under it is an error, so a returned sheet has at least one row.
  if (sheet.empty()) fail(0, Translated("twoport::Readings", "в листе заданий нет ни одного студента"));
  return sheet;
}

// The row is set only when the protocol can be tied to one student. A set row may still come with
// reasons, such as another variant number or other values, while the refusals that return early
// leave it unset.
SheetMatch MatchSheet(const std::vector<Assignment>& sheet, const ProtocolHeader& header,
                      const std::vector<ProtocolRecord>& records) {
  SheetMatch match;
  const auto refuse = [&](const char* code, std::string text) { match.reasons.push_back({code, std::move(text)}); };
  std::optional<std::size_t> by_variant;
  // Numbers are compared as text, so a header with "07" does not match variant 7. If several rows
  // share the number, the last one is taken.
  if (!header.variant.empty())
    for (std::size_t i = 0; i < sheet.size(); ++i)
      if (!sheet[i].removed && std::to_string(sheet[i].variant) == header.variant) by_variant = i;

  if (!header.student.empty()) {
    const std::string key = NameKey(header.student);
    // Rows that fit the name are split into active and removed ones. Without a group in the
    // header, a namesake in any group fits.
    std::vector<std::size_t> named, removed;
    for (std::size_t i = 0; i < sheet.size(); ++i)
      if (NameKey(sheet[i].student) == key && (header.group.empty() || SameGroup(sheet[i].group, header.group)))
        (sheet[i].removed ? removed : named).push_back(i);
    // The variant number is not used to choose between namesakes; the protocol is refused.
    if (named.size() > 1) {
      refuse("ambiguous_name",
             Substituted(Translated("twoport::Readings",
                                    "в листе заданий несколько студентов %1, а группа в заголовке не указана"),
                         {HeaderStudentText(header)}));
      return match;
    }
    // A name that fits one active row decides, even if the header's variant number points to
    // another row. That conflict is reported further down.
    if (named.size() == 1) {
      match.row = named.front();
    } else if (by_variant && HasValuesOf(sheet[*by_variant], records)) {
      // The work is the variant's own: the name was typed otherwise.
      match.row = by_variant;
      const Assignment& a = sheet[*by_variant];
      std::string difference = CodePointDifference(header.student, a.student);
      if (!header.group.empty() && !SameGroup(header.group, a.group))
        difference +=
            (difference.empty() ? "" : "; ") + Substituted(Translated("twoport::Readings", "группа «%1», в листе «%2»"),
                                                           {EscapedControls(header.group), a.group});
      match.notes.push_back(
          {"name_differs",
           Substituted(Translated("twoport::Readings", "в заголовке «%1», в листе заданий у варианта %2 «%3» (%4)"),
                       {EscapedControls(header.student), std::to_string(a.variant), a.student, difference})});
    } else if (!removed.empty()) {
      refuse("removed_student",
             Substituted(Translated("twoport::Readings", "студент %1 выбыл из листа заданий (вариант %2)"),
                         {HeaderStudentText(header), std::to_string(sheet[removed.front()].variant)}));
      return match;
    } else {
      std::string text =
          Substituted(Translated("twoport::Readings", "студента %1 нет в листе заданий"), {HeaderStudentText(header)});
      // The nearest name only makes the message more helpful. The protocol is still refused and no
      // row is set.
      if (const auto nearest = NearestName(sheet, header.student)) {
        const Assignment& a = sheet[*nearest];
        const std::string difference = CodePointDifference(header.student, a.student);
        text += difference.empty()
                    ? Substituted(Translated("twoport::Readings", "; в листе %1"), {StudentText(a)})
                    : Substituted(Translated("twoport::Readings", "; похоже на %1: %2"), {StudentText(a), difference});
      }
      refuse("not_in_sheet", text);
      return match;
    }
  } else if (by_variant) {
    // With no name in the header the number alone picks the row, and the values are still checked
    // below.
    match.row = by_variant;
  } else if (!header.variant.empty()) {
    refuse("not_in_sheet", Substituted(Translated("twoport::Readings", "варианта %1 нет в листе заданий"),
                                       {EscapedControls(header.variant)}));
    return match;
  } else {
    refuse("no_student",
           Translated("twoport::Readings",
                      "в заголовке протокола нет ни студента, ни варианта: чей он, по листу заданий не сказать"));
    return match;
  }

  // The branches that found no row have returned, so the row is set here.
  const Assignment& assigned = sheet[*match.row];
  // Can apply only to a row found by name, since one found by its number agrees with the header
  // already.
  if (!header.variant.empty() && header.variant != std::to_string(assigned.variant))
    refuse("variant_mismatch",
           Substituted(Translated("twoport::Readings", "в заголовке вариант %1, а студенту %2 выдан вариант %3"),
                       {EscapedControls(header.variant), StudentText(assigned), std::to_string(assigned.variant)}));
  for (VerdictReason& reason : ValueReasons(sheet, assigned, records)) match.reasons.push_back(std::move(reason));
  return match;
}

}  // namespace twoport
