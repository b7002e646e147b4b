// The teacher's modes of twoport-readings, run as a process: the key of an
// element set, the derivation and the check of a saved protocol, the
// variants, and what each refuses.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "bench/format-reading.h"
#include "bench/memory-bench.h"
#include "bench/parse-parameter.h"
#include "exercise/protocol-file.h"
#include "exercise/protocol-record.h"
#include "tests/cli-run.h"

namespace twoport {
namespace {

using cli::Result;
using cli::RunTool;
using Complex = std::complex<double>;

// The rows of the key in their order: the four tests, each without and with
// C0, then under load direct and reverse.
struct KeyRow {
  // Printed in the "test" member of the JSON rows. It is empty for the two load rows, because
  // their label contains the rheostat value of the case and is put together in the test itself.
  const char* test;
  // The switches as StateOfRow hands them to the bench. The short-circuit rows set load as well as
  // short_circuit, so a row such as 1кз has both true, while the open rows have both false.
  bool reverse, load, short_circuit, c0;
};
// Tests address these rows by position, so the order is part of the contract. Index i becomes row
// number i + 1, index 2·t is test t without C0 (t = 2 gives index 4, 2хх), and the --verify cases
// alter rows by index, for instance r[2] for №3 and r[8] for the direct load row. Moving an entry
// breaks them.
constexpr KeyRow kKeyRows[] = {
    {"1хх", false, false, false, false}, {"1хх", false, false, false, true}, {"1кз", false, true, true, false},
    {"1кз", false, true, true, true},    {"2хх", true, false, false, false}, {"2хх", true, false, false, true},
    {"2кз", true, true, true, false},    {"2кз", true, true, true, true},    {"", false, true, false, false},
    {"", true, true, false, false},
};
// Indices 0 to 7 belong to the JSON array "rows", indices 8 and 9 to "load_rows". The boundary
// also decides whether a label comes from the table above or is built from the rheostat value.
constexpr std::size_t kTestRowCount = 8;

// Joins the fixed switches of one row with the values that differ from case to case. The source is
// on for every row built here; the case of a row recorded with the source off makes its own
// BenchState.
BenchState StateOfRow(const KeyRow& row, const FieldTexts& fields, std::int32_t voltage, std::int32_t rheostat,
                      char separator) {
  // Designated initializers have to follow the order in which BenchState declares its members, so
  // a reordering there has to be repeated here. Members not named keep their defaults.
  return BenchState{.power_on = true,
                    .load = row.load,
                    .short_circuit = row.short_circuit,
                    .c0 = row.c0,
                    .reverse = row.reverse,
                    .voltage = voltage,
                    .rheostat = rheostat,
                    .fields = fields,
                    .separator = separator};
}

// The protocol a student would save after recording the key's rows on the
// bench: each row is what the bench's recalculation gives.
std::vector<ProtocolRecord> BenchRecords(const FieldTexts& fields, std::int32_t voltage, std::int32_t rheostat,
                                         char separator) {
  // The expected readings are computed in this process and the tool runs as another one, so
  // comparing them shows that both give the same texts. It does not show that the physics is
  // right; ExactFromElements and the worked readings serve for that.
  std::vector<ProtocolRecord> records;
  for (const KeyRow& row : kKeyRows) {
    const Recalculation recalculation = RunState(StateOfRow(row, fields, voltage, rheostat, separator));
    // EXPECT and not ASSERT, since gtest's fatal assertions can stand only in functions returning
    // void. A failed row is therefore reported and the loop goes on.
    EXPECT_TRUE(recalculation.succeeded()) << recalculation.error.value_or("");
    records.push_back(RecordOf(recalculation));
  }
  return records;
}

// The caller removes the file. Some tests hold two or more of these at once, such as a protocol
// with a header and one without, so they depend on TempPath giving a different path for each call.
std::string SaveProtocol(const std::string& bytes) {
  std::string path = cli::TempPath("protocol") + ".csv";
  cli::WriteFile(path, bytes);
  return path;
}

// The JSON complex value {"re": …, "im": …} of `name` inside the object `section`.
std::optional<Complex> JsonComplexIn(const std::string& json, const std::string& section, const std::string& name) {
  // A search in the text, not a JSON parser: it relies on the writer's exact spacing and on the
  // section standing on one line. The brace belongs to the pattern, so that an array or a plain
  // value of the same name is not taken for the section.
  const std::size_t start = json.find("\"" + section + "\": {");
  if (start == std::string::npos) return std::nullopt;
  // The key includes the opening of the complex object, so an unknown value written as "A": null
  // does not match, and the caller gets nullopt just as for an absent name.
  const std::string key = "\"" + name + "\": {\"re\": ";
  const std::size_t at = json.find(key, start);
  // A match beyond the end of the section's line belongs to another section. Without this bound,
  // an A that is null under "measured" could be answered with the A of a later section such as
  // "exact".
  if (at == std::string::npos || at > json.find('\n', start)) return std::nullopt;
  const char* re = json.c_str() + at + key.size();
  char* end = nullptr;
  // strtod leaves `end` on the first character after the real part, which is where the separator
  // before "im" has to stand. It follows the C locale of the test process, so the decimal mark
  // there must be the point that JSON uses.
  const double real = std::strtod(re, &end);
  const std::string im_key = ", \"im\": ";
  if (std::string_view(end, im_key.size()) != im_key) return std::nullopt;
  return Complex(real, std::strtod(end + im_key.size(), nullptr));
}

// The lines of the JSON array `name` (one element a line).
std::vector<std::string> JsonArrayLines(const std::string& json, const std::string& name) {
  // Gives the elements as whole lines, so tests compare member order and spacing as well as
  // values. If the array is not there, find gives npos and substr throws, which fails the test
  // instead of passing as an empty list.
  std::vector<std::string> lines;
  std::istringstream in(json.substr(json.find("\"" + name + "\": [")));
  std::string line;
  // Drops the line holding the array's own name and opening bracket, so that the loop starts at
  // the first element.
  std::getline(in, line);
  // The array ends at a line whose first ']' stands in column 2, which is the closing bracket at
  // the indentation of a top-level member. A bracket further inside an element does not end the
  // loop.
  while (std::getline(in, line) && line.find(']') != 2) {
    // The last element has no comma after it; taking it off the others makes a line compare equal
    // wherever it stands in the array.
    if (!line.empty() && line.back() == ',') line.pop_back();
    lines.push_back(line.substr(line.find_first_not_of(' ')));
  }
  return lines;
}

// By the formulas of ExactFromElements, A and D are plain ratios, B is in ohms and C in siemens.
// They satisfy AD − BC = 1 whatever the impedances, since the terms with Z1 and Z2 cancel.
struct Exact {
  Complex A, B, C, D;
};

// The coefficients of the T network from the element values, as the
// textbook writes them (ω = 314, C1 in µF).
Exact ExactFromElements(double R1, double L1, double R2, double C1) {
  // Z1 is the series coil with its resistance, Z2 the capacitor, Z3 the resistor in the shunt arm.
  // For 26, 0.2, 44, 90: Z1 = 26 + j62.8 Ω, Z2 = −j35.39 Ω and Z3 = 44 Ω, which gives A = 1.5909 +
  // j1.4273, D = 1 − j0.8042 and C = 0.0227. The factor 1e-6 turns microfarads into farads.
  const Complex Z1(R1, 314 * L1), Z2(0, -1 / (314 * C1 * 1e-6)), Z3(R2, 0);
  return {1.0 + Z1 / Z3, Z1 + Z2 + Z1 * Z2 / Z3, 1.0 / Z3, 1.0 + Z2 / Z3};
}

// One element set in three forms: options for the tool, field texts for the bench, and numbers for
// the formulas. They have to agree within a case. Empty arguments and empty fields leave the
// defaults in place, so the first case also pins those defaults to 26, 0.2, 44 and 90.
struct KeyCase {
  const char* name;
  std::vector<std::string> arguments;
  FieldTexts fields;
  std::int32_t voltage, rheostat;
  double R1, L1, R2, C1;
};

// Checks the key in two ways. The readings must equal the bench's texts character for character;
// the derived values must then agree numerically with coefficients calculated here from the
// elements, independently of the tool.
TEST(TeacherCliTest, ProtocolKeyRowsAreTheBenchsAndTheCoefficientsComeNearTheExactOnes) {
  const KeyCase cases[] = {
      {"the default bench at the default 100 V", {}, {}, 100, 100, 26, 0.2, 44, 90},
      {"another set at 120 V, Rн = 60",
       {"--r1", "40", "--l1", "0.35", "--r", "70", "--c1", "50", "--rheostat", "60", "--u1", "120"},
       {"40", "0.35", "70", "50"},
       120,
       60,
       40,
       0.35,
       70,
       50},
  };
  for (const KeyCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> arguments = {"--protocol", "--format", "json"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    const Result result = RunTool(arguments);
    ASSERT_EQ(result.status, 0) << result.err;

    // Rows: the bench's own label texts, in the key's order.
    std::vector<std::string> expected_rows, expected_load_rows;
    // The expected labels have a decimal point, so the tool, run here without --separator, has to
    // choose the point too.
    const auto records = BenchRecords(row.fields, row.voltage, row.rheostat, '.');
    for (std::size_t i = 0; i < records.size(); ++i) {
      const ProtocolRecord& r = records[i];
      const KeyRow& key = kKeyRows[i];
      // The load rows carry their resistance as a label, "Rн = 60 Ом" in the second case, while
      // the eight tests take the name from the table.
      const std::string test = i < kTestRowCount ? key.test : "Rн = " + std::to_string(row.rheostat) + " Ом";
      // The entire line is spelled out, so a renamed, moved or newly added member fails here.
      // "used": true with an empty mark and note says that the derivation left no row of the key
      // out.
      const std::string line = "{\"n\": " + std::to_string(i + 1) + ", \"test\": \"" + test + "\", \"connection\": \"" +
                               (key.reverse ? "reverse" : "direct") + "\", \"c0\": " + (key.c0 ? "true" : "false") +
                               ", \"voltage\": " + std::to_string(row.voltage) +
                               ", \"rheostat\": " + std::to_string(row.rheostat) + ", \"power\": \"on\", \"U1\": \"" +
                               r.labels[0] + "\", \"I1\": \"" + r.labels[1] + "\", \"U2\": \"" + r.labels[2] +
                               "\", \"I2\": \"" + r.labels[3] + "\", \"P\": \"" + r.labels[4] +
                               "\", \"used\": true, \"mark\": \"\", \"note\": \"\"}";
      (i < kTestRowCount ? expected_rows : expected_load_rows).push_back(line);
    }
    // Comparing whole vectors checks the count too: eight lines in the first array and two in the
    // second, with no load row among the tests.
    EXPECT_EQ(JsonArrayLines(result.out, "rows"), expected_rows);
    EXPECT_EQ(JsonArrayLines(result.out, "load_rows"), expected_load_rows);

    const Exact exact = ExactFromElements(row.R1, row.L1, row.R2, row.C1);
    const std::pair<const char*, Complex> coefficients[] = {
        {"A", exact.A}, {"B", exact.B}, {"C", exact.C}, {"D", exact.D}};
    for (const auto& [name, value] : coefficients) {
      SCOPED_TRACE(name);
      const auto measured = JsonComplexIn(result.out, "measured", name);
      const auto from_elements = JsonComplexIn(result.out, "exact", name);
      ASSERT_TRUE(measured && from_elements) << result.out;
      // Two tolerances for two sources. The tool's exact value may differ from the formula only by
      // rounding of doubles, the one from readings by one percent. For B of the default bench,
      // about 76.5 + j6.5 Ω, that one percent allows a distance of about 0.77 Ω in the complex
      // plane.
      EXPECT_LE(std::abs(*from_elements - value), 1e-12 * std::abs(value)) << *from_elements << " vs " << value;
      // The readings are rounded to hundredths: the coefficients from them
      // come within about 0.3 % on the default bench.
      EXPECT_LE(std::abs(*measured - value), 0.01 * std::abs(value)) << *measured << " vs " << value;
    }
    // These follow from U1 = A·U2 + B·I2 and I1 = C·U2 + D·I2. An open output (I2 = 0) gives A/C,
    // a shorted one (U2 = 0) gives B/D; fed from the other side, A and D change places, which
    // gives D/C and B/A.
    const std::pair<const char*, Complex> impedances[] = {{"Z1xx", exact.A / exact.C},
                                                          {"Z1kz", exact.B / exact.D},
                                                          {"Z2xx", exact.D / exact.C},
                                                          {"Z2kz", exact.B / exact.A}};
    for (const auto& [name, value] : impedances) {
      SCOPED_TRACE(name);
      const auto measured = JsonComplexIn(result.out, "impedances", name);
      ASSERT_TRUE(measured) << result.out;
      EXPECT_LE(std::abs(*measured - value), 0.01 * std::abs(value)) << *measured << " vs " << value;
    }
    // The measured coefficients may be off by up to a percent, yet their determinant has to be 1
    // to within 1e-12. So the derivation must keep AD − BC = 1 by the way it computes them, and
    // cannot leave it to the accuracy of the readings.
    const auto determinant = JsonComplexIn(result.out, "measured", "AD_minus_BC");
    ASSERT_TRUE(determinant);
    EXPECT_NEAR(determinant->real(), 1, 1e-12);
    EXPECT_NEAR(determinant->imag(), 0, 1e-12);
  }
}

// Literal readings, not taken from BenchRecords, so a change that alters the bench and the tool
// alike is still noticed.
TEST(TeacherCliTest, ProtocolKeyOfTheDefaultBenchHoldsTheWorkedReadings) {
  const Result result = RunTool({"--protocol", "--format", "json"});
  ASSERT_EQ(result.status, 0);
  const std::vector<std::string> rows = JsonArrayLines(result.out, "rows");
  ASSERT_EQ(rows.size(), kTestRowCount);
  // 1хх without C0. U2 is 100/|A| = 100/2.137, about 46.8 V; the same current flows through the 44
  // Ω arm, 46.77/44 = 1.063 A, shown as 1.06; and 1.063² · (26 + 44) is about 79 W.
  EXPECT_NE(rows[0].find("\"U1\": \"100\", \"I1\": \"1.06\", \"U2\": \"46.77\", \"I2\": \"0\", \"P\": \"79.15\""),
            std::string::npos)
      << rows[0];
  // 1кз with C0. The capacitor leaves P at 120.9 W but takes I1 from 1.67 A down to 1.47 A; such a
  // fall is what tells an inductive input from a capacitive one. The texts drop trailing zeros,
  // hence "1.3" and "120.9".
  EXPECT_NE(rows[3].find("\"U1\": \"100\", \"I1\": \"1.47\", \"U2\": \"0\", \"I2\": \"1.3\", \"P\": \"120.9\""),
            std::string::npos)
      << rows[3];
  // 2хх with C0. Here the input is 44 − j35.4 Ω, which draws about 1.77 A alone, and the capacitor
  // raises it to 1.98 A: the opposite direction, so a capacitive input. P stays at 1.77² · 44,
  // about 138 W.
  EXPECT_NE(rows[5].find("\"U1\": \"100\", \"I1\": \"1.98\", \"U2\": \"77.91\", \"I2\": \"0\", \"P\": \"138.02\""),
            std::string::npos)
      << rows[5];
}

// An unknown value is no failure of the run: the status stays 0, and the value becomes null with a
// member of the same name plus "_reason" beside it. Each pattern stops at the opening quote of the
// reason, so the wording is left free.
TEST(TeacherCliTest, UnknownValuesAreNullWithTheirReason) {
  // At 0 V every reading is zero: nothing can be derived, everything says why.
  const Result result = RunTool({"--protocol", "--u1", "0", "--format", "json"});
  ASSERT_EQ(result.status, 0);
  for (const char* name : {"\"Z1xx\": null, \"Z1xx_reason\": \"", "\"A\": null, \"A_reason\": \"",
                           "\"AD_minus_BC\": null, \"AD_minus_BC_reason\": \""})
    EXPECT_NE(result.out.find(name), std::string::npos) << name;
  // The exact values need only the elements.
  EXPECT_TRUE(JsonComplexIn(result.out, "exact", "A"));
}

// --derive of a protocol holding the key's rows is the key itself: the same
// records, the same derivation, the same writer.
TEST(TeacherCliTest, DeriveOfTheSavedKeyRowsGivesTheKey) {
  // The saved rows use the default fields, 100 V and 100 Ω, because the key is requested below
  // without options. A changed default on one side alone would make the outputs differ.
  const std::string path = SaveProtocol(WriteProtocol(BenchRecords({}, 100, 100, '.')));
  for (const char* format : {"text", "csv", "json"}) {
    SCOPED_TRACE(format);
    const Result key = RunTool({"--protocol", "--format", format});
    const Result derived = RunTool({"--derive", path, "--format", format});
    EXPECT_EQ(key.status, 0);
    EXPECT_EQ(derived.status, 0) << derived.err;
    // Byte for byte in all three formats, so reading a protocol back may lose nothing that the
    // tables show, down to the last digit of a derived value.
    EXPECT_EQ(derived.out, key.out);
  }
  std::remove(path.c_str());
}

// Run with a decimal comma, the harder case for CSV: its cells are separated by commas too, so
// values such as 1,67∠80,45° have to be quoted there, while the text tables leave them bare.
TEST(TeacherCliTest, TextAndCsvCarryEveryTable) {
  for (const char* format : {"text", "csv"}) {
    SCOPED_TRACE(format);
    const Result result = RunTool({"--protocol", "--separator", ",", "--format", format});
    ASSERT_EQ(result.status, 0);
    for (const char* title :
         {"Измерения", "Входные сопротивления", "Проверка Z1хх/Z2хх = Z1кз/Z2кз", "Коэффициенты четырёхполюсника",
          "Производные параметры", "Проверка под нагрузкой", "Ключ с полной точностью"})
      EXPECT_NE(result.out.find(title), std::string::npos) << title;
    // Table 2 ends with the four tests; its check follows with its own header.
    const std::string check = format == std::string("text")
                                  ? "Проверка Z1хх/Z2хх = Z1кз/Z2кз\n"
                                    "Проверка               Z1хх/Z2хх    Z1кз/Z2кз     Разница\n"
                                    "Z1хх/Z2хх = Z1кз/Z2кз  1,67∠80,45°  1,665∠80,56°  0,3565 %\n"
                                  : "Проверка Z1хх/Z2хх = Z1кз/Z2кз\r\n"
                                    "Проверка,Z1хх/Z2хх,Z1кз/Z2кз,Разница\r\n"
                                    "Z1хх/Z2хх = Z1кз/Z2кз,\"1,67∠80,45°\",\"1,665∠80,56°\",\"0,3565 %\"\r\n";
    const std::size_t at = result.out.find(check);
    EXPECT_NE(at, std::string::npos) << result.out;
    // A missing row gives npos, the largest position, and fails this comparison.
    EXPECT_LT(result.out.find("\n2кз"), at);  // table 2's last test
    // Here npos would satisfy the comparison, but the loop over the titles has already required
    // this one to be present.
    EXPECT_GT(result.out.find("Коэффициенты четырёхполюсника"), at);
    // The exact A of the default bench, 1 + Z1/Z3 = 1.5909… + j1.4272…, with the separator.
    EXPECT_NE(result.out.find("1,5909090909090908"), std::string::npos);
  }
}

// --- --verify

struct VerifyCase {
  // One alteration of an honest protocol and what --verify must say about it.
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything; each one works
  // on the records it is given.
  void (*alter)(std::vector<ProtocolRecord>&);
  int status;
  std::vector<std::string> expected;  // each somewhere in the output; a whole line ends in "\n"
};

// Begins with the bench's own rows and spoils them in one way per case. Status 0 means that every
// row can be reproduced, 3 that the file was read but has a row the bench does not give. Each
// report names the reading, the recorded text and the bench's text.
TEST(TeacherCliTest, VerifyNamesEveryRowThatIsNotTheBenchsOwn) {
  // The cases cover different causes: a changed reading, two changed readings joined by "; " in
  // one message, a changed element with the readings left alone, a row without power, and C1 = 0,
  // where the bench gives an error and its text is passed on as the reason.
  const VerifyCase cases[] = {
      {"as saved from the bench",
       [](std::vector<ProtocolRecord>&) {},
       0,
       {"№1 1хх, прямое, без C0: показания стенда\n", "№10 Rн = 100 Ом, обратное, без C0: показания стенда\n",
        "Итог: все строки (10) — показания стенда\n"}},
      {"a reading altered by hand",
       [](std::vector<ProtocolRecord>& r) { r[2].labels[Index(Reading::kI1)] = "1,68"; },
       3,
       {"№3 1кз, прямое, без C0: не показания стенда: I1 записано «1,68», стенд даёт «1,67»\n",
        "№4 1кз, прямое, с C0: показания стенда\n", "Итог: не показания стенда в 1 из 10 строк\n"}},
      {"two readings of one row",
       [](std::vector<ProtocolRecord>& r) {
         // The readings left alone, U1, I1 and I2, must not appear in the message, which is why
         // the expected text runs on from U2 straight to P.
         r[4].labels[Index(Reading::kU2)] = "78";
         r[4].labels[Index(Reading::kP)] = "138,2";
       },
       3,
       {"№5 2хх, обратное, без C0: не показания стенда: U2 записано «78», стенд даёт «77,91»; "
        "P записано «138,2», стенд даёт «138,02»\n"}},
      {"a field changed after the readings",
       [](std::vector<ProtocolRecord>& r) { r[0].fields[0] = "27"; },
       3,
       // U2 and P move with R1; I1 does not move out of its hundredth, and is not named.
       {"№1 1хх, прямое, без C0: не показания стенда: U2 записано «46,77», стенд даёт «",
        "»; P записано «79,15», стенд даёт «"}},
      {"a row recorded with the source off",
       [](std::vector<ProtocolRecord>& r) {
         // Recorded with the source off, the row is refused for that reason alone: the message
         // ends there and compares no readings. The rheostat is not set, so the label "Rн = 100
         // Ом" relies on BenchState's default.
         r[8] = RecordOf(RunState(BenchState{.power_on = false, .load = true, .voltage = 100, .separator = ','}));
       },
       3,
       {"№9 Rн = 100 Ом, прямое, без C0: не показания стенда: записана с выключенным источником\n"}},
      {"a row the bench cannot recalculate",
       [](std::vector<ProtocolRecord>& r) { r[9].fields[3] = "0"; },
       3,
       {"№10 Rн = 100 Ом, обратное, без C0: не показания стенда: стенд не даёт показаний: "
        "Floating point division by zero.\n"}},
  };
  for (const VerifyCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Made anew for every case, so no alteration carries over into the next one.
    std::vector<ProtocolRecord> records = BenchRecords({}, 100, 100, ',');
    // The records are altered before they are written, so the file stays well formed and the tool
    // gets as far as judging the rows. Damage to the file's syntax is a separate matter with its
    // own test.
    row.alter(records);
    const std::string path = SaveProtocol(WriteProtocol(records));
    const Result result = RunTool({"--verify", path});
    EXPECT_EQ(result.status, row.status);
    // A refused protocol is a result, not an error: the verdict goes to standard output, and
    // standard error stays empty even at status 3.
    EXPECT_EQ(result.err, "");
    for (const std::string& text : row.expected)
      EXPECT_NE(result.out.find(text), std::string::npos) << text << result.out;
    std::remove(path.c_str());
  }
}

// One altered reading seen through the two machine formats. The CSV has one line per file and puts
// the finding into words and into a code; the JSON adds every row with the recorded and the
// recalculated readings side by side.
TEST(TeacherCliTest, VerifyInCsvAndJsonGivesTheVerdictAndTheBenchsReadings) {
  std::vector<ProtocolRecord> records = BenchRecords({}, 100, 100, '.');
  records[2].labels[Index(Reading::kI1)] = "1.68";
  const std::string path = SaveProtocol(WriteProtocol(records));
  const Result csv = RunTool({"--verify", path, "--format", "csv"});
  EXPECT_EQ(csv.status, 3);
  // The whole output is compared, so the columns are fixed as well. Student, group and variant are
  // empty because the file has no header, copy_group and notes because there is nothing to tell.
  // The reason holds commas and is therefore quoted.
  EXPECT_EQ(csv.out,
            "file,student,group,variant,verdict,rows,reasons,codes,copy_group,notes\r\n" + path +
                ",,,,not_accepted,10,\"строка №3 (1кз, прямое, без C0): I1 записано «1.68», стенд даёт «1.67»\","
                "row_not_bench,,\r\n");
  const Result json = RunTool({"--verify", path, "--format", "json"});
  EXPECT_EQ(json.status, 3);
  EXPECT_NE(
      json.out.find("{\"file\": \"" + path +
                    "\", \"header\": {\"student\": \"\", \"group\": \"\", \"variant\": \"\", "
                    "\"date\": \"\", \"program\": \"\"}, \"verdict\": \"not_accepted\", \"reasons\": [{\"code\": "
                    "\"row_not_bench\", \"text\": \"строка №3 (1кз, прямое, без C0): I1 записано «1.68», стенд даёт "
                    "«1.67»\"}], \"notes\": [], \"copy_group\": null, \"rows\": ["),
      std::string::npos)
      << json.out;
  // "differences" names the readings that do not match, here I1 alone. "reason" stays empty
  // because the bench could recalculate the row; the two sets of readings already show what is
  // wrong.
  EXPECT_NE(json.out.find("{\"n\": 3, \"test\": \"1кз\", \"connection\": \"direct\", \"c0\": false, \"consistent\": "
                          "false, \"recorded\": {\"U1\": \"100\", \"I1\": \"1.68\", \"U2\": \"0\", \"I2\": \"1.3\", "
                          "\"P\": \"120.9\"}, \"bench\": {\"U1\": \"100\", \"I1\": \"1.67\", \"U2\": \"0\", \"I2\": "
                          "\"1.3\", \"P\": \"120.9\"}, \"differences\": [\"I1\"], \"reason\": \"\"}"),
            std::string::npos)
      << json.out;
  // ends_with also checks that nothing follows the counts, so the output is one complete JSON
  // object.
  EXPECT_TRUE(json.out.ends_with("\"accepted\": 0, \"not_accepted\": 1, \"unreadable\": 0, \"skipped\": 0\n}\n"))
      << json.out;
  std::remove(path.c_str());
}

// One spoiled field makes the whole file unreadable, which is status 1 and not the 3 of a refused
// protocol.
TEST(TeacherCliTest, VerifyOfABrokenProtocolNamesItsLine) {
  // Written with a decimal point, so no field is quoted and counting commas below finds the right
  // column.
  std::string text = WriteProtocol(BenchRecords({}, 100, 100, '.'));
  // Line 3 is the second row; its third field is c0.
  const std::size_t row = text.find("\r\n2,") + 2;
  // From the "2" that starts the row, the first comma ends n and the second ends connection; one
  // further is the c0 field.
  const std::size_t c0 = text.find(',', text.find(',', row) + 1) + 1;
  // The second row is 1хх with C0, so its field must be 1. This stops the test if the column
  // layout has moved, before the wrong character is overwritten. The 2 written next is neither of
  // the two values a switch can have.
  ASSERT_EQ(text[c0], '1');
  text[c0] = '2';
  const std::string path = SaveProtocol(text);
  for (const char* mode : {"--verify", "--derive"}) {
    SCOPED_TRACE(mode);
    const Result result = RunTool({mode, path});
    EXPECT_EQ(result.status, 1);
    // --verify goes on to report the file among its verdicts on standard output. --derive has
    // nothing to print without a readable protocol, so its output must be empty.
    if (std::string(mode) == "--verify") {
      EXPECT_NE(result.out.find(path + ": не читается: строка 3, столбец 3 (c0): "), std::string::npos) << result.out;
    } else {
      EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(result.err.rfind("twoport-readings: " + path + ": строка 3, столбец 3 (c0): ", 0), 0u) << result.err;
    // The first newline has to be the last character. An empty text would also pass, with npos on
    // both sides, but the check before this one has already required the message.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line";
  }
  std::remove(path.c_str());
}

// --- a class

// A protocol saved back by a spreadsheet: the file rewritten cell by cell.
std::string Resaved(const std::string& text, char delimiter, char decimal_mark, const std::string& extra_digits) {
  // Splits each line into cells, changes the decimal mark and the length of the numbers, and joins
  // the cells with the new delimiter, quoting where that is now needed. Line ends become a bare
  // \n, so the reader meets that form as well.
  std::string out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.ends_with('\r')) line.pop_back();
    std::vector<std::string> cells;
    // The bench's rows hold quotes only around a decimal comma or the "," separator.
    for (std::size_t i = 0; i <= line.size();) {
      // The loop runs up to and including the line's length, so a comma at the very end still
      // yields a last empty cell. The empty note at the end of each row depends on this: "a,b,"
      // gives three cells.
      std::string cell;
      if (i < line.size() && line[i] == '"') {
        const std::size_t close = line.find('"', i + 1);
        cell = line.substr(i + 1, close - i - 1);
        // Steps over the closing quote and the comma after it.
        i = close + 2;
      } else {
        const std::size_t comma = std::min(line.find(',', i), line.size());
        cell = line.substr(i, comma - i);
        i = comma + 1;
      }
      cells.push_back(cell);
    }
    for (std::size_t c = 0; c < cells.size(); ++c) {
      std::string cell = cells[c];
      // Columns 9 to 12 hold the elements, 13 to 17 the readings and 18 the note. The test for an
      // empty `out` leaves out the heading line. Column 8, the row's own separator, is not
      // altered, so the file may state one mark and use another.
      const bool number = c >= 9 && c < 18 && !out.empty();
      if (number) {
        for (char& ch : cell)
          if (ch == '.' || ch == ',') ch = decimal_mark;
        // The readings get the tail, the elements do not, and only where there is a fraction: 1.06
        // becomes 1.06000000000000000002, practically the same number, whereas digits added to a
        // whole 100 would multiply it.
        if (c >= 13 && cell.find(decimal_mark) != std::string::npos) cell += extra_digits;
      }
      // Quoting depends on the new delimiter: a decimal comma needs none between semicolons or
      // tabs.
      const bool quote = cell.find(delimiter) != std::string::npos;
      out += (c ? std::string(1, delimiter) : "") + (quote ? "\"" + cell + "\"" : cell);
    }
    out += "\n";
  }
  return out;
}

// A whole class in one run: two copies, an untouched protocol, six spoiled ones, four re-saved or
// unreadable ones. The folder is judged file by file, and a summary at the end repeats each
// verdict in a line.
TEST(TeacherCliTest, AClassFolderGetsAVerdictForEveryFileAndOneSummary) {
  const std::string folder = cli::TempPath("class");
  // Clears an empty folder or a file of that name left from an earlier run, as mkdir fails on an
  // existing path.
  std::remove(folder.c_str());
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const auto save = [&](const std::string& name, const std::string& bytes) {
    cli::WriteFile(folder + "/" + name, bytes);
  };
  // Takes the alteration as a generic argument, so the short lambdas with auto& can be passed
  // directly. It runs before the records are written, as in the --verify cases above.
  const auto protocol = [](const FieldTexts& fields, char separator, auto alter) {
    std::vector<ProtocolRecord> records = BenchRecords(fields, 100, 100, separator);
    alter(records);
    return WriteProtocol(records);
  };
  const auto as_saved = [](std::vector<ProtocolRecord>&) {};
  // The same bytes are saved under two names to make a copy group. Every other protocol with rows
  // uses an element set of its own, because equal work in two files would be refused as a copy and
  // hide the verdict its case is about.
  const std::string ivanov = protocol({"30", "0,25", "50", "80"}, ',', as_saved);
  const struct {
    const char* name;
    std::string bytes;
    // Compared as a beginning, so a case can stop before the recalculated values.
    const char* verdict;  // the summary's line after "<file>: "
  } files[] = {
      {"01-ivanov.csv", ivanov, "не принят: одна работа в нескольких файлах (группа копий 1, файлов 2)\n"},
      {"02-ivanov-copy.csv", ivanov, "не принят: одна работа в нескольких файлах (группа копий 1, файлов 2)\n"},
      {"03-petrov.csv", protocol({"40", "0,3", "60", "100"}, ',', as_saved), "принят"},
      {"04-sidorov-one-percent.csv",
       protocol({"20", "0,1", "30", "50"}, ',',
                [](auto& r) {
                  // The reading raised by one percent goes through the bench's own formatting, so
                  // it looks like a genuine one: 1,67 would become 1,69. Only recalculating the
                  // row can expose it.
                  std::string& i1 = r[2].labels[Index(Reading::kI1)];
                  i1 = FormatReading(ParseParameter(i1, ',') * 1.01L, ',');
                }),
       "не принят: строка №3 (1кз, прямое, без C0): I1 записано «"},
      {"05-swapped.csv",
       protocol({"22", "0,12", "33", "55"}, ',', [](auto& r) { std::swap(r[0].labels, r[4].labels); }),
       "не принят: строка №1 (1хх, прямое, без C0): "},
      {"06-element-changed.csv",
       protocol({"24", "0,14", "35", "60"}, ',', [](auto& r) { r[6].fields[Index(Field::kC1)] = "61"; }),
       "не принят: строка №7 (2кз, обратное, без C0): "},
      {"07-no-2kz-with-c0.csv", protocol({"26", "0,16", "36", "65"}, ',', [](auto& r) { r.erase(r.begin() + 7); }),
       "не принят: нет опыта 2кз с C0"},
      {"08-no-load.csv", protocol({"28", "0,18", "37", "70"}, ',', [](auto& r) { r.resize(8); }),
       "не принят: нет опыта под нагрузкой"},
      {"09-empty.csv", WriteProtocol({}), "не принят: в протоколе нет измерений"},
      // Re-saves of honest protocols, each read as it was written.
      {"10-semicolons-decimal-commas.csv", Resaved(protocol({"32", "0.22", "42", "75"}, '.', as_saved), ';', ',', ""),
       "принят"},
      {"11-tabs-long-digits.csv",
       "\xEF\xBB\xBF" + Resaved(protocol({"34", "0,24", "46", "85"}, ',', as_saved), '\t', '.', "000000000000000002"),
       "принят"},
      {"12-blanks-empty-lines.csv",
       [&] {
         // Pads some cells with blanks, as in ", 100 ,". The pattern has five characters and its
         // replacement seven, so the search moves on by seven to get past what it has just
         // written; otherwise it would look again inside the same cell.
         std::string text = protocol({"36", "0.26", "48", "95"}, '.', as_saved);
         for (std::size_t at = 0; (at = text.find(",100,", at)) != std::string::npos; at += 7)
           text.replace(at, 5, ", 100 ,");
         return text + "\r\n\r\n";
       }(),
       "принят"},
      {"13-broken.csv", "n,connection\r\n", "не читается: строка 1, столбец 3 (c0): ожидалось 19 полей, найдено 2"},
  };
  for (const auto& file : files) save(file.name, file.bytes);
  // A file without the .csv ending must not count among the 13 or change the status; it is only
  // listed as skipped.
  save("notes.txt", "not a protocol, not looked at");

  const Result result = RunTool({"--verify", folder});
  // Files refused (3) and a file unreadable (1) occur together here, and 1 takes precedence. It
  // tells the caller that part of the class was not judged at all.
  EXPECT_EQ(result.status, 1) << "an unreadable file decides the status";
  EXPECT_EQ(result.err, "twoport-readings: " + folder +
                            "/13-broken.csv: строка 1, столбец 3 (c0): ожидалось 19 полей, "
                            "найдено 2\n");
  // The counts must add up to the table: accepted are 03, 10, 11 and 12, refused are 01, 02 and 04
  // to 09, unreadable is 13, so 4 + 8 + 1 = 13. The position found here is where the search for
  // the summary lines starts.
  const std::size_t summary = result.out.find("Сводка: файлов 13, принято 4, не принято 8, не читается 1\n");
  ASSERT_NE(summary, std::string::npos) << result.out;
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    // Searching from the summary on keeps the detailed reports above it, which name the same
    // files, from satisfying the check.
    EXPECT_NE(result.out.find("\n" + folder + "/" + file.name + ": " + file.verdict, summary), std::string::npos)
        << result.out.substr(summary);
  }
  // The copies once, as a group; the file that is no protocol named, not read.
  EXPECT_NE(
      result.out.find("\nГруппа копий 1 (файлов 2): " + folder + "/01-ivanov.csv, " + folder + "/02-ivanov-copy.csv\n"),
      std::string::npos);
  EXPECT_NE(result.out.find("\n" + folder + ": пропущены файлы не *.csv (1): notes.txt\n"), std::string::npos);

  // Without the broken file: 3; honest files alone: 0; paths given one by one and by --verify again.
  std::remove((folder + "/13-broken.csv").c_str());
  EXPECT_EQ(RunTool({"--verify", folder}).status, 3);
  // Mixes the ways of naming files: two after one --verify, one after a second --verify, and one
  // after "--", which ends the options. All four have to be taken as protocols to check.
  const Result honest =
      RunTool({"--verify", folder + "/03-petrov.csv", folder + "/10-semicolons-decimal-commas.csv", "--verify",
               folder + "/11-tabs-long-digits.csv", "--format", "csv", "--", folder + "/12-blanks-empty-lines.csv"});
  EXPECT_EQ(honest.status, 0) << honest.out << honest.err;
  // The heading line and one line for each of the four files.
  EXPECT_EQ(std::count(honest.out.begin(), honest.out.end(), '\n'), 5) << honest.out;
  EXPECT_NE(honest.out.find(folder + "/11-tabs-long-digits.csv,,,,accepted,10,,,,\r\n"), std::string::npos)
      << honest.out;
  std::system(("rm -r " + cli::ShellQuote(folder)).c_str());
}

// --format protocol writes the key as a student's file, so two modes are checked against each
// other: what the one writes, the other must accept.
TEST(TeacherCliTest, AReferenceProtocolIsOneTheVerifyAccepts) {
  const Result key = RunTool({"--protocol", "--r1", "30", "--c1", "80", "--separator", ",", "--format", "protocol"});
  ASSERT_EQ(key.status, 0) << key.err;
  // Without --student and the like, no header lines come first: the file opens with the column
  // line, ended by \r\n.
  EXPECT_EQ(key.out.substr(0, key.out.find('\n') + 1), std::string(kProtocolHeader) + "\r\n");
  // The tool got R1 and C1 only, and the expected records set those two fields only, so L1 and R
  // have to take the same defaults on both sides.
  EXPECT_EQ(ReadProtocol(key.out), BenchRecords({.R1 = "30", .C1 = "80"}, 100, 100, ','));
  const std::string path = SaveProtocol(key.out);
  const Result verify = RunTool({"--verify", path});
  EXPECT_EQ(verify.status, 0) << verify.out;
  EXPECT_NE(verify.out.find(path + ": принят\n"), std::string::npos) << verify.out;
  std::remove(path.c_str());
}

// Texts from a file may hold bytes that a terminal would obey or a spreadsheet would calculate.
// The file keeps them so that they can be read back unchanged; what the tool prints shows them as
// visible escapes.
TEST(TeacherCliTest, TextsFromAFileAreEscapedAndFormulasMarked) {
  // A note and a file name with terminal escapes, a NUL and a formula.
  std::vector<ProtocolRecord> records = BenchRecords({}, 100, 100, ',');
  records[0].note = "=HYPERLINK(\"http://x\",\"y\")";
  records[1].note = "\x1b]0;title\x07\x1b[2J";
  const std::string folder = ::testing::TempDir();
  const std::string path = folder + "bad\x1b[2Jname.csv";
  cli::WriteFile(path, WriteProtocol(records));
  // In the file the formula gets an apostrophe in front, so a spreadsheet takes it as text, and
  // its inner quotes are doubled as CSV requires.
  EXPECT_NE(cli::Slurp(path).find(",\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"\r\n"), std::string::npos);
  // Reading removes the apostrophe and the doubling again. The records compare equal with their
  // original notes, including the one made of control characters.
  EXPECT_EQ(ReadProtocol(cli::Slurp(path)), records);

  const Result text = RunTool({"--verify", path});
  EXPECT_EQ(text.out.find('\x1b'), std::string::npos) << "no raw escape";
  EXPECT_NE(text.out.find("bad\\x1b[2Jname.csv: принят\n"), std::string::npos) << text.out;
  const Result csv = RunTool({"--verify", path, "--format", "csv"});
  EXPECT_EQ(csv.out.find('\x1b'), std::string::npos) << "no raw escape in csv either";
  EXPECT_NE(csv.out.find("\r\n" + folder + "bad\\x1b[2Jname.csv,,,,accepted,"), std::string::npos) << csv.out;
  const Result json = RunTool({"--verify", path, "--format", "json"});
  EXPECT_EQ(json.out.find('\x1b'), std::string::npos) << "no raw escape in json";
  EXPECT_NE(json.out.find("bad\\u001b[2Jname.csv\""), std::string::npos) << json.out;
  // A C1 control (CSI, which some terminals obey) in the header: escaped in every format.
  const std::string c1 = SaveProtocol(WriteProtocol({.student = "\xC2\x9B"
                                                                "31mИванов"},
                                                    records));
  // U+009B is the two bytes C2 9B in UTF-8. The literal above is split after \x9B because a hex
  // escape takes in every hex digit that follows, and "31" would otherwise become part of it.
  for (const char* format : {"text", "csv", "json"}) {
    SCOPED_TRACE(format);
    const Result out = RunTool({"--verify", c1, "--format", format});
    EXPECT_EQ(out.out.find("\xC2\x9B"), std::string::npos) << "no raw C1 control";
    EXPECT_NE(out.out.find("\\u009b31mИванов"), std::string::npos) << out.out;  // \u009b in text, csv and json alike
  }

  // A NUL and an escape inside a file that cannot be read are shown escaped too.
  std::string bytes = std::string(kProtocolHeader) + "\r\n1,dir";
  // The length is given because the constructor without it would stop at the NUL. The six bytes
  // are the escape, "[2J", the NUL and the x; they end up in the connection field, which then has
  // no valid value and makes the file unreadable.
  bytes += std::string("\x1b[2J\0x", 6);
  bytes += ",0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n";
  const std::string broken = SaveProtocol(bytes);
  const Result bad = RunTool({"--verify", broken});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err.find('\x1b'), std::string::npos);
  EXPECT_EQ(bad.out.find('\x1b'), std::string::npos);
  // The message quotes the field in full. The x after \0 shows that the text was not cut off at
  // the NUL.
  EXPECT_NE(bad.err.find("«dir\\x1b[2J\\0x»"), std::string::npos) << bad.err;
  for (const std::string& file : {path, broken}) std::remove(file.c_str());
}

// --- the language

// The tool speaks as the window does: English where English comes first
// among the UI languages, Russian otherwise and under C; every message of
// it, an option error, a file error, the verdicts, the summary and --help.
TEST(TeacherCliTest, TheToolSpeaksTheLanguageTheWindowWould) {
  // One honest file and one that does not exist, so a single --verify run produces verdicts, a
  // summary and a file error, all to be checked for their language.
  const std::string honest = SaveProtocol(WriteProtocol(BenchRecords({}, 100, 100, '.')));
  const std::string missing = ::testing::TempDir() + "no-such-protocol-for-the-language.csv";
  // The cases fix the precedence. LANGUAGE outranks LANG (ru:en under en_US gives Russian) but has
  // no effect under LC_ALL=C. A language the tool does not speak is passed over, so de:en gives
  // English and German alone gives Russian. LC_NUMERIC does not touch the language.
  const struct {
    const char* environment;
    bool english;
  } cases[] = {
      {"", false},
      {"LANG=C", false},
      {"LANG=C.UTF-8", false},
      {"LANG=POSIX", false},
      {"LC_ALL=C LANGUAGE=en", false},
      {"LC_ALL=ru_RU.UTF-8", false},
      {"LANG=en_US.UTF-8", true},
      {"LANG=en_GB.UTF-8", true},
      {"LANG=de_DE.UTF-8", false},
      {"LANG=de_DE.UTF-8 LANGUAGE=de:en", true},
      {"LANG=ru_RU.UTF-8 LANGUAGE=en:ru", true},
      {"LANG=en_US.UTF-8 LANGUAGE=ru:en", false},
      {"LANG=en_US.UTF-8 LC_NUMERIC=ru_RU.UTF-8", true},
  };
  // The letters from U+0400 to U+047F begin with the bytes D0 or D1 in UTF-8, which covers
  // Russian. The sign № begins with E2, so the English reports may keep it.
  const auto cyrillic = [](const std::string& text) {
    return text.find('\xD0') != std::string::npos || text.find('\xD1') != std::string::npos;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment);
    // The options -u come before the assignments, as env expects. They clear what the calling
    // session may have set and would outrank LANG, after which the case adds its own variables.
    const std::string environment = std::string("-u LC_ALL -u LANGUAGE -u LC_MESSAGES ") + c.environment;
    const Result option = RunTool({"--u1", "181"}, environment);
    EXPECT_EQ(option.status, 2);
    EXPECT_EQ(option.err, c.english
                              ? "twoport-readings: --u1 takes a whole number from 0 to 180, not '181' (see --help)\n"
                              : "twoport-readings: --u1 принимает целое число от 0 до 180, а не «181» (см. --help)\n");
    const Result verify = RunTool({"--verify", honest, missing}, environment);
    // The accepted file does not outweigh the missing one: a file that cannot be read gives status
    // 1.
    EXPECT_EQ(verify.status, 1);
    EXPECT_EQ(verify.err, "twoport-readings: " + missing + (c.english ? ": no such file\n" : ": нет такого файла\n"));
    const std::vector<std::string> expected =
        c.english ? std::vector<std::string>{honest + ": measurement rows 10\n",
                                             "№1 1OC, direct, without C0: the bench's readings\n",
                                             "Result: all rows (10) are the bench's readings\n",
                                             "Summary: files 2, accepted 1, not accepted 0, unreadable 1\n",
                                             honest + ": accepted\n",
                                             missing + ": unreadable: no such file\n"}
                  : std::vector<std::string>{honest + ": строк с измерениями 10\n",
                                             "№1 1хх, прямое, без C0: показания стенда\n",
                                             "Итог: все строки (10) — показания стенда\n",
                                             "Сводка: файлов 2, принято 1, не принято 0, не читается 1\n",
                                             honest + ": принят\n",
                                             missing + ": не читается: нет такого файла\n"};
    for (const std::string& text : expected) EXPECT_NE(verify.out.find(text), std::string::npos) << text << verify.out;
    // The help too: Russian, the source, under C; English but in the
    // examples' student, group and variant file, which stay as a teacher
    // would type them.
    const Result help = RunTool({"--help"}, environment);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.substr(0, help.out.find('\n')),
              c.english ? "Usage: twoport-readings [OPTION]..." : "Использование: twoport-readings [OPTION]...");
    EXPECT_NE(
        help.out.find(c.english ? "\n  --separator C      decimal separator to read and write (default: the locale's)\n"
                                : "\n  --separator C      десятичный разделитель для чтения и записи (по умолчанию\n"),
        std::string::npos)
        << help.out;
    // Takes out the names that may stay Russian and requires the rest to contain no Russian
    // letter, so a help line left untranslated is found without listing the lines.
    if (c.english) {
      std::string help_text = help.out;
      const std::string example = "\"Иванов Иван\" --group ЭТ-21";
      ASSERT_NE(help_text.find(example), std::string::npos);
      help_text.erase(help_text.find(example), example.size());
      // No step is needed in this loop: every erase shortens the text, and it ends when the name
      // no longer occurs.
      for (std::size_t at; (at = help_text.find("Иванов_Иван")) != std::string::npos;)
        help_text.erase(at, std::string("Иванов_Иван").size());
      EXPECT_FALSE(cyrillic(help_text)) << help_text;
      EXPECT_FALSE(cyrillic(verify.out + verify.err)) << verify.out;
      const Result derive = RunTool({"--derive", honest}, environment);
      EXPECT_FALSE(cyrillic(derive.out + derive.err)) << derive.out;
    }
  }
  std::remove(honest.c_str());
}

// --- --variants

// The header a protocol carries, in every format of --derive and --verify;
// a file without one prints as before, json with empty values.
TEST(TeacherCliTest, DeriveAndVerifyPrintTheProtocolsHeader) {
  // Two files with the same rows, one with a header and one without. Each mode and format must
  // show the header at its place in the first, and start just as it does for a plain protocol in
  // the second.
  const std::vector<ProtocolRecord> records = BenchRecords({}, 100, 100, '.');
  const ProtocolHeader header{.student = "Иванов Иван",
                              .group = "ЭТ-21",
                              .variant = "7",
                              .date = "2024-05-14",
                              .program = "twoport-bench 0.1.3"};
  const std::string with = SaveProtocol(WriteProtocol(header, records));
  const std::string without = SaveProtocol(WriteProtocol(records));
  const std::string text =
      "Студент: Иванов Иван\nГруппа: ЭТ-21\nВариант: 7\nДата работы: 2024-05-14\n"
      "Программа: twoport-bench 0.1.3\n";
  const std::string csv =
      "student,Иванов Иван\r\ngroup,ЭТ-21\r\nvariant,7\r\ndate,2024-05-14\r\n"
      "program,twoport-bench 0.1.3\r\n\r\n";
  const std::string json =
      "\"header\": {\"student\": \"Иванов Иван\", \"group\": \"ЭТ-21\", \"variant\": \"7\", "
      "\"date\": \"2024-05-14\", \"program\": \"twoport-bench 0.1.3\"},\n";
  const std::string empty_json =
      "\"header\": {\"student\": \"\", \"group\": \"\", \"variant\": \"\", \"date\": \"\", \"program\": \"\"},\n";
  // In --verify's summary the header is a member of the file's object.
  const std::string json_member = json.substr(0, json.size() - 2);
  const std::string empty_json_member = empty_json.substr(0, empty_json.size() - 2);
  // FILE stands for the path of the protocol under test, so one table serves both files. Text and
  // CSV leave the header out if there is none; JSON keeps the member with empty strings, so its
  // shape does not depend on the file.
  const struct {
    const char* mode;
    const char* format;
    std::string starts_with, old_starts_with;
  } cases[] = {
      {"--derive", "text", text + "\nЭлементы", "Элементы"},
      {"--derive", "csv", csv + "Измерения\r\n", "Измерения\r\n"},
      {"--derive", "json", "{\n  " + json + "  \"separator\"", "{\n  " + empty_json + "  \"separator\""},
      {"--verify", "text", "FILE: строк с измерениями 10\n" + text + "№1 ", "FILE: строк с измерениями 10\n№1 "},
      {"--verify", "csv",
       "file,student,group,variant,verdict,rows,reasons,codes,copy_group,notes\r\nFILE,Иванов "
       "Иван,ЭТ-21,7,accepted,10,,,,\r\n",
       "file,student,group,variant,verdict,rows,reasons,codes,copy_group,notes\r\nFILE,,,,accepted,10,,,,\r\n"},
      {"--verify", "json", "{\n  \"files\": [\n    {\"file\": \"FILE\", " + json_member + ", \"verdict\": \"accepted\"",
       "{\n  \"files\": [\n    {\"file\": \"FILE\", " + empty_json_member + ", \"verdict\": \"accepted\""},
  };
  // Puts the path in for every FILE. The search starts from the beginning each time, so the path
  // itself must not contain that word, or the loop would not end.
  const auto named = [](std::string expected, const std::string& file) {
    for (std::size_t at; (at = expected.find("FILE")) != std::string::npos;) expected.replace(at, 4, file);
    return expected;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.format);
    const Result read = RunTool({c.mode, with, "--format", c.format});
    EXPECT_EQ(read.status, 0) << read.err;
    // Compares the beginning alone; the tables that follow are the subject of other tests.
    EXPECT_EQ(read.out.substr(0, named(c.starts_with, with).size()), named(c.starts_with, with));
    const Result old = RunTool({c.mode, without, "--format", c.format});
    EXPECT_EQ(old.status, 0) << old.err;
    EXPECT_EQ(old.out.substr(0, named(c.old_starts_with, without).size()), named(c.old_starts_with, without));
  }
  std::remove(with.c_str());
  std::remove(without.c_str());
}

// A sign set by hand, in every format of --derive and --verify, after the
// header; where it counts (1кз without its C0 row) --derive's tables mark it.
TEST(TeacherCliTest, DeriveAndVerifyPrintTheSignsSetByHand) {
  std::vector<ProtocolRecord> records = BenchRecords({}, 100, 100, '.');
  // The C0 row is what decides the sign of φ. Without it the sign of 1кз is open, and the one set
  // by hand counts. Nine rows remain, which is the number --verify reports below.
  std::erase_if(records, [](const ProtocolRecord& r) { return TestOf(r) == TestKind::k1kz && r.c0; });
  // One place per test in the order 1хх, 1кз, 2хх, 2кз, as the JSON below shows; an empty place
  // means that no sign was set for that test.
  const HandSigns signs{std::nullopt, Reactance::kInductive, std::nullopt, std::nullopt};
  const std::string path = SaveProtocol(WriteProtocol({.student = "Иванов Иван"}, records, signs));
  const std::string json = "\"signs_by_hand\": {\"1хх\": null, \"1кз\": \"inductive\", \"2хх\": null, \"2кз\": null}";
  // Each case has a fixed beginning, for the place right after the header, and parts that may
  // stand anywhere, for the marks inside the tables. JSON carries the signs as a member with null
  // for the tests that have none.
  const struct {
    const char* mode;
    const char* format;
    std::string starts_with;
    std::vector<std::string> holds;
  } cases[] = {
      {"--derive",
       "text",
       "Студент: Иванов Иван\nЗнак φ 1кз задан вручную: L\n\n",
       {"L (задан вручную)", "Zc1 = √(Z1хх·Z1кз) (знак φ 1кз задан вручную)"}},
      {"--derive", "csv", "student,Иванов Иван\r\nsign-1кз,inductive\r\n\r\n", {"L (задан вручную)"}},
      {"--derive", "json", "{\n  \"header\": {\"student\": \"Иванов Иван\"", {",\n  " + json + ","}},
      {"--verify",
       "text",
       path + ": строк с измерениями 9\nСтудент: Иванов Иван\nЗнак φ 1кз задан вручную: L\n№1 ",
       {}},
      {"--verify", "json", "{\n  \"files\": [", {"\"program\": \"\"}, " + json + ", \"verdict\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.format);
    const Result read = RunTool({c.mode, path, "--format", c.format});
    EXPECT_EQ(read.out.substr(0, c.starts_with.size()), c.starts_with) << read.err;
    for (const std::string& part : c.holds)
      EXPECT_NE(read.out.find(part), std::string::npos) << part << "\n" << read.out;
  }
  // In English the test has its English name, whatever the file was saved in,
  // and the last column is named as in the window.
  const Result english = RunTool({"--derive", path}, "-u LC_ALL -u LANGUAGE -u LC_MESSAGES LANG=en_US.UTF-8");
  // The file stores the sign under the name 1кз; the English output has to translate it to 1SC and
  // leave the student's name as it was written.
  const std::string english_start = "Student: Иванов Иван\nSign of φ of 1SC set by hand: L\n";
  EXPECT_EQ(english.out.substr(0, english_start.size()), english_start) << english.err;
  EXPECT_NE(english.out.find("RL, Ω  Note\n"), std::string::npos) << english.out;
  EXPECT_NE(english.out.find(", R2 = 44 Ω,"), std::string::npos) << english.out;
  // A minus as the window's English tables write it; Russian keeps the hyphen.
  EXPECT_NE(english.out.find("∠−"), std::string::npos) << english.out;
  EXPECT_NE(english.out.find(" − j"), std::string::npos) << english.out;
  // The two minus signs are different characters, U+2212 and the hyphen. Both directions are
  // checked, so that neither language can slip into the other's form.
  EXPECT_EQ(english.out.find("∠-"), std::string::npos) << english.out;
  const Result russian = RunTool({"--derive", path});
  EXPECT_NE(russian.out.find("∠-"), std::string::npos) << russian.out;
  EXPECT_EQ(russian.out.find("−4"), std::string::npos) << russian.out;
  EXPECT_EQ(english.out.find("Mark"), std::string::npos) << english.out;
  // Without the sign the same rows say nothing of one.
  const std::string unsigned_path = SaveProtocol(WriteProtocol(records));
  // The sign must come from the file: with the same nine rows and none stored, no mark of a sign
  // set by hand may appear.
  const Result plain = RunTool({"--derive", unsigned_path});
  EXPECT_EQ(plain.out.find("вручную"), std::string::npos) << plain.out;
  std::remove(path.c_str());
  std::remove(unsigned_path.c_str());
}

// Separate processes that share nothing but their arguments, so equal outputs show that the seed
// alone fixes the draw, not the time or the state of the machine. Seeds one apart must still give
// different sheets.
TEST(TeacherCliTest, VariantsAreTheSameForOneSeedAndOtherForAnother) {
  const Result first = RunTool({"--variants", "40", "--seed", "2024", "--format", "csv"});
  const Result again = RunTool({"--variants", "40", "--seed", "2024", "--format", "csv"});
  const Result other = RunTool({"--variants", "40", "--seed", "2025", "--format", "csv"});
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.out, again.out);
  EXPECT_NE(first.out, other.out);
  // Each variant a line, after the header.
  EXPECT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 41);
}

// The sheet of seed 1 as every machine and compiler must print it: the
// exact coefficients to the last bit, the measured ones to their 4 digits.
// The seed's first draw, R1 54, L1 0,3, R 86, C1 200, is drawn again: its A
// from the readings, 1,653 + j1,064, is 2,03 % from the exact 1,628 + j1,095;
// so is the one after 20, 0,29, 53, 35 (46, 0,15, 26, 25: B 5,5 % off).
TEST(TeacherCliTest, VariantsOfSeedOneArePinned) {
  // The numbers can be followed by hand. Variant 1 has 13, 0.25, 29, 90: A = 1 + 13/29 + j78.5/29
  // = 1.4483 + j2.7069 and C = 1/29. The A from the readings, 1.448 + j2.721, is about 0.014 away
  // from a magnitude of 3.07, which is the worst_percent of 0.4453, computed before the digits
  // were rounded for printing.
  const Result result = RunTool({"--variants", "3", "--seed", "1", "--format", "csv"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(
      result.out,
      "n,R1,L1,R,C1,1хх_U1,1хх_I1,1хх_U2,1хх_I2,1хх_P,1кз_U1,1кз_I1,1кз_U2,1кз_I2,1кз_P,2хх_U1,2хх_I1,2хх_U2,2хх_I2,"
      "2хх_P,2кз_U1,2кз_I1,2кз_U2,2кз_I2,2кз_P,A_re,A_im,B_re,B_im,C_re,C_im,D_re,D_im,A_measured_re,"
      "A_measured_im,B_measured_re,B_measured_im,C_measured_re,C_measured_im,D_measured_re,D_measured_im,"
      "worst_percent\r\n"
      "1,13,0.25,29,90,100,1.12,32.57,0,52.98,100,1.41,0,0.89,60.06,100,2.19,63.38,0,138.54,100,2.74,0,0.89,"
      "183.92,1.4482758620689655,2.7068965517241379,108.78544061302682,27.251738780291383,0.034482758620689655,"
      "0,1,-1.220196695707348,1.448,2.721,109.1,27.46,0.03452,0.0001205,1.001,-1.217,0.4453\r\n"
      "2,20,0.29,53,35,100,0.86,45.39,0,53.59,100,1.11,0,0.56,72.88,100,0.95,50.31,0,47.78,100,1.23,0,0.56,"
      "57.02,1.3773584905660377,1.7181132075471697,176.3342318059299,-34.268343090631298,0.018867924528301886,"
      "0,1,-1.7168266176798805,1.367,1.707,174.5,-34.15,0.0188,-4.821E-5,0.9912,-1.713,1.046\r\n"
      "3,56,0.27,27,65,100,0.84,22.75,0,58.96,100,0.94,0,0.45,68.08,100,1.79,48.25,0,86.26,100,2,0,0.45,"
      "90.63,3.074074074074074,3.1400000000000001,209.84615384615387,-65.836074182953183,0.037037037037037035,"
      "0,1,-1.8146514961801588,3.088,3.153,210.5,-66.21,0.03707,0.0001112,1.003,-1.812,0.4305\r\n");
}

// Undoes the CSV quoting for the sheet of variants: a comma inside quotes belongs to the cell, and
// the quotes and the \r are dropped. 1,"0,25",29 gives three fields. Starting with one field makes
// a trailing comma yield an empty last one.
std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"')
      quoted = !quoted;
    else if (c == ',' && !quoted)
      fields.emplace_back();
    else if (c != '\r')
      fields.back() += c;
  }
  return fields;
}

// Takes many variants and a decimal comma, and checks each line twice: its elements against the
// permitted grid, and its twenty readings against the bench set to the same elements.
TEST(TeacherCliTest, VariantsLieInTheRangesAndCarryTheBenchsReadings) {
  const Result result = RunTool({"--variants", "200", "--seed", "5", "--separator", ",", "--format", "csv"});
  ASSERT_EQ(result.status, 0);
  std::istringstream lines(result.out);
  std::string line;
  std::getline(lines, line);
  struct Range {
    double lowest, highest, step;
  };
  // In the order of the columns R1, L1, R, C1. The step matters as much as the bounds: C1 goes in
  // fives, so 90 is allowed and 92 is not.
  constexpr Range kRanges[] = {{10, 60, 1}, {0.05, 0.50, 0.01}, {20, 100, 1}, {20, 200, 5}};
  int count = 0;
  bool some_l1_has_a_comma = false;
  while (std::getline(lines, line)) {
    ++count;
    const std::vector<std::string> f = CsvFields(line);
    // The count follows from the layout: the number, 4 elements, 4 · 5 readings, 8 parts of the
    // exact coefficients, 8 of the measured ones and the worst deviation, 42 in all.
    ASSERT_EQ(f.size(), 42u) << line;
    SCOPED_TRACE(line);
    FieldTexts fields{f[1], f[2], f[3], f[4]};
    for (std::size_t i = 0; i < 4; ++i) {
      const double v = static_cast<double>(ParseParameter(f[1 + i], ','));
      EXPECT_GE(v, kRanges[i].lowest - 1e-9);
      EXPECT_LE(v, kRanges[i].highest + 1e-9);
      // A value on the grid lies a whole number of steps above the lowest: an L1 of 0.25 gives
      // (0.25 − 0.05)/0.01 = 20. The tolerance is there because 0.01 and 0.05 have no exact binary
      // form.
      const double steps = (v - kRanges[i].lowest) / kRanges[i].step;
      EXPECT_NEAR(steps, std::round(steps), 1e-9);
    }
    some_l1_has_a_comma = some_l1_has_a_comma || f[2].find(',') != std::string::npos;
    // The readings without C0 of 1хх, 1кз, 2хх, 2кз, as the bench gives them.
    for (std::size_t t = 0; t < 4; ++t) {
      // Every second row of the key is the one without C0, and the sheet prints those four. The
      // readings start at column 5 in groups of five: t = 2 and r = 1 give column 16, which is
      // 2хх_I1.
      const KeyRow& key = kKeyRows[2 * t];
      const Recalculation bench = RunState(StateOfRow(key, fields, 100, 100, ','));
      for (std::size_t r = 0; r < kReadingCount; ++r) EXPECT_EQ(f[5 + 5 * t + r], bench.labels[r]) << key.test;
    }
  }
  EXPECT_EQ(count, 200);
  // Makes sure the decimal comma was really put to use; if no L1 had one, the quoting and the
  // parsing above would have gone untested.
  EXPECT_TRUE(some_l1_has_a_comma);
}

// The sets are those pinned for seed 1, though two are requested here and three there: how many
// variants are wanted must not change the first ones. The second run names no format, so it also
// fixes text as the default.
TEST(TeacherCliTest, VariantsInTextAndJsonCarryTheSameSets) {
  const Result csv = RunTool({"--variants", "2", "--seed", "1", "--format", "csv"});
  const Result text = RunTool({"--variants", "2", "--seed", "1"});
  const Result json = RunTool({"--variants", "2", "--seed", "1", "--format", "json"});
  EXPECT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("Вариант 1: R1 = 13 Ом, L1 = 0.25 Гн, R = 29 Ом, C1 = 90 мкФ\n"
                          "  1хх: U1 = 100 В, I1 = 1.12 А, U2 = 32.57 В, I2 = 0 А, P = 52.98 Вт\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("  наибольшее отклонение A, B, C, D по показаниям при 100 В: 0.4453 %\n"), std::string::npos);
  EXPECT_NE(text.out.find("Вариант 2: R1 = 20 Ом, L1 = 0.29 Гн, R = 53 Ом, C1 = 35 мкФ\n"), std::string::npos);
  EXPECT_NE(json.out.find("{\"n\": 2, \"elements\": {\"R1\": \"20\", \"L1\": \"0.29\", \"R\": \"53\", \"C1\": \"35\"}"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"exact\": {\"A\": {\"re\": 1.4482758620689655, \"im\": 2.7068965517241379}"),
            std::string::npos);
  EXPECT_NE(json.out.find("\"worst_percent\": 1.046}"), std::string::npos);
}

// --- what the teacher's modes refuse

struct BadCase {
  // One refused command line, with the status and the message it has to give.
  const char* name;
  std::vector<std::string> arguments;
  int status;
  std::string err;  // the whole standard error; with a trailing "…" its beginning
};

// Status 2 stands for a command line that cannot be carried out as given, 1 for a file, or a
// calculation, that fails. Several status 2 cases name files this test does not create, so the
// options have to be judged before any file is opened.
TEST(TeacherCliTest, BadInputIsRefusedWithItsStatus) {
  const std::string missing = ::testing::TempDir() + "no-such-protocol.csv";
  const std::string folder = ::testing::TempDir();
  const std::string not_a_protocol = SaveProtocol("R1;L1\n26;0,2\n");
  const std::string empty = SaveProtocol("");
  // One byte above the limit, the smallest file that must be refused for its size.
  const std::string huge = SaveProtocol(std::string(kMaxProtocolBytes + 1, 'x'));
  // A FIFO no one writes: reading it would wait for ever.
  const std::string fifo = cli::TempPath("fifo");
  // mkfifo fails if the path exists, so a leftover is removed first.
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const BadCase cases[] = {
      {"a missing file", {"--derive", missing}, 1, "twoport-readings: " + missing + ": нет такого файла\n"},
      {"a FIFO",
       {"--derive", fifo},
       1,
       "twoport-readings: " + fifo + ": это не обычный файл (канал, сокет или устройство), такой не читается\n"},
      {"a device",
       {"--derive", "/dev/zero"},
       1,
       "twoport-readings: /dev/zero: это не обычный файл (канал, сокет или устройство), такой не читается\n"},
      {"a file without an option",
       {"a.csv"},
       2,
       "twoport-readings: unexpected argument 'a.csv': only --verify takes files without an option (see --help)\n"},
      {"a protocol file of a state",
       {"--load", "--format", "protocol"},
       2,
       "twoport-readings: --format protocol is only for --protocol (see --help)\n"},
      {"a directory", {"--derive", folder}, 1, "twoport-readings: " + folder + ": это каталог, а не файл протокола\n"},
      {"a path through a file",
       {"--derive", not_a_protocol + "/x.csv"},
       1,
       "twoport-readings: " + not_a_protocol + "/x.csv: файл не читается: Not a directory\n"},
      {"a file that is not a protocol",
       {"--derive", not_a_protocol},
       1,
       "twoport-readings: " + not_a_protocol +
           ": это не протокол: в нём нет строки «n,connection,…»; начало файла: "
           "«R1;L1…»\n"},
      {"an empty file", {"--derive", empty}, 1, "twoport-readings: " + empty + ": строка 1…"},
      {"a file over 68 MiB", {"--derive", huge}, 1, "twoport-readings: " + huge + ": файл протокола больше 68 МиБ…"},
      {"no file named", {"--verify"}, 2, "twoport-readings: --verify needs a value (see --help)\n"},
      {"no variants",
       {"--variants", "0"},
       2,
       "twoport-readings: --variants takes a whole number from 1 to 10000, not '0' (see --help)\n"},
      {"negative variants",
       {"--variants", "-5"},
       2,
       "twoport-readings: --variants takes a whole number from 1 to 10000, not '-5' (see --help)\n"},
      {"too many variants",
       {"--variants", "10001"},
       2,
       "twoport-readings: --variants takes a whole number from 1 to 10000, not '10001' (see --help)\n"},
      {"variants not a number",
       {"--variants=ten"},
       2,
       "twoport-readings: --variants takes a whole number from 1 to 10000, not 'ten' (see --help)\n"},
      {"a negative seed",
       {"--variants", "3", "--seed", "-1"},
       2,
       "twoport-readings: --seed takes a whole number from 0 to 18446744073709551615, not '-1' (see --help)\n"},
      {"a seed that is not a number",
       {"--variants", "3", "--seed", "1e3"},
       2,
       "twoport-readings: --seed takes a whole number from 0 to 18446744073709551615, not '1e3' (see --help)\n"},
      {"a seed beyond 64 bits",
       {"--variants", "3", "--seed", "18446744073709551616"},
       2,
       "twoport-readings: --seed takes a whole number from 0 to 18446744073709551615, not '18446744073709551616' "
       "(see --help)\n"},
      {"a seed without variants",
       {"--seed", "3"},
       2,
       "twoport-readings: --seed is only for --variants and --assign (see --help)\n"},
      {"a header without the reference protocol",
       {"--protocol", "--student", "Иванов"},
       2,
       "twoport-readings: --student is only for --protocol --format protocol (see --help)\n"},
      {"a date not as the window writes it",
       {"--protocol", "--format", "protocol", "--date", "14.05.2024"},
       2,
       "twoport-readings: --date takes a date as YYYY-MM-DD, not '14.05.2024' (see --help)\n"},
      {"a variant that is no number",
       {"--protocol", "--format", "protocol", "--variant", "7a"},
       2,
       "twoport-readings: --variant takes a whole number from 1 to 10000, not '7a' (see --help)\n"},
      {"a variant file that is missing",
       {"--protocol", "--variant", "none.twoport-variant"},
       1,
       "twoport-readings: none.twoport-variant: нет такого файла\n"},
      {"a variant file beside element values",
       {"--protocol", "--variant", "a.twoport-variant", "--r1", "30"},
       2,
       "twoport-readings: --variant FILE gives the element values itself: --r1, --l1, --r and --c1 cannot be used "
       "with it (see --help)\n"},
      {"grades of another gradebook",
       {"--verify", "a.csv", "--assignments", "sheet.csv", "--grades", "excel"},
       2,
       "twoport-readings: --grades takes moodle, not 'excel' (see --help)\n"},
      {"grades without the sheet",
       {"--verify", "a.csv", "--grades", "moodle"},
       2,
       "twoport-readings: --grades needs --verify and --assignments FILE: the grades go to the students of the "
       "assignment sheet (see --help)\n"},
      {"one grade value only",
       {"--verify", "a.csv", "--assignments", "sheet.csv", "--grades", "moodle", "--grade-values", "5"},
       2,
       "twoport-readings: --grade-values takes the grades of an accepted, a refused and (optionally) a missing "
       "protocol, separated by commas: 5,2 or 5,2,0, not '5' (see --help)\n"},
      {"a student with a control character",
       {"--protocol", "--format", "protocol", "--student", "a\x1b[2J"},
       2,
       "twoport-readings: --student takes a text of printable UTF-8 characters, not 'a\\x1b[2J' (see --help)\n"},
      {"verify with the table",
       {"--verify", "a.csv", "--table"},
       2,
       "twoport-readings: --table and --verify cannot be used together (see --help)\n"},
      {"derive and verify",
       {"--derive", "a.csv", "--verify", "a.csv"},
       2,
       "twoport-readings: --derive and --verify cannot be used together (see --help)\n"},
      {"the key with a switch",
       {"--protocol", "--load"},
       2,
       "twoport-readings: --load cannot be used with --protocol: it sets the switches of every row itself "
       "(see --help)\n"},
      {"the key with phasors",
       {"--protocol", "--phasors"},
       2,
       "twoport-readings: --phasors cannot be used with --protocol: it prints tables, not the states' phasors "
       "(see --help)\n"},
      {"verify with an element",
       {"--verify", "a.csv", "--r1", "30"},
       2,
       "twoport-readings: --r1 cannot be used with --verify: the protocol gives the state of every row (see --help)\n"},
      {"derive with a separator",
       {"--derive", "a.csv", "--separator", ","},
       2,
       "twoport-readings: --separator cannot be used with --derive: every row carries its own separator "
       "(see --help)\n"},
      {"variants with an element",
       {"--variants", "3", "--c1", "50"},
       2,
       "twoport-readings: --c1 cannot be used with --variants: the variants draw the element values (see --help)\n"},
      {"a key the bench cannot give", {"--protocol", "--c1", "0"}, 1, "Floating point division by zero.\n"},
      {"variants at 0 V",
       {"--variants", "2", "--u1", "0"},
       1,
       "twoport-readings: за 1000 наборов подряд для варианта 1 опыт с C0 ни разу не определил знак φ во всех "
       "четырёх опытах при U1 = 0 В с A, B, C, D по показаниям в пределах 2 % от точных\n"},
  };
  for (const BadCase& row : cases) {
    SCOPED_TRACE(row.name);
    // The command line's errors in English, the files' in the Russian of C.
    const Result result = RunTool(row.arguments, row.status == 2 ? "LANG=en_US.UTF-8" : "LC_ALL=C");
    EXPECT_EQ(result.status, row.status);
    // Whatever is refused must print nothing on standard output, so a script that redirects it
    // does not end up with half a table.
    EXPECT_EQ(result.out, "");
    // A notation of this table, not output of the tool, and three bytes long in UTF-8, hence the
    // use of its size. An ellipsis in the middle, as in the message quoting a file's beginning, is
    // compared like the rest because the text does not end with it.
    const std::string ellipsis = "…";
    if (row.err.ends_with(ellipsis)) {
      const std::string start = row.err.substr(0, row.err.size() - ellipsis.size());
      EXPECT_EQ(result.err.rfind(start, 0), 0u) << result.err;
      EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    } else {
      EXPECT_EQ(result.err, row.err);
    }
  }
  for (const std::string& path : {not_a_protocol, empty, huge, fifo}) std::remove(path.c_str());
}

// A result that did not reach its destination must not end with status 0, or a script would go on
// with a cut or empty file.
TEST(TeacherCliTest, AFailedWriteIsSaidAndGivesStatusOne) {
  const std::string err_path = cli::TempPath("write-err");
  // Writing to /dev/full fails with "no space left", and >&- starts the tool with no standard
  // output at all, so both a failing and a closed descriptor are covered.
  for (const char* redirect : {">/dev/full", ">&-"}) {
    // Output of very different length. A short table can sit in a buffer until the end, where the
    // failure shows only when it is flushed; ten thousand variants run into it on the way.
    for (const char* arguments : {"--variants 10000", "--protocol", "--table"}) {
      SCOPED_TRACE(std::string(arguments) + " " + redirect);
      // Built by hand because the redirection of standard output is the very thing under test. The
      // messages go to a file of their own, so they can still be read.
      const std::string command = "env LC_ALL=C " + cli::ShellQuote(TWOPORT_READINGS_PATH) + " " + arguments + " " +
                                  redirect + " 2>" + err_path;
      const int raw = std::system(command.c_str());
      ASSERT_TRUE(WIFEXITED(raw));
      EXPECT_EQ(WEXITSTATUS(raw), 1);
      EXPECT_EQ(cli::Slurp(err_path).rfind("twoport-readings: стандартный вывод не записан: ", 0), 0u)
          << cli::Slurp(err_path);
    }
  }
  std::remove(err_path.c_str());
}

// A full disk, made portable by a file size limit: a write past it fails
// with EFBIG (SIGXFSZ ignored). What was written is whole or not there.
TEST(TeacherCliTest, AFullDiskLeavesEveryFileWholeOrNotAtAll) {
  // Between the sizes the test needs: the table of states fits below it, the sheet of 10000
  // variants and that of 200 students do not.
  constexpr int kLimitKiB = 16;
  const auto limited = [&](const std::string& command) {
    // An ignored signal stays ignored in the programs the shell starts, so the tool sees its write
    // fail instead of being killed by SIGXFSZ. Bash counts this limit in units of 1024 bytes.
    // Status 99 sets a limit that could not be set apart from the statuses of the tool.
    const std::string shell = "trap '' XFSZ; ulimit -f " + std::to_string(kLimitKiB) + " || exit 99; " + command;
    const int raw = std::system(("bash -c " + cli::ShellQuote(shell)).c_str());
    // −1 stands for a shell that did not exit normally, which equals none of the expected
    // statuses.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };
  const std::string tool = "env LC_ALL=C " + cli::ShellQuote(TWOPORT_READINGS_PATH);
  const std::string out = cli::TempPath("full-out"), err = cli::TempPath("full-err");
  if (limited("true") == 99) GTEST_SKIP() << "no file size limit can be set";

  // Standard output appended to a file: cut back to where it began.
  cli::WriteFile(out, "earlier\n");
  EXPECT_EQ(limited(tool + " --variants 10000 >>" + out + " 2>" + err), 1);
  // The line that was there before has to survive and nothing may follow it: the part already
  // written is taken away again.
  EXPECT_EQ(cli::Slurp(out), "earlier\n");
  EXPECT_EQ(cli::Slurp(err),
            "twoport-readings: стандартный вывод не записан: запись прервалась: файл больше, чем позволяет система\n");
  // Under the limit the same way writes all of it.
  EXPECT_EQ(limited(tool + " --table >" + out + " 2>" + err), 0);
  // Compared with a run without the limit, so the success under it is known to be complete, not
  // merely to have status 0.
  EXPECT_EQ(cli::Slurp(out), RunTool({"--table"}).out);

  // The teacher's sheet of a large class does not fit: no sheet, no temporary beside it.
  const std::string folder = cli::TempPath("full-class");
  std::remove(folder.c_str());
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  std::string names;
  // Enough names to take the sheet over the limit. The list itself is written by this process,
  // which the limit does not bind.
  for (int i = 1; i <= 200; ++i) names += "Студент " + std::to_string(i) + "\n";
  cli::WriteFile(folder + "/names.txt", names);
  EXPECT_EQ(limited(tool + " --names " + folder + "/names.txt --assign " + folder + "/class >" + out + " 2>" + err), 1);
  EXPECT_EQ(cli::Slurp(err),
            "twoport-readings: " + folder +
                "/class/sheet.csv: не записывается: запись прервалась: файл больше, чем позволяет система; каталог " +
                folder + "/class не создан\n");
  const std::string listing = folder + "/listing";
  std::system(("ls -A " + cli::ShellQuote(folder) + " > " + listing).c_str());
  // ls -A also shows names with a leading dot, so a hidden temporary would be seen. The listing
  // names itself because the shell creates that file before ls starts.
  EXPECT_EQ(cli::Slurp(listing), "listing\nnames.txt\n") << "neither the folder nor the new set beside it";

  // Over an earlier set: the new one does not fit, the old one stays whole and is said to.
  cli::WriteFile(folder + "/few.txt", "Иванов\nПетрова\n");
  // Made without the limit, so a complete earlier set is there for the next run to leave alone.
  ASSERT_EQ(RunTool({"--names", folder + "/few.txt", "--assign", folder + "/class"}).status, 0);
  const std::string before = cli::Slurp(folder + "/class/sheet.csv"),
                    ivanov = cli::Slurp(folder + "/class/Иванов.twoport-variant");
  EXPECT_EQ(limited(tool + " --names " + folder + "/names.txt --assign " + folder + "/class --overwrite >" + out +
                    " 2>" + err),
            1);
  EXPECT_EQ(cli::Slurp(err), "twoport-readings: " + folder +
                                 "/class/sheet.csv: не записывается: запись прервалась: файл больше, чем позволяет "
                                 "система; прежний набор в " +
                                 folder + "/class не тронут\n");
  // The contents are compared as well as the names: a file emptied or half replaced would still
  // show the right name in a listing.
  EXPECT_EQ(cli::Slurp(folder + "/class/sheet.csv"), before);
  EXPECT_EQ(cli::Slurp(folder + "/class/Иванов.twoport-variant"), ivanov);
  std::system(
      ("ls -A " + cli::ShellQuote(folder) + " " + cli::ShellQuote(folder + "/class") + " > " + listing).c_str());
  // Both levels are listed: no temporary beside the class folder, and inside it just the sheet and
  // the two variants of the earlier set, none of the 200 new ones.
  EXPECT_EQ(cli::Slurp(listing), folder + ":\nclass\nfew.txt\nlisting\nnames.txt\n\n" + folder +
                                     "/class:\nsheet.csv\nИванов.twoport-variant\nПетрова.twoport-variant\n");
  std::system(("rm -r " + cli::ShellQuote(folder)).c_str());
  for (const std::string& path : {out, err}) std::remove(path.c_str());
}

TEST(TeacherCliTest, AnUnreadableFileIsNamed) {
  // Permission bits do not hold root back, so as root the file would be read and the expected
  // message could not appear.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string path = SaveProtocol(WriteProtocol({}));
  chmod(path.c_str(), 0);
  const Result result = RunTool({"--verify", path});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "twoport-readings: " + path + ": нет прав на чтение файла\n");
  // Removing needs write permission on the folder, not on the file, so it works despite mode 0.
  std::remove(path.c_str());
}

TEST(TeacherCliTest, HelpShowsEveryTeacherOptionWithAnExample) {
  const Result result = RunTool({"--help"});
  EXPECT_EQ(result.status, 0);
  std::vector<std::string> examples;
  std::istringstream lines(result.out);
  // Collects the lines whose first word is the command, which leaves out mentions of it within a
  // sentence. Blank lines get in as well, since both searches give npos for them, but they match
  // no option below.
  for (std::string line; std::getline(lines, line);)
    if (line.find_first_not_of(' ') == line.find("twoport-readings --")) examples.push_back(line);
  for (const char* option : {"--protocol", "--derive", "--verify", "--variants", "--seed"}) {
    SCOPED_TRACE(option);
    // Two blanks before and one after the name: the option has to have an entry of its own, not
    // just be mentioned in the text of another.
    EXPECT_NE(result.out.find(std::string("\n  ") + option + " "), std::string::npos) << "at a line's start";
    EXPECT_TRUE(std::any_of(examples.begin(), examples.end(), [&](const std::string& line) {
      return line.find(std::string(option) + " ") != std::string::npos;
    })) << "an example";
  }
  EXPECT_NE(result.out.find("--rheostat"), std::string::npos);
  EXPECT_NE(result.out.find("\"A\": null, \"A_reason\""), std::string::npos);
}

// Every example of the help runs as written, whatever the user's locale:
// the teacher copies them into a terminal under a Russian LANG as often as
// under C. The files they name are made first, as a teacher would have them.
TEST(TeacherCliTest, EveryExampleOfTheHelpRunsInEveryLocale) {
  for (const char* environment : {"LC_ALL=C", "LANG=ru_RU.UTF-8", "LC_ALL=C.UTF-8", "LANG=en_US.UTF-8"}) {
    SCOPED_TRACE(environment);
    std::string folder = ::testing::TempDir() + "help-examples-XXXXXX";
    // mkdtemp replaces the six X in place, so the string has to be writable, and it holds the real
    // name from here on. Every locale gets a fresh folder, and no files of one round can help the
    // next.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string tool = cli::ShellQuote(TWOPORT_READINGS_PATH);
    // Runs a command in the folder, since the examples use relative names. The parentheses let an
    // example redirect its own output, while whatever it does not redirect is discarded. The
    // messages replace those of the previous run in one file.
    const auto run = [&](const std::string& command) {
      const std::string line = "cd " + cli::ShellQuote(folder) + " && (env -u LANG -u LC_NUMERIC " + environment + " " +
                               command + ") >/dev/null 2>" + cli::ShellQuote(folder + "/err");
      const int raw = std::system(line.c_str());
      return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    // One line has a third field and one does not, so both forms of the list are read.
    cli::WriteFile(folder + "/group.txt", "Иванов Иван;ЭТ-21;1001\nПетрова Анна;ЭТ-21\n");
    std::vector<std::string> examples;
    const Result help = RunTool({"--help"}, environment);
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t start = line.find("twoport-readings --");
      if (start == std::string::npos || line.find_first_not_of(' ') != start) continue;
      std::string example = line.substr(line.find("twoport-readings"));
      // Joins an example that runs over several lines: the backslash goes, and the next line is
      // added without its indentation, after the blank that stood before the backslash.
      while (example.ends_with("\\") && std::getline(lines, line)) {
        example.pop_back();
        example += line.substr(line.find_first_not_of(' '));
      }
      // The assignment first: the others read the class folder it writes.
      if (example.find("--assign ") != std::string::npos)
        examples.insert(examples.begin(), example);
      else
        examples.push_back(example);
    }
    // Without a lower bound, a change in the layout of the help could leave the list nearly empty,
    // and the loop would pass without having run anything.
    ASSERT_GE(examples.size(), 12u) << help.out;
    for (std::string example : examples) {
      SCOPED_TRACE(example);
      // The help uses the bare command name; here it is replaced by the quoted path of the program
      // under test, which need not be in PATH.
      example.replace(0, std::string("twoport-readings").size(), tool);
      // This example reads a student's protocol, which is made now from the variant files that the
      // --assign example has written, hence the need to run that one first. A copy goes into the
      // class folder, so that a check of the class finds a protocol there.
      if (example.find("--derive ivanov.csv") != std::string::npos) {
        ASSERT_EQ(run(tool + " --protocol --variant class/Иванов_Иван.twoport-variant --format protocol > ivanov.csv"),
                  0);
        ASSERT_EQ(run(tool + " --protocol --variant class/Петрова_Анна.twoport-variant --format protocol > late.csv"),
                  0);
        ASSERT_EQ(run("cp ivanov.csv class/"), 0);
      }
      const int status = run(example);
      const std::string err = cli::Slurp(folder + "/err");
      // A class check may refuse protocols (3); nothing else may fail.
      if (example.find("--verify") != std::string::npos)
        EXPECT_TRUE(status == 0 || status == 3) << status << " " << err;
      else
        EXPECT_EQ(status, 0) << err;
    }
    std::system(("rm -r " + cli::ShellQuote(folder)).c_str());
  }
}

}  // namespace
}  // namespace twoport
