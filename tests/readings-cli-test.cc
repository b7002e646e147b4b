// twoport-readings run as a process, as a teacher's script would run it.
#include <gtest/gtest.h>

#include <cfloat>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench/memory-bench.h"
#include "tests/cli-run.h"
#include "tools/readings-output.h"

namespace {

using twoport::cli::Result;
using twoport::cli::RunTool;

// A row holds one command line and the exact result it must give. The status does double duty,
// because the loop below also picks the environment by it, so a row that expects a message in
// English has to carry status 2.
struct CliCase {
  const char* name;
  std::vector<std::string> arguments;
  // In these rows 0 is a finished recalculation, 1 a recalculation that failed, and 2 a command
  // line that was refused before any state was printed.
  int status;
  std::string out;  // the whole standard output
  // Both streams are compared whole, so a stray warning or a missing newline fails the row just as
  // a wrong number does.
  std::string err;  // the whole standard error
};

TEST(ReadingsCliTest, OutputsAndExitCodes) {
  // The statuses differ in where the message goes. With status 1 the state line is still printed,
  // with the message in parentheses after P, and the message is repeated alone on standard error.
  // With status 2 standard output stays empty and standard error holds one line that ends in a
  // pointer to --help.
  const CliCase cases[] = {
      {"the worked state",
       {"--load", "--u1", "100"},
       0,
       "direct on load=closed short=open c0=off: U1=100 I1=1.21 U2=35.86 I2=0.36 P=83.71\n",
       ""},
      {"initial state: voltage 0",
       {"--load"},
       0,
       "direct on load=closed short=open c0=off: U1=0 I1=0 U2=0 I2=0 P=0\n",
       ""},
      {"reverse, C0, inline values",
       {"--reverse", "--c0", "--load", "--u1=100", "--rn=100"},
       0,
       "reverse on load=closed short=open c0=on: U1=100 I1=2.38 U2=52.26 I2=0.52 P=157.42\n",
       ""},
      {"a negative R1 in the = form",
       {"--r1=-26", "--load", "--u1", "100"},
       0,
       "direct on load=closed short=open c0=off: U1=100 I1=1.67 U2=49.52 I2=0.5 P=14.82\n",
       ""},
      {"power off",
       {"--power", "off", "--u1", "100"},
       0,
       "direct off load=open short=open c0=off: U1=0 I1=0 U2=0 I2=0 P=0\n",
       ""},
      {"comma separator",
       {"--separator", ",", "--l1", "0,2", "--load", "--u1", "100"},
       0,
       "direct on load=closed short=open c0=off: U1=100 I1=1,21 U2=35,86 I2=0,36 P=83,71\n",
       ""},
      {"point locale rejects the comma",
       {"--l1", "0,2", "--u1", "100"},
       1,
       "direct on load=open short=open c0=off: U1=0 I1=0 U2=0 I2=0 P=0 ('0,2' is not a valid floating point value.)\n",
       "'0,2' is not a valid floating point value.\n"},
      {"an empty field",
       {"--c1="},
       1,
       "direct on load=open short=open c0=off: U1=0 I1=0 U2=0 I2=0 P=0 ('' is not a valid floating point value.)\n",
       "'' is not a valid floating point value.\n"},
      {"fault in the output stage keeps U1",
       {"--r1", "0", "--l1", "0", "--r", "1E-15", "--u1", "100"},
       1,
       "direct on load=open short=open c0=off: U1=100 I1=0 U2=0 I2=0 P=0 (Invalid floating point operation.)\n",
       "Invalid floating point operation.\n"},
      {"slider out of range",
       {"--u1", "181"},
       2,
       "",
       "twoport-readings: --u1 takes a whole number from 0 to 180, not '181' (see --help)\n"},
      {"slider not an integer",
       {"--rn", "1.5"},
       2,
       "",
       "twoport-readings: --rn takes a whole number from 0 to 180, not '1.5' (see --help)\n"},
      {"value that looks like an option",
       {"--r1", "-26"},
       2,
       "",
       "twoport-readings: --r1 needs a value; write --r1=TEXT for one that is empty or begins with '-' or a blank "
       "(see --help)\n"},
      {"missing value", {"--c1"}, 2, "", "twoport-readings: --c1 needs a value (see --help)\n"},
      {"unknown option", {"--frequency", "50"}, 2, "", "twoport-readings: unknown option '--frequency' (see --help)\n"},
      {"bad format",
       {"--format", "xml"},
       2,
       "",
       "twoport-readings: --format takes text, csv, json or protocol, not 'xml' (see --help)\n"},
      {"separator of two characters",
       {"--separator", ",,"},
       2,
       "",
       "twoport-readings: --separator takes one character, not ',,' (see --help)\n"},
      {"phasors with the source off: all zero",
       {"--phasors", "--power", "off", "--u1", "100"},
       0,
       "direct off load=open short=open c0=off: U1=0 I1=0 U2=0 I2=0 P=0\n"
       "  phasors: U1.re=0 U1.im=0 I1.re=0 I1.im=0 Iin.re=0 Iin.im=0 IC0.re=0 IC0.im=0 UR1.re=0 UR1.im=0 "
       "UL1.re=0 UL1.im=0 UR2.re=0 UR2.im=0 IR2.re=0 IR2.im=0 UC1.re=0 UC1.im=0 U2.re=0 U2.im=0 I2.re=0 I2.im=0\n",
       ""},
      {"no phasors after a failure",
       {"--phasors", "--c1", "0", "--u1", "100"},
       1,
       "direct on load=open short=open c0=off: U1=0 I1=0 U2=0 I2=0 P=0 (Floating point division by zero.)\n",
       "Floating point division by zero.\n"},
      {"--phasors takes no value",
       {"--phasors=yes"},
       2,
       "",
       "twoport-readings: --phasors takes no value (see --help)\n"},
  };
  for (const CliCase& row : cases) {
    SCOPED_TRACE(row.name);
    // The command line's errors are read here in English, the rest in the
    // Russian of the C locale; both languages of each are tested apart.
    const Result result = RunTool(row.arguments, row.status == 2 ? "LANG=en_US.UTF-8" : "LC_ALL=C");
    // These are EXPECT and not ASSERT, so a wrong status still shows both streams, and the rows
    // after it still run.
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.out, row.out);
    EXPECT_EQ(result.err, row.err);
  }
}

// With ',' as the decimal separator a reading such as 1,21 would split into two CSV fields, so it
// has to be quoted, while 100 in the same row stays bare.
TEST(ReadingsCliTest, CsvQuotesFieldsHoldingTheSeparator) {
  const Result result = RunTool({"--table", "--format", "csv", "--separator", ",", "--l1", "0,2"});
  EXPECT_EQ(result.status, 0);
  std::istringstream lines(result.out);
  std::string header, off, worked;
  std::getline(lines, header);
  std::getline(lines, off);
  std::getline(lines, worked);
  // std::getline removes the '\n' and leaves the '\r', so the '\r' at the end of each expected
  // line checks the CRLF line ending.
  EXPECT_EQ(header, "connection,power,load,short,c0,U1,I1,U2,I2,P,error\r");
  EXPECT_EQ(off, "direct,off,closed,open,off,0,0,0,0,0,\r");
  EXPECT_EQ(worked, "direct,on,closed,open,off,100,\"1,21\",\"35,86\",\"0,36\",\"83,71\",\r");
  int rows = 0;
  // The header and two rows have been read by now, so the loop counts what is left: 12 and the 2
  // above make the fourteen.
  for (std::string line; std::getline(lines, line);) ++rows;
  EXPECT_EQ(rows, 12);  // fourteen states in all
}

// The text 1,"2 comes back inside the error message. The comma forces quotes around the whole
// field, and the quote inside it is doubled, which gives 1,""2 between the outer quotes.
TEST(ReadingsCliTest, CsvQuotesAnErrorHoldingCommasAndQuotes) {
  const Result result = RunTool({"--format", "csv", "--r1", "1,\"2"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "connection,power,load,short,c0,U1,I1,U2,I2,P,error\r\n"
            "direct,on,open,open,off,0,0,0,0,0,\"'1,\"\"2' is not a valid floating point value.\"\r\n");
}

TEST(ReadingsCliTest, JsonCarriesTheErrorAndTheLabelsAsLeft) {
  const Result result =
      RunTool({"--format", "json", "--r1", "0", "--l1", "0", "--r", "1E-15", "--u1", "100", "--load"});
  EXPECT_EQ(result.status, 1);
  // U1 keeps its 100 because the fault comes after that label is set, while the other labels are
  // still 0. The readings are JSON strings and not numbers, so a label can be carried exactly as
  // it reads, decimal comma included.
  EXPECT_EQ(result.out,
            "[\n  {\"connection\": \"direct\", \"power\": \"on\", \"load\": \"closed\", \"short\": \"open\", "
            "\"c0\": \"off\", \"U1\": \"100\", \"I1\": \"0\", \"U2\": \"0\", \"I2\": \"0\", \"P\": \"0\", "
            "\"error\": \"Invalid floating point operation.\"}\n]\n");
  EXPECT_EQ(result.err, "Invalid floating point operation.\n");
}

TEST(ReadingsCliTest, JsonEscapesFieldTexts) {
  const Result result = RunTool({"--format", "json", "--c1", "\"\\\t\xD0\x96\xFF"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("\"error\": \"'\\\"\\\\\\t\xD0\x96\\ufffd' is not a valid floating point value.\""),
            std::string::npos)
      << result.out;
}

TEST(ReadingsCliTest, TableHasTheWorkedRowsOfBothConnections) {
  const Result result = RunTool({"--table"});
  EXPECT_EQ(result.status, 0);
  // The newline at the end of the searched text matters: an error in parentheses after P would
  // break the match, so the row must also be free of one. In this row the short circuit holds U2
  // at 0; in the next the open load holds I2 at 0.
  EXPECT_NE(result.out.find("direct on load=closed short=closed c0=on: U1=100 I1=1.47 U2=0 I2=1.3 P=120.9\n"),
            std::string::npos);
  EXPECT_NE(result.out.find("reverse on load=open short=open c0=on: U1=100 I1=1.98 U2=77.91 I2=0 P=138.02\n"),
            std::string::npos);
}

TEST(ReadingsCliTest, CommaLocaleGivesTheSeparator) {
  const Result probe = RunTool({"--load", "--u1", "100"}, "LC_ALL=ru_RU.UTF-8");
  // The probe's own output is looked at first, and the list of locales is asked for when the comma
  // is absent. If the locale is installed and the comma is still missing, the test doesn't skip
  // but goes on and fails below.
  if (probe.out.find("1,21") == std::string::npos && std::system("locale -a | grep -qi '^ru_RU.utf8$'") != 0)
    GTEST_SKIP() << "ru_RU.UTF-8 is not generated";
  EXPECT_EQ(probe.status, 0);
  EXPECT_EQ(probe.out, "direct on load=closed short=open c0=off: U1=100 I1=1,21 U2=35,86 I2=0,36 P=83,71\n");
}

TEST(ReadingsCliTest, HelpDocumentsEveryOption) {
  const Result result = RunTool({"--help"});
  EXPECT_EQ(result.status, 0);
  // "--r " ends in a blank so that --r1, --rn or --reverse can't satisfy the search in its place.
  for (const char* option :
       {"--r1", "--l1", "--r ", "--c1", "--u1", "--rn", "--load", "--short", "--c0", "--reverse", "--power", "--table",
        "--format", "--separator", "--phasors", "twoport-readings --load --u1 100 --phasors --format json"})
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

// The phasors' parts as printed, by "U1.re"; "null" or "" kept as text.
using PrintedParts = std::map<std::string, std::string>;

// Reads the indented line of phasors beneath the state line. Without such a line the map comes
// back empty, and the caller's check of the number of parts reports it.
PrintedParts PartsOfText(const std::string& out) {
  PrintedParts parts;
  // The regex must outlive the iterators, which hold a pointer to it; being static, it is also
  // built just once.
  static const std::regex part(R"( (\w+\.(re|im))=(\S+))");
  const std::size_t line = out.find("\n  phasors:");
  if (line == std::string::npos) return parts;
  // The match begins at a '\n', so the search for the end of the line starts one character later;
  // from `line` itself it would find the same '\n' and cut an empty string. The piece is kept in a
  // named string because the matches point into it.
  const std::string phasors = out.substr(line, out.find('\n', line + 1) - line);
  // Group 1 is the full key, such as "U1.re", group 2 merely its ending, and group 3 the value.
  for (std::sregex_iterator it(phasors.begin(), phasors.end(), part), end; it != end; ++it) parts[(*it)[1]] = (*it)[3];
  return parts;
}

// Matches objects with the members re and im in that order, so a label such as "U1": "100" is
// passed over although it shares its name with a phasor. The whole output is scanned, and a second
// state would overwrite the first, so the output should hold one state.
PrintedParts PartsOfJson(const std::string& out) {
  PrintedParts parts;
  // The raw string needs the delimiter x because the pattern itself contains )" after the name,
  // which would end a plain R"( literal early.
  static const std::regex phasor(R"x("(\w+)": \{"re": ([^,]+), "im": ([^}]+)\})x");
  for (std::sregex_iterator it(out.begin(), out.end(), phasor), end; it != end; ++it) {
    parts[(*it)[1].str() + ".re"] = (*it)[2];
    parts[(*it)[1].str() + ".im"] = (*it)[3];
  }
  return parts;
}

// The first row after the header; a quoted field keeps its commas.
PrintedParts PartsOfCsv(const std::string& out) {
  std::istringstream lines(out);
  std::string header, row;
  std::getline(lines, header);
  std::getline(lines, row);
  // Splits at commas outside quotes and drops the quote characters: 100,"1,21",0 gives the three
  // fields 100, then 1,21, then 0.
  auto split = [](const std::string& line) {
    // Starting with one empty field keeps back() valid from the first character on, and a comma at
    // the end of the line gives a last field that is empty.
    std::vector<std::string> fields(1);
    bool quoted = false;
    // The line is cut at the '\r' that getline leaves; otherwise the last column would be called
    // "I2.im\r" and the lookup by name would miss it.
    for (char c : line.substr(0, line.find('\r'))) {
      if (c == '"') {
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    return fields;
  };
  const std::vector<std::string> names = split(header), values = split(row);
  PrintedParts parts;
  // Names and values are paired by position. The phasor columns are told from the labels by the
  // point in their names: "U1.re" is kept and "U1" is not.
  for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
    if (names[i].find('.') != std::string::npos) parts[names[i]] = values[i];
  return parts;
}

// The arguments go to the tool and the state to RunState, so the two must describe the same bench.
// Whoever changes one has to change the other, or the phasors will differ for no fault of the
// tool.
struct PhasorCase {
  const char* name;
  std::vector<std::string> arguments;
  twoport::BenchState state;  // the same state, for the model in this process
  // A row with another value here is run when ru_RU.UTF-8 is installed and passed over otherwise.
  std::string environment = "LC_ALL=C";
};

// Every part of every phasor, in every format, is the model's value exactly:
// the digits printed bring the 80-bit value back.
TEST(ReadingsCliTest, PhasorsAreTheModelsToTheLastBit) {
  using twoport::Phasor;
  using twoport::Phasors;
  // Ties each printed name to its member, so one loop can compare all eleven phasors. A phasor
  // added to the output needs an entry here, since the number of parts is checked against this
  // table.
  const std::pair<const char*, Phasor Phasors::*> kPhasors[] = {
      {"U1", &Phasors::U1},   {"I1", &Phasors::I1},   {"Iin", &Phasors::Iin}, {"IC0", &Phasors::IC0},
      {"UR1", &Phasors::UR1}, {"UL1", &Phasors::UL1}, {"UR2", &Phasors::UR2}, {"IR2", &Phasors::IR2},
      {"UC1", &Phasors::UC1}, {"U2", &Phasors::U2},   {"I2", &Phasors::I2},
  };
  // What a row leaves out rests on the defaults of the tool and of BenchState being equal. In the
  // last row the separator is set in the state alone, as the tool has to take it from the locale.
  const PhasorCase cases[] = {
      {"the worked state", {"--load", "--u1", "100"}, {.load = true, .voltage = 100, .separator = '.'}},
      {"reverse, C0, short circuit, 180 V",
       {"--reverse", "--c0", "--load", "--short", "--u1", "180"},
       {.load = true, .short_circuit = true, .c0 = true, .reverse = true, .voltage = 180, .separator = '.'}},
      {"a negative R1, load open",
       {"--r1=-26", "--u1", "37"},
       {.voltage = 37, .fields = {.R1 = "-26"}, .separator = '.'}},
      {"the comma in the labels, never in the phasors",
       {"--separator", ",", "--l1", "0,7", "--load", "--u1", "100"},
       {.load = true, .voltage = 100, .fields = {.L1 = "0,7"}, .separator = ','}},
      {"a comma locale",
       {"--l1", "0,7", "--load", "--u1", "100"},
       {.load = true, .voltage = 100, .fields = {.L1 = "0,7"}, .separator = ','},
       "LC_ALL=ru_RU.UTF-8"},
  };
  const bool comma_locale = std::system("locale -a | grep -qi '^ru_RU.utf8$'") == 0;
  for (const PhasorCase& row : cases) {
    if (row.environment != "LC_ALL=C" && !comma_locale) {
      std::cout << "[ skipped ] " << row.name << ": ru_RU.UTF-8 is not generated\n";
      // GTEST_SKIP would leave the whole test at this point; continue gives up this one row.
      continue;
    }
    const twoport::Recalculation model = twoport::RunState(row.state);
    ASSERT_TRUE(model.succeeded()) << row.name;
    const std::pair<const char*, PrintedParts (*)(const std::string&)> formats[] = {
        {"text", PartsOfText}, {"csv", PartsOfCsv}, {"json", PartsOfJson}};
    for (const auto& [format, parse] : formats) {
      SCOPED_TRACE(std::string(row.name) + ", " + format);
      std::vector<std::string> arguments = row.arguments;
      arguments.insert(arguments.end(), {"--phasors", "--format", format});
      const Result result = RunTool(arguments, row.environment);
      ASSERT_EQ(result.status, 0) << result.out << result.err;
      const PrintedParts parts = parse(result.out);
      // Eleven phasors of two parts make 22. The lookups below find a missing part but would not
      // notice a surplus one.
      EXPECT_EQ(parts.size(), 2 * std::size(kPhasors)) << result.out;
      for (const auto& [name, member] : kPhasors) {
        const Phasor value = model.phasors.*member;
        for (const auto& [part, expected] : {std::pair{".re", value.real()}, std::pair{".im", value.imag()}}) {
          const auto printed = parts.find(name + std::string(part));
          ASSERT_NE(printed, parts.end()) << name << part << " missing in\n" << result.out;
          char* end = nullptr;
          const long double read = std::strtold(printed->second.c_str(), &end);
          // strtold stops at the first character it can't use, so a decimal comma or the word null
          // leaves `end` short of the terminator and fails here.
          EXPECT_EQ(*end, '\0') << printed->second;
          // The comparison is exact, with no tolerance: a text with too few digits would read back
          // as a neighbouring value and fail.
          EXPECT_EQ(read, expected) << name << part << ": printed " << printed->second;
        }
      }
    }
  }
}

TEST(ReadingsCliTest, NoPhasorsAfterAFailedRecalculation) {
  const std::vector<std::string> failing = {"--phasors", "--r1", "0", "--l1", "0", "--r", "1E-15", "--u1", "100"};
  // Each call copies the failing arguments before adding the format, so the second run doesn't
  // inherit the first one's --format.
  auto with = [&](const char* format) {
    std::vector<std::string> arguments = failing;
    arguments.insert(arguments.end(), {"--format", format});
    return RunTool(arguments);
  };
  const Result json = with("json");
  EXPECT_EQ(json.status, 1);
  // JSON gives a single null in place of the whole phasors object, not a null for each part.
  EXPECT_EQ(json.out,
            "[\n  {\"connection\": \"direct\", \"power\": \"on\", \"load\": \"open\", \"short\": \"open\", "
            "\"c0\": \"off\", \"U1\": \"100\", \"I1\": \"0\", \"U2\": \"0\", \"I2\": \"0\", \"P\": \"0\", "
            "\"phasors\": null, \"error\": \"Invalid floating point operation.\"}\n]\n");
  const Result csv = with("csv");
  EXPECT_EQ(csv.status, 1);
  // CSV keeps the phasor columns in the header and leaves their fields empty in the row, so the
  // columns stay aligned with those of a state that succeeded.
  EXPECT_EQ(csv.out,
            "connection,power,load,short,c0,U1,I1,U2,I2,P,error,U1.re,U1.im,I1.re,I1.im,Iin.re,Iin.im,IC0.re,IC0.im,"
            "UR1.re,UR1.im,UL1.re,UL1.im,UR2.re,UR2.im,IR2.re,IR2.im,UC1.re,UC1.im,U2.re,U2.im,I2.re,I2.im\r\n"
            "direct,on,open,open,off,100,0,0,0,0,Invalid floating point operation.,,,,,,,,,,,,,,,,,,,,,,\r\n");
}

TEST(ReadingsOutputTest, PhasorPartsAsWritten) {
  struct Row {
    long double part;
    // Empty means that the value has no text at all, which is expected for NaN and the infinities.
    std::optional<std::string> text;
  };
  // The hexadecimal literals fix the exact bits. 0xc.ccc... is about 12.8, and p-6 divides it by
  // 64, which gives 0.2. Its text takes 21 significant digits, the max_digits10 of a 64-bit
  // mantissa, while 100 is written without trailing zeros and negative zero keeps its sign.
  const Row rows[] = {
      {100, "100"},
      {0xc.ccccccccccccccdp-6L, "0.200000000000000000003"},  // 0.2 in 80 bits,
      {-0xa.2425ff75e14fc32p-103L, "-1.00000000000000000003e-30"},
      {-0.0L, "-0"},
      {0x1.fffffffffffffffep16383L, "1.18973149535723176502e+4932"},
      {std::numeric_limits<long double>::quiet_NaN(), std::nullopt},
      {-std::numeric_limits<long double>::infinity(), std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text.value_or("nothing"));
    // The phasors are long double: these texts are the x87's; where long
    // double is wider its own max_digits10 are written, and still come back.
    const std::optional<std::string> written = twoport::PhasorPart(row.part);
    if (LDBL_MANT_DIG == 64) {
      EXPECT_EQ(written, row.text);
    }
    // Whether there is a text at all must agree for each width of long double, so this check
    // stands outside the condition above.
    EXPECT_EQ(written.has_value(), row.text.has_value());
    if (written) {
      EXPECT_EQ(std::strtold(written->c_str(), nullptr), row.part);  // comes back exactly
    }
  }
}

}  // namespace
