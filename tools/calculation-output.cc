/*
 * Checks a student's own calculation against the protocol it belongs to and renders the outcome as
 * text, CSV cells or JSON. FileCalculationOf decides whether there is anything to check and, if
 * so, runs CheckCalculation. The optional it returns is what the shortfall test and the CSV and
 * JSON writers take, with an empty one meaning that there is no calculation to show.
 * WriteCalculationText takes the value itself, so its caller has to test the optional first.
 */
#include "tools/calculation-output.h"

#include "bench/translation.h"
#include "exercise/protocol-file.h"
#include "tools/readings-output.h"

namespace twoport {

std::optional<FileCalculation> FileCalculationOf(const Derivation& derivation, const StudentCalculation& student,
                                                 const std::optional<std::pair<ResultsPolicy, Tolerance>>& assigned) {
  // A sheet policy other than kShown means the student had to compute, so an empty section is then
  // checked like any other instead of passing for a protocol without a calculation.
  const bool to_compute = assigned ? assigned->first != ResultsPolicy::kShown : false;
  if (student.empty() && !to_compute) return std::nullopt;
  StudentCalculation checked = student;
  if (assigned) {
    // The teacher's sheet, not the file, says how near is near enough.
    checked.results = assigned->first;
    checked.tolerance = assigned->second;
  }
  return FileCalculation{checked.results, checked.tolerance, student.checks, CheckCalculation(derivation, checked)};
}

// A missing calculation is a shortfall of its own, with its own message. Reaching the limit
// exactly passes: 38 right of 42 is about 90.48 %, which fails a limit of 95 but would meet one of
// 90.
std::optional<std::string> CalculationShortfall(const std::optional<FileCalculation>& calculation, double percent) {
  if (!calculation)
    return Substituted(
        Translated("twoport::Readings", "расчёта студента в протоколе нет, а нужно не меньше %1 % верно"),
        {FormatNumber(percent, '.')});
  if (calculation->check.percent_right() >= percent) return std::nullopt;
  return Substituted(Translated("twoport::Readings", "в расчёте верно %1 из %2 ячеек (%3 %), а нужно не меньше %4 %"),
                     {std::to_string(calculation->check.right), std::to_string(calculation->check.counted()),
                      FormatNumber(calculation->check.percent_right(), '.'), FormatNumber(percent, '.')});
}

void WriteCalculationText(const FileCalculation& calculation, std::ostream& out) {
  out << EscapedControls(CalculationSummary(calculation.check)) << "\n";
  for (const TableCount& table : calculation.check.tables) out << "  " << TableCountText(table) << "\n";
}

std::string CalculationCsvCells(const std::optional<FileCalculation>& calculation) {
  // Sixteen commas separate seventeen empty cells: five totals and three counts for each of four
  // tables, as in kCalculationCsvColumns. A column added there needs one more comma here.
  if (!calculation) return std::string(16, ',');
  const CalculationCheck& c = calculation->check;
  std::string names;
  for (const std::string& name : c.wrong_names) names += (names.empty() ? "" : "; ") + name;
  std::string cells = std::to_string(c.right) + "," + std::to_string(c.wrong) + "," + std::to_string(c.empty) + "," +
                      std::to_string(c.uncounted) + "," + CsvField(names);
  // The columns are named for tables 2 to 5, so the cells line up only while c.tables holds those
  // four in that order. The uncounted cells of a table have no column; the JSON gives them.
  for (const TableCount& t : c.tables)
    cells += "," + std::to_string(t.right) + "," + std::to_string(t.wrong) + "," + std::to_string(t.empty);
  return cells;
}

std::string CalculationJson(const std::optional<FileCalculation>& calculation) {
  if (!calculation) return "null";
  const CalculationCheck& c = calculation->check;
  // The point whatever the locale: JSON's number.
  const std::string percent = FormatNumber(c.percent_right(), '.');
  std::string json = "{\"results\": " + JsonString(std::string(ResultsPolicyName(calculation->results))) +
                     ", \"tolerance\": " + JsonString(ToleranceText(calculation->tolerance)) +
                     ", \"checks\": " + std::to_string(calculation->checks) +
                     ", \"right\": " + std::to_string(c.right) + ", \"wrong\": " + std::to_string(c.wrong) +
                     ", \"empty\": " + std::to_string(c.empty) + ", \"uncounted\": " + std::to_string(c.uncounted) +
                     ", \"percent_right\": " + percent + ", \"tables\": [";
  for (std::size_t i = 0; i < c.tables.size(); ++i) {
    const TableCount& t = c.tables[i];
    // The std::string in the middle makes "+" join text; two bare literals could not be added.
    json += (i ? ", " : "") + std::string("{\"table\": ") + std::to_string(t.table) +
            ", \"right\": " + std::to_string(t.right) + ", \"wrong\": " + std::to_string(t.wrong) +
            ", \"empty\": " + std::to_string(t.empty) + ", \"uncounted\": " + std::to_string(t.uncounted) + "}";
  }
  json += "], \"cells\": [";
  for (std::size_t i = 0; i < c.cells.size(); ++i) {
    const CellMark& m = c.cells[i];
    json += (i ? ",\n        " : "\n        ") + std::string("{\"name\": ") + JsonString(m.cell.name) +
            ", \"table\": " + std::to_string(TableNumber(m.cell.table)) + ", \"text\": " + JsonString(m.text) +
            ", \"reference\": " + JsonString(ReferenceText(m.cell, '.')) +
            ", \"mark\": " + JsonString(std::string(MarkName(m.mark))) + ", \"why\": " + JsonString(m.why) + "}";
  }
  json += c.cells.empty() ? "]}" : "\n      ]}";
  return json;
}

}  // namespace twoport
