// The class check's verdicts as a gradebook import: one row a student of
// the sheet, for Moodle's "Import grades" from a CSV file.
//
//   twoport-readings --verify class/ --assignments class/sheet.csv --names group.txt --grades moodle
//     group.txt:  Иванов Иван;ЭТ-21;12345;ivanov@example.org
//     -> ID number,Email address,Student,Group,Grade,Feedback
//        12345,ivanov@example.org,Иванов Иван,ЭТ-21,1,принят
//
// Moodle matches a row to its user by the column the teacher maps to
// "ID number" or "Email address": the names list gives them as its third
// and fourth columns. The grade is the teacher's for each verdict
// (GradeValues); the feedback the verdict and its reasons.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/assignments.h"
#include "tools/class-check.h"

namespace twoport {

// The grade for a student whose protocol is accepted, one whose protocols
// are all refused, and one who handed in none (empty: no grade).
//   --grade-values 5,2     -> {"5", "2", ""}
//   --grade-values 5,2,0   -> {"5", "2", "0"}
struct GradeValues {
  std::string accepted = "1";
  std::string not_accepted = "0";
  std::string missing;
};

// One row of the gradebook import, its cells as they stand.
struct GradeRow {
  std::string id_number, email;  // either may be empty
  std::string student, group, grade, feedback;
};

// The import's CSV: "ID number" and "Email address" columns where asked
// for, then Student, Group, Grade, Feedback; every cell through CsvField
// (controls escaped, a formula's text marked). Without the flags, the
// columns some row fills.
//   {{"12345", "", "Иванов Иван", "ЭТ-21", "1", "принят"}}
//     -> "ID number,Student,Group,Grade,Feedback\r\n12345,Иванов Иван,ЭТ-21,1,принят\r\n"
std::string MoodleGradesCsv(const std::vector<GradeRow>& rows, bool id_column, bool email_column);
std::string MoodleGradesCsv(const std::vector<GradeRow>& rows);

// A row's feedback in the language in force: the verdict's word
// (VerdictText), then its reasons and notes; no verdict is a student who
// handed in nothing.
//   nullptr                                       -> "нет протокола"  ("no protocol" in English)
//   accepted, notes {"имя набрано иначе"}         -> "принят; имя набрано иначе"
//   not accepted, reasons {"нет опыта 2кз", "…"}  -> "не принят: нет опыта 2кз; …"
std::string GradeFeedback(const FileVerdict* verdict);

// Writes the CSV: the ID number and e-mail columns when some student of
// `names` has one (a student of the sheet is found in `names` as
// MatchSheet finds names), then the student, the group, the grade and the
// feedback; one row a student of the sheet not removed, in its order.
// Precondition: verdicts.sheet is set.
void WriteMoodleGrades(const ClassVerdicts& verdicts, const std::vector<Student>& names, const GradeValues& grades,
                       std::ostream& out);

}  // namespace twoport
