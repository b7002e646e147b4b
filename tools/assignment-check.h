// The teacher's sheet.csv (tools/assignments.h) read back, and a protocol
// checked against it: its header names the student, the sheet gives the
// element values that student was handed.
//
//   ReadAssignmentSheet("class/sheet.csv")
//     -> {{.student = "Иванов Иван", .group = "ЭТ-21", .variant = 1, .fields = {"17", "0,37", "47", "90"}}, …}
//   AssignmentReasons(sheet, {.student = "Иванов Иван", .group = "ЭТ-21"}, records)
//     -> {} when every row has R1 17, L1 0,37, R 47, C1 90;
//        {"значения элементов строки №1 (R1 = 54, L1 = 0,3, R = 86, C1 = 200) — варианта 2
//          (Петрова Анна), а выдан вариант 1: R1 = 17, L1 = 0,37, R = 47, C1 = 90"} for another's
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exercise/protocol-file.h"
#include "exercise/protocol-record.h"
#include "exercise/results-policy.h"

namespace twoport {

struct Assignment {
  std::string student;
  std::string group;  // empty when the list gave none
  std::int32_t variant = 0;
  std::array<std::string, kFieldCount> fields;  // R1, L1, R, C1 as the sheet writes them
  // Who computes the tables and the tolerance, from the columns results and
  // tolerance (a sheet written before them: shown, the default tolerance).
  ResultsPolicy results = ResultsPolicy::kShown;
  Tolerance tolerance{};
};

// The sheet's rows in its order. Its first line names the columns
// (student, group and n, R1, L1, R, C1 among them, in any order); the
// delimiter ",", ";" or a tab, as the protocol's reader takes them, a BOM,
// quoted cells and the text mark. Throws ProtocolReadError (the file's name
// first, then the line) for a file that cannot be read or is no sheet.
std::vector<Assignment> ReadAssignmentSheet(const std::string& path);

// The row of the sheet a protocol's header names: the student and group
// (the group may be left out when the name is the only one), else the
// variant number alone. Nothing when it names none; `why` then says why.
std::optional<std::size_t> AssignedRow(const std::vector<Assignment>& sheet, const ProtocolHeader& header,
                                       std::string& why);

// Why the protocol is not the work of the student it names: an empty list
// when its header names a row of the sheet, the variant number it gives (if
// any) is that row's, and every row's element values are the ones assigned
// (compared as numbers: "0,37" and "0.370" are one value).
std::vector<std::string> AssignmentReasons(const std::vector<Assignment>& sheet, const ProtocolHeader& header,
                                           const std::vector<ProtocolRecord>& records);

// Whether the text begins as sheet.csv does ("student,group,file,values,"
// with any of the three delimiters, after a BOM): a file a folder of
// protocols may hold that is not one of them.
bool LooksLikeAssignmentSheet(std::string_view text);

}  // namespace twoport
