/*
 * Checks how the calculation a student types is read, marked, saved and loaded again. Two tables
 * of cases drive ReadStudentValue and MarkOf one text at a time. EightRows then supplies simulated
 * bench records, which go through Derive and CheckCalculation to mark a whole calculation, and
 * through WriteProtocol and ReadProtocolDocument to test its section in the protocol file. The
 * last test does the same round trip for the results policy and tolerance kept in a variant file.
 * The tests share only constants, except that one changes the process's locale and has to put it
 * back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "exercise/calculation-check.h"
#include "exercise/derivation.h"
#include "exercise/plain-text.h"
#include "exercise/protocol-file.h"
#include "exercise/student-value.h"
#include "exercise/variant-file.h"
#include "tests/test-support.h"

namespace twoport {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The base is what the reader converts to, not always the unit typed: a kPhase cell holds radians,
// so "90°" expects π/2, and kAttenuation holds nepers, so 8.6859 dB expects 1. A kDegree cell
// stays in degrees. A kSign cell holds 1 for L and -1 for C. For a refused text re and im are not
// looked at.
struct ValueCase {
  const char* text;
  Quantity quantity;
  Shape shape;
  double re, im;        // the value expected, in the quantity's base
  const char* refusal;  // nullptr when taken; else a part of the reason
};

// Every form the student may write, and texts that are no value of the cell.
const ValueCase kValueCases[] = {
    {"2,141∠41,82°", Quantity::kRatio, Shape::kComplex, 2.141 * std::cos(41.82 * kPi / 180),
     2.141 * std::sin(41.82 * kPi / 180), nullptr},
    {"2.141∠41.82", Quantity::kRatio, Shape::kComplex, 2.141 * std::cos(41.82 * kPi / 180),
     2.141 * std::sin(41.82 * kPi / 180), nullptr},
    {"1,596 + j1,428", Quantity::kRatio, Shape::kComplex, 1.596, 1.428, nullptr},
    {"1.596+1.428j", Quantity::kRatio, Shape::kComplex, 1.596, 1.428, nullptr},
    {"-j0.8", Quantity::kRatio, Shape::kComplex, 0, -0.8, nullptr},
    {"1 − j0,8042", Quantity::kRatio, Shape::kComplex, 1, -0.8042, nullptr},
    {"j0,8 + 2", Quantity::kRatio, Shape::kComplex, 2, 0.8, nullptr},
    {"(76,51 + j6,5) Ом", Quantity::kOhm, Shape::kComplex, 76.51, 6.5, nullptr},
    {"76,79∠4,86° Ом", Quantity::kOhm, Shape::kComplex, 76.79 * std::cos(4.86 * kPi / 180),
     76.79 * std::sin(4.86 * kPi / 180), nullptr},
    {"77 Ом", Quantity::kOhm, Shape::kReal, 77, 0, nullptr},
    {"77 Ω", Quantity::kOhm, Shape::kReal, 77, 0, nullptr},
    {" 9 4 , 3 4 ", Quantity::kOhm, Shape::kReal, 94.34, 0, nullptr},
    {"0,0227 См", Quantity::kSiemens, Shape::kComplex, 0.0227, 0, nullptr},
    {"4,969E-5", Quantity::kSiemens, Shape::kReal, 4.969e-5, 0, nullptr},
    {"4,969·10⁻⁵", Quantity::kSiemens, Shape::kReal, 4.969e-5, 0, nullptr},
    {"4.969×10^-5 S", Quantity::kSiemens, Shape::kReal, 4.969e-5, 0, nullptr},
    {"−26", Quantity::kOhm, Shape::kReal, -26, 0, nullptr},
    {"41,82°", Quantity::kDegree, Shape::kReal, 41.82, 0, nullptr},
    {"-46,2", Quantity::kDegree, Shape::kReal, -46.2, 0, nullptr},
    {"1,2 рад", Quantity::kPhase, Shape::kReal, 1.2, 0, nullptr},
    {"90°", Quantity::kPhase, Shape::kReal, kPi / 2, 0, nullptr},
    {"8,685889638065035 дБ", Quantity::kAttenuation, Shape::kReal, 1, 0, nullptr},
    {"0,36 %", Quantity::kDifference, Shape::kReal, 0.36, 0, nullptr},
    {"90 мкФ", Quantity::kMicrofarad, Shape::kReal, 90, 0, nullptr},
    {"0,2 Гн", Quantity::kHenry, Shape::kReal, 0.2, 0, nullptr},
    {"282,35 Вт", Quantity::kWatt, Shape::kReal, 282.35, 0, nullptr},
    {"1,06 А", Quantity::kAmpere, Shape::kReal, 1.06, 0, nullptr},
    {"L", Quantity::kSign, Shape::kReal, 1, 0, nullptr},
    {"С", Quantity::kSign, Shape::kReal, -1, 0, nullptr},  // Cyrillic
    {"77 См", Quantity::kOhm, Shape::kReal, 0, 0, "единица «См» не подходит: здесь Ом"},
    {"77 Ом", Quantity::kRatio, Shape::kComplex, 0, 0, "здесь величина без единицы"},
    {"41°", Quantity::kOhm, Shape::kReal, 0, 0, "единица «°» не подходит"},
    {"2∠", Quantity::kRatio, Shape::kComplex, 0, 0, "после ∠ нет угла"},
    {"2∠°", Quantity::kRatio, Shape::kComplex, 0, 0, "после ∠ нет угла"},
    {"∠30", Quantity::kRatio, Shape::kComplex, 0, 0, "не значение"},
    {"1E4000", Quantity::kOhm, Shape::kReal, 0, 0, "вне разумных пределов"},
    {"1E-4000", Quantity::kOhm, Shape::kReal, 0, 0, "вне разумных пределов"},
    {"2E12", Quantity::kOhm, Shape::kReal, 0, 0, "вне разумных пределов"},
    {"NaN", Quantity::kOhm, Shape::kReal, 0, 0, "не значение"},
    {"inf", Quantity::kOhm, Shape::kReal, 0, 0, "не значение"},
    {"0x1p3", Quantity::kOhm, Shape::kReal, 0, 0, "не значение"},
    {"1,2.3", Quantity::kOhm, Shape::kReal, 0, 0, "не значение"},
    {"1+2", Quantity::kRatio, Shape::kComplex, 0, 0, "не значение"},
    {"j1 + j2", Quantity::kRatio, Shape::kComplex, 0, 0, "не значение"},
    {"j", Quantity::kRatio, Shape::kComplex, 0, 0, "не значение"},
    {"2<30", Quantity::kRatio, Shape::kComplex, 0, 0, "не значение"},
    {"1+j2", Quantity::kOhm, Shape::kReal, 0, 0, "здесь действительное число"},
    {"=1+1", Quantity::kOhm, Shape::kReal, 0, 0, "не значение"},
    {"1e", Quantity::kOhm, Shape::kReal, 0, 0, "не значение"},
    {"·10⁻⁵", Quantity::kOhm, Shape::kReal, 0, 0, "не значение"},
    {"4·10", Quantity::kOhm, Shape::kReal, 0, 0, "не значение"},
    {"X", Quantity::kSign, Shape::kReal, 0, 0, "ожидалось L или C"},
    {"1\x07", Quantity::kOhm, Shape::kReal, 0, 0, "не значение"},
};

TEST(StudentValueTest, ReadsTheFormsPeopleWriteAndNothingElse) {
  for (const ValueCase& c : kValueCases) {
    SCOPED_TRACE(c.text);
    const Known<Complex> v = ReadStudentValue(c.text, c.quantity, c.shape);
    if (c.refusal == nullptr) {
      ASSERT_TRUE(v.known()) << v.reason;
      // The allowance is relative above 1 and absolute below it, so a large value is not failed
      // for rounding in its last digits and an expected 0 still leaves some room.
      EXPECT_NEAR(v.value->real(), c.re, 1e-12 * std::max(1.0, std::abs(c.re)));
      EXPECT_NEAR(v.value->imag(), c.im, 1e-12 * std::max(1.0, std::abs(c.im)));
    } else {
      // A text taken by mistake stops the test here with the value it was read as, and the reason
      // is examined only when there is one.
      ASSERT_FALSE(v.known()) << v.value->real() << " " << v.value->imag();
      EXPECT_NE(v.reason.find(c.refusal), std::string::npos) << v.reason;
      // Every refusal must also end in an example, whichever rule refused the text.
      EXPECT_NE(v.reason.find("; пример: "), std::string::npos) << v.reason;
    }
  }
}

// The example follows the cell: a complex one shows both the polar and the rectangular form, a
// real one a single number, each with the cell's unit. The last argument picks the decimal mark of
// the example.
TEST(StudentValueTest, ARefusalGivesAnExampleInTheCellsOwnForm) {
  EXPECT_EQ(ReadStudentValue("abc", Quantity::kOhm, Shape::kComplex, ',').reason,
            "не значение; пример: 2,141∠41,82° Ом или 1,596 + j1,428 Ом");
  EXPECT_EQ(ReadStudentValue("abc", Quantity::kSiemens, Shape::kReal, '.').reason, "не значение; пример: 4.969E-5 См");
  // Blank text has a reason of its own, kEmptyValue, with no example after it, so a cell not yet
  // filled can be told from one filled badly.
  EXPECT_EQ(ReadStudentValue("   ", Quantity::kOhm, Shape::kReal).reason, kEmptyValue);
  EXPECT_EQ(ValueExample(Quantity::kSign, Shape::kReal, ','), "L или C");
}

// The windows make the user's locale current, whose decimal mark may be ",":
// the reader and the tolerance's text do not follow it.
TEST(StudentValueTest, TheProcesssLocaleChangesNothing) {
  // setlocale returns a pointer to storage that a later call may overwrite, so the name is copied
  // before the locale changes.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  // A failed setlocale leaves the locale as it was, so skipping here needs no restoring.
  if (std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") == nullptr) GTEST_SKIP() << "no ru_RU.UTF-8 locale";
  EXPECT_EQ(ReadStudentValue("1.5", Quantity::kOhm, Shape::kReal).value, Complex(1.5));
  EXPECT_EQ(ReadStudentValue("2,5E-1", Quantity::kOhm, Shape::kReal).value, Complex(0.25));
  EXPECT_EQ(ToleranceText({2.5, 0.5}), "2.5 %, 0.5°");
  EXPECT_EQ(ToleranceOf("2.5 %, 0.5°"), (Tolerance{2.5, 0.5}));
  // A number too small for a double also comes back as HUGE_VAL and not as 0, so one test for the
  // infinite catches both ends of the range. The reader's cases refuse 1E4000 and 1E-4000 with the
  // same reason.
  EXPECT_EQ(CNotationDouble("1e-4000"), HUGE_VAL);
  // The locale belongs to the whole process, so later tests would inherit it. The checks above are
  // EXPECTs, which do not return early, so this line is reached even when one fails.
  std::setlocale(LC_NUMERIC, before.c_str());
}

// Builds a cell around the three things these cases vary; the name, table and position are fixed
// fillers. The reference must be in the quantity's base, for example radians for kPhase.
StudentCell Cell(Quantity quantity, Shape shape, Complex reference) {
  return {"x", StudentTableKind::kDerived, 0, 1, quantity, shape, Known<Complex>::Of(reference)};
}

// Some cases depend on conversion or wrapping. 179.6° against -179.8° is 0.6° apart around the
// circle, though plain subtraction gives 359.4. A phase of 1.2 rad is 68.75°, so 68.2° is right
// and 67.65° is wrong. A difference is judged in points: 1.3 - 0.36 = 0.94 passes, while -0.75 is
// 1.11 away. A share of 0.615 is not turned into 61.5 %.
struct MarkCase {
  const char* name;
  Quantity quantity;
  Shape shape;
  Complex reference;
  const char* text;
  Mark mark;
};

// Each against a reference written out: right at the edge of 1 % and 1°,
// wrong just past it.
const MarkCase kMarkCases[] = {
    {"modulus 0.9 % over", Quantity::kOhm, Shape::kReal, 100, "100,9", Mark::kRight},
    {"modulus 1.1 % over", Quantity::kOhm, Shape::kReal, 100, "101,1", Mark::kWrong},
    {"modulus 1.1 % under", Quantity::kOhm, Shape::kReal, 100, "98,9", Mark::kWrong},
    {"the sign of a real", Quantity::kOhm, Shape::kReal, -62.8, "62,8", Mark::kWrong},
    {"polar right", Quantity::kOhm, Shape::kComplex, std::polar(76.79, 4.86 * kPi / 180), "76,8∠5,5°", Mark::kRight},
    {"angle 1.1° off", Quantity::kOhm, Shape::kComplex, std::polar(76.79, 4.86 * kPi / 180), "76,79∠5,96°",
     Mark::kWrong},
    {"rectangular right", Quantity::kRatio, Shape::kComplex, {1.591, 1.427}, "1,59 + j1,43", Mark::kRight},
    {"rectangular, modulus 1.2 % off",
     Quantity::kRatio,
     Shape::kComplex,
     {1.591, 1.427},
     "1,61 + j1,445",
     Mark::kWrong},
    {"angles across 180°", Quantity::kRatio, Shape::kComplex, std::polar(2.0, 179.6 * kPi / 180), "2∠-179,8",
     Mark::kRight},
    {"φ within 1°", Quantity::kDegree, Shape::kReal, 41.82, "42,8", Mark::kRight},
    {"φ 1.1° off", Quantity::kDegree, Shape::kReal, 41.82, "40,72", Mark::kWrong},
    {"b in degrees", Quantity::kPhase, Shape::kReal, 1.2, "68,2°", Mark::kRight},
    {"b 1.1° off", Quantity::kPhase, Shape::kReal, 1.2, "67,65°", Mark::kWrong},
    {"a in decibels", Quantity::kAttenuation, Shape::kReal, 0.82, "7,12 дБ", Mark::kRight},
    {"a difference within 1 point", Quantity::kDifference, Shape::kReal, 0.36, "1,3", Mark::kRight},
    {"a difference 1.1 points off", Quantity::kDifference, Shape::kReal, 0.36, "-0,75 %", Mark::kWrong},
    {"η in percent", Quantity::kPercent, Shape::kReal, 61.5, "62", Mark::kRight},
    {"η as a share", Quantity::kPercent, Shape::kReal, 61.5, "0,615", Mark::kWrong},
    {"L", Quantity::kSign, Shape::kReal, 1, "L", Mark::kRight},
    {"C for L", Quantity::kSign, Shape::kReal, 1, "C", Mark::kWrong},
    {"a text that is no value", Quantity::kOhm, Shape::kReal, 100, "сто", Mark::kWrong},
    {"NaN is never right", Quantity::kOhm, Shape::kReal, 100, "NaN", Mark::kWrong},
    {"empty", Quantity::kOhm, Shape::kReal, 100, "", Mark::kEmpty},
};

TEST(CalculationCheckTest, MarksAgainstTheReferenceWithinTheTolerance) {
  for (const MarkCase& c : kMarkCases) {
    SCOPED_TRACE(c.name);
    // The empty braces give the default tolerance. Marks are compared by name so that a failure
    // prints words.
    EXPECT_EQ(MarkName(MarkOf(Cell(c.quantity, c.shape, c.reference), c.text, {}).mark), MarkName(c.mark));
  }
  // A wider tolerance takes the 1.1 % over.
  EXPECT_EQ(MarkOf(Cell(Quantity::kOhm, Shape::kReal, 100), "101,1", {2, 1}).mark, Mark::kRight);
}

// "41" is a proper value for a degree cell, so the mark comes from the missing reference alone.
// The reference's own reason must reach the student word for word.
TEST(CalculationCheckTest, AnUnknownReferenceSaysWhyAndIsNotCounted) {
  StudentCell cell = Cell(Quantity::kDegree, Shape::kReal, 0);
  cell.reference = Known<Complex>::Unknown("условие b0 < 2|b| не выполнено: знак φ не определить");
  const CellMark marked = MarkOf(cell, "41", {});
  EXPECT_EQ(marked.mark, Mark::kUncounted);
  EXPECT_EQ(marked.why, "условие b0 < 2|b| не выполнено: знак φ не определить");
}

// Simulates the bench at 100 V for four connections, each without and then with c0, which gives
// the eight rows in a fixed order. Tests rely on that order: rows[0] has all four flags off. The
// comma separator makes the labels read "1,06".
std::vector<ProtocolRecord> EightRows() {
  std::vector<ProtocolRecord> rows;
  // The flags are load, short_circuit and reverse. The first two are always set together here, so
  // there is no row with a load that is not shorted.
  for (const auto& [load, short_circuit, reverse] :
       {std::tuple{false, false, false}, {true, true, false}, {false, false, true}, {true, true, true}})
    for (bool c0 : {false, true})
      rows.push_back(RecordOf(RunState(BenchState{.load = load,
                                                  .short_circuit = short_circuit,
                                                  .c0 = c0,
                                                  .reverse = reverse,
                                                  .voltage = 100,
                                                  .separator = ','})));
  return rows;
}

TEST(CalculationCheckTest, TheReferencesAreTheStudentsOwnRows) {
  const std::vector<ProtocolRecord> rows = EightRows();
  // 1хх reads U1 100 V, I1 1,06 A: z = 94,34 Ω from the rows, where the
  // elements give |70 + j62,8| = 94,04 Ω.
  ASSERT_EQ(rows[0].labels[0], "100");
  // These two labels are the inputs of the z typed below: 100 / 1.06 = 94.34. If the simulated
  // bench changes, the test stops here and not at a puzzling mark further on.
  ASSERT_EQ(rows[0].labels[1], "1,06");
  StudentCalculation c;
  // Texts are keyed by the cell's name. Four cells are filled, two rightly and two wrongly, and
  // the last of these is a word instead of a number; the remaining cells count as empty.
  c.texts = {{"z 1хх", "94,34 Ом"}, {"z 1кз", "1"}, {"характер 1хх", "L"}, {"B", "сто"}};
  const CalculationCheck check = CheckCalculation(Derive(rows), c);
  // Finds a mark by the cell's name. A name that is not in the check is reported as a failure, and
  // kEmpty is returned only because the lambda must return something.
  const auto mark = [&](const std::string& name) {
    for (const CellMark& m : check.cells)
      if (m.cell.name == name) return m.mark;
    ADD_FAILURE() << name;
    return Mark::kEmpty;
  };
  EXPECT_EQ(mark("z 1хх"), Mark::kRight);
  EXPECT_EQ(mark("характер 1хх"), Mark::kRight);
  EXPECT_EQ(mark("z 1кз"), Mark::kWrong);
  EXPECT_EQ(mark("B"), Mark::kWrong);
  EXPECT_EQ(mark("Zc1"), Mark::kEmpty);
  // No row under load: table 5 has no cells.
  EXPECT_EQ(check.tables[3].right + check.tables[3].wrong + check.tables[3].empty, 0u);
  EXPECT_EQ(check.right, 2u);
  EXPECT_EQ(check.wrong_names, (std::vector<std::string>{"z 1кз", "B"}));
  // 24 cells of table 2, 3 of its check, 17 of table 3, 15 of table 4.
  EXPECT_EQ(CalculationSummary(check), "расчёт: 2 из 59 верно; неверно: z 1кз, B; не заполнено: 55");
  // tables[0] is table 2 and includes the cells of its check: 24 + 3 = 27, which is 2 right, 1
  // wrong and 24 empty. The wrong B belongs to another table.
  EXPECT_EQ(TableCountText(check.tables[0]), "таблица 2: верно 2, неверно 1, не заполнено 24");
}

// The texts are set here in the order z 1хх, B, A and expected in the file sorted by name, so the
// same calculation gives the same file. The value -j0,8 is written with an apostrophe before it,
// since a spreadsheet would take a leading minus for a formula; reading has to remove it, or the
// comparison with c fails.
TEST(CalculationSectionTest, SavedAfterTheRowsAndReadBack) {
  const std::vector<ProtocolRecord> rows = EightRows();
  StudentCalculation c;
  c.results = ResultsPolicy::kCheck;
  c.tolerance = {2, 0.5};
  c.texts = {{"z 1хх", "94,34 Ом"}, {"B", "-j0,8"}, {"A", "1,596 + j1,428"}};
  c.checked = {"z 1хх"};
  c.checks = 3;
  const std::string text = WriteProtocol({.student = "Иванов"}, rows, {}, c);
  EXPECT_NE(text.find("\r\ncalculation,1\r\nresults,check\r\ntolerance,\"2 %, 0.5°\"\r\nchecks,3\r\n"
                      "A,\"1,596 + j1,428\"\r\nB,\"'-j0,8\"\r\nz 1хх,\"94,34 Ом\",checked\r\n"),
            std::string::npos)
      << text;
  const ProtocolDocument read = ReadProtocolDocument(text);
  EXPECT_EQ(read.records, rows);
  EXPECT_EQ(read.calculation, c);
  EXPECT_EQ(read.calculation_problem, "");
  // Nothing of the student's: the file as before.
  EXPECT_EQ(WriteProtocol({}, rows, {}, {}), WriteProtocol(rows));

  // A spreadsheet's re-save: semicolons, LF, the section's lines padded to
  // the rows' width.
  std::string resaved;
  bool section = false;
  // Every line, the last one included, has to end in CRLF: end is used without a check for npos,
  // and start moves past both characters.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    std::string line = text.substr(start, end - start);
    std::string out;
    // Commas inside quotes belong to the value, as in "94,34 Ом", and must stay commas. Only those
    // outside are separators, which become semicolons and are counted as fields.
    bool quoted = false;
    std::size_t fields = 1;
    for (char ch : line) {
      if (ch == '"') quoted = !quoted;
      if (ch == ',' && !quoted) ++fields;
      out += ch == ',' && !quoted ? ';' : ch;
    }
    section = section || out.starts_with("calculation");
    // Pads from the section's heading to the end of the file, since the flag is never cleared.
    // "checks,3" has 2 fields and gets as many semicolons as there are columns beyond 2. The
    // subtraction is unsigned, so a section line may not have more fields than the rows have
    // columns.
    if (section) out += std::string(kProtocolColumns.size() - fields, ';');
    resaved += out + "\n";
    start = end + 2;
  }
  const ProtocolDocument again = ReadProtocolDocument(resaved);
  EXPECT_EQ(again.records.size(), rows.size());
  // The padding must read as no fields at all; otherwise each line would be refused for having too
  // many.
  EXPECT_EQ(again.calculation, c);
  EXPECT_EQ(again.calculation_problem, "");
}

// The rows and the section fail separately: damage in the section is reported as a text and does
// not throw, and the measured rows come back whole.
TEST(CalculationSectionTest, ADamagedSectionKeepsTheRowsAndNamesItsLine) {
  const std::vector<ProtocolRecord> rows = EightRows();
  const std::string file = WriteProtocol(rows);  // the column line and 8 rows: lines 1..9
  struct Case {
    const char* name;
    std::string section;
    const char* problem;
    std::size_t texts;
  };
  const Case cases[] = {
      {"a count that is no number", "calculation,1\r\nchecks,x\r\nz 1хх,1\r\n",
       "строка 11: ожидалось число проверок, найдено «x»", 1},
      {"a newer version", "calculation,2\r\nz 1хх,1\r\n",
       "строка 10: раздел расчёта версии 2, а программа читает версии до 1", 0},
      {"a cell twice", "calculation,1\r\nz 1хх,1\r\nB,2\r\nz 1хх,3\r\n",
       "строка 13: ожидалась одна строка «z 1хх» в разделе расчёта, найдена вторая", 2},
      {"a field too many", "calculation,1\r\nz 1хх,1,checked,x\r\nB,2\r\n",
       "строка 11: ожидалось имя ячейки, её текст и, может быть, checked, найдено больше", 1},
      {"a policy unknown", "calculation,1\r\nresults,all\r\n",
       "строка 11: ожидалось shown, check или hidden, найдено «all»", 0},
      {"an open quote", "calculation,1\r\nB,2\r\nz 1хх,\"1\r\n",
       "строка 12, столбец 2 (connection): ожидалась закрывающая кавычка поля, найден конец файла", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProtocolDocument read = ReadProtocolDocument(file + c.section);
    EXPECT_EQ(read.records, rows);
    EXPECT_EQ(read.calculation_problem, c.problem);
    EXPECT_EQ(read.calculation.texts.size(), c.texts);
  }
}

TEST(VariantResultsTest, TheKeysReadAndWriteAndOldFilesAreShown) {
  const std::string old_file = "twoport-variant 1\nstudent = А\nvariant = 1\nR1 = 26\nL1 = 0.2\nR = 44\nC1 = 90\n";
  const StudentVariant old_variant = ReadVariant(old_file, "a");
  EXPECT_EQ(old_variant.results, ResultsPolicy::kShown);
  EXPECT_EQ(old_variant.tolerance, Tolerance{});
  // The default policy is not written, so a variant that never had the key gets no results line
  // when it is saved again.
  EXPECT_EQ(WriteVariant(old_variant).find("results"), std::string::npos);

  const StudentVariant v = ReadVariant(old_file + "results = check\ntolerance = 2 %, 0.5°\n", "a");
  EXPECT_EQ(v.results, ResultsPolicy::kCheck);
  EXPECT_EQ(v.tolerance, (Tolerance{2, 0.5}));
  EXPECT_NE(WriteVariant(v).find("results = check\ntolerance = 2 %, 0.5°\n"), std::string::npos);
  EXPECT_EQ(ReadVariant(WriteVariant(v), "a"), v);

  // A tolerance needs both parts, each above zero, with a point as the decimal mark. A comma
  // separates the two parts, so "1,5 %, 1°" is refused, although student values may be typed with
  // a decimal comma.
  for (const auto& [line, message] : std::vector<std::pair<std::string, std::string>>{
           {"results = all", "a: строка 8: ожидалось shown, check или hidden, найдено «all»"},
           {"tolerance = 1,5 %, 1°",
            "a: строка 8: ожидался допуск вида «1 %, 1°», больше нуля и не больше «50 %, 45°», найдено «1,5 %, 1°»"},
           {"tolerance = 0 %, 1°",
            "a: строка 8: ожидался допуск вида «1 %, 1°», больше нуля и не больше «50 %, 45°», найдено «0 %, 1°»"},
           {"tolerance = 1 %",
            "a: строка 8: ожидался допуск вида «1 %, 1°», больше нуля и не больше «50 %, 45°», "
            "найдено «1 %»"}}) {
    SCOPED_TRACE(line);
    try {
      ReadVariant(old_file + line + "\n", "a");
      // Reached only when the bad line was accepted without a throw.
      ADD_FAILURE() << "read";
    } catch (const VariantFileError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

}  // namespace
}  // namespace twoport
