// The teacher's exports of a class, as files: the protocols as a ZIP for
// twoport-readings --verify, and the sheet the protocols are checked
// against. The grades are twoport-readings' own (tools/grades.h).
//
//   ZipOf({{"Иванов_Иван.csv", "…"}, {"sheet.csv", "…"}}) -> the bytes of a ZIP holding both
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "exercise/protocol-file.h"
#include "exercise/results-policy.h"

namespace twoport::server {

// One student of a sheet.csv as --assign writes it, for --assignments.
struct SheetRow {
  std::string student, group, file;
  bool hidden = false;
  int variant = 0;
  std::array<std::string, kFieldCount> values;  // R1, L1, R, C1
  ResultsPolicy results = ResultsPolicy::kShown;
  Tolerance tolerance{};
};
// Begins "student,group,file,values," so that --verify skips it in the folder;
// the columns results and tolerance last when some student computes, as
// --assign --results writes them (a class of the program's own calculation
// gets the sheet it always got).
std::string SheetCsv(const std::vector<SheetRow>& rows);

// A ZIP (deflated, names in UTF-8) of the files in order. Throws
// std::runtime_error when libzip cannot make it.
std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& files);

// A file name for each student's protocol, as --assign names the variant
// files (VariantFileNames), with ".csv":
//   {"Иванов Иван", "../x", "Иванов Иван"} -> {"Иванов_Иван.csv", "x.csv", "Иванов_Иван-2.csv"}
std::vector<std::string> ProtocolFileNames(const std::vector<std::string>& names);

}  // namespace twoport::server
