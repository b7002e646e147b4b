// twoport-readings --verify as a teacher meets it: a table of small class
// folders, each file made from a reference protocol and changed as a
// student or a copier would, with the verdict and the reason codes of each
// file written out (--format csv: the columns verdict and codes).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "exercise/variant-file.h"
#include "tests/cli-run.h"

namespace twoport {
namespace {

using cli::Result;
using cli::RunTool;

std::string TempFolder(const std::string& stem) {
  std::string path = ::testing::TempDir() + stem + "-XXXXXX";
  EXPECT_NE(mkdtemp(path.data()), nullptr);
  return path;
}

void RemoveFolder(const std::string& folder) { std::system(("rm -rf " + cli::ShellQuote(folder)).c_str()); }

// A reference protocol of the default elements, or of the ones given, at
// 100 V and Rн 100 unless told, with "." as the separator.
std::string Key(std::vector<std::string> extra = {}) {
  std::vector<std::string> arguments = {"--protocol", "--format", "protocol", "--separator", "."};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  const Result key = RunTool(arguments);
  EXPECT_EQ(key.status, 0) << key.err;
  return key.out;
}

// The lines of a protocol (CRLF), the header lines and column line first.
struct Lines {
  std::vector<std::string> head, rows;
};
Lines Split(const std::string& text) {
  Lines lines;
  bool in_rows = false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    (in_rows ? lines.rows : lines.head).push_back(line);
    if (line.starts_with("n,connection")) in_rows = true;
  }
  return lines;
}
std::string Joined(const Lines& lines) {
  std::string text;
  for (const auto* part : {&lines.head, &lines.rows})
    for (const std::string& line : *part) text += line + "\r\n";
  return text;
}

// The CSV cells of one line (quoted cells with doubled quotes).
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      cells.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

// What the check says of a file: its verdict and codes, its reasons' and
// notes' texts.
struct Told {
  std::string verdict, codes, reasons, notes;
};
std::map<std::string, Told> VerdictsByName(const std::string& csv) {
  std::map<std::string, Told> told;
  for (std::size_t at = csv.find("\r\n") + 2; at < csv.size();) {
    const std::size_t end = csv.find("\r\n", at);
    const std::vector<std::string> cells = Cells(csv.substr(at, end - at));
    at = end + 2;
    const std::string name = cells[0].empty() ? "missing:" + cells[1] : cells[0].substr(cells[0].rfind('/') + 1);
    told[name] = {cells[4], cells[7], cells[6], cells[9]};
  }
  return told;
}

struct Expected {
  const char* file;
  const char* verdict;
  const char* codes;
  const char* says = "";  // a piece of the reasons (or of the notes) the teacher reads
};

struct FolderCase {
  const char* name;
  std::function<std::map<std::string, std::string>()> files;  // name -> bytes
  std::vector<Expected> expected;
};

TEST(ClassVerdictTest, EachFolderGetsItsVerdictsAndReasonCodes) {
  const FolderCase cases[] = {
      {"an honest protocol",
       [] {
         return std::map<std::string, std::string>{{"honest.csv", Key()}};
       },
       {{"honest.csv", "accepted", ""}}},
      {"recorded at 0 V: nothing derives, no load current",
       [] {
         return std::map<std::string, std::string>{{"zero.csv", Key({"--u1", "0"})}};
       },
       {{"zero.csv", "not_accepted", "no_load_row; not_derivable",
         "опыты записаны при U1 = 0 В, а для этих значений элементов нужно не меньше 9 В"}}},
      {"recorded at 5 V: the C0 test tells no sign",
       [] {
         return std::map<std::string, std::string>{{"low.csv", Key({"--u1", "5"})}};
       },
       {{"low.csv", "not_accepted", "not_derivable",
         "не выводится Z1хх, Z1кз, Z2хх, Z2кз, A, B, C, D, Т-схема, П-схема, Zc1, Zc2, g: проводимости с C0 и "
         "без C0 совпадают в пределах округления; опыты записаны при U1 = 5 В"}}},
      {"under load only at Rн = 0",
       [] {
         return std::map<std::string, std::string>{{"rn0.csv", Key({"--rn", "0"})}};
       },
       {{"rn0.csv", "not_accepted", "no_load_row"}}},
      {"rows of two element sets",
       [] {
         Lines lines = Split(Key());
         const Lines other = Split(Key({"--r1", "30"}));
         lines.rows.push_back("11" + other.rows[8].substr(other.rows[8].find(',')));
         return std::map<std::string, std::string>{{"two-sets.csv", Joined(lines)}};
       },
       {{"two-sets.csv", "not_accepted", "element_sets",
         "строки разных наборов элементов: R1 = 26, L1 = 0.2, R = 44, C1 = 90 (строк 10); R1 = 30, L1 = 0.2, R = 44, "
         "C1 = 90 (строк 1)"}}},
      {"rows sorted backwards, one deleted: read, the missing test named",
       [] {
         Lines lines = Split(Key());
         std::reverse(lines.rows.begin(), lines.rows.end());
         lines.rows.erase(lines.rows.begin() + 6);  // 1кз with C0, number 4
         return std::map<std::string, std::string>{{"sorted.csv", Joined(lines)}};
       },
       {{"sorted.csv", "not_accepted", "missing_test", "нет опыта 1кз с C0"}}},
      {"copies: a row appended, the rows reversed, a load row taken again",
       [] {
         const std::string original = Key({"--r1", "31"});
         Lines appended = Split(original), reversed = Split(original), reloaded = Split(original);
         appended.rows.push_back("11" + appended.rows[0].substr(1));
         std::reverse(reversed.rows.begin(), reversed.rows.end());
         const Lines at_50 = Split(Key({"--r1", "31", "--rn", "50"}));
         reloaded.rows[8] = at_50.rows[8];
         return std::map<std::string, std::string>{{"a-original.csv", original},
                                                   {"b-appended.csv", Joined(appended)},
                                                   {"c-reversed.csv", Joined(reversed)},
                                                   {"d-reloaded.csv", Joined(reloaded)},
                                                   {"e-other.csv", Key({"--r1", "32"})}};
       },
       {{"a-original.csv", "not_accepted", "copy", "одна работа в нескольких файлах (группа копий 1, файлов 4)"},
        {"b-appended.csv", "not_accepted", "copy"},
        {"c-reversed.csv", "not_accepted", "copy"},
        {"d-reloaded.csv", "not_accepted", "copy"},
        {"e-other.csv", "accepted", ""}}},
      // R1 30, L1 0,1, R 50, C1 50: at 100 V the C0 test cannot tell the sign of 1кз (inductive).
      {"the C0 test cannot tell a sign and none is set by hand",
       [] {
         return std::map<std::string, std::string>{
             {"no-sign.csv", Key({"--r1", "30", "--l1", "0.1", "--r", "50", "--c1", "50"})}};
       },
       {{"no-sign.csv", "not_accepted", "not_derivable",
         "не выводится Z1кз, Zc1: проводимости с C0 и без C0 совпадают в пределах округления; опыты записаны при "
         "U1 = 100 В, а для этих значений элементов нужно не меньше 177 В"}}},
      {"the true sign set by hand",
       [] {
         return std::map<std::string, std::string>{
             {"by-hand.csv", "sign-1кз,inductive\r\n" + Key({"--r1", "30", "--l1", "0.1", "--r", "50", "--c1", "50"})}};
       },
       {{"by-hand.csv", "accepted", ""}}},
      {"the wrong sign set by hand",
       [] {
         return std::map<std::string, std::string>{
             {"wrong-hand.csv",
              "sign-1кз,capacitive\r\n" + Key({"--r1", "30", "--l1", "0.1", "--r", "50", "--c1", "50"})}};
       },
       {{"wrong-hand.csv", "not_accepted", "wrong_hand_sign",
         "знак φ опыта 1кз задан вручную неверно: вход индуктивный"}}},
      {"a file that is no protocol: a short escaped excerpt of it, no more",
       [] {
         return std::map<std::string, std::string>{
             {"passwd.csv", "root:x:0:0:root:/root:/bin/bash\nsecret\x1b[2J:line\n"}};
       },
       {{"passwd.csv", "unreadable", "not_a_protocol",
         "это не протокол: в нём нет строки «n,connection,…»; начало файла: «root:x:0:0:r…»"}}},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = TempFolder("verdicts");
    for (const auto& [name, bytes] : c.files()) cli::WriteFile(folder + "/" + name, bytes);
    const Result checked = RunTool({"--verify", folder, "--format", "csv"});
    const std::map<std::string, Told> told = VerdictsByName(checked.out);
    EXPECT_EQ(told.size(), c.expected.size()) << checked.out;
    for (const Expected& e : c.expected) {
      SCOPED_TRACE(e.file);
      ASSERT_TRUE(told.contains(e.file)) << checked.out;
      const Told& t = told.at(e.file);
      EXPECT_EQ(t.verdict, e.verdict) << t.reasons;
      EXPECT_EQ(t.codes, e.codes) << t.reasons;
      EXPECT_NE(t.reasons.find(e.says), std::string::npos) << t.reasons;
    }
    EXPECT_EQ(checked.out.find("secret"), std::string::npos);
    RemoveFolder(folder);
  }
}

// The class folder itself: what it holds besides protocols is said, links
// are refused unread, a folder without protocols is no success.
TEST(ClassVerdictTest, AFolderSaysWhatItPassesOverAndRefusesLinks) {
  const std::string folder = TempFolder("folder");
  const std::string secret = folder + "/secret.txt";
  cli::WriteFile(secret, "root:$y$j9T$hash:19000:0:99999:7:::\n");
  ASSERT_EQ(mkdir((folder + "/class").c_str(), 0755), 0);
  const std::string class_folder = folder + "/class";

  const Result empty = RunTool({"--verify", class_folder});
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.err, "twoport-readings: " + class_folder + ": в каталоге нет протоколов (*.csv)\n");

  cli::WriteFile(class_folder + "/ivanov.csv", Key());
  cli::WriteFile(class_folder + "/notes.txt", "x");
  ASSERT_EQ(symlink(secret.c_str(), (class_folder + "/shadow.csv").c_str()), 0);
  const Result checked = RunTool({"--verify", class_folder});
  EXPECT_EQ(checked.status, 1);
  EXPECT_EQ(checked.out.find("root"), std::string::npos) << checked.out;
  EXPECT_NE(checked.out.find("\n" + class_folder +
                             "/shadow.csv: не читается: символическая ссылка: в каталоге проверяются только "
                             "обычные файлы, ссылка не читается\n"),
            std::string::npos)
      << checked.out;
  EXPECT_NE(checked.out.find("\n" + class_folder + ": пропущены файлы не *.csv (1): notes.txt\n"), std::string::npos);
  EXPECT_NE(checked.out.find("\n" + class_folder + "/ivanov.csv: принят\n"), std::string::npos);

  // A folder holding only the sheet of --assign checks nothing: status 1, said.
  std::remove((class_folder + "/ivanov.csv").c_str());
  std::remove((class_folder + "/shadow.csv").c_str());
  cli::WriteFile(class_folder + "/sheet.csv", "student,group,file,values,n,R1,L1,R,C1\r\n");
  const Result sheet_only = RunTool({"--verify", class_folder});
  EXPECT_EQ(sheet_only.status, 1);
  EXPECT_EQ(sheet_only.err, "twoport-readings: нет ни одного протокола для проверки\n");
  RemoveFolder(folder);
}

// 3,000 copies of one file: one line for the group, not every copy naming
// every other; the output grows with the number of files.
TEST(ClassVerdictTest, ThousandsOfCopiesAreOneGroupOfOneLine) {
  const std::string folder = TempFolder("copies");
  const std::string protocol = Key();
  constexpr int kCopies = 3000;
  for (int i = 0; i < kCopies; ++i) cli::WriteFile(folder + "/" + std::to_string(10000 + i) + ".csv", protocol);
  const auto start = std::chrono::steady_clock::now();
  const Result checked = RunTool({"--verify", folder, "--format", "csv"});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(checked.status, 3);
  EXPECT_EQ(std::count(checked.out.begin(), checked.out.end(), '\n'), kCopies + 1);
  // A line a file of about its path, the verdict and the group's number.
  EXPECT_LT(checked.out.size(), static_cast<std::size_t>(kCopies) * (folder.size() + 200))
      << checked.out.substr(0, 500);
  EXPECT_LT(seconds, 10) << "3,000 files are read and grouped in linear time";
  const Result text = RunTool({"--verify", folder});
  const std::string group_line = "\nГруппа копий 1 (файлов 3000): " + folder + "/10000.csv, ";
  EXPECT_NE(text.out.find(group_line), std::string::npos);
  EXPECT_EQ(text.out.find("Группа копий 2"), std::string::npos);
  RemoveFolder(folder);
}

// With the teacher's sheet: the owner of copied work is accepted, names
// are compared as people type them, and a name typed otherwise is shown
// code point by code point.
class SheetVerdictTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = TempFolder("sheet-verdicts");
    cli::WriteFile(folder_ + "/names.txt",
                   "Иванов Иван;ЭТ-21\nСемёнова Анна;ЭТ-21\nПетрова Анна;ЭТ-21\nКозлов;ЭТ-22\nСидоров;ЭТ-22\n");
    const Result assign = RunTool({"--names", folder_ + "/names.txt", "--assign", Class(), "--seed", "2024"});
    ASSERT_EQ(assign.status, 0) << assign.err;
    for (const char* file : {"Иванов_Иван", "Семёнова_Анна", "Петрова_Анна", "Козлов", "Сидоров"})
      variants_.push_back(ReadVariantFile(Class() + "/" + file + ".twoport-variant"));
  }
  void TearDown() override { RemoveFolder(folder_); }

  std::string Class() const { return folder_ + "/class"; }

  // The reference protocol of a student's variant with the header given.
  std::string Of(const StudentVariant& v, std::vector<std::string> header, const std::string& voltage = "100") {
    std::vector<std::string> extra = {"--r1",      v.values[0], "--l1",      v.values[1], "--r",
                                      v.values[2], "--c1",      v.values[3], "--u1",      voltage};
    extra.insert(extra.end(), header.begin(), header.end());
    return Key(extra);
  }

  std::string folder_;
  std::vector<StudentVariant> variants_;
};

TEST_F(SheetVerdictTest, TheOwnerIsAcceptedAndNamesAreComparedAsPeopleWriteThem) {
  const StudentVariant &ivanov = variants_[0], &semenova = variants_[1], &petrova = variants_[2],
                       &kozlov = variants_[3];
  const std::string honest = Of(ivanov, {"--student", "Иванов Иван", "--group", "ЭТ-21"});
  // Petrova hands in Ivanov's work under her own header.
  Lines copied = Split(honest);
  copied.head[0] = "student,Петрова Анна";
  const std::map<std::string, std::string> files = {
      {"01-ivanov.csv", honest},
      {"02-petrova-copy.csv", Joined(copied)},
      // NFD ё, a doubled and a trailing blank, the group in small letters.
      {"03-semenova-nfd.csv", Of(semenova, {"--student", "Семе\xCC\x88нова  Анна ", "--group", "эт-21"})},
      // A Latin "a" in the name, the variant's number and values right: accepted, noted.
      {"04-kozlov-latin.csv", Of(kozlov, {"--student", "Kозлов", "--variant", "4"})},
      // The same look-alike without a number: whose it is, the sheet cannot say.
      {"05-petrova-latin.csv", Of(petrova, {"--student", "Петрoва Анна", "--group", "ЭТ-21"})},
      // Two protocols of one variant, at two voltages: no copies, both named.
      {"06-sidorov.csv", Of(variants_[4], {"--student", "Сидоров"})},
      {"07-sidorov-again.csv", Of(variants_[4], {"--variant", "5"}, "90")},
  };
  for (const auto& [name, bytes] : files) cli::WriteFile(Class() + "/" + name, bytes);
  const Result checked = RunTool({"--verify", Class(), "--assignments", Class() + "/sheet.csv", "--format", "csv"});
  const std::map<std::string, Told> told = VerdictsByName(checked.out);
  const Expected expected[] = {
      {"01-ivanov.csv", "accepted", ""},
      {"02-petrova-copy.csv", "not_accepted", "other_values; copy_of_owner",
       "та же работа, что у студента «Иванов Иван» (ЭТ-21) в "},
      {"03-semenova-nfd.csv", "accepted", ""},
      {"04-kozlov-latin.csv", "accepted", "",
       "в заголовке «Kозлов», в листе заданий у варианта 4 «Козлов» (с 1-го знака: U+004B вместо U+041A)"},
      {"05-petrova-latin.csv", "not_accepted", "not_in_sheet",
       "студента «Петрoва Анна» (ЭТ-21) нет в листе заданий; похоже на «Петрова Анна» (ЭТ-21): с 5-го знака: U+006F "
       "вместо U+043E"},
      {"06-sidorov.csv", "not_accepted", "variant_twice", "вариант 5 сдан и в "},
      {"07-sidorov-again.csv", "not_accepted", "variant_twice", "вариант 5 сдан и в "},
      {"sheet.csv", "skipped", "assignment_sheet"},
  };
  EXPECT_EQ(told.size(), std::size(expected)) << checked.out;
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.file);
    ASSERT_TRUE(told.contains(e.file)) << checked.out;
    const Told& t = told.at(e.file);
    EXPECT_EQ(t.verdict, e.verdict) << t.reasons;
    EXPECT_EQ(t.codes, e.codes) << t.reasons;
    EXPECT_NE((t.reasons + t.notes).find(e.says), std::string::npos) << t.reasons << " | " << t.notes;
  }
  EXPECT_EQ(told.at("04-kozlov-latin.csv").reasons, "");

  // The gradebook: the ID numbers of the list, the teacher's grades, the reasons as feedback.
  cli::WriteFile(folder_ + "/ids.txt",
                 "Иванов Иван;ЭТ-21;1001;ivanov@example.org\nСемёнова Анна;ЭТ-21;sem@example.org;1002\n"
                 "Петрова Анна;ЭТ-21;1003\n");
  const Result grades = RunTool({"--verify", Class(), "--assignments", Class() + "/sheet.csv", "--names",
                                 folder_ + "/ids.txt", "--grades", "moodle", "--grade-values", "5,2,0"});
  EXPECT_EQ(grades.status, 3) << grades.err;
  const std::vector<std::string> rows = [&] {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < grades.out.size();) {
      const std::size_t end = grades.out.find("\r\n", at);
      lines.push_back(grades.out.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }();
  ASSERT_EQ(rows.size(), 6u) << grades.out;
  EXPECT_EQ(rows[0], "ID number,Email address,Student,Group,Grade,Feedback");
  EXPECT_EQ(rows[1], "1001,ivanov@example.org,Иванов Иван,ЭТ-21,5,принят");
  EXPECT_EQ(rows[2], "1002,sem@example.org,Семёнова Анна,ЭТ-21,5,принят");
  EXPECT_TRUE(rows[3].starts_with("1003,,Петрова Анна,ЭТ-21,2,\"не принят: значения элементов строки №1")) << rows[3];
  EXPECT_EQ(rows[4].substr(0, rows[4].find(",\"")), ",,Козлов,ЭТ-22,5") << rows[4];
  EXPECT_TRUE(rows[5].starts_with(",,Сидоров,ЭТ-22,2,не принят: вариант 5 сдан и в ")) << rows[5];

  // A student without a protocol: listed, and graded as the teacher says.
  std::remove((Class() + "/06-sidorov.csv").c_str());
  std::remove((Class() + "/07-sidorov-again.csv").c_str());
  const Result text = RunTool({"--verify", Class(), "--assignments", Class() + "/sheet.csv"});
  EXPECT_NE(text.out.find("\nБез протокола (1): «Сидоров» (ЭТ-22), вариант 5\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("\nГруппа «ЭТ-22»: студентов 2, принято 1, не принято 0, без протокола 1\n"),
            std::string::npos);
  const Result missing = RunTool({"--verify", Class(), "--assignments", Class() + "/sheet.csv", "--names",
                                  folder_ + "/ids.txt", "--grades", "moodle", "--grade-values", "5,2,0"});
  EXPECT_NE(missing.out.find("\r\n,,Сидоров,ЭТ-22,0,нет протокола\r\n"), std::string::npos) << missing.out;
}

}  // namespace
}  // namespace twoport
