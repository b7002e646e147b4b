// The teacher's exports of a class, as files: the grades for Moodle's
// gradebook import, the protocols as a ZIP for twoport-readings --verify,
// and the sheet the protocols are checked against.
//
//   GradesCsv({{"12345", "", "Иванов Иван", "ЭТ-21", "1", "принят"}})
//     -> ID number,Student,Group,Grade,Feedback\r\n
//        12345,Иванов Иван,ЭТ-21,1,принят\r\n
//   ZipOf({{"Иванов_Иван.csv", "…"}, {"sheet.csv", "…"}}) -> the bytes of a ZIP holding both
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "exercise/protocol-file.h"

namespace twoport::server {

struct GradeRow {
  std::string id_number, email;  // either may be empty
  std::string student, group, grade, feedback;
};

// The columns twoport-readings --grades moodle writes (tools/grades.h):
// "ID number" and "Email address" only when some row has one; every cell
// as its cells are (CsvField: controls escaped, a formula's text marked).
std::string GradesCsv(const std::vector<GradeRow>& rows);

// One student of a sheet.csv as --assign writes it, for --assignments.
struct SheetRow {
  std::string student, group, file;
  bool hidden = false;
  int variant = 0;
  std::array<std::string, kFieldCount> values;  // R1, L1, R, C1
};
// Begins "student,group,file,values," so that --verify skips it in the folder.
std::string SheetCsv(const std::vector<SheetRow>& rows);

// A ZIP (deflated, names in UTF-8) of the files in order. Throws
// std::runtime_error when libzip cannot make it.
std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& files);

// A file name for each student's protocol, as --assign names the variant
// files (VariantFileNames), with ".csv":
//   {"Иванов Иван", "../x", "Иванов Иван"} -> {"Иванов_Иван.csv", "x.csv", "Иванов_Иван-2.csv"}
std::vector<std::string> ProtocolFileNames(const std::vector<std::string>& names);

}  // namespace twoport::server
