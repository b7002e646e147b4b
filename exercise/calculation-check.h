// The student's cells of the derived tables, what each should hold, and the
// check of what the student typed.
//
// Under results = check or hidden (exercise/results-policy.h) every derived
// cell of the tables 2 to 5, and of table 2's check, is the student's: the
// tables take the layout of a hidden variant (nothing from the element
// values), each derived cell empty until typed. Each cell's reference is
// the derivation from the student's own rows (Derive), never the exact
// values of the elements, so an honest student whose readings are rounded
// is right.
//
// A value is right when its modulus is within tolerance.modulus_percent of
// the reference's and its angle within tolerance.angle_degrees (a real's
// angle is its sign: 0° or 180°); an angle cell (φ, b) within
// angle_degrees; a difference in % within modulus_percent points; L or C
// when it is the reference's. A cell whose reference is unknown (the sign
// of φ cannot be told and was not set by hand) says why and is not counted.
//
//   the default bench's eight rows, "z 1хх" = "94,3 Ом" (reference 94,34 Ω) -> right
//   "z 1хх" = "95,4" (1,1 % over)                                           -> wrong
//   "B" = "2∠" -> wrong, "после ∠ нет угла" (a text from a file; the window refuses it)
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "exercise/derivation-tables.h"
#include "exercise/load-characteristic.h"
#include "exercise/protocol-derivation.h"
#include "exercise/student-calculation.h"
#include "exercise/student-value.h"

namespace twoport {

// The tables that hold the student's cells, in the window's order.
enum class StudentTableKind { kImpedances, kImpedanceCheck, kCoefficients, kDerived, kLoadCheck };
inline constexpr std::array<StudentTableKind, 5> kStudentTables{
    StudentTableKind::kImpedances, StudentTableKind::kImpedanceCheck, StudentTableKind::kCoefficients,
    StudentTableKind::kDerived, StudentTableKind::kLoadCheck};
// 2, 2, 3, 4, 5: the check counts with table 2.
int TableNumber(StudentTableKind kind);

struct StudentCell {
  // The cell's name: its key in the file and in the teacher's check, never
  // translated: "z 1хх", "φ 2кз", "B", "Т Z1", "Zc2", "η №9".
  std::string name;
  StudentTableKind table = StudentTableKind::kImpedances;
  std::size_t row = 0, column = 0;  // in StudentTableOf's table
  Quantity quantity = Quantity::kRatio;
  Shape shape = Shape::kReal;
  Known<Complex> reference;  // in the quantity's base (ReadStudentValue); ±1 for L and C
};

// Every student cell of the derivation, table by table, row by row.
std::vector<StudentCell> StudentCells(const Derivation& d);

enum class Mark { kEmpty, kRight, kWrong, kUncounted };

struct CellMark {
  StudentCell cell;
  std::string text;  // as typed; empty when not filled
  Mark mark = Mark::kEmpty;
  std::string why;  // kUncounted: the reference's reason; kWrong of a text that is no value: why
};

// The mark of one text against one cell, the text read with ReadStudentValue.
CellMark MarkOf(const StudentCell& cell, const std::string& text, const Tolerance& tolerance);

struct TableCount {
  int table = 2;
  std::size_t right = 0, wrong = 0, empty = 0, uncounted = 0;
};

struct CalculationCheck {
  std::vector<CellMark> cells;         // StudentCells' order
  std::array<TableCount, 4> tables{};  // 2, 3, 4, 5
  std::size_t right = 0, wrong = 0, empty = 0, uncounted = 0;
  std::vector<std::string> wrong_names;  // in the cells' order

  std::size_t counted() const { return right + wrong + empty; }
  // right of counted in %, 0 with nothing counted.
  double percent_right() const;
};

// Every cell marked, with the calculation's tolerance.
CalculationCheck CheckCalculation(const Derivation& d, const StudentCalculation& calculation);

// "расчёт: 38 из 42 верно; неверно: B, Zc2, g" (the names as in the file,
// at most kShownWrongNames of them, then "…"); "; не заполнено: 3" when
// cells are empty; "; не считаются: 2" for cells without a reference.
inline constexpr std::size_t kShownWrongNames = 12;
std::string CalculationSummary(const CalculationCheck& check);
// "таблица 2: верно 22, неверно 1, не заполнено 1"
std::string TableCountText(const TableCount& count);

// The text of a reference for the teacher: "94.34", "76.79∠4.861°", "L";
// "" when unknown.
std::string ReferenceText(const StudentCell& cell, char separator);

// "верно", "неверно", or "" for the other marks.
std::string MarkText(Mark mark);
// The machine's names: "empty", "right", "wrong", "uncounted".
std::string_view MarkName(Mark mark);

// One table as the student fills it: the layout of a hidden variant, the
// program's values left out, each student cell holding the text typed (the
// reason, when its reference is unknown). cells: the table's, each with its
// place and mark.
struct StudentTable {
  TextTable table;
  std::vector<CellMark> cells;
};
StudentTable StudentTableOf(StudentTableKind kind, const Derivation& d, const StudentCalculation& calculation,
                            char separator);

// The load characteristic as the student's own calculation leaves it: the
// measured points alone. Both curves would show the calculated readings of
// table 5 (the one from the tests' A, B, C, D, and the one from the
// elements, which lies within a fraction of a per cent of it); each is
// unknown with kCurvesAreTheStudents.
inline constexpr char kCurvesAreTheStudents[] =
    TWOPORT_TRANSLATABLE("twoport::Calculation", "расчёт — часть работы студента");
std::array<LoadCharacteristic, 2> StudentsLoadCharacteristics(std::span<const ProtocolRecord> records,
                                                              const Derivation& d);

// Whether a cell's mark may be shown to the student: under check, a right or
// wrong cell whose text the last check marked.
bool MarkShown(const StudentCalculation& calculation, const CellMark& cell);

}  // namespace twoport
