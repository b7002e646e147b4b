// The student's own calculation of a protocol: the texts typed into the
// derived cells, and how often «Проверить» marked them. Saved in the
// protocol file as a section after the rows (exercise/protocol-file.h):
//
//   calculation,1
//   results,check
//   tolerance,"1 %, 1°"
//   checks,2
//   z 1хх,"94,34",checked
//   B,"76,8∠4,9° Ом"
//
// The first line names the section and its version; then one line a key:
// results and tolerance as the variant set them (exercise/results-policy.h),
// checks the count of checks, and a line a filled cell: its name
// (exercise/calculation-check.h), the text as typed, and "checked" when the
// last check marked that text. Cells come in the order of their names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "exercise/results-policy.h"

namespace twoport {

struct StudentCalculation {
  ResultsPolicy results = ResultsPolicy::kShown;
  Tolerance tolerance{};
  std::map<std::string, std::string> texts;  // a cell's name -> its text as typed, never empty
  std::set<std::string> checked;             // cells whose text the last check marked
  std::uint32_t checks = 0;                  // how often the student checked

  // Nothing to save: a protocol of the bench's own calculation.
  bool empty() const { return results == ResultsPolicy::kShown && texts.empty() && checks == 0; }
  bool operator==(const StudentCalculation&) const = default;
};

inline constexpr std::string_view kCalculationKey = "calculation";
inline constexpr int kCalculationVersion = 1;
inline constexpr std::string_view kResultsKey = "results";
inline constexpr std::string_view kToleranceKey = "tolerance";
inline constexpr std::string_view kChecksKey = "checks";
inline constexpr std::string_view kCheckedValue = "checked";
// No more cells than a protocol of every load row could have.
inline constexpr std::size_t kMaxCalculationCells = 100000;

// The section's lines as CSV cells, the first line included; none for an
// empty calculation. Precondition: texts are UTF-8 without control bytes.
std::vector<std::vector<std::string>> CalculationLines(const StudentCalculation& calculation);

// One line of the section as read: its line in the file and its cells
// (unquoted, the text mark and the blanks around them taken off).
struct SectionLine {
  std::size_t line = 0;
  std::vector<std::string> cells;
};

// The calculation from the lines after the first (the one of kCalculationKey
// and the version, given as `version`), and the first line that is wrong:
// "строка 24: ожидалось число проверок, найдено «x»". The lines that read
// are kept; a version newer than kCalculationVersion keeps none.
struct ReadCalculation {
  StudentCalculation calculation;
  std::string problem;  // empty when every line read
};
ReadCalculation ReadCalculationLines(std::string_view version, std::size_t version_line,
                                     const std::vector<SectionLine>& lines);

}  // namespace twoport
