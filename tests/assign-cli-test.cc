// twoport-readings --names FILE --assign DIR, run as a process: the variant
// files and the sheet it writes, and what it refuses.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exercise/variant-file.h"
#include "tests/cli-run.h"
#include "tools/assignments.h"

namespace twoport {
namespace {

using cli::Result;
using cli::RunTool;

// A fresh, empty folder in the test's temporary folder.
std::string TempFolder(const std::string& stem) {
  // mkdtemp replaces the six X in the string itself, so path holds the folder's real name
  // afterwards.
  std::string path = ::testing::TempDir() + stem + "-XXXXXX";
  // EXPECT and not ASSERT, because an ASSERT returns without a value and so cannot stand in a
  // function that returns a string.
  EXPECT_NE(mkdtemp(path.data()), nullptr);
  return path;
}

// The names in a folder, subfolders and dot files included, without "." and "..". A folder that
// does not exist gives an empty list, which the tests of refused runs count on.
std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) return names;
  while (const dirent* entry = readdir(directory))
    if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.emplace_back(entry->d_name);
  closedir(directory);
  // readdir promises no order. The sort is by bytes, so Latin names come before Cyrillic ones, and
  // "-2." comes before "." in names that are otherwise equal.
  std::sort(names.begin(), names.end());
  return names;
}

// Splits at CR LF, the line end of the tool's CSV. A CR LF at the end adds no empty line, so
// "a\r\nb\r\n" gives two lines; a lone LF stays inside its line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    // Without a further CR LF, end is npos and the length is huge; substr cuts it to the rest of
    // the text, so an unfinished last line is kept.
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

// The fields of a CSV line whose fields hold no comma of their own but may
// be quoted for a decimal comma.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') {
      // The quotes switch the meaning of the comma and are dropped themselves: "1,5",2 gives the
      // two cells 1,5 and 2.
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      cells.push_back(cell);
      cell.clear();
    } else {
      cell += c;
    }
  }
  // No comma follows the last cell, so it is added here; a line that ends in a comma thus gets an
  // empty last cell.
  cells.push_back(cell);
  return cells;
}

// Four students in five lines, with what real lists contain: a byte order mark, a group after a
// tab or after a semicolon with blanks round it, an empty line, mixed line ends, a name that looks
// like a path, and one name in two groups.
constexpr char kNames[] =
    "\xEF\xBB\xBFИванов Иван\tЭТ-21\r\n"
    "Петрова Анна; ЭТ-22 \r\n"
    "\r\n"
    "../Сидоров\n"
    "Иванов Иван;ЭТ-22\n";

// Compares the sheet with what --variants prints for the same seed, count and locale: each line of
// the sheet must be the student's own columns followed by the matching line of that table. The
// variant files are then read back and held against both.
TEST(AssignCliTest, EveryStudentGetsAVariantFileAndTheSheetItsKey) {
  const std::string folder = TempFolder("assign");
  const std::string names = folder + "/names.txt", out = folder + "/class";
  cli::WriteFile(names, kNames);
  // Under a decimal comma: the sheet as --variants prints it, the files with a point.
  const std::string ru = "LC_ALL=ru_RU.UTF-8";
  // The locale is set for the tool's process; the test's own stays as it was.
  const Result run = RunTool({"--names", names, "--assign", out, "--seed", "2024"}, ru);
  ASSERT_EQ(run.status, 0) << run.err;
  // In byte order, "Иванов_Иван-2" stands before "Иванов_Иван", although it belongs to the last
  // student in the list.
  EXPECT_EQ(Listing(out),
            (std::vector<std::string>{"sheet.csv", "Иванов_Иван-2.twoport-variant", "Иванов_Иван.twoport-variant",
                                      "Петрова_Анна.twoport-variant", "Сидоров.twoport-variant"}));

  // The list holds four students, so four variants are drawn. The sheet takes them in the order of
  // the list.
  const Result drawn = RunTool({"--variants", "4", "--seed", "2024", "--format", "csv"}, ru);
  ASSERT_EQ(drawn.status, 0);
  const std::vector<std::string> sheet = Lines(cli::Slurp(out + "/sheet.csv")), key = Lines(drawn.out);
  // The header and four students; the loop below reads up to index 4 of both.
  ASSERT_EQ(sheet.size(), 5u);
  ASSERT_EQ(key.size(), 5u);
  EXPECT_EQ(sheet[0], "student,group,file,values," + key[0]);
  // In the order of the list, so entry i has the variant number i + 1 and stands in line i + 1 of
  // the sheet.
  const struct {
    const char* student;
    const char* group;
    const char* file;
  } expected[] = {{"Иванов Иван", "ЭТ-21", "Иванов_Иван.twoport-variant"},
                  {"Петрова Анна", "ЭТ-22", "Петрова_Анна.twoport-variant"},
                  {"../Сидоров", "", "Сидоров.twoport-variant"},
                  {"Иванов Иван", "ЭТ-22", "Иванов_Иван-2.twoport-variant"}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].file);
    // The student's name is written as it was listed, "../" included, and only the file name is
    // changed. The blanks round "ЭТ-22" are gone.
    EXPECT_EQ(sheet[i + 1], std::string(expected[i].student) + "," + expected[i].group + "," + expected[i].file +
                                ",shown," + key[i + 1]);
    const StudentVariant variant = ReadVariantFile(out + "/" + expected[i].file);
    EXPECT_EQ(variant.student, expected[i].student);
    EXPECT_EQ(variant.group, expected[i].group);
    EXPECT_EQ(variant.number, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(variant.seed, 2024u);
    EXPECT_FALSE(variant.hidden);
    // The fields under the comma show what the sheet's R1 … C1 say.
    const std::vector<std::string> cells = Cells(key[i + 1]);
    const auto fields = FieldTextsOf(variant, ',');
    // Cell 0 is the variant's number; cells 1 to 4 are the element values that the fields must
    // show.
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()),
              std::vector<std::string>(cells.begin() + 1, cells.begin() + 5));
    // The file keeps a decimal point even when written under a comma locale, so it reads the same
    // on another machine.
    EXPECT_EQ(variant.values[1].find(','), std::string::npos) << variant.values[1];
  }
}

// One folder taken through four lists' worth of changes: a refusal without --overwrite, an
// overwrite with one student gone and one new, a late protocol from the one who left, and that
// student's return.
TEST(AssignCliTest, AFolderWithVariantsIsKeptUnlessOverwritten) {
  const std::string folder = TempFolder("assign-again");
  const std::string names = folder + "/names.txt", out = folder + "/class";
  cli::WriteFile(names, "Иванов\nПетрова\n");
  ASSERT_EQ(RunTool({"--names", names, "--assign", out}).status, 0);
  // Kept to compare byte for byte, once after the refused run and once after the overwrite.
  const std::string first = cli::Slurp(out + "/Петрова.twoport-variant");
  const std::string ivanov_key = folder + "/ivanov.csv";
  // Made now, while Ivanov's variant file exists; the overwrite below removes it, and the late
  // protocol is checked against the sheet alone.
  const Result key = RunTool({"--protocol", "--variant", out + "/Иванов.twoport-variant", "--format", "protocol"});
  ASSERT_EQ(key.status, 0) << key.err;
  cli::WriteFile(ivanov_key, key.out);

  cli::WriteFile(names, "Петрова\nСидоров\n");
  // Another list, seed and visibility, so anything this run wrote would show in the comparison
  // below.
  const Result refused = RunTool({"--names", names, "--assign", out, "--seed", "5", "--hidden"});
  EXPECT_EQ(refused.status, 1);
  // The 2 in the message counts the variant files found, not the students in the new list.
  EXPECT_NE(refused.err.find("в каталоге уже есть файлы вариантов (2"), std::string::npos) << refused.err;
  EXPECT_EQ(cli::Slurp(out + "/Петрова.twoport-variant"), first);

  // Petrova keeps her variant and file; Sidorov gets the next number of the
  // new seed; Ivanov's line stays, "removed", and his number is not given again.
  const std::vector<std::string> before = Lines(cli::Slurp(out + "/sheet.csv"));
  const Result replaced = RunTool({"--names", names, "--assign", out, "--seed", "5", "--hidden", "--overwrite"});
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(Listing(out),
            (std::vector<std::string>{"sheet.csv", "Петрова.twoport-variant", "Сидоров.twoport-variant"}));
  EXPECT_EQ(cli::Slurp(out + "/Петрова.twoport-variant"), first);
  const StudentVariant sidorov = ReadVariantFile(out + "/Сидоров.twoport-variant");
  // Numbers 1 and 2 belong to Ivanov and Petrova, so the newcomer gets 3, although he is second in
  // the list.
  EXPECT_EQ(sidorov.number, 3);
  EXPECT_EQ(sidorov.seed, 5u);
  EXPECT_TRUE(sidorov.hidden);
  const std::vector<std::string> after = Lines(cli::Slurp(out + "/sheet.csv"));
  // The header and three students: the sheet keeps the line of the one who left.
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0], before[0]);
  // ",shown," is 7 bytes long, so the cut starts at the variant's number. The whole line must be
  // as before except for the one word "removed".
  EXPECT_EQ(after[1], "Иванов,,Иванов.twoport-variant,removed," + before[1].substr(before[1].find(",shown,") + 7));
  // Still "shown" although this run asked for --hidden, since the option applies to newly drawn
  // variants.
  EXPECT_EQ(after[2], before[2]);
  EXPECT_TRUE(after[3].starts_with("Сидоров,,Сидоров.twoport-variant,hidden,3,")) << after[3];
  // Ivanov's work handed in after he left: the sheet says so.
  const Result late = RunTool({"--verify", ivanov_key, "--assignments", out + "/sheet.csv", "--format", "csv"});
  // The protocol is judged and reported in the table, so the status is 3, unlike the 1 and 2 of
  // runs that were refused.
  EXPECT_EQ(late.status, 3);
  EXPECT_NE(late.out.find(",not_accepted,10,студент «Иванов» выбыл из листа заданий (вариант 1),removed_student,,\r\n"),
            std::string::npos)
      << late.out;

  // Ivanov back again is a new student: a number never handed out.
  cli::WriteFile(names, "Петрова\nСидоров\nИванов\n");
  ASSERT_EQ(RunTool({"--names", names, "--assign", out, "--overwrite"}).status, 0);
  // 1, 2 and 3 have been given out. Ivanov's old 1 stays with his removed line, or his earlier
  // protocol would match two entries of the sheet.
  EXPECT_EQ(ReadVariantFile(out + "/Иванов.twoport-variant").number, 4);
}

// Each bad list must fail with its own message and before the output folder is made; wrong paths
// and wrong combinations of options follow.
TEST(AssignCliTest, BadListsAndCommandLinesAreRefused) {
  const std::string folder = TempFolder("assign-bad");
  const std::string names = folder + "/names.txt", out = folder + "/class";
  // A fault in the list ends with status 1 and names the line, counted from 1. A fault in the
  // command line ends with status 2.
  const struct {
    const char* name;
    std::string list;
    std::vector<std::string> extra;
    int status;
    // The message without the "twoport-readings: " in front, which the loop adds.
    std::string message;
  } cases[] = {
      {"empty", "", {}, 1, names + ": в списке нет ни одного студента"},
      {"blank lines only", "\n  \r\n\t\n", {}, 1, names + ": в списке нет ни одного студента"},
      {"a name twice in a group",
       "Иванов;ЭТ-21\nПетрова\n Иванов ;ЭТ-21\n",
       {},
       1,
       names + ": строка 3: «Иванов» из группы «ЭТ-21» уже есть в списке, в строке 1"},
      {"a name twice", "Иванов\nИванов\n", {}, 1, names + ": строка 2: «Иванов» уже есть в списке, в строке 1"},
      {"one name typed two ways",
       "Семёнова  Анна\nСеменова Анна\n",
       {},
       1,
       names + ": строка 2: «Семенова Анна» уже есть в списке, в строке 1"},
      {"a group without a name",
       "Иванов\n;ЭТ-21\n",
       {},
       1,
       names + ": строка 2: ожидалось имя студента перед группой, найдено «ЭТ-21»"},
      {"not UTF-8",
       "Иванов\n\xC8\xE2\xE0\xED\xEE\xE2\n",
       {},
       1,
       names + ": строка 2: ожидался текст в UTF-8, найдена неверная последовательность байтов"},
      {"another number of variants",
       "Иванов\nПетрова\n",
       {"--variants", "3"},
       2,
       "--variants 3, but " + names + " lists 2 students"},
  };
  // All cases share one names file and one output path. Since no case may create the folder,
  // nothing is cleaned up between them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cli::WriteFile(names, c.list);
    std::vector<std::string> arguments = {"--names", names, "--assign", out};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    const Result result = RunTool(arguments);
    EXPECT_EQ(result.status, c.status);
    // Compares the start of the first line of the error output: 18 is the length of
    // "twoport-readings: ", and size() counts bytes, as substr does. Text after the expected
    // message is therefore allowed, as are further lines.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')).substr(0, 18 + c.message.size()),
              "twoport-readings: " + c.message);
    // Also true when the folder does not exist, which is the usual case here.
    EXPECT_TRUE(Listing(out).empty()) << "wrote into " << out;
  }
  const Result missing = RunTool({"--names", folder + "/none.txt", "--assign", out});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "twoport-readings: " + folder + "/none.txt: нет такого файла\n");
  // A folder can be opened like a file on Linux, so it needs a message of its own.
  const Result a_folder = RunTool({"--names", folder, "--assign", out});
  EXPECT_EQ(a_folder.status, 1);
  EXPECT_EQ(a_folder.err, "twoport-readings: " + folder + ": это каталог, а не список студентов\n");

  cli::WriteFile(names, "Иванов\n");
  // The list is valid by now, so the one fault left is that --assign names a file, here the list
  // itself.
  const Result into_a_file = RunTool({"--names", names, "--assign", names});
  EXPECT_EQ(into_a_file.status, 1);
  EXPECT_EQ(into_a_file.err, "twoport-readings: " + names + ": это файл, а не каталог для вариантов\n");
  // Command lines that are wrong in their combination: one of --names and --assign without the
  // other, a format or an element value that does not go with them, and --hidden or --overwrite
  // without them. Only the status is checked, not the wording.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--assign", out},
                                             {"--names", names},
                                             {"--names", names, "--assign", out, "--format", "json"},
                                             {"--names", names, "--assign", out, "--r1", "30"},
                                             {"--variants", "3", "--hidden"},
                                             {"--variants", "3", "--overwrite"}}) {
    const Result result = RunTool(arguments);
    EXPECT_EQ(result.status, 2) << arguments.front() << " " << result.err;
  }
}

// Calls VariantFileNames directly, without a process, since names such as these are easier to pass
// as values than through a list file.
TEST(AssignmentsTest, FileNamesAreSafeAndUnique) {
  // Name and group. The two long names test the cut, and "IVANOV" differs from "Ivanov" in case
  // alone.
  const std::vector<std::pair<std::string, std::string>> listed = {
      {"Иванов Иван", ""},
      {"../x", ""},
      {"Ivanov", ""},
      {"IVANOV", ""},
      {".hidden", ""},
      {"a/b\\c:d*e?f\"g<h>i|j", ""},
      {"\x1b[2J", ""},
      {"...", ""},
      {"Иванов  Иван", "другая"},
      {std::string(100, 'x'), ""},
      {std::string(39, 'x') + "Ж" + std::string(50, 'x'), ""}};
  std::vector<Student> students;
  students.reserve(listed.size());
  for (const auto& [name, group] : listed)
    students.push_back({.name = name, .group = group, .id_number = {}, .email = {}});
  // One name for each student, in order. "IVANOV" gets "-2" because a file system that ignores
  // case would take it for "Ivanov"; "..." leaves nothing usable and becomes "student". The limit
  // is 80 bytes before the extension, not 80 characters: in the last name, 39 + 2 for "Ж" + 39
  // makes 80.
  const std::vector<std::string> expected = {
      "Иванов_Иван.twoport-variant", "x.twoport-variant", "Ivanov.twoport-variant", "IVANOV-2.twoport-variant",
      "hidden.twoport-variant", "a_b_c_d_e_f_g_h_i_j.twoport-variant", "[2J.twoport-variant", "student.twoport-variant",
      "Иванов_Иван-2.twoport-variant", std::string(80, 'x') + ".twoport-variant",
      // Cut before the character that would not fit whole.
      std::string(39, 'x') + "Ж" + std::string(39, 'x') + ".twoport-variant"};
  EXPECT_EQ(VariantFileNames(students), expected);
}

}  // namespace
}  // namespace twoport

namespace twoport {
namespace {

// A class of 30; one leaves. The sheet is the record of who got what: the
// other 29 lines byte for byte, their files too; the leaver's line says so.
TEST(AssignCliTest, OverwriteAfterOneStudentLeavesKeepsTheOthersByteForByte) {
  const std::string folder = TempFolder("assign-leave");
  const std::string names = folder + "/names.txt", out = folder + "/class";
  std::string list;
  // The group follows from the number, odd ones in "ЭТ-21" and even ones in "ЭТ-20", so a shuffled
  // list can be written again with the same groups.
  for (int i = 1; i <= 30; ++i) list += "Студент " + std::to_string(i) + ";ЭТ-2" + std::to_string(i % 2) + "\n";
  cli::WriteFile(names, list);
  // Under a decimal comma, as a Russian teacher's machine writes it.
  const std::string ru = "LC_ALL=ru_RU.UTF-8";
  ASSERT_EQ(RunTool({"--names", names, "--assign", out, "--seed", "2024"}, ru).status, 0);
  const std::vector<std::string> before = Lines(cli::Slurp(out + "/sheet.csv"));
  // With the header at index 0, line i belongs to student i; the loop below relies on this for row
  // 7.
  ASSERT_EQ(before.size(), 31u);
  // Student i's file is at index i - 1.
  std::vector<std::string> files_before;
  for (int i = 1; i <= 30; ++i)
    files_before.push_back(cli::Slurp(out + "/Студент_" + std::to_string(i) + ".twoport-variant"));

  // Student 7 leaves; the rest are listed in another order, one name typed with a doubled blank.
  std::string shorter;
  // The reversed order would show if the sheet were numbered afresh. The second blank in "Студент
  // 12" must not turn a known student into a new one.
  for (int i = 30; i >= 1; --i)
    if (i != 7)
      shorter += (i == 12 ? "Студент  12" : "Студент " + std::to_string(i)) + ";ЭТ-2" + std::to_string(i % 2) + "\n";
  cli::WriteFile(names, shorter);
  // Another seed than the first: a variant drawn again instead of kept would show as a changed
  // line.
  const Result again = RunTool({"--names", names, "--assign", out, "--seed", "99", "--overwrite"}, ru);
  ASSERT_EQ(again.status, 0) << again.err;
  // 29 kept, none new, one gone: had the doubled blank made student 12 a stranger, this would read
  // 28, 1 and 2.
  EXPECT_NE(again.out.find("прежние варианты оставлены 29, новых 0; выбыли из списка 1"), std::string::npos)
      << again.out;
  const std::vector<std::string> after = Lines(cli::Slurp(out + "/sheet.csv"));
  ASSERT_EQ(after.size(), 31u);
  // Row by row, so the sheet must also keep its old order and not follow the new list.
  for (std::size_t row = 0; row < before.size(); ++row) {
    SCOPED_TRACE(row);
    if (row == 7) {
      EXPECT_EQ(after[row], "Студент 7,ЭТ-21,Студент_7.twoport-variant,removed," +
                                before[row].substr(before[row].find(",shown,") + 7));
    } else {
      EXPECT_EQ(after[row], before[row]);
    }
  }
  // The sheet alone would not show a variant file that was rewritten, so the files are compared
  // too.
  for (int i = 1; i <= 30; ++i) {
    const std::string path = out + "/Студент_" + std::to_string(i) + ".twoport-variant";
    if (i == 7)
      EXPECT_EQ(access(path.c_str(), F_OK), -1) << "the leaver's file is gone";
    else
      EXPECT_EQ(cli::Slurp(path), files_before[static_cast<std::size_t>(i - 1)]) << path;
  }
  // A newcomer gets number 31, never the leaver's 7.
  cli::WriteFile(names, shorter + "Новенький;ЭТ-21\n");
  ASSERT_EQ(RunTool({"--names", names, "--assign", out, "--overwrite"}, ru).status, 0);
  EXPECT_EQ(ReadVariantFile(out + "/Новенький.twoport-variant").number, 31);
  // A removed line is carried along unchanged by later runs as well.
  EXPECT_EQ(Lines(cli::Slurp(out + "/sheet.csv"))[7], after[7]);
}

// Links in the class folder are refused, naming them, before anything is
// written; the swap keeps the folder's other files and its permissions.
TEST(AssignCliTest, LinksAreRefusedAndOtherFilesStay) {
  // First a link among the files, then the same folder after the link is removed, and last a link
  // to the folder itself.
  const std::string folder = TempFolder("assign-links");
  const std::string names = folder + "/names.txt", out = folder + "/class";
  cli::WriteFile(names, "Иванов\nПетрова\n");
  ASSERT_EQ(RunTool({"--names", names, "--assign", out}).status, 0);
  // Permissions that a freshly made folder would hardly have by chance, so the check at the end
  // can tell kept ones from new ones.
  ASSERT_EQ(chmod(out.c_str(), 0750), 0);
  cli::WriteFile(out + "/ivanov.csv", "a protocol handed in\n");
  // A subfolder with a file in it: what --assign did not write has to survive at any depth.
  ASSERT_EQ(mkdir((out + "/late").c_str(), 0700), 0);
  cli::WriteFile(out + "/late/petrova.csv", "another\n");
  const std::string target = folder + "/outside.txt";
  cli::WriteFile(target, "the teacher's own file\n");
  // The link has the very name that Sidorov's variant file would get. Written through, it would
  // overwrite a file outside the class folder.
  ASSERT_EQ(symlink(target.c_str(), (out + "/Сидоров.twoport-variant").c_str()), 0);
  const std::string sheet = cli::Slurp(out + "/sheet.csv");

  // Sidorov joins the list, so that this run has a reason to write to the linked name.
  cli::WriteFile(names, "Иванов\nПетрова\nСидоров\n");
  const Result refused = RunTool({"--names", names, "--assign", out, "--overwrite"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "twoport-readings: " + out +
                             ": в каталоге символические ссылки (1): «Сидоров.twoport-variant»; --assign не пишет по "
                             "ссылкам, уберите их\n");
  // Neither the link's target nor the sheet may have changed: the refusal comes before the first
  // write.
  EXPECT_EQ(cli::Slurp(target), "the teacher's own file\n");
  EXPECT_EQ(cli::Slurp(out + "/sheet.csv"), sheet);

  // Removes the link itself and leaves its target alone.
  std::remove((out + "/Сидоров.twoport-variant").c_str());
  const Result written = RunTool({"--names", names, "--assign", out, "--overwrite"});
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(Listing(out), (std::vector<std::string>{"ivanov.csv", "late", "sheet.csv", "Иванов.twoport-variant",
                                                    "Петрова.twoport-variant", "Сидоров.twoport-variant"}));
  EXPECT_EQ(cli::Slurp(out + "/ivanov.csv"), "a protocol handed in\n");
  EXPECT_EQ(cli::Slurp(out + "/late/petrova.csv"), "another\n");
  struct stat status {};
  ASSERT_EQ(stat(out.c_str(), &status), 0);
  // The mask drops the file type, which st_mode holds as well, and keeps the permission bits.
  EXPECT_EQ(status.st_mode & 07777, 0750u);
  // Nothing left beside the folder.
  EXPECT_EQ(Listing(folder), (std::vector<std::string>{"class", "names.txt", "outside.txt"}));

  // The folder itself a link: refused too.
  ASSERT_EQ(symlink(out.c_str(), (folder + "/linked").c_str()), 0);
  // The folder behind the link is a good one and was accepted a moment ago, so the link alone is
  // the reason for the refusal.
  const Result through = RunTool({"--names", names, "--assign", folder + "/linked", "--overwrite"});
  EXPECT_EQ(through.status, 1);
  EXPECT_EQ(through.err, "twoport-readings: " + folder +
                             "/linked: символическая ссылка, а не каталог: --assign пишет только в сам каталог, не по "
                             "ссылке\n");
  // Reached when no ASSERT has ended the test before. rm removes the link "linked" as a link and
  // does not follow it.
  std::system(("rm -r " + cli::ShellQuote(folder)).c_str());
}

}  // namespace
}  // namespace twoport

namespace twoport {
namespace {

// On a file system without hard links or the rename exchange (FAT on a USB
// stick) --overwrite gives the same folder: the other files copied, the old
// set put aside and removed.
TEST(AssignCliTest, AFileSystemWithoutLinksOrExchangeGetsTheSameFolder) {
#ifndef TWOPORT_NO_EXCHANGE_SHIM
  GTEST_SKIP() << "no shim in a cross build";
#else
  const std::string folder = TempFolder("assign-fat");
  const std::string names = folder + "/names.txt", out = folder + "/class";
  cli::WriteFile(names, "Иванов\nПетрова\n");
  // The first run goes without the shim, since an ordinary folder is all that is needed to start
  // from.
  ASSERT_EQ(RunTool({"--names", names, "--assign", out}).status, 0);
  cli::WriteFile(out + "/ivanov.csv", "a protocol handed in\n");
  const std::string petrova = cli::Slurp(out + "/Петрова.twoport-variant");
  cli::WriteFile(names, "Петрова\nСидоров\n");
  // The shim is preloaded into the tool's process alone, through its environment; the test itself
  // keeps the ordinary calls.
  const Result result =
      RunTool({"--names", names, "--assign", out, "--overwrite"},
              // Under AddressSanitizer its runtime need not come first.
              std::string("LC_ALL=C ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=") + TWOPORT_NO_EXCHANGE_SHIM);
  ASSERT_EQ(result.status, 0) << result.err;
  // Ivanov's variant file is gone and Sidorov's is there, while the protocol handed in stays: the
  // same result as with links and exchange.
  EXPECT_EQ(Listing(out), (std::vector<std::string>{"ivanov.csv", "sheet.csv", "Петрова.twoport-variant",
                                                    "Сидоров.twoport-variant"}));
  EXPECT_EQ(cli::Slurp(out + "/ivanov.csv"), "a protocol handed in\n");
  // Petrova's file has to come through the copying byte for byte.
  EXPECT_EQ(cli::Slurp(out + "/Петрова.twoport-variant"), petrova);
  EXPECT_EQ(Listing(folder), (std::vector<std::string>{"class", "names.txt"})) << "neither set left beside";
  std::system(("rm -r " + cli::ShellQuote(folder)).c_str());
#endif
}

}  // namespace
}  // namespace twoport
