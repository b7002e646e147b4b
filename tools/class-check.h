// The protocols of a whole class, checked one after the other: each file's
// rows against the bench, whether the exercise is complete, and which files
// are copies of one another; then one summary.
//
//   twoport-readings --verify class/ late.csv
//     -> each file's rows, then
//        Сводка: файлов 3, принято 1, не принято 1, не читается 1
//        class/ivanov.csv — Иванов Иван, ЭТ-21, вариант 7: принят
//        class/petrov.csv — Петров Пётр, ЭТ-21, вариант 8: не принят: нет опыта 2кз с C0; те же показания, строка в
//        строку, что в class/sidorov.csv late.csv: не читается: нет такого файла
//
// A protocol is accepted when it was read, every row is the bench's own
// (VerifyRecords), each of the four tests is there without and with C0, at
// least one row is under load, and no other file of the check has the same
// readings row for row (both are named, neither accepted); with the
// teacher's sheet.csv (--assignments) also when its header names a student
// of the sheet and its element values are that student's.
//
// The student, group and variant are those of the protocol's header, as
// the file gives them (the summary shows none for a file without a header).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "exercise/protocol-file.h"
#include "exercise/protocol-record.h"
#include "tools/assignment-check.h"
#include "tools/calculation-output.h"
#include "tools/protocol-check.h"
#include "tools/readings-options.h"

namespace twoport {

// kSkipped: a sheet.csv of --assign found in a folder, not a protocol; it
// counts for nothing.
enum class FileVerdictKind { kAccepted, kNotAccepted, kUnreadable, kSkipped };

struct FileVerdict {
  std::string path;  // as given, or the folder joined with the file's name
  FileVerdictKind kind = FileVerdictKind::kAccepted;
  ProtocolHeader header;                // empty when unreadable or the file has none
  HandSigns signs{};                    // the signs of φ the student set by hand
  std::vector<ProtocolRecord> records;  // none when unreadable
  std::vector<RowVerdict> rows;
  // One line each, in Russian as the other verdicts (escaped when shown as
  // text): the rows not the bench's own, the tests missing, the copies; for
  // an unreadable file why (the line and column of a malformed one).
  std::vector<std::string> reasons;
  // The student's own calculation, checked; nothing for a protocol of the
  // bench's own calculation (tools/calculation-output.h).
  std::optional<FileCalculation> calculation{};
};

// A file to check, and whether it was found in a folder given.
struct ClassFile {
  std::string path;
  bool in_folder = false;
};

// The files to check for the paths given: a file as it stands, a folder as
// every *.csv in it (case ignored, not its subfolders) in the order of
// their names. A folder that cannot be listed, or holds no *.csv, is given
// as itself, to be told as unreadable.
std::vector<ClassFile> ProtocolPaths(const std::vector<std::string>& paths);

// Reads and checks every file, then names the copies. A file found in a
// folder that is a sheet.csv of --assign (LooksLikeAssignmentSheet) is
// skipped. With `sheet` each protocol is checked against the assignments
// too (AssignmentReasons), and two protocols whose headers name one row of
// the sheet are both named.
// With `require_calculation` a protocol whose student cells are right in
// fewer than that percent of the counted ones is not accepted, with the
// count as its reason (CalculationShortfall).
std::vector<FileVerdict> CheckClass(const std::vector<ClassFile>& files, const std::vector<Assignment>* sheet = nullptr,
                                    std::optional<double> require_calculation = std::nullopt);

// 0 when every file is accepted, 1 when some file is unreadable (the
// others still checked), else 3 (kExitNotTheBench).
int ClassExitStatus(const std::vector<FileVerdict>& verdicts);

// text: each read file's rows (WriteVerdictsText), then the summary, a line
//       a file as in the header comment;
// csv:  file,student,group,variant,verdict,rows,reasons with verdict
//       accepted, not_accepted or unreadable and the reasons joined by "; ",
//       then kCalculationCsvColumns when any file has a calculation;
// json: {"files": [{"file": …, "header": HeaderJson, "signs_by_hand": HandSignsJson
//        (only when a sign was set), "verdict": "accepted", "reasons": […],
//        "rows": [RowJson, …] or null, "calculation": CalculationJson (only
//        with one)}], "accepted": 1, "not_accepted": 1, "unreadable": 1,
//        "skipped": 0}
// A skipped file has a line (a row, an object) of its own, verdict
// "пропущен" (skipped), and counts in "пропущено" alone.
void WriteClassVerdicts(const std::vector<FileVerdict>& verdicts, OutputFormat format, std::ostream& out);

}  // namespace twoport
