// The student's own calculation on the teacher's command line: the policy
// handed out by --assign, the counts of --verify and --require-calculation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli-run.h"

namespace twoport::cli {
namespace {

// The default bench's reference protocol with a student section: z 1хх
// (94,34 Ом from U1 100 V, I1 1,06 A) right, B wrong, A right.
std::string ProtocolWithCalculation(const std::string& checks = "1") {
  // A failed run here is only an EXPECT, so the caller still gets a string and fails later on its
  // own checks. The key's stderr is printed with the failure.
  const Result key = RunTool({"--protocol", "--format", "protocol", "--student", "Иванов Иван"});
  EXPECT_EQ(key.status, 0) << key.err;
  // The section follows the key's last row and uses CRLF like the rest of the file. Values with a
  // decimal comma are quoted so that they stay one CSV cell. The checks argument goes in as given,
  // which lets a caller damage that one line.
  return key.out + "calculation,1\r\nresults,check\r\ntolerance,\"1 %, 1°\"\r\nchecks," + checks +
         "\r\nz 1хх,\"94,3 Ом\",checked\r\nB,\"1∠0\"\r\nA,\"2,141∠41,8\"\r\n";
}

// One protocol is read in all three output formats, and the same counts must come back each time:
// 2 right, 1 wrong, 70 empty, 73 in all.
TEST(CalculationCliTest, VerifyCountsTheStudentsCells) {
  const std::string path = TempPath("calculation") + ".csv";
  WriteFile(path, ProtocolWithCalculation());
  const Result text = RunTool({"--verify", path});
  // Status 0 despite a wrong B and 70 empty cells: without --require-calculation the counts are
  // reported but do not change the verdict.
  EXPECT_EQ(text.status, 0) << text.err;
  // 24 cells of table 2, 3 of its check, 17 of table 3, 15 of table 4 and
  // 7 for each of the two rows under load.
  EXPECT_NE(text.out.find("\nрасчёт: 2 из 73 верно; неверно: B; не заполнено: 70\n"
                          "  таблица 2: верно 1, неверно 0, не заполнено 26\n"
                          "  таблица 3: верно 1, неверно 1, не заполнено 15\n"
                          "  таблица 4: верно 0, неверно 0, не заполнено 15\n"
                          "  таблица 5: верно 0, неверно 0, не заполнено 14\n"),
            std::string::npos)
      << text.out;
  // The file's own verdict line repeats the summary after "принят", without the breakdown by
  // table.
  EXPECT_NE(text.out.find(": принят; расчёт: 2 из 73 верно; неверно: B; не заполнено: 70\n"), std::string::npos);

  const Result csv = RunTool({"--verify", path, "--format", "csv"});
  EXPECT_NE(
      csv.out.find(
          "file,student,group,variant,verdict,rows,reasons,codes,copy_group,notes,calculation_right,calculation_wrong,"
          "calculation_empty,calculation_uncounted,calculation_wrong_cells,table2_right,"),
      std::string::npos)
      << csv.out;
  // After the 10 rows come four empty cells (reasons, codes, copy_group, notes), then the totals
  // 2, 1, 70, 0 and the wrong cell B. The last twelve numbers are right, wrong and empty for
  // tables 2 to 5; their empty counts 26 + 15 + 15 + 14 give the 70.
  EXPECT_NE(csv.out.find(",Иванов Иван,,,accepted,10,,,,,2,1,70,0,B,1,0,26,1,1,15,0,0,15,0,0,14\r\n"),
            std::string::npos)
      << csv.out;

  const Result json = RunTool({"--verify", path, "--format", "json"});
  // The percentage is taken of all 73 cells, not of the 3 filled in: 2 / 73 = 2.7397 %, printed as
  // 2.74.
  EXPECT_NE(json.out.find("\"calculation\": {\"results\": \"check\", \"tolerance\": \"1 %, 1°\", \"checks\": 1, "
                          "\"right\": 2, \"wrong\": 1, \"empty\": 70, \"uncounted\": 0, \"percent_right\": 2.74"),
            std::string::npos)
      << json.out;
  // JSON's numbers keep the point under a locale of the comma.
  const Result russian = RunTool({"--verify", path, "--format", "json"}, "LC_ALL=ru_RU.UTF-8");
  EXPECT_NE(russian.out.find("\"percent_right\": 2.74,"), std::string::npos) << russian.out.substr(0, 600);
  // The text stays as the student typed it, decimal comma and unit included, while the reference
  // is written with a point. 94,3 is off 94.34 by about 0.04 %, well inside the 1 % tolerance.
  EXPECT_NE(json.out.find("{\"name\": \"z 1хх\", \"table\": 2, \"text\": \"94,3 Ом\", \"reference\": \"94.34\", "
                          "\"mark\": \"right\", \"why\": \"\"}"),
            std::string::npos);
  EXPECT_NE(json.out.find("{\"name\": \"B\", \"table\": 3, \"text\": \"1∠0\", \"reference\": \"77.02∠4.882°\", "
                          "\"mark\": \"wrong\", \"why\": \"\"}"),
            std::string::npos);

  // A protocol of the bench's own calculation: today's columns alone.
  const std::string plain = TempPath("plain") + ".csv";
  WriteFile(plain, RunTool({"--protocol", "--format", "protocol"}).out);
  const Result old = RunTool({"--verify", plain, "--format", "csv"});
  // The header line is compared whole, so a calculation column added to protocols without a
  // section would fail here.
  EXPECT_EQ(old.out.substr(0, old.out.find("\r\n")),
            "file,student,group,variant,verdict,rows,reasons,codes,copy_group,notes");
  // The search covers the whole JSON output, the file's path included, so the temporary file's
  // name must not contain this word.
  EXPECT_EQ(RunTool({"--verify", plain, "--format", "json"}).out.find("calculation"), std::string::npos);
}

TEST(CalculationCliTest, RequireCalculationRefusesBelowThePercent) {
  const std::string path = TempPath("required") + ".csv";
  WriteFile(path, ProtocolWithCalculation());
  // 2.74 % is below 50 %, so the file that plain --verify accepts is now refused, with status 3.
  const Result low = RunTool({"--verify", path, "--require-calculation", "50"});
  EXPECT_EQ(low.status, 3);
  EXPECT_NE(low.out.find(": не принят: в расчёте верно 2 из 73 ячеек (2.74 %), а нужно не меньше 50 %"),
            std::string::npos)
      << low.out;
  // The same file passes at 2, because 2.74 is not less than 2.
  EXPECT_EQ(RunTool({"--verify", path, "--require-calculation", "2"}).status, 0);

  const std::string plain = TempPath("none") + ".csv";
  WriteFile(plain, RunTool({"--protocol", "--format", "protocol"}).out);
  // A threshold of 0 still demands that a section exists. An absent calculation is not counted as
  // 0 % right, so this protocol is refused although no percentage could be too low.
  const Result none = RunTool({"--verify", plain, "--require-calculation", "0"});
  EXPECT_EQ(none.status, 3);
  EXPECT_NE(none.out.find("расчёта студента в протоколе нет, а нужно не меньше 0 % верно"), std::string::npos)
      << none.out;
}

TEST(CalculationCliTest, ADamagedSectionIsAReason) {
  const std::string path = TempPath("damaged") + ".csv";
  const std::string file = ProtocolWithCalculation("x");
  WriteFile(path, file);
  const Result r = RunTool({"--verify", path});
  // The damage refuses the protocol even though --require-calculation is not given.
  EXPECT_EQ(r.status, 3);
  // The section's "checks" line is the 16th: the student, the column line,
  // ten rows, then calculation, results, tolerance, checks.
  EXPECT_NE(r.out.find("раздел расчёта повреждён: строка 16: ожидалось число проверок, найдено «x»"), std::string::npos)
      << r.out;
}

TEST(CalculationCliTest, AssignWritesThePolicyIntoTheVariantsAndTheSheet) {
  const std::string names = TempPath("names");
  WriteFile(names, "Иванов Иван\tЭТ-21\n");
  const std::string folder = TempPath("class") + "-dir";
  const Result r = RunTool({"--names", names, "--assign", folder, "--results", "check", "--tolerance", "2 %, 0.5°"});
  // The run must succeed before going on, since everything below reads the files it writes.
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string variant = Slurp(folder + "/Иванов_Иван.twoport-variant");
  // The three lines are matched as one block, which fixes their order as well as their text. The
  // tolerance appears exactly as it was passed, with its point.
  EXPECT_NE(variant.find("\nvalues = shown\nresults = check\ntolerance = 2 %, 0.5°\n"), std::string::npos) << variant;
  const std::string sheet = Slurp(folder + "/sheet.csv");
  const std::string first = sheet.substr(0, sheet.find("\r\n"));
  EXPECT_TRUE(first.ends_with(",worst_percent,results,tolerance")) << first;
  // The first student's row starts two characters past the header, after its CRLF, and its length
  // is the next CRLF's position less that start.
  const std::string row = sheet.substr(first.size() + 2, sheet.find("\r\n", first.size() + 2) - first.size() - 2);
  // The tolerance contains a comma, so the sheet has to quote it; unquoted it would split into two
  // cells.
  EXPECT_TRUE(row.ends_with(",check,\"2 %, 0.5°\"")) << row;
}

TEST(CalculationCliTest, BadOptionsAreRefused) {
  struct Case {
    std::vector<std::string> arguments;
    const char* error;
  };
  // The first three cases give an option without the mode it belongs to, the others give a bad
  // value in the right mode. 101 is just past the upper limit, and 60 % breaks the 50 % cap
  // although its 1° is allowed. The test creates none of the named files, so the complaint must be
  // about the option and not about a missing file.
  const Case cases[] = {
      {{"--results", "check"}, "--results — только для --assign"},
      {{"--tolerance", "1 %, 1°"}, "--tolerance — только для --assign"},
      {{"--require-calculation", "50"}, "--require-calculation — только для --verify"},
      {{"--verify", "a.csv", "--require-calculation", "101"},
       "--require-calculation принимает процент от 0 до 100, а не «101»"},
      {{"--names", "n", "--assign", "d", "--results", "all"},
       "--results принимает shown, check или hidden, а не «all»"},
      {{"--names", "n", "--assign", "d", "--tolerance", "60 %, 1°"},
       "--tolerance принимает допуск вида «1 %, 1°», не больше «50 %, 45°», а не «60 %, 1°»"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const Result r = RunTool(c.arguments);
    // Status 2 marks a refused command line, distinct from the 3 of a protocol that was not
    // accepted.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace twoport::cli
