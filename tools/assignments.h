// The teacher's assignments: a variant file for every student of a list,
// and the sheet with each one's key.
//
//   twoport-readings --names group.txt --assign class/ --seed 2024
//     group.txt:  Иванов Иван<TAB>ЭТ-21
//                 Петрова Анна;ЭТ-21
//                 Сидоров
//     -> class/Иванов_Иван.twoport-variant (variant 1), class/Петрова_Анна…
//        (variant 2), class/Сидоров… (variant 3), class/sheet.csv
#pragma once

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "exercise/variant-file.h"
#include "tools/readings-options.h"
#include "tools/variants.h"

namespace twoport {

struct Student {
  std::string name;
  std::string group;      // empty when the line gives none
  std::string id_number;  // the third or fourth column without "@", for a gradebook
  std::string email;      // the third or fourth column with "@"

  bool operator==(const Student&) const = default;
};

// A names file that cannot be read or is not a list of students; what() is
// one line, the file (and the line) first:
//   "group.txt: строка 4: «Иванов Иван» уже есть в списке, в строке 1"
class NamesFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The students of a names file's text, in its order: one a line, UTF-8 (a
// BOM allowed), LF or CRLF; an optional group after the first tab or ";",
// then optionally an ID number and an e-mail address (the one with "@"),
// in either order, after the same delimiter (a line with a tab is split at
// its tabs alone, so "a; b\tЭТ-21" is the student "a; b" of ЭТ-21):
//   "Иванов Иван;ЭТ-21;12345;ivanov@example.org" -> {"Иванов Иван", "ЭТ-21", "12345", "ivanov@example.org"}
// blanks around each do not count; empty lines are
// skipped. Throws NamesFileError for a text that is not UTF-8, a name with
// a control character, a group without a name, the same name twice in one
// group (compared as tools/person-names.h compares them: "Семёнова" and
// "Семенова" are one), no names at all, or more than kMaxVariants of them.
std::vector<Student> ReadNames(std::string_view text, const std::string& file);
// The same for the file at `path`; a missing, unreadable or too large file
// is a NamesFileError too.
std::vector<Student> ReadNamesFile(const std::string& path);

// A file name for each student's variant, in order: the name with blanks
// turned into "_" and every character a file name cannot hold on some
// system (/ \ : * ? " < > | and control characters) into "_", no leading
// dot, "_" or "-", at most kMaxFileStemBytes bytes before the extension,
// "-2", "-3", … for a name already given (letters' case aside), and
// kVariantExtension:
//   {"Иванов Иван", "../x", "Ivanov", "IVANOV"}
//     -> {"Иванов_Иван.twoport-variant", "x.twoport-variant", "Ivanov.twoport-variant",
//         "IVANOV-2.twoport-variant"}  (the case of Latin letters only is folded)
inline constexpr std::size_t kMaxFileStemBytes = 80;
std::vector<std::string> VariantFileNames(const std::vector<Student>& students);

// The variant file's content --assign hands `student` for the drawn `variant`:
//   AssignedVariant({"Иванов Иван", "ЭТ-21"}, DrawVariants(1, 2024, 100, '.')[0], 2024, false)
//     -> student "Иванов Иван", group "ЭТ-21", variant 1, seed 2024, its R1, L1, R, C1 with ".", shown
StudentVariant AssignedVariant(const Student& student, const Variant& variant, std::uint64_t seed, bool hidden);

// --assign: reads --names, draws as many variants (--variants, when given,
// must be that number), writes a variant file a student and sheet.csv into
// --assign's folder (made when missing), and says what it wrote on `out`.
//
// With --overwrite over an earlier sheet.csv the sheet stays the record of
// who got what: a student still in the list keeps their variant, their
// file and their line of the sheet byte for byte; a new student gets the
// next number never handed out, drawn as that number's variant of the
// seed; a student no longer in the list keeps their line with "removed" in
// place of "shown"/"hidden", their variant file is removed, and their
// number is never handed out again.
//
// The whole set is written into a new folder beside the old one and then
// swapped in (renameat2 RENAME_EXCHANGE): a failure anywhere before leaves
// the old set whole, and says so. The other files of the folder are taken
// over as hard links. A symbolic link in the folder, or the folder being
// one, is refused, naming it. Returns the exit status: 0, 1 for a file it
// cannot read or write, 2 for a --variants that does not match.
int RunAssign(const ReadingsOptions& options, std::ostream& out, std::ostream& err);

}  // namespace twoport
