// The protocols of a whole class, checked one after the other: each file's
// rows against the bench, whether the exercise can be done from it, and
// which files share one piece of work; then one summary.
//
//   twoport-readings --verify class/ late.csv
//     -> each file's rows, then
//        Сводка: файлов 4, принято 1, не принято 2, не читается 1
//        class/ivanov.csv — Иванов Иван, ЭТ-21, вариант 7: принят
//        class/petrov.csv — Петров Пётр, ЭТ-21, вариант 8: не принят: нет опыта 2кз с C0
//        class/sidorov.csv — Сидоров: не принят: одна работа в нескольких файлах (группа копий 1, файлов 2)
//        late.csv: не читается: нет такого файла
//        Группа копий 1 (файлов 2): class/kozlov.csv, class/sidorov.csv
//
// A protocol is accepted when it was read, every row is the bench's own
// (VerifyRecords), its rows are of one element set, each of the four tests
// is there without and with C0, every table of the exercise can be derived
// from it (the four impedances with their signs, A, B, C, D, the T- and
// П-equivalents, Zc1, Zc2, g; a sign set by hand must be the true one), at
// least one row is under load with 0 < Rн and I2 > 0, and it shares no
// work with another file of the check. Two files share work when they have
// a row of the four tests in common: the same state and readings, which
// only the same elements at the same voltage give (copies are found in any
// order of rows, with rows added or some recorded again). Files that share
// work form a group; every file of a group is refused, but with the
// teacher's sheet.csv (--assignments) the one file whose values are its
// student's own is the group's owner and accepted. With the sheet a
// protocol must also be its student's own (MatchSheet), one protocol a
// variant; the sheet's students without a protocol are listed.
//
// What an accepted verdict proves: the readings are the ones the bench
// gives for the element values in the file (and, with the sheet, that
// those are the values handed to the student the header names), and the
// exercise can be done from them. It does not prove that the student sat
// at the bench: twoport-readings --protocol writes the same rows, and a
// file can be passed on and renamed. Only a record of rows as they are
// taken (the class server) shows who took them.
//
// The student, group and variant are those of the protocol's header, as
// the file gives them (the summary shows none for a file without a header).
// Rows are numbered as the file orders them, from 1.
#pragma once

#include <map>
#include <optional>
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
  // Each with its code, the text one line in Russian as the other verdicts
  // (escaped when shown): the rows not the bench's own, the tests missing,
  // what cannot be derived, the copies; for an unreadable file why (the
  // line and column of a malformed one, a short escaped excerpt at most).
  std::vector<VerdictReason> reasons;
  std::vector<VerdictReason> notes;       // on an accepted file: the name typed otherwise
  std::optional<std::size_t> sheet_row;   // the student of the sheet it is the work of
  std::optional<std::size_t> copy_group;  // index into ClassVerdicts::groups
  // The student's own calculation, checked; nothing for a protocol of the
  // bench's own calculation (tools/calculation-output.h).
  std::optional<FileCalculation> calculation{};
};

// Files that share one piece of work, in the order of the check.
struct CopyGroup {
  std::vector<std::size_t> files;    // indices into ClassVerdicts::files
  std::optional<std::size_t> owner;  // with the sheet: the file whose values are its student's own
};

// The files of a folder the check passed over: not *.csv.
struct PassedOver {
  std::string folder;
  std::vector<std::string> names;  // sorted
};

struct ClassVerdicts {
  std::vector<FileVerdict> files;
  std::vector<CopyGroup> groups;
  std::vector<PassedOver> passed_over;
  const std::vector<Assignment>* sheet = nullptr;
  std::vector<std::size_t> without_protocol;  // the sheet's rows no protocol is the work of
};

// A file to check, and whether it was found in a folder given.
struct ClassFile {
  std::string path;
  bool in_folder = false;
  bool link = false;  // a symbolic link found in a folder: refused, never read
};

// The files to check for the paths given: a file as it stands, a folder as
// every *.csv in it (case ignored, not its subfolders) in the order of
// their names, a symbolic link among them marked. A folder that cannot be
// listed, or holds no *.csv, is given as itself, to be told as unreadable.
// The other files of each folder go to `passed_over` when given.
std::vector<ClassFile> ProtocolPaths(const std::vector<std::string>& paths,
                                     std::vector<PassedOver>* passed_over = nullptr);

// Reads and checks every file, then groups the copies. A file found in a
// folder that is a sheet.csv of --assign (LooksLikeAssignmentSheet) is
// skipped. With `sheet` each protocol is checked against it too, and two
// protocols that are the work of one row of the sheet are both refused.
// With `require_calculation` a protocol whose student cells are right in
// fewer than that percent of the counted ones is not accepted, with the
// count as its reason (code calculation_below, CalculationShortfall).
ClassVerdicts CheckClass(const std::vector<ClassFile>& files, const std::vector<Assignment>* sheet = nullptr,
                         std::optional<double> require_calculation = std::nullopt);

// The texts a reason of `code` can have that take nothing from its
// protocol, as Russian sources in context "twoport::Readings" (Translated
// words them); none for a code whose texts name rows, tests or values.
//   "no_rows" -> {"в протоколе нет измерений"}, "no_load_row" -> its two, "missing_test" -> {}
std::vector<const char*> FixedReasonSources(std::string_view code);

// A verdict's word in the language in force, as the summary, the CSV and
// the gradebook say it; no verdict is a student who handed in nothing.
//   kAccepted -> "принят" ("accepted" in English), kNotAccepted -> "не принят",
//   std::nullopt -> "нет протокола" ("no protocol")
std::string VerdictText(std::optional<FileVerdictKind> kind);

// 0 when every file is accepted, 1 when some file is unreadable or there
// was no protocol to check (the others still checked), else 3
// (kExitNotTheBench).
int ClassExitStatus(const ClassVerdicts& verdicts);

// text: each read file's rows (WriteVerdictsText), then the summary, a line
//       a file as in the header comment, a line a group of copies, with the
//       sheet a line a group of students (counts) and one naming the
//       students without a protocol;
// csv:  file,student,group,variant,verdict,rows,reasons,codes,copy_group,notes
//       with verdict accepted, not_accepted, unreadable or skipped, the
//       reasons and their codes joined by "; " (one code a reason, in
//       order), the group's number from 1; with the sheet a row a student
//       without a protocol (verdict missing, code no_protocol); then
//       kCalculationCsvColumns when any file has a calculation;
// json: {"files": [{"file": …, "header": HeaderJson, "signs_by_hand": HandSignsJson
//        (only when a sign was set), "verdict": "accepted", "reasons": [{"code": …, "text": …}],
//        "notes": […], "copy_group": 1 or null, "rows": [RowJson, …] or null,
//        "calculation": CalculationJson (only with one)}],
//        "copy_groups": [{"files": […], "owner": … or null}], "without_protocol": [{"student": …,
//        "group": …, "variant": 7}], "accepted": 1, "not_accepted": 1, "unreadable": 1, "skipped": 0}
// Every text from a file escaped (EscapedControls, CsvField, JsonString).
void WriteClassVerdicts(const ClassVerdicts& verdicts, OutputFormat format, std::ostream& out);

// The verdict's word for a file: "accepted", "not_accepted", "unreadable", "skipped".
const char* VerdictWord(FileVerdictKind kind);

}  // namespace twoport
