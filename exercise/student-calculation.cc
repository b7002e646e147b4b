/*
 * Turns a student's calculation into lines of CSV cells and reads such lines back.
 * CalculationLines puts the version line first, then the settings, then the filled cells.
 * ReadCalculationLines takes that first line's version apart from the rest, judges it, and then
 * goes through the other lines in order. A faulty line does not stop the reading as a rule: the
 * first fault is kept as the problem text, while the good lines still fill the calculation, so a
 * caller has to look at both parts of the result.
 */
#include "exercise/student-calculation.h"

#include <charconv>

#include "bench/translation.h"
#include "exercise/plain-text.h"

namespace twoport {
namespace {

std::string Line(std::size_t line) {
  return Substituted(Translated("twoport::ProtocolFile", "строка %1: "), {std::to_string(line)});
}

// Quotes file text for a message: at most 40 bytes of it, with control bytes turned into '?' so
// that they cannot break up the message.
std::string Shown(std::string_view text) {
  std::string shown(text.substr(0, 40));
  for (char& c : shown)
    if (IsControl(c)) c = '?';
  return "«" + shown + "»";
}

// The number must take up the whole text: "12x" stops before the end and gives nothing, and so
// does a number too large for T. With an unsigned T a minus sign is refused too, but with int "-1"
// is read, so the caller checks the range itself.
template <class T>
std::optional<T> Whole(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::vector<std::vector<std::string>> CalculationLines(const StudentCalculation& calculation) {
  // empty() looks at the results policy, the texts and the count of checks, so a changed tolerance
  // alone writes no section.
  if (calculation.empty()) return {};
  std::vector<std::vector<std::string>> lines;
  lines.push_back({std::string(kCalculationKey), std::to_string(kCalculationVersion)});
  lines.push_back({std::string(kResultsKey), std::string(ResultsPolicyName(calculation.results))});
  lines.push_back({std::string(kToleranceKey), ToleranceText(calculation.tolerance)});
  lines.push_back({std::string(kChecksKey), std::to_string(calculation.checks)});
  for (const auto& [name, text] : calculation.texts) {
    std::vector<std::string> line{name, text};
    // The mark is written beside a text, so a name in `checked` that has no text leaves no trace
    // in the file.
    if (calculation.checked.contains(name)) line.emplace_back(kCheckedValue);
    lines.push_back(std::move(line));
  }
  return lines;
}

ReadCalculation ReadCalculationLines(std::string_view version, std::size_t version_line,
                                     const std::vector<SectionLine>& lines) {
  ReadCalculation read;
  // "0" and "-1" parse as int and fail the lower bound; "1x" fails in Whole. They end in the same
  // message.
  const auto number = Whole<int>(version);
  if (!number || *number < 1) {
    read.problem = Line(version_line) +
                   Substituted(Translated("twoport::ProtocolFile", "ожидался номер версии раздела расчёта, найдено %1"),
                               {Shown(version)});
    return read;
  }
  // Returns before any line is looked at, so the calculation keeps its defaults: lines of a newer
  // version might mean something else.
  if (*number > kCalculationVersion) {
    read.problem =
        Line(version_line) +
        Substituted(Translated("twoport::ProtocolFile", "раздел расчёта версии %1, а программа читает версии до %2"),
                    {std::to_string(*number), std::to_string(kCalculationVersion)});
    return read;
  }
  // Filled in place, so what was read before or after a fault stays in the result.
  StudentCalculation& c = read.calculation;
  std::set<std::string> seen;
  // Keeps the first fault only; later calls change nothing. Lines are visited in file order, so
  // the message names the earliest one.
  const auto fault = [&read](std::size_t line, const std::string& what) {
    if (read.problem.empty()) read.problem = Line(line) + what;
  };
  for (const SectionLine& line : lines) {
    // A spreadsheet pads a line with empty cells.
    std::size_t used = line.cells.size();
    while (used > 0 && line.cells[used - 1].empty()) --used;
    if (used == 0) continue;
    const std::string& key = line.cells[0];
    const std::string value = used > 1 ? line.cells[1] : std::string();
    // The key is noted before its value is judged, so a faulty line also uses up its key: after
    // "checks,x" a line "checks,2" is a duplicate and the count stays 0.
    if (!seen.insert(key).second) {
      fault(line.line, Substituted(Translated("twoport::ProtocolFile",
                                              "ожидалась одна строка «%1» в разделе расчёта, найдена вторая"),
                                   {key}));
      continue;
    }
    if (key == kResultsKey || key == kToleranceKey || key == kChecksKey) {
      // `used` leaves out the empty cells at the end, so "checks,2,," passes, while
      // "checks,2,checked" does not.
      if (used > 2) {
        fault(line.line,
              Substituted(Translated("twoport::ProtocolFile", "ожидалось «%1» и одно значение, найдено больше полей"),
                          {key}));
        continue;
      }
      if (key == kResultsKey) {
        if (const auto policy = ResultsPolicyOf(value)) {
          c.results = *policy;
        } else {
          fault(line.line,
                Substituted(Translated("twoport::ProtocolFile", "ожидалось shown, check или hidden, найдено %1"),
                            {Shown(value)}));
        }
      } else if (key == kToleranceKey) {
        if (const auto tolerance = ToleranceOf(value)) {
          c.tolerance = *tolerance;
        } else {
          fault(line.line,
                Substituted(Translated("twoport::ProtocolFile", "ожидался допуск вида «1 %, 1°», найдено %1"),
                            {Shown(value)}));
        }
      } else if (const auto checks = Whole<std::uint32_t>(value)) {
        // Whole has already refused a sign, a fraction and anything above 4294967295, so no
        // further range check is needed.
        c.checks = *checks;
      } else {
        fault(line.line,
              Substituted(Translated("twoport::ProtocolFile", "ожидалось число проверок, найдено %1"), {Shown(value)}));
      }
      continue;
    }
    // A third cell has one permitted content, the mark; with another word there the line is
    // dropped, text included.
    if (used > 3 || (used == 3 && line.cells[2] != kCheckedValue)) {
      fault(line.line, Substituted(Translated("twoport::ProtocolFile",
                                              "ожидалось имя ячейки, её текст и, может быть, %1, найдено больше"),
                                   {std::string(kCheckedValue)}));
      continue;
    }
    // An empty key gets this far when a later cell is filled, as in ",5": `used` is 2 there and
    // the line is not blank.
    if (HasControl(key) || HasControl(value) || key.empty()) {
      fault(line.line, Translated("twoport::ProtocolFile", "ожидались имя ячейки и её текст без управляющих символов"));
      continue;
    }
    // Leaves before the mark is looked at, so "B,,checked" adds nothing to `checked` and a mark is
    // never stored without its text.
    if (value.empty()) continue;  // an emptied cell
    // Duplicates were turned away above, so a cell arriving here is a new one and would go over
    // the limit. Reading ends here, and settings on later lines are not taken.
    if (c.texts.size() == kMaxCalculationCells) {
      fault(line.line, Substituted(Translated("twoport::ProtocolFile", "в разделе расчёта больше %1 ячеек"),
                                   {std::to_string(kMaxCalculationCells)}));
      break;
    }
    c.texts[key] = value;
    if (used == 3) c.checked.insert(key);
  }
  return read;
}

}  // namespace twoport
