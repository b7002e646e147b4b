// The student's own calculation in the teacher's check (--verify): what it
// counts of each file, in the three formats.
//
//   text: "расчёт: 38 из 42 верно; неверно: B, Zc2, g", then a line a table,
//         "  таблица 2: верно 22, неверно 1, не заполнено 1"
//   csv:  the columns kCalculationCsvColumns after the file's others
//   json: "calculation": {"results": "check", "tolerance": "1 %, 1°", "checks": 2,
//         "right": 38, "wrong": 3, "empty": 1, "uncounted": 0, "percent_right": 90.48,
//         "tables": [{"table": 2, "right": …}, …],
//         "cells": [{"name": "B", "table": 3, "text": "76∠5°", "reference": "76.79∠4.861°",
//                    "mark": "wrong", "why": ""}, …]} or null
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "exercise/calculation-check.h"
#include "exercise/protocol-derivation.h"
#include "exercise/student-calculation.h"

namespace twoport {

// A file's calculation as checked: the policy and tolerance it was checked
// under (the sheet's for an assigned student, else the file's own).
struct FileCalculation {
  ResultsPolicy results = ResultsPolicy::kShown;
  Tolerance tolerance{};
  std::uint32_t checks = 0;
  CalculationCheck check;
};

// The calculation of a protocol: its student section checked against its
// own rows. Nothing for a protocol of the bench's own calculation (no
// section) unless `assigned` says the student was to compute.
std::optional<FileCalculation> FileCalculationOf(const Derivation& derivation, const StudentCalculation& student,
                                                 const std::optional<std::pair<ResultsPolicy, Tolerance>>& assigned);

// "в расчёте верно 38 из 42 ячеек (90,48 %), а нужно не меньше 95 %": the reason under
// --require-calculation; nothing when the calculation passes.
std::optional<std::string> CalculationShortfall(const std::optional<FileCalculation>& calculation, double percent);

void WriteCalculationText(const FileCalculation& calculation, std::ostream& out);

inline constexpr char kCalculationCsvColumns[] =
    "calculation_right,calculation_wrong,calculation_empty,calculation_uncounted,calculation_wrong_cells,"
    "table2_right,table2_wrong,table2_empty,table3_right,table3_wrong,table3_empty,"
    "table4_right,table4_wrong,table4_empty,table5_right,table5_wrong,table5_empty";
// The cells of kCalculationCsvColumns, each empty without a calculation.
std::string CalculationCsvCells(const std::optional<FileCalculation>& calculation);

std::string CalculationJson(const std::optional<FileCalculation>& calculation);

}  // namespace twoport
