// twoport-readings run as a process, as a teacher's script would run it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Result {
  int status;
  std::string out, err;
};

std::string ShellQuote(const std::string& argument) {
  std::string quoted = "'";
  for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Runs the tool in the C locale with these arguments.
Result RunTool(const std::vector<std::string>& arguments, const std::string& environment = "LC_ALL=C") {
  // ctest runs the tests of this file side by side: each call gets its own files.
  std::string out_path = ::testing::TempDir() + "cli-out-XXXXXX", err_path = ::testing::TempDir() + "cli-err-XXXXXX";
  close(mkstemp(out_path.data()));
  close(mkstemp(err_path.data()));
  std::string command = "env -u LANG -u LC_NUMERIC " + environment + " " + ShellQuote(TWOPORT_READINGS_PATH);
  for (const std::string& argument : arguments) command += " " + ShellQuote(argument);
  command += " >" + out_path + " 2>" + err_path + " </dev/null";
  const int raw = std::system(command.c_str());
  Result result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out_path), Slurp(err_path)};
  std::remove(out_path.c_str());
  std::remove(err_path.c_str());
  return result;
}

struct CliCase {
  const char* name;
  std::vector<std::string> arguments;
  int status;
  std::string out;  // the whole standard output
  std::string err;  // the whole standard error
};

TEST(ReadingsCliTest, OutputsAndExitCodes) {
  const CliCase cases[] = {
      {"the worked state", {"--load", "--u1", "100"}, 0,
       "direct on load=closed short=open c0=off: U1=100 I1=1.21 U2=35.86 I2=0.36 P=83.71\n", ""},
      {"initial state: voltage 0", {"--load"}, 0,
       "direct on load=closed short=open c0=off: U1=0 I1=0 U2=0 I2=0 P=0\n", ""},
      {"reverse, C0, inline values", {"--reverse", "--c0", "--load", "--u1=100", "--rn=100"}, 0,
       "reverse on load=closed short=open c0=on: U1=100 I1=2.38 U2=52.26 I2=0.52 P=157.42\n", ""},
      {"a negative R1 in the = form", {"--r1=-26", "--load", "--u1", "100"}, 0,
       "direct on load=closed short=open c0=off: U1=100 I1=1.67 U2=49.52 I2=0.5 P=14.82\n", ""},
      {"power off", {"--power", "off", "--u1", "100"}, 0,
       "direct off load=open short=open c0=off: U1=0 I1=0 U2=0 I2=0 P=0\n", ""},
      {"comma separator", {"--separator", ",", "--l1", "0,2", "--load", "--u1", "100"}, 0,
       "direct on load=closed short=open c0=off: U1=100 I1=1,21 U2=35,86 I2=0,36 P=83,71\n", ""},
      {"point locale rejects the comma", {"--l1", "0,2", "--u1", "100"}, 1,
       "direct on load=open short=open c0=off: U1=0 I1=0 U2=0 I2=0 P=0 ('0,2' is not a valid floating point value.)\n",
       "'0,2' is not a valid floating point value.\n"},
      {"an empty field", {"--c1="}, 1,
       "direct on load=open short=open c0=off: U1=0 I1=0 U2=0 I2=0 P=0 ('' is not a valid floating point value.)\n",
       "'' is not a valid floating point value.\n"},
      {"fault in the output stage keeps U1", {"--r1", "0", "--l1", "0", "--r", "1E-15", "--u1", "100"}, 1,
       "direct on load=open short=open c0=off: U1=100 I1=0 U2=0 I2=0 P=0 (Invalid floating point operation.)\n",
       "Invalid floating point operation.\n"},
      {"slider out of range", {"--u1", "181"}, 2, "",
       "twoport-readings: --u1 takes a whole number from 0 to 180, not '181' (see --help)\n"},
      {"slider not an integer", {"--rn", "1.5"}, 2, "",
       "twoport-readings: --rn takes a whole number from 0 to 180, not '1.5' (see --help)\n"},
      {"value that looks like an option", {"--r1", "-26"}, 2, "",
       "twoport-readings: --r1 needs a value; write --r1=TEXT for one that is empty or begins with '-' or a blank "
       "(see --help)\n"},
      {"missing value", {"--c1"}, 2, "", "twoport-readings: --c1 needs a value (see --help)\n"},
      {"unknown option", {"--frequency", "50"}, 2, "", "twoport-readings: unknown option '--frequency' (see --help)\n"},
      {"bad format", {"--format", "xml"}, 2, "",
       "twoport-readings: --format takes text, csv or json, not 'xml' (see --help)\n"},
      {"separator of two characters", {"--separator", ",,"}, 2, "",
       "twoport-readings: --separator takes one character, not ',,' (see --help)\n"},
  };
  for (const CliCase& row : cases) {
    SCOPED_TRACE(row.name);
    const Result result = RunTool(row.arguments);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.out, row.out);
    EXPECT_EQ(result.err, row.err);
  }
}

TEST(ReadingsCliTest, CsvQuotesFieldsHoldingTheSeparator) {
  const Result result = RunTool({"--table", "--format", "csv", "--separator", ",", "--l1", "0,2"});
  EXPECT_EQ(result.status, 0);
  std::istringstream lines(result.out);
  std::string header, off, worked;
  std::getline(lines, header);
  std::getline(lines, off);
  std::getline(lines, worked);
  EXPECT_EQ(header, "connection,power,load,short,c0,U1,I1,U2,I2,P,error\r");
  EXPECT_EQ(off, "direct,off,closed,open,off,0,0,0,0,0,\r");
  EXPECT_EQ(worked, "direct,on,closed,open,off,100,\"1,21\",\"35,86\",\"0,36\",\"83,71\",\r");
  int rows = 0;
  for (std::string line; std::getline(lines, line);) ++rows;
  EXPECT_EQ(rows, 12);  // fourteen states in all
}

TEST(ReadingsCliTest, CsvQuotesAnErrorHoldingCommasAndQuotes) {
  const Result result = RunTool({"--format", "csv", "--r1", "1,\"2"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "connection,power,load,short,c0,U1,I1,U2,I2,P,error\r\n"
            "direct,on,open,open,off,0,0,0,0,0,\"'1,\"\"2' is not a valid floating point value.\"\r\n");
}

TEST(ReadingsCliTest, JsonCarriesTheErrorAndTheLabelsAsLeft) {
  const Result result = RunTool({"--format", "json", "--r1", "0", "--l1", "0", "--r", "1E-15", "--u1", "100", "--load"});
  EXPECT_EQ(result.status, 1);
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
  EXPECT_NE(result.out.find("direct on load=closed short=closed c0=on: U1=100 I1=1.47 U2=0 I2=1.3 P=120.9\n"),
            std::string::npos);
  EXPECT_NE(result.out.find("reverse on load=open short=open c0=on: U1=100 I1=1.98 U2=77.91 I2=0 P=138.02\n"),
            std::string::npos);
}

TEST(ReadingsCliTest, CommaLocaleGivesTheSeparator) {
  const Result probe = RunTool({"--load", "--u1", "100"}, "LC_ALL=ru_RU.UTF-8");
  if (probe.out.find("1,21") == std::string::npos && std::system("locale -a | grep -qi '^ru_RU.utf8$'") != 0)
    GTEST_SKIP() << "ru_RU.UTF-8 is not generated";
  EXPECT_EQ(probe.status, 0);
  EXPECT_EQ(probe.out, "direct on load=closed short=open c0=off: U1=100 I1=1,21 U2=35,86 I2=0,36 P=83,71\n");
}

TEST(ReadingsCliTest, HelpDocumentsEveryOption) {
  const Result result = RunTool({"--help"});
  EXPECT_EQ(result.status, 0);
  for (const char* option : {"--r1", "--l1", "--r ", "--c1", "--u1", "--rn", "--load", "--short", "--c0", "--reverse",
                             "--power", "--table", "--format", "--separator"})
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

}  // namespace
