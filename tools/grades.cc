/*
 * Turns the verdicts of a class check into a CSV for a gradebook import. WriteMoodleGrades goes
 * through the sheet, settles on one file for each student, adds the identifiers from the names
 * list and passes the finished rows to MoodleGradesCsv.
 */
#include "tools/grades.h"

#include "tools/person-names.h"
#include "tools/readings-output.h"

namespace twoport {

namespace {

// Name and group must both match by their keys, so namesakes in different groups stay apart. The
// first match wins; the pointer is into names, which must outlive it.
const Student* Listed(const std::vector<Student>& names, const Assignment& a) {
  for (const Student& s : names)
    if (NameKey(s.name) == NameKey(a.student) && GroupKey(s.group) == GroupKey(a.group)) return &s;
  return nullptr;
}

}  // namespace

std::string GradeFeedback(const FileVerdict* verdict) {
  if (verdict == nullptr) return VerdictText(std::nullopt);
  std::string text = VerdictText(verdict->kind);
  // Only the first reason follows ": "; everything after it, and every note, follows "; ". Reasons
  // a, b and note c give "verdict: a; b; c".
  for (const auto* list : {&verdict->reasons, &verdict->notes})
    for (std::size_t i = 0; i < list->size(); ++i)
      text += (i || list == &verdict->notes ? "; " : ": ") + (*list)[i].text;
  return text;
}

std::string MoodleGradesCsv(const std::vector<GradeRow>& rows, bool id_column, bool email_column) {
  std::string csv;
  if (id_column) csv += "ID number,";
  if (email_column) csv += "Email address,";
  csv += "Student,Group,Grade,Feedback\r\n";
  for (const GradeRow& r : rows) {
    // The same flags in the same order as for the titles above, or cells would slip under the
    // wrong column.
    if (id_column) csv += CsvField(r.id_number) + ",";
    if (email_column) csv += CsvField(r.email) + ",";
    csv +=
        CsvField(r.student) + "," + CsvField(r.group) + "," + CsvField(r.grade) + "," + CsvField(r.feedback) + "\r\n";
  }
  return csv;
}

std::string MoodleGradesCsv(const std::vector<GradeRow>& rows) {
  bool ids = false, emails = false;
  for (const GradeRow& r : rows) {
    ids = ids || !r.id_number.empty();
    emails = emails || !r.email.empty();
  }
  return MoodleGradesCsv(rows, ids, emails);
}

void WriteMoodleGrades(const ClassVerdicts& verdicts, const std::vector<Student>& names, const GradeValues& grades,
                       std::ostream& out) {
  const std::vector<Assignment>& sheet = *verdicts.sheet;
  // Decided from the names list, so a column can appear although no student on the sheet fills it.
  bool ids = false, emails = false;
  for (const Student& s : names) {
    ids = ids || !s.id_number.empty();
    emails = emails || !s.email.empty();
  }
  std::vector<GradeRow> rows;
  for (std::size_t row = 0; row < sheet.size(); ++row) {
    const Assignment& a = sheet[row];
    // Skipped without renumbering: sheet_row counts removed rows too.
    if (a.removed) continue;
    // The accepted protocol if there is one, else the first handed in.
    const FileVerdict* chosen = nullptr;
    for (const FileVerdict& v : verdicts.files) {
      if (v.sheet_row != row) continue;
      // Once an accepted file is chosen nothing replaces it: of refused, accepted, accepted the
      // second is kept.
      if (chosen == nullptr || (v.kind == FileVerdictKind::kAccepted && chosen->kind != FileVerdictKind::kAccepted))
        chosen = &v;
    }
    const Student* student = Listed(names, a);
    const std::string grade = chosen == nullptr                            ? grades.missing
                              : chosen->kind == FileVerdictKind::kAccepted ? grades.accepted
                                                                           : grades.not_accepted;
    const std::string feedback = GradeFeedback(chosen);
    // A student missing from the names list still gets a row, with empty identifiers.
    rows.push_back({.id_number = student ? student->id_number : "",
                    .email = student ? student->email : "",
                    .student = a.student,
                    .group = a.group,
                    .grade = grade,
                    .feedback = feedback});
  }
  out << MoodleGradesCsv(rows, ids, emails);
}

}  // namespace twoport
