// The teacher's sheet.csv (tools/assignments.h) read back, and a protocol
// checked against it: its header names the student, the sheet gives the
// element values that student was handed.
//
//   ReadAssignmentSheet("class/sheet.csv")
//     -> {{.student = "Иванов Иван", .group = "ЭТ-21", .variant = 1, .fields = {"17", "0,37", "47", "90"}}, …}
//   MatchSheet(sheet, {.student = "Иванов Иван", .group = "ЭТ-21"}, records)
//     -> {.row = 0, .reasons = {}} when every row has R1 17, L1 0,37, R 47, C1 90;
//        {.row = 0, .reasons = {{"other_values", "значения элементов строки №1 (R1 = 54, …) — варианта 2,
//          выданного студенту «Петрова Анна» (ЭТ-21); студенту «Иванов Иван» (ЭТ-21) выдан вариант 1: …"}}}
//        for another's;
//   MatchSheet(sheet, {.student = "Ивaнов Иван" (a Latin a), .variant = "1"}, records of variant 1)
//     -> {.row = 0, .notes = {{"name_differs", "в заголовке «Ивaнов Иван», в листе заданий у варианта 1
//          «Иванов Иван» (с 3-го знака: U+0061 вместо U+0430)"}}}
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
  std::string file;                             // the variant file's name, as the sheet gives it
  std::string values;                           // "shown", "hidden", or "removed"
  bool removed = false;                         // "values" is "removed": the student left, the number stays taken
  std::string line;                             // the record's bytes as the sheet holds them, without the line end
  // Who computes the tables and the tolerance, from the columns results and
  // tolerance (a sheet written before them: shown, the default tolerance).
  ResultsPolicy results = ResultsPolicy::kShown;
  Tolerance tolerance{};
};

// Why a protocol is not accepted, or a note on one that is: a stable code
// for programs beside the text for people.
//   {"not_in_sheet", "студента «Никто» (ЭТ-22) нет в листе заданий"}
struct VerdictReason {
  std::string code;
  std::string text;

  bool operator==(const VerdictReason&) const = default;
};

// The sheet's rows in its order. Its first line names the columns
// (student, group and n, R1, L1, R, C1 among them, in any order; file and
// values when it has them); the
// delimiter ",", ";" or a tab, as the protocol's reader takes them, a BOM,
// quoted cells and the text mark. Throws ProtocolReadError (the file's name
// first, then the line) for a file that cannot be read or is no sheet.
std::vector<Assignment> ReadAssignmentSheet(const std::string& path);

// The sheet's row a protocol is the work of, and what keeps it from being
// that student's own.
struct SheetMatch {
  std::optional<std::size_t> row;      // the student the header names
  std::vector<VerdictReason> reasons;  // empty when the values are that student's own
  std::vector<VerdictReason> notes;    // "name_differs": accepted, the header's name not the sheet's
  bool own() const { return row.has_value() && reasons.empty(); }
};

// The row of the sheet a protocol's header names, compared as people write
// names (tools/person-names.h: NFC, blanks, ё = е, the group's case): the
// student and group (the group may be left out when the name is the only
// one), else the variant number alone; a name the sheet lacks whose
// variant number and element values are one student's is that student,
// with a note showing where the names differ. A removed student names no
// row. The reasons (codes not_in_sheet, ambiguous_name, removed_student,
// no_student, variant_mismatch, other_values) say why the protocol is not
// its student's own work: every row's element values must be the ones
// assigned (compared as numbers: "0,37" and "0.370" are one value).
SheetMatch MatchSheet(const std::vector<Assignment>& sheet, const ProtocolHeader& header,
                      const std::vector<ProtocolRecord>& records);

// Whether every record has the values of the assignment.
bool HasValuesOf(const Assignment& assignment, const std::vector<ProtocolRecord>& records);

// "«Иванов Иван» (ЭТ-21)"
std::string StudentText(const Assignment& assignment);

// Whether the text begins as sheet.csv does ("student,group,file,values,"
// with any of the three delimiters, after a BOM): a file a folder of
// protocols may hold that is not one of them.
bool LooksLikeAssignmentSheet(std::string_view text);

}  // namespace twoport
