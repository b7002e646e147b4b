// twoport-readings --verify with --assignments, run as a process on a class
// folder made here: the variants handed out by --names/--assign, the
// protocols written by --protocol --format protocol with their headers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "exercise/variant-file.h"
#include "tests/cli-run.h"

namespace twoport {
namespace {

using cli::Result;
using cli::RunTool;

class AssignmentsCheckTest : public ::testing::Test {
 protected:
  // Builds the class the tests share: a names list, then the tool's own --assign run, then the
  // variants read back from the files it wrote. Expectations quote the values read back, so they
  // do not depend on which numbers the seed yields. A failed ASSERT here keeps the test body from
  // running, while TearDown still follows.
  void SetUp() override {
    folder_ = ::testing::TempDir() + "assignments-check-XXXXXX";
    // mkdtemp replaces the six X's in place, which is why it gets the string's writable buffer;
    // afterwards folder_ holds the real path that Class() and Sheet() build on.
    ASSERT_NE(mkdtemp(folder_.data()), nullptr);
    // The lines mix a tab, a semicolon and no group at all. Their order matters: the tests expect
    // the variants 1 to 4 to go to the students in this order.
    cli::WriteFile(folder_ + "/names.txt", "Иванов Иван\tЭТ-21\nПетрова Анна;ЭТ-21\nСидоров\nКозлов\tЭТ-22\n");
    const Result assign = RunTool({"--names", folder_ + "/names.txt", "--assign", Class(), "--seed", "2024"});
    ASSERT_EQ(assign.status, 0) << assign.err;
    // The variant files are named after the student, with an underscore for the space. Reading
    // them in the order of names.txt makes variants_[i] the variant numbered i + 1.
    for (const char* file : {"Иванов_Иван", "Петрова_Анна", "Сидоров", "Козлов"})
      variants_.push_back(ReadVariantFile(Class() + "/" + file + ".twoport-variant"));
    // Guards that index-to-number mapping, since the expected summaries below spell the variant
    // numbers out.
    ASSERT_EQ(variants_[1].number, 2);
  }
  void TearDown() override { std::system(("rm -r " + cli::ShellQuote(folder_)).c_str()); }

  std::string Class() const { return folder_ + "/class"; }
  std::string Sheet() const { return Class() + "/sheet.csv"; }

  // A reference protocol of `variant`'s values with the header options
  // given, saved in the class folder as `name`.
  std::string Protocol(const std::string& name, const StudentVariant& variant, std::vector<std::string> header,
                       const std::string& rheostat = "100") {
    // values holds R1, L1, R and C1 in this order. The point separator is fixed here rather than
    // left to the locale of the machine running the test.
    std::vector<std::string> arguments = {"--protocol",
                                          "--format",
                                          "protocol",
                                          "--separator",
                                          ".",
                                          "--rn",
                                          rheostat,
                                          "--r1",
                                          variant.values[0],
                                          "--l1",
                                          variant.values[1],
                                          "--r",
                                          variant.values[2],
                                          "--c1",
                                          variant.values[3]};
    // An empty header adds nothing, which gives a protocol naming neither student nor variant.
    arguments.insert(arguments.end(), header.begin(), header.end());
    const Result key = RunTool(arguments);
    // EXPECT rather than ASSERT, because an ASSERT needs a function returning void and this one
    // returns the path.
    EXPECT_EQ(key.status, 0) << key.err;
    std::string path = Class() + "/" + name;
    cli::WriteFile(path, key.out);
    return path;
  }

  std::string folder_;
  // In the order of names.txt, so index 0 is variant 1 and index 3 is variant 4.
  std::vector<StudentVariant> variants_;
};

TEST_F(AssignmentsCheckTest, AProtocolIsAcceptedOnlyWithTheValuesAssignedToTheStudentItNames) {
  const StudentVariant &ivanov = variants_[0], &petrova = variants_[1], &kozlov = variants_[3];
  // The initializers call Protocol, so building this table also writes the seven files into the
  // class folder; it has to stand before the --verify run. The rheostat values differ between
  // protocols built from the same variant, which keeps one from being taken for a copy of another.
  const struct {
    std::string path;
    std::string summary;  // the summary's line after "<path>"
  } files[] = {
      {Protocol("01-ivanov.csv", ivanov,
                {"--student", "Иванов Иван", "--group", "ЭТ-21", "--variant", "1", "--date", "2024-05-14"}),
       " — Иванов Иван, ЭТ-21, вариант 1: принят\n"},
      // The variant's number alone names the student.
      {Protocol("02-variant-2.csv", petrova, {"--variant", "2"}), " — вариант 2: принят\n"},
      // Another student's values, at another load so that it is no copy.
      {Protocol("03-sidorov.csv", ivanov, {"--student", "Сидоров"}, "50"),
       " — Сидоров: не принят: значения элементов строки №1 (R1 = " + ivanov.values[0] + ", L1 = " + ivanov.values[1] +
           ", R = " + ivanov.values[2] + ", C1 = " + ivanov.values[3] +
           ") и ещё 9 строк — варианта 1, выданного студенту «Иванов Иван» (ЭТ-21); студенту «Сидоров» выдан "
           "вариант 3: R1 = "},
      {Protocol("04-kozlov.csv", kozlov, {"--student", "Козлов", "--group", "ЭТ-22", "--variant", "1"}),
       " — Козлов, ЭТ-22, вариант 1: не принят: в заголовке вариант 1, а студенту «Козлов» (ЭТ-22) выдан вариант 4\n"},
      {Protocol("05-no-header.csv", kozlov, {}, "60"),
       ": не принят: в заголовке протокола нет ни студента, ни варианта: чей он, по листу заданий не сказать\n"},
      {Protocol("06-stranger.csv", kozlov, {"--student", "Никто", "--group", "ЭТ-22"}, "70"),
       " — Никто, ЭТ-22: не принят: студента «Никто» (ЭТ-22) нет в листе заданий\n"},
      {Protocol("07-wrong-group.csv", petrova, {"--student", "Петрова Анна", "--group", "ЭТ-22"}, "80"),
       " — Петрова Анна, ЭТ-22: не принят: студента «Петрова Анна» (ЭТ-22) нет в листе заданий; в листе «Петрова "
       "Анна» (ЭТ-21)\n"},
  };

  // Five rejected protocols make the status 3, yet stderr stays empty: a rejection is a result,
  // not an error of the run.
  const Result checked = RunTool({"--verify", Class(), "--assignments", Sheet()});
  EXPECT_EQ(checked.status, 3) << checked.err;
  EXPECT_EQ(checked.err, "");
  // The seven protocols are counted and the sheet is the one skipped file; the variant files in
  // the same folder do not appear in the counts. The position found is where the later searches
  // start, so a path in the text before the summary cannot satisfy them.
  const std::size_t summary =
      checked.out.find("Сводка: файлов 7, принято 2, не принято 5, не читается 0, пропущено 1\n");
  ASSERT_NE(summary, std::string::npos) << checked.out;
  // The leading newline ties the path to the start of a line. Sidorov's expected text stops after
  // "R1 = ", so this is a prefix match for him.
  for (const auto& file : files)
    EXPECT_NE(checked.out.find("\n" + file.path + file.summary, summary), std::string::npos)
        << file.summary << "\n"
        << checked.out.substr(summary);
  // The sheet in the folder is no protocol of the class.
  EXPECT_NE(checked.out.find("\n" + Sheet() + ": пропущен: лист заданий (--assign), а не протокол\n", summary),
            std::string::npos);

  // The summary's columns from each header, in csv and json.
  const Result csv = RunTool({"--verify", files[0].path, files[1].path, "--assignments", Sheet(), "--format", "csv"});
  // Two accepted files give status 0 even though two students have no protocol. Petrova has no
  // missing row, because variant 2 in the second file's header stands for her.
  EXPECT_EQ(csv.status, 0) << csv.out << csv.err;
  // The sheet's students without a protocol among the files given, each a row.
  EXPECT_EQ(csv.out, "file,student,group,variant,verdict,rows,reasons,codes,copy_group,notes\r\n" + files[0].path +
                         ",Иванов Иван,ЭТ-21,1,accepted,10,,,,\r\n" + files[1].path +
                         ",,,2,accepted,10,,,,\r\n,Сидоров,,3,missing,0,нет протокола,no_protocol,,\r\n"
                         ",Козлов,ЭТ-22,4,missing,0,нет протокола,no_protocol,,\r\n");
  const Result json = RunTool({"--verify", files[0].path, "--format", "json"});
  EXPECT_NE(json.out.find("{\"file\": \"" + files[0].path +
                          "\", \"header\": {\"student\": \"Иванов Иван\", "
                          "\"group\": \"ЭТ-21\", \"variant\": \"1\", \"date\": \"2024-05-14\", \"program\": \"\"}, "
                          "\"verdict\": \"accepted\""),
            std::string::npos)
      << json.out;

  // Without the sheet nothing but the bench's readings is checked.
  const Result unassigned = RunTool({"--verify", Class()});
  // The same folder gave status 3 above, so the five rejections came from comparing with the sheet
  // and not from the readings.
  EXPECT_EQ(unassigned.status, 0) << unassigned.out;
}

TEST_F(AssignmentsCheckTest, TwoProtocolsOfOneVariantAreBothNamed) {
  const std::string first = Protocol("ivanov.csv", variants_[0], {"--student", "Иванов Иван", "--group", "ЭТ-21"});
  // Another student's protocol naming Ivanov's variant by number: other readings, no copy.
  const std::string second = Protocol("other.csv", variants_[0], {"--variant", "1"}, "40");
  // Both files hold variant 1's values, at rheostat 100 and 40. Neither is preferred: even the one
  // naming the right student is rejected, and each line points to the other file.
  const Result checked = RunTool({"--verify", first, second, "--assignments", Sheet()});
  EXPECT_EQ(checked.status, 3);
  EXPECT_NE(checked.out.find(first + " — Иванов Иван, ЭТ-21: не принят: вариант 1 сдан и в " + second + "\n"),
            std::string::npos)
      << checked.out;
  EXPECT_NE(checked.out.find(second + " — вариант 1: не принят: вариант 1 сдан и в " + first + "\n"), std::string::npos)
      << checked.out;
}

TEST_F(AssignmentsCheckTest, ASheetThatCannotBeReadStopsTheCheck) {
  // Serves twice: as the protocol to verify in both cases, and as the wrong kind of sheet in the
  // second.
  const std::string protocol = Protocol("ivanov.csv", variants_[0], {"--student", "Иванов Иван"});
  const struct {
    const char* name;
    std::string sheet;
    std::string err;
  } cases[] = {
      {"missing", folder_ + "/none.csv", "twoport-readings: " + folder_ + "/none.csv: нет такого файла\n"},
      {"a protocol given as the sheet", protocol,
       "twoport-readings: " + protocol +
           ": строка 1: ожидался лист заданий (--assign) со столбцом «group», "
           "такого столбца нет\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result checked = RunTool({"--verify", protocol, "--assignments", c.sheet});
    EXPECT_EQ(checked.status, 1);
    // Empty output shows that the run stops before giving any verdict, though the protocol itself
    // is readable.
    EXPECT_EQ(checked.out, "");
    EXPECT_EQ(checked.err, c.err);
  }
  // Misuse of the options gives status 2, apart from the 1 for an unreadable sheet. The locale is
  // set because the message is expected in English.
  const Result alone = RunTool({"--assignments", Sheet()}, "LANG=en_US.UTF-8");
  EXPECT_EQ(alone.status, 2);
  EXPECT_EQ(alone.err, "twoport-readings: --assignments is only for --verify (see --help)\n");
}

}  // namespace
}  // namespace twoport
