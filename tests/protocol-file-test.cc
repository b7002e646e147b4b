/*
 * Checks the protocol file format from both sides: records go through WriteProtocol, the text
 * comes back through ReadProtocol or ReadProtocolDocument, and both the records and the bytes are
 * compared. Most sample rows come from running the bench through Recorded, so their readings are
 * ones the bench gives, while damaged or foreign files are spelled out as literal text with the
 * exact error expected. The limits on bytes, rows and characters are tried at the edge and one
 * step past it. SalvageProtocol is held against the strict reader on the same damaged text. The
 * last tests cover the record itself: which test a row belongs to, rebuilding a bench state from
 * it, and when a recalculation may not be recorded.
 */
#include "exercise/protocol-file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/errors.h"
#include "bench/format-reading.h"
#include "bench/memory-bench.h"
#include "bench/parse-parameter.h"
#include "exercise/protocol-record.h"
#include "tests/test-support.h"

namespace twoport {

// Failures show a record as its fields, control bytes visible.
void PrintTo(const ProtocolRecord& r, std::ostream* os) {
  // Turns CR and LF into escapes and wraps the text in quotes, so that an empty text, a trailing
  // blank or a line break inside a note can be told apart in a failure message. GoogleTest finds
  // PrintTo through the type of its argument, which is why the function stands outside the unnamed
  // namespace below.
  const auto shown = [](const std::string& text) {
    std::string out = "\"";
    for (const char c : text)
      out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
  };
  *os << (r.connection == Connection::kDirect ? "direct" : "reverse") << " c0=" << r.c0 << " load=" << r.load
      << " short=" << r.short_circuit << " voltage=" << r.voltage << " rheostat=" << r.rheostat
      << " power=" << r.power_on << " separator='" << r.separator << "'";
  // The four element texts come first, then a bar, then the readings, so a mismatch can be placed
  // on the typed side or on the measured side of the row.
  for (const std::string& text : r.fields) *os << " " << shown(text);
  *os << " |";
  for (const std::string& text : r.labels) *os << " " << shown(text);
  *os << " note " << shown(r.note);
}

namespace {

// The writer ends lines with CRLF. Sharing the column line with its line end keeps the literal
// rows in the tests down to the data.
const std::string kHeaderLine = std::string(kProtocolHeader) + "\r\n";

// The bench's row for a state, with a note.
ProtocolRecord Recorded(const BenchState& state, std::string note = {}) {
  // The bench is really run here, so the readings in the record belong to the state. Members that
  // a caller leaves out take the defaults of BenchState; the rows expected below show these as
  // rheostat 100, source on and elements 26, 0.2, 44 and 90.
  const Recalculation recalculation = RunState(state);
  // A nonfatal check, since the fatal ASSERT macros need a function that returns void. The error
  // text is read only when the check fails, which is when there is one to show.
  EXPECT_TRUE(recalculation.succeeded()) << *recalculation.error;
  ProtocolRecord record = RecordOf(recalculation);
  // RecordOf leaves the note empty, so it is set afterwards; a caller that passes no note keeps an
  // empty one.
  record.note = std::move(note);
  return record;
}

// Pins the exact bytes of one row, so a change in column order, quoting or line ends shows here
// first.
TEST(ProtocolFileTest, WritesTheBenchRowInTheOneFormOfTheFile) {
  // With a comma as the decimal separator the row has to use quotes: the separator cell itself
  // becomes "," in quotes and 0,2 becomes "0,2", while 26 and 44 stay bare.
  const ProtocolRecord record = Recorded({.voltage = 100, .separator = ','});
  EXPECT_EQ(WriteProtocol({record}),
            kHeaderLine + "1,direct,0,0,0,100,100,1,\",\",26,\"0,2\",44,90,100,\"1,06\",\"46,77\",0,\"79,15\",\r\n");
  // A protocol without rows is still a file with its column line, which is what lets the reader
  // tell it from an empty file.
  EXPECT_EQ(WriteProtocol({}), kHeaderLine);
}

TEST(ProtocolFileTest, TextASpreadsheetWouldRunIsWrittenWithTheTextMark) {
  // A text that starts with =, +, -, @, a tab or CR gets a leading apostrophe unless it is a
  // number, so -26 stays bare while -2+3 becomes '-2+3. A text that already has an apostrophe
  // before such a start gets a second one: '=x becomes ''=x, and taking one mark off gives back
  // exactly '=x. The plain 'x needs no mark. Quoting is a separate step after marking, so a comma,
  // quote or CR in the text adds quotes around the marked cell.
  const struct {
    const char* text;
    const char* cell;
  } cases[] = {
      {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
      {"+1+1", "'+1+1"},
      {"-2+3", "'-2+3"},
      {"@SUM(1)", "'@SUM(1)"},
      {"\tx", "'\tx"},
      {"\rx", "\"'\rx\""},
      {"-", "'-"},
      {"'=x", "''=x"},
      {"'x", "'x"},
      {"x=1", "x=1"},
      {"", ""},
      // Numbers stay numbers.
      {"-26", "-26"},
      {"-48,91", "\"-48,91\""},
      {"+5", "+5"},
      {"-,5", "\"-,5\""},
      {"-1E-3", "-1E-3"},
  };
  for (const auto& c : cases) {
    // The texts differ by a character or two, so the trace names the one that failed; the loop
    // runs on after a failed EXPECT.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CsvCell(c.text), c.cell);
  }
  // In a protocol: the note is marked, R1 of "-26" is not.
  ProtocolRecord record = Recorded({.voltage = 100, .fields = {"-26", "0,2", "44", "90"}, .separator = ','}, "=1+1");
  // The same rule seen through the whole writer, where the row has both a negative number and a
  // note that looks like a formula.
  const std::string text = WriteProtocol({record});
  // The search text starts with the quoted separator cell, so the match is tied to R1, the next
  // column, and not to some other -26 in the row.
  EXPECT_NE(text.find(",\",\",-26,\"0,2\","), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with(",'=1+1\r\n")) << text;
  // The mark belongs to the file and not to the data: the note comes back as =1+1 without its
  // apostrophe.
  EXPECT_EQ(ReadProtocol(text), std::vector<ProtocolRecord>{record});
}

// Each case has to survive two comparisons: write then read gives equal records, and writing those
// again gives equal bytes.
TEST(ProtocolFileTest, RoundTripGivesTheSameRecordsAndTheSameBytes) {
  struct Case {
    const char* name;
    std::vector<ProtocolRecord> records;
  };
  // The bench runs with its default elements here; their texts are replaced on the next line. The
  // readings still fit because the new texts stand for the same values: 26, 0.2, 44 and 90.
  ProtocolRecord typed = Recorded({.load = true, .reverse = true, .voltage = 180, .rheostat = 0, .separator = '.'});
  typed.fields = {" 26 ", "0.200", "+44", "9E1"};  // kept as typed while the bench reads them
  // The notes are chosen for what the CSV layer could lose: delimiters, doubled quotes, the three
  // kinds of line break, multibyte text, blanks at the ends and leading apostrophes. The rows vary
  // the switches, the connection and the separator, including two separators in one file.
  const std::vector<Case> cases = {
      {"no rows", {}},
      {"empty note, comma", {Recorded({.load = true, .voltage = 100, .separator = ','})}},
      {"empty note, point", {Recorded({.load = true, .voltage = 100, .separator = '.'})}},
      {"note with commas", {Recorded({.voltage = 50, .separator = ','}, "U1, I1, P: ok,")}},
      {"note with quotes", {Recorded({.c0 = true, .voltage = 100, .separator = '.'}, "\"C0\" he said \"\"")}},
      {"note of one quote", {Recorded({.voltage = 100, .separator = '.'}, "\"")}},
      {"note with LF, CRLF and CR", {Recorded({.voltage = 100, .separator = '.'}, "one\ntwo\r\nthree\rfour\n")}},
      {"Cyrillic note and emoji", {Recorded({.voltage = 100, .separator = '.'}, "Опыт холостого хода, ёмкость C0 😀")}},
      {"note of blanks and a tab", {Recorded({.voltage = 100, .separator = '.'}, "  \t ")}},
      {"reverse, short circuit, C0",
       {Recorded({.load = true,
                  .short_circuit = true,
                  .c0 = true,
                  .reverse = true,
                  .voltage = 120,
                  .rheostat = 7,
                  .separator = '.'})}},
      {"source off", {Recorded({.power_on = false, .load = true, .voltage = 100, .separator = '.'})}},
      {"element texts as typed", {typed}},
      {"notes a spreadsheet would run",
       {Recorded({.voltage = 100, .separator = ','}, "=HYPERLINK(\"http://x\",\"y\")"),
        Recorded({.voltage = 100, .separator = ','}, "+1+1"), Recorded({.voltage = 100, .separator = ','}, "-2+3"),
        Recorded({.voltage = 100, .separator = ','}, "@SUM(1)"), Recorded({.voltage = 100, .separator = ','}, "\tx"),
        Recorded({.voltage = 100, .separator = ','}, "\rx"), Recorded({.voltage = 100, .separator = ','}, "'=x"),
        Recorded({.voltage = 100, .separator = ','}, "''+x"), Recorded({.voltage = 100, .separator = ','}, "'x"),
        Recorded({.voltage = 100, .separator = ','}, "-26"), Recorded({.voltage = 100, .separator = ','}, "'")}},
      {"several rows, both connections and separators",
       {Recorded({.voltage = 100, .separator = ','}, "1хх"),
        Recorded({.load = true, .short_circuit = true, .voltage = 100, .rheostat = 180, .separator = ','}, "1кз"),
        Recorded({.reverse = true, .voltage = 100, .separator = '.'}, "2хх,\n"),
        Recorded({.load = true, .short_circuit = true, .reverse = true, .voltage = 100, .separator = '.'}, "")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = WriteProtocol(c.records);
    const std::vector<ProtocolRecord> read = ReadProtocol(text);
    // Comparing with the records first matters, because a loss in the reader could still give a
    // stable text on the second writing.
    EXPECT_EQ(read, c.records);
    // Equal bytes show that a file opened and saved without changes stays the same file.
    EXPECT_EQ(WriteProtocol(read), text);
  }
}

// What a spreadsheet may save back reads as the file it was opened from.
TEST(ProtocolFileTest, ReadsWhatASpreadsheetWritesBack) {
  // The one result that each text below must give. The first row has the comma separator and a
  // note with quotes and a line break, the second the point separator and no note, so both number
  // forms are tried in each file.
  const std::vector<ProtocolRecord> records = {
      Recorded({.voltage = 100, .separator = ','}, "a \"b\"\nc"),
      Recorded({.load = true, .reverse = true, .voltage = 30, .separator = '.'}),
  };
  // The column names in quotes must be recognised as the same column line as the bare ones.
  const std::string header_quoted =
      "\"n\",\"connection\",\"c0\",\"load\",\"short\",\"voltage\",\"rheostat\",\"power\",\"separator\",\"R1\",\"L1\","
      "\"R\",\"C1\",\"U1\",\"I1\",\"U2\",\"I2\",\"P\",\"note\"";
  // The note a "b", a line break, c is written with doubled quotes inside a quoted cell, and its
  // LF belongs to the note, not to the row's end.
  const std::string row1 =
      "1,direct,0,0,0,100,100,1,\",\",26,\"0,2\",44,90,100,\"1,06\",\"46,77\",0,\"79,15\",\"a \"\"b\"\"\nc\"";
  const std::string row1_quoted =
      "\"1\",\"direct\",\"0\",\"0\",\"0\",\"100\",\"100\",\"1\",\",\",\"26\",\"0,2\",\"44\",\"90\",\"100\",\"1,06\","
      "\"46,77\",\"0\",\"79,15\",\"a \"\"b\"\"\nc\"";
  // The comma at the end is needed: it opens the nineteenth cell, the empty note. Without it the
  // row has 18 fields and is refused.
  const std::string row2 = "2,reverse,0,1,0,30,100,1,.,26,0.2,44,90,30,0.65,15.68,0.16,14.17,";
  // The foreign forms are brought back to the bench's own. In the row whose separator is a point,
  // 0,65 reads as 0.65; in the comma row 1.0600000000000001 reads as 1,06. A last line of bare
  // delimiters such as ,,,, counts as blank. The row number n is not kept in the record, so 7
  // followed by 3, or 2 twice, gives the same records in the order of the file.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"as written", kHeaderLine + row1 + "\r\n" + row2 + "\r\n"},
      {"LF line ends", std::string(kProtocolHeader) + "\n" + row1 + "\n" + row2 + "\n"},
      {"no final line end", kHeaderLine + row1 + "\r\n" + row2},
      {"mixed line ends", std::string(kProtocolHeader) + "\n" + row1 + "\r\n" + row2 + "\n"},
      {"BOM", "\xEF\xBB\xBF" + kHeaderLine + row1 + "\r\n" + row2 + "\r\n"},
      {"every field quoted", header_quoted + "\r\n" + row1_quoted + "\r\n" + row2 + "\r\n"},
      {"empty lines at the end", kHeaderLine + row1 + "\r\n" + row2 + "\r\n\r\n\n,,,,\r\n"},
      // Under Russian settings: semicolons, and decimal commas also in the row whose separator is ".".
      {"semicolons and decimal commas",
       "n;connection;c0;load;short;voltage;rheostat;power;separator;R1;L1;R;C1;U1;I1;U2;I2;P;note\r\n"
       "1;direct;0;0;0;100;100;1;,;26;0,2;44;90;100;1,06;46,77;0;79,15;\"a \"\"b\"\"\nc\"\r\n"
       "2;reverse;0;1;0;30;100;1;.;26;0,2;44;90;30;0,65;15,68;0,16;14,17;\r\n"},
      // Under English settings: tabs, decimal points also in the "," row, the digits of binary values.
      {"tabs, points and long digits",
       "n\tconnection\tc0\tload\tshort\tvoltage\trheostat\tpower\tseparator\tR1\tL1\tR\tC1\tU1\tI1\tU2\tI2\tP\tnote\n"
       "1\tdirect\t0\t0\t0\t100\t100\t1\t,\t26\t0.20000000000000001\t44\t90\t100\t1.0600000000000001\t"
       "46.770000000000003\t0\t79.150000000000006\t\"a \"\"b\"\"\nc\"\n"
       "2\treverse\t0\t1\t0\t30\t100\t1\t.\t26\t0.2\t44\t90\t30.000000000000000001\t0.65\t15.68\t0.16\t"
       "14.17\t\n"},
      {"blanks around values and text marks",
       kHeaderLine + row1 + "\r\n" +
           "2, reverse ,0,1,0, 30,100 ,1,.,'26,\t0.2,44,90, 30 ,0.65 ,\"15.68 \",'0.16,14.17,\r\n"},
      // Rows sorted in a spreadsheet by another column, or one deleted: read in the file's order.
      {"numbers out of order", kHeaderLine + "7" + row1.substr(1) + "\r\n3" + row2.substr(1) + "\r\n"},
      {"numbers with a gap and twice", kHeaderLine + "2" + row1.substr(1) + "\r\n2" + row2.substr(1) + "\r\n"},
  };
  // Ties the hand-written rows to the writer, so the variants below are variants of a real file.
  // It relies on "as written" staying the first case, and it stops the test if the literals no
  // longer match.
  ASSERT_EQ(WriteProtocol(records), cases[0].text);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadProtocol(c.text), records);
  }
}

// The header's lines come before the column line, each value a cell of its
// own beside its key, and read back as they were.
TEST(ProtocolFileTest, HeaderRoundTripsBeforeTheRows) {
  // One row is enough here: the point is where the header lines go, and that the rows after them
  // are unaffected.
  const std::vector<ProtocolRecord> rows = {Recorded({.voltage = 100, .separator = ','}, "1хх")};
  const std::string row1 = "1,direct,0,0,0,100,100,1,\",\",26,\"0,2\",44,90,100,\"1,06\",\"46,77\",0,\"79,15\",1хх\r\n";
  // Sets each of the five keys, so the first case also pins the order in which the writer puts
  // them.
  const ProtocolHeader full{.student = "Иванов Иван",
                            .group = "ЭТ-21",
                            .variant = "7",
                            .date = "2024-05-14",
                            .program = "twoport-bench 0.1.3"};
  // A key without a value gets no line: with the student alone the file has one header line and
  // then the columns. Header values follow the quoting of other cells, so O"Hara, Jr. is written
  // as "O""Hara, Jr." and a value with a line break spans two lines.
  const struct {
    const char* name;
    ProtocolHeader header;
    std::vector<ProtocolRecord> records;
    std::string text;
  } cases[] = {
      {"every key", full, rows,
       "student,Иванов Иван\r\ngroup,ЭТ-21\r\nvariant,7\r\ndate,2024-05-14\r\nprogram,twoport-bench 0.1.3\r\n" +
           kHeaderLine + row1},
      {"the student alone, no rows", {.student = "Петрова"}, {}, "student,Петрова\r\n" + kHeaderLine},
      {"texts that need quotes",
       {.student = "O\"Hara, Jr.", .group = "a\nb"},
       rows,
       "student,\"O\"\"Hara, Jr.\"\r\ngroup,\"a\nb\"\r\n" + kHeaderLine + row1},
      {"no header: the file as before", {}, rows, kHeaderLine + row1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WriteProtocol(c.header, c.records), c.text);
    const ProtocolDocument read = ReadProtocolDocument(c.text);
    EXPECT_EQ(read.header, c.header);
    EXPECT_EQ(read.records, c.records);
    // ReadProtocol accepts a file with a header and gives just its rows, so callers that need no
    // header can use it on any protocol.
    EXPECT_EQ(ReadProtocol(c.text), c.records);
  }
  // The two forms of the writer must agree when the header is empty; otherwise the same rows would
  // be saved differently depending on the caller.
  EXPECT_EQ(WriteProtocol(ProtocolHeader{}, rows), WriteProtocol(rows));
}

// A protocol saved before there was a header, written out here as such a
// file was, still opens, with an empty header.
TEST(ProtocolFileTest, AFileOfBeforeTheHeaderOpensWithAnEmptyOne) {
  // The column line is spelled out instead of using kHeaderLine. If the constant changed, a text
  // built from it would change too, and the test would no longer stand for files already saved.
  const std::string old_file =
      "n,connection,c0,load,short,voltage,rheostat,power,separator,R1,L1,R,C1,U1,I1,U2,I2,P,note\r\n"
      "1,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n"
      "2,reverse,0,1,0,30,100,1,.,26,0.2,44,90,30,0.65,15.68,0.16,14.17,\r\n";
  const ProtocolDocument read = ReadProtocolDocument(old_file);
  EXPECT_TRUE(read.header.empty());
  // Fatal, because the next line indexes the second record.
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[1].labels[Index(Reading::kI1)], "0.65");
  // An empty header adds no line, so an old file saved again keeps its bytes.
  EXPECT_EQ(WriteProtocol(read.header, read.records), old_file);
}

// What a spreadsheet does to the header's lines: pads them with empty cells
// to the width of the rows, quotes them, puts the keys in its own order.
TEST(ProtocolFileTest, HeaderReadsBackFromASpreadsheetsSave) {
  // A key and its value hold one comma between them; 17 more make 18 commas, which is 19 cells,
  // the width of a measurement row.
  const std::string commas(17, ',');
  const struct {
    const char* name;
    std::string lines;
  } cases[] = {
      {"padded to 19 cells", "student,Иванов" + commas + "\r\nvariant,7" + commas + "\r\n"},
      {"quoted, LF", "\"student\",\"Иванов\"\n\"variant\",\"7\"\n"},
      {"other order", "variant,7\r\nstudent,Иванов\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The byte order mark stands before the first key here, not before the column line, so it has
    // to be removed before the keys are matched.
    const ProtocolDocument read = ReadProtocolDocument("\xEF\xBB\xBF" + c.lines + kHeaderLine);
    // The extra parentheses are needed: the preprocessor would otherwise take the comma between
    // the braces as one that separates macro arguments.
    EXPECT_EQ(read.header, (ProtocolHeader{.student = "Иванов", .variant = "7"}));
    EXPECT_TRUE(read.records.empty());
  }
}

// A protocol with a header as a spreadsheet saves it back: the delimiter
// is told by the header's lines as well as by the column line after them.
TEST(ProtocolFileTest, AProtocolWithAHeaderReadsBackFromASpreadsheetsSave) {
  // Both separators again, because the file's delimiter and the decimal mark of a row are
  // independent: a semicolon file can hold decimal commas in the row whose separator is a point.
  const std::vector<ProtocolRecord> records = {
      Recorded({.voltage = 100, .separator = ','}),
      Recorded({.load = true, .reverse = true, .voltage = 30, .separator = '.'}),
  };
  // The program key is left empty on purpose, so a file that has the key without a value can be
  // compared with the same header.
  const ProtocolHeader header{.student = "Иванов Иван", .group = "ЭТ-21", .variant = "7", .date = "14.05.2024"};
  // As with the commas above, 17 delimiters after a key and its value give a line of 19 cells.
  const std::string pad(17, ';');
  const std::string columns_semicolon =
      "n;connection;c0;load;short;voltage;rheostat;power;separator;R1;L1;R;C1;U1;I1;U2;I2;P;note";
  // The first row keeps quotes around its comma texts and the second has them bare. Both read
  // alike, since the comma does not delimit in this file.
  const std::string rows_semicolon =
      "1;direct;0;0;0;100;100;1;\",\";26;\"0,2\";44;90;100;\"1,06\";\"46,77\";0;\"79,15\";\r\n"
      "2;reverse;0;1;0;30;100;1;.;26;0,2;44;90;30;0,65;15,68;0,16;14,17;\r\n";
  const std::string rows_tab =
      "1\tdirect\t0\t0\t0\t100\t100\t1\t,\t26\t0.2\t44\t90\t100\t1.06\t46.77\t0\t79.15\t\n"
      "2\treverse\t0\t1\t0\t30\t100\t1\t.\t26\t0.2\t44\t90\t30\t0.65\t15.68\t0.16\t14.17\t\n";
  std::string columns_tab = columns_semicolon;
  // No column name contains a semicolon, so a plain replacement gives the tab form of the line.
  std::replace(columns_tab.begin(), columns_tab.end(), ';', '\t');
  // The files differ in delimiter, padding, quotes and line ends but stand for the same header and
  // rows. In the last one the first line is the bare key "program", which has no delimiter to tell
  // the file's kind by; it must read as an empty value and leave the choice to later lines.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"semicolons, decimal commas, padded header cells, BOM",
       "\xEF\xBB\xBFstudent;Иванов Иван" + pad + "\r\ngroup;ЭТ-21" + pad + "\r\nvariant;7" + pad +
           "\r\ndate;14.05.2024" + pad + "\r\n" + columns_semicolon + "\r\n" + rows_semicolon + ";;;;\r\n"},
      {"every header cell quoted, semicolons",
       "\"student\";\"Иванов Иван\"\r\n\"group\";\"ЭТ-21\"\r\n\"variant\";\"7\"\r\n\"date\";\"14.05.2024\"\r\n" +
           columns_semicolon + "\r\n" + rows_semicolon},
      {"tabs, a blank key line first",
       "program\nstudent\tИванов Иван\ngroup\tЭТ-21\nvariant\t7\ndate\t14.05.2024\n" + columns_tab + "\n" + rows_tab},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProtocolDocument read = ReadProtocolDocument(c.text);
    EXPECT_EQ(read.header, header);
    EXPECT_EQ(read.records, records);
  }
  // A header value a spreadsheet would run is marked, and read back as it was.
  const ProtocolHeader formula{.student = "=HYPERLINK(\"x\")", .group = "-ЭТ"};
  // These values begin with = and -, and neither is a number, so both get the apostrophe, just as
  // a note would.
  const std::string text = WriteProtocol(formula, records);
  // The column line is the one that starts with "n,", so cutting at the line break before it
  // leaves the header lines without their last line end.
  EXPECT_EQ(text.substr(0, text.find("\r\nn,")), "student,\"'=HYPERLINK(\"\"x\"\")\"\r\ngroup,'-ЭТ");
  EXPECT_EQ(ReadProtocolDocument(text).header, formula);
}

// Header lines are counted as lines of the file, and an error in a row below them must count them
// too.
TEST(ProtocolFileTest, BadHeaderLinesAreToldByTheirLine) {
  const struct {
    const char* name;
    std::string text;
    std::size_t line;
    std::string what;
  } cases[] = {
      {"a key twice", "student,А\r\ngroup,1\r\nstudent,Б\r\n" + kHeaderLine, 3,
       "строка 3: ожидалась одна строка «student», найдена вторая (первая — строка 1)"},
      {"a second value", "student,Иванов,Пётр\r\n" + kHeaderLine, 1,
       "строка 1: ожидалось «student» и одно значение, найдено ещё поле «Пётр»"},
      {"more cells than a row", "date,1" + std::string(19, ',') + "\r\n" + kHeaderLine, 1,
       "строка 1: ожидалось «date» и одно значение, найдено больше полей"},
      {"no column line after it", "student,А\r\ngroup,1\r\n", 3,
       "строка 3: ожидался заголовок «" + std::string(kProtocolHeader) + "», найден конец файла"},
      {"an unknown key in its place", "student,А\r\nteacher,Б\r\n" + kHeaderLine, 2,
       "строка 2, столбец 1 (n): ожидался заголовок столбца «n», найдено «teacher»"},
      {"a row's error counts the header's lines",
       "student,А\r\n" + kHeaderLine + "1,sideways,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 3,
       "строка 3, столбец 2 (connection): ожидалось direct или reverse, найдено «sideways»"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadProtocolDocument(c.text);
      // Reached only when nothing was thrown. An exception of another type is not caught here, and
      // GoogleTest reports it as a failure of the test.
      ADD_FAILURE() << "read without an error";
    } catch (const ProtocolFileError& error) {
      // The line number is checked apart from the message, since callers can read it without
      // parsing the text.
      EXPECT_EQ(error.line(), c.line);
      EXPECT_EQ(std::string(error.what()), c.what);
    }
  }
  // The writer reports bad input as std::invalid_argument, not as ProtocolFileError, which is kept
  // for the text of a file. A header value must be valid UTF-8 even when there are no rows.
  EXPECT_THROW(WriteProtocol(ProtocolHeader{.group = "\xFF"}, {}), std::invalid_argument);
}

// Lines and columns count from 1, and column 0 means that the error concerns a whole line and not
// one cell.
TEST(ProtocolFileTest, BadFilesAreToldByLineColumnAndWhatWasExpected) {
  const std::string h = kHeaderLine;
  // Row 1 in the point form, and row 2 whose note spans lines 3 and 4.
  const std::string r1 = "1,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n";
  const std::string r2 = "2,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\"a\nb\"\r\n";
  // A short row is told by its first missing column: three cells give column 4 (load), 18 give
  // column 19 (note). A long one is told by column 20, which has no name. An unclosed quote is
  // placed at the line where its field opens, while a bad UTF-8 byte is placed at its own line,
  // even inside a note that began a line earlier. Whole numbers are strict: 007, 01 and 1.0 are
  // refused where 7, 1 and an integer are expected.
  const struct {
    const char* name;
    std::string text;
    // Both numbers are given beside the message, which repeats them in words, so a message and its
    // position cannot drift apart unnoticed.
    std::size_t line, column;
    std::string what;
  } cases[] = {
      {"empty file", "", 1, 0,
       "строка 1: ожидался заголовок «" + std::string(kProtocolHeader) + "», найден пустой файл"},
      {"BOM alone", "\xEF\xBB\xBF", 1, 0,
       "строка 1: ожидался заголовок «" + std::string(kProtocolHeader) + "», найден пустой файл"},
      {"semicolons, too few", "n;connection;c0\r\n", 1, 4, "строка 1, столбец 4 (load): ожидалось 19 полей, найдено 3"},
      {"semicolons in a comma file", "n,connection;c0\r\n", 1, 2,
       "строка 1, столбец 2 (connection): ожидался заголовок столбца «connection», найдено «connection;c0»"},
      {"I1 not a number",
       h + "1,direct,0,0,0,100,100,1,\",\",26,\"0,2\",44,90,100,\"1,1x6\",\"46,77\",0,\"79,15\",\r\n", 2, 15,
       "строка 2, столбец 15 (I1): ожидалось показание прибора, какое даёт стенд (число с разделителем «,»), "
       "найдено «1,1x6»"},
      {"R1 not a number", h + "1,direct,0,0,0,100,100,1,.,3y0,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 2, 10,
       "строка 2, столбец 10 (R1): ожидалось значение элемента, какое принимает стенд (число с разделителем «.»), "
       "найдено «3y0»"},
      {"an empty reading", h + "1,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,,0,79.15,\r\n", 2, 16,
       "строка 2, столбец 16 (U2): ожидалось показание прибора, какое даёт стенд (число с разделителем «.»), "
       "найдено «»"},
      {"a reading of a unit", h + "1,direct,0,0,0,100,100,1,.,26,0.2,44,90,100 В,1.06,46.77,0,79.15,\r\n", 2, 14,
       "строка 2, столбец 14 (U1): ожидалось показание прибора, какое даёт стенд (число с разделителем «.»), "
       "найдено «100 В»"},
      {"an element of both marks", h + "1,direct,0,0,0,100,100,1,.,26,\"0,2.5\",44,90,100,1.06,46.77,0,79.15,\r\n", 2,
       11,
       "строка 2, столбец 11 (L1): ожидалось значение элемента, какое принимает стенд (число с разделителем «.»), "
       "найдено «0,2.5»"},
      // Too many digits to be kept as typed, and no decimal to be cut to the bench's digits.
      {"an element of two marks and many digits",
       h + "1,direct,0,0,0,100,100,1,\",\",26,\"0260000000000000181,0,4\",44,90,100,\"1,06\",\"46,77\",0,\"79,15\","
           "\r\n",
       2, 11,
       "строка 2, столбец 11 (L1): ожидалось значение элемента, какое принимает стенд (число с разделителем «,»), "
       "найдено «0260000000000000181,0,4»"},
      {"a misspelt column", "n,connection,C0,load\r\n", 1, 3,
       "строка 1, столбец 3 (c0): ожидался заголовок столбца «c0», найдено «C0»"},
      {"header without note",
       "n,connection,c0,load,short,voltage,rheostat,power,separator,R1,L1,R,C1,U1,I1,U2,I2,P\r\n", 1, 19,
       "строка 1, столбец 19 (note): ожидалось 19 полей, найдено 18"},
      {"header with a column more", h.substr(0, h.size() - 2) + ",extra\r\n", 1, 20,
       "строка 1, столбец 20: ожидалось 19 полей, найдено больше"},
      {"n zero", h + "0,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 2, 1,
       "строка 2, столбец 1 (n): ожидался номер строки, целое число от 1 до 100000, найдено «0»"},
      {"n with a leading zero", h + "01,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 2, 1,
       "строка 2, столбец 1 (n): ожидался номер строки, целое число от 1 до 100000, найдено «01»"},
      {"n past the row limit", h + "100001,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 2, 1,
       "строка 2, столбец 1 (n): ожидался номер строки, целое число от 1 до 100000, найдено «100001»"},
      {"n not a number", h + r1 + "2a,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 3, 1,
       "строка 3, столбец 1 (n): ожидался номер строки, целое число от 1 до 100000, найдено «2a»"},
      {"connection", h + "1,Direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 2, 2,
       "строка 2, столбец 2 (connection): ожидалось direct или reverse, найдено «Direct»"},
      {"c0 of 2", h + r1 + "2,direct,2,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 3, 3,
       "строка 3, столбец 3 (c0): ожидалось 0 или 1, найдено «2»"},
      {"load empty", h + "1,direct,0,,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 2, 4,
       "строка 2, столбец 4 (load): ожидалось 0 или 1, найдено «»"},
      {"short true", h + "1,direct,0,0,true,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 2, 5,
       "строка 2, столбец 5 (short): ожидалось 0 или 1, найдено «true»"},
      {"voltage 181", h + "1,direct,0,0,0,181,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 2, 6,
       "строка 2, столбец 6 (voltage): ожидалось целое число от 0 до 180, найдено «181»"},
      {"voltage 1.0", h + "1,direct,0,0,0,1.0,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 2, 6,
       "строка 2, столбец 6 (voltage): ожидалось целое число от 0 до 180, найдено «1.0»"},
      {"rheostat -1", h + "1,direct,0,0,0,100,-1,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 2, 7,
       "строка 2, столбец 7 (rheostat): ожидалось целое число от 0 до 180, найдено «-1»"},
      {"rheostat 007", h + "1,direct,0,0,0,100,007,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 2, 7,
       "строка 2, столбец 7 (rheostat): ожидалось целое число от 0 до 180, найдено «007»"},
      {"rheostat 1000", h + "1,direct,0,0,0,100,1000,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 2, 7,
       "строка 2, столбец 7 (rheostat): ожидалось целое число от 0 до 180, найдено «1000»"},
      {"power 01", h + "1,direct,0,0,0,100,100,01,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 2, 8,
       "строка 2, столбец 8 (power): ожидалось 0 или 1, найдено «01»"},
      {"separator ;", h + "1,direct,0,0,0,100,100,1,;,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 2, 9,
       "строка 2, столбец 9 (separator): ожидалось «.» или «,», найдено «;»"},
      {"separator two commas", h + "1,direct,0,0,0,100,100,1,\",,\",26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 2, 9,
       "строка 2, столбец 9 (separator): ожидалось «.» или «,», найдено «,,»"},
      {"18 fields", h + "1,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15\r\n", 2, 19,
       "строка 2, столбец 19 (note): ожидалось 19 полей, найдено 18"},
      {"20 fields", h + "1,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,,\r\n", 2, 20,
       "строка 2, столбец 20: ожидалось 19 полей, найдено больше"},
      {"an empty line between rows", h + r1 + "\r\n" + r1, 3, 0,
       "строка 3: ожидалась строка измерения 2, найдена пустая строка"},
      {"lines counted through a quoted line break",
       h + r1 + r2 + "3,direct,x,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 5, 3,
       "строка 5, столбец 3 (c0): ожидалось 0 или 1, найдено «x»"},
      {"unterminated quote", h + r1 + "2,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\"a,\r\nb\r\n", 3,
       19, "строка 3, столбец 19 (note): ожидалась закрывающая кавычка поля, найден конец файла"},
      {"quote inside an unquoted field", h + "1,direct,0,0,0,100,100,1,.,2\"6,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 2,
       10, "строка 2, столбец 10 (R1): ожидалось поле в кавычках целиком, найдена кавычка внутри поля без кавычек"},
      {"text after a closing quote", h + "1,direct,0,0,0,100,100,1,.,\"26\"Ом,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 2,
       10, "строка 2, столбец 10 (R1): ожидалась запятая или конец строки после закрывающей кавычки, найдено «Ом»"},
      {"CR without LF", h + "1,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r2,", 2, 19,
       "строка 2, столбец 19 (note): ожидался конец строки CRLF или LF, найден CR без LF"},
      {"a long wrong connection",
       h + "1,ёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёё\t,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n",
       2, 2,
       "строка 2, столбец 2 (connection): ожидалось direct или reverse, найдено "
       "«ёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёёё…»"},
      {"a control byte shown", h + "1,dir\x01,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 2, 2,
       "строка 2, столбец 2 (connection): ожидалось direct или reverse, найдено «dir\\x01»"},
      {"byte 0xFF in a note", h + "1,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,ok\xFF\r\n", 2, 19,
       "строка 2, столбец 19 (note): ожидался текст в UTF-8, найдена неверная последовательность с байта 0xFF"},
      {"overlong slash in R1", h + "1,direct,0,0,0,100,100,1,.,\xC0\xAF,0.2,44,90,100,1.06,46.77,0,79.15,\r\n", 2, 10,
       "строка 2, столбец 10 (R1): ожидался текст в UTF-8, найдена неверная последовательность с байта 0xC0"},
      {"surrogate in a label", h + "1,direct,0,0,0,100,100,1,.,26,0.2,44,90,\xED\xA0\x80,1.06,46.77,0,79.15,\r\n", 2,
       14, "строка 2, столбец 14 (U1): ожидался текст в UTF-8, найдена неверная последовательность с байта 0xED"},
      {"beyond U+10FFFF", h + "1,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\xF4\x90\x80\x80\r\n", 2,
       19, "строка 2, столбец 19 (note): ожидался текст в UTF-8, найдена неверная последовательность с байта 0xF4"},
      {"a sequence cut by the file's end", h + "1,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,Ом\xD0",
       2, 19, "строка 2, столбец 19 (note): ожидался текст в UTF-8, найдена неверная последовательность с байта 0xD0"},
      {"bad UTF-8 on the second line of a note",
       h + "1,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\"ok\r\n\x80\"\r\n", 3, 19,
       "строка 3, столбец 19 (note): ожидался текст в UTF-8, найдена неверная последовательность с байта 0x80"},
      {"bad UTF-8 in the header", "n,connection\xFF\r\n", 1, 2,
       "строка 1, столбец 2 (connection): ожидался текст в UTF-8, найдена неверная последовательность с байта 0xFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // The result is kept only to tell in the failure message how many rows were read.
      const std::vector<ProtocolRecord> records = ReadProtocol(c.text);
      ADD_FAILURE() << "read " << records.size() << " rows, expected an error";
    } catch (const ProtocolFileError& error) {
      // The expected text is a std::string, so this compares characters and not pointers.
      EXPECT_EQ(error.what(), c.what);
      EXPECT_EQ(error.line(), c.line);
      EXPECT_EQ(error.column(), c.column);
    }
  }
}

// One bad row refuses the whole file: the three good rows before it are not handed over.
TEST(ProtocolFileTest, NothingIsGivenFromAFileBadOnlyAtItsEnd) {
  std::vector<ProtocolRecord> records(3, Recorded({.voltage = 100, .separator = '.'}));
  // The writer numbers its three rows from 1, so the added one is 4. It ends after P without the
  // comma for the note, which makes it 18 fields instead of 19.
  const std::string text = WriteProtocol(records) + "4,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15";
  EXPECT_THROW(ReadProtocol(text), ProtocolFileError);
}

// The limit counts bytes and is inclusive: a file of exactly that size opens, and one byte more
// does not.
TEST(ProtocolFileTest, SizeLimitIsTheFilesBytes) {
  // A valid protocol of exactly the limit: blank lines after its one row
  // fill what is left.
  std::string text = kHeaderLine + "1,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n";
  // Blank lines at the end are allowed, so they can fill the file to an exact size without adding
  // a measurement.
  text.append(kMaxProtocolBytes - text.size(), '\n');
  // 68 MiB is 71,303,168 bytes. The figure is written out so that a change of the constant has to
  // be made here as well, beside the message that names 68 MiB.
  ASSERT_EQ(text.size(), std::size_t{68} << 20);
  EXPECT_EQ(ReadProtocol(text).size(), 1u);

  // This byte is one more blank line, which would be harmless by itself; the size alone refuses
  // the file.
  text += '\n';
  try {
    ReadProtocol(text);
    ADD_FAILURE() << "a file over the limit was read";
  } catch (const ProtocolFileError& error) {
    EXPECT_STREQ(error.what(), "файл протокола больше 68 МиБ, такой файл не открывается");
    // The file is refused as a whole, so there is no line or column to name, and both are 0.
    EXPECT_EQ(error.line(), 0u);
    EXPECT_EQ(error.column(), 0u);
  }
}

// Reader and writer share the limit: a full protocol passes in both directions, and one more row
// is refused by each.
TEST(ProtocolFileTest, RowLimitCountsTheMeasurementRows) {
  // The bench runs once and the record is copied, which keeps a protocol of 100000 rows quick to
  // build.
  std::vector<ProtocolRecord> records(kMaxProtocolRows, Recorded({.load = true, .voltage = 100, .separator = '.'}));
  // The text is taken before the extra record is added, so it holds a full protocol that can be
  // extended by hand below.
  std::string text = WriteProtocol(records);
  EXPECT_EQ(ReadProtocol(text).size(), kMaxProtocolRows);

  // One more row, which the writer itself refuses to give.
  records.push_back(records.back());
  EXPECT_THROW(WriteProtocol(records), std::invalid_argument);
  // Since the writer gives no such text, the row over the limit is written by hand.
  text += "100001,direct,0,1,0,100,100,1,.,26,0.2,44,90,100,1.21,35.86,0.36,83.71,\r\n";
  ASSERT_LE(text.size(), kMaxProtocolBytes);  // the row limit, not the size, refuses it
  try {
    ReadProtocol(text);
    ADD_FAILURE() << "a protocol over the row limit was read";
  } catch (const ProtocolFileError& error) {
    EXPECT_STREQ(error.what(), "строка 100002: в протоколе больше 100000 измерений, такой файл не открывается");
    EXPECT_EQ(error.line(), kMaxProtocolRows + 2);
    EXPECT_EQ(error.column(), 0u);
  }
}

// The largest protocol the writer can give: every row at the row limit,
// every text as long as its limit allows and as costly to write as it can
// be (quoted, marked, four bytes a character). The reader takes it back whole.
TEST(ProtocolFileTest, TheLargestProtocolReadsBack) {
  const std::string four_bytes = "\xF0\x9F\x98\x80";  // U+1F600
  std::string note;
  // The limit counts characters, not bytes, so with four bytes each a note of 100 characters takes
  // 400 bytes.
  for (std::size_t i = 0; i < kMaxNoteCharacters; ++i) note += four_bytes;
  ProtocolHeader header;
  // Going through pointers fills the five header values in place with one loop. A value added to
  // the header has to be added here too, or the protocol is no longer the largest.
  for (std::string* value : {&header.student, &header.group, &header.variant, &header.date, &header.program})
    for (std::size_t i = 0; i < kMaxHeaderCharacters; ++i) *value += four_bytes;
  // Filled by hand and not by the bench. The readings need not follow from the state for this
  // test; they need only be of a form the reader accepts.
  ProtocolRecord row;
  row.connection = Connection::kReverse;
  row.c0 = row.load = row.short_circuit = true;
  row.voltage = row.rheostat = 180;
  row.separator = ',';
  // 32 characters: a number the bench reads, with a comma to be quoted for
  // and an exponent without digits, which makes it text to be marked.
  const std::string field = "-" + std::string(28, '0') + ",5E";
  ASSERT_EQ(field.size(), kMaxFieldCharacters);
  row.fields = {field, field, field, field};
  // The longest a reading gets: 20 characters.
  row.labels = {"-1,23456789012345E16", "-1,23456789012345E16", "-1,23456789012345E16", "-1,23456789012345E16",
                "-1,23456789012345E16"};
  ASSERT_EQ(row.labels[0].size(), kMaxReadingCharacters);
  row.note = note;
  const std::vector<ProtocolRecord> records(kMaxProtocolRows, row);
  // The signs are a third part of the document beside the header and the rows, so each is given a
  // value to take its share of the size.
  const HandSigns signs{Reactance::kCapacitive, Reactance::kCapacitive, Reactance::kCapacitive, Reactance::kCapacitive};
  const std::string text = WriteProtocol(header, records, signs);
  // This ties the limits together: whoever raises the characters in a note, a header value or a
  // field, or the number of rows, must see that the byte limit still holds the result. Otherwise
  // the writer could give a file that the reader refuses for its size.
  EXPECT_LE(text.size(), kMaxProtocolBytes);
  EXPECT_GT(text.size(), kMaxProtocolBytes - kMebibyte * 2);  // the limit is not far above what it must hold
  const ProtocolDocument read = ReadProtocolDocument(text);
  EXPECT_TRUE(read.header == header);
  EXPECT_TRUE(read.signs == signs);
  ASSERT_EQ(read.records.size(), kMaxProtocolRows);
  EXPECT_EQ(read.records.front(), row);
  // The last row is compared as well as the first, to show that nothing was cut off or shifted by
  // the end of the file.
  EXPECT_EQ(read.records.back(), row);

  // One character more anywhere, and the writer refuses it.
  ProtocolRecord longer = row;
  // The note is already full, so one added character breaks the limit, though this one is a single
  // byte.
  longer.note += "x";
  EXPECT_THROW(WriteProtocol({longer}), std::invalid_argument);
  longer = row;
  // A leading zero leaves the number's value as it is and makes the text 33 characters long: the
  // limit is on the text as typed.
  longer.fields[0] = "0" + field;
  EXPECT_THROW(WriteProtocol({longer}), std::invalid_argument);
  ProtocolHeader named = header;
  named.student += "x";
  EXPECT_THROW(WriteProtocol(named, {row}), std::invalid_argument);
}

// A reading cell is taken as the label FormatReading makes of its number,
// most cells without parsing them: for every magnitude and both separators
// the cell read is what FormatReading(ParseParameter(cell)) gives.
TEST(ProtocolFileTest, ReadingsReadAsTheBenchFormatsThem) {
  // A fixed start gives the same cells on each run, so a failure can be repeated. It must not be
  // zero: shifts and exclusive ors of zero give zero for ever.
  std::uint64_t state = 0x9e3779b97f4a7c15ULL;
  const auto next = [&state] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state;
  };
  for (const char separator : {'.', ','}) {
    for (int i = 0; i < 20000; ++i) {
      // Cells of the label's form and near it: 1 to 16 whole digits, 0 to 3
      // decimals, a sign, a trailing zero now and then.
      std::string cell = next() % 4 == 0 ? "-" : "";
      // The ranges run from 1 to 16 whole digits and from 0 to 3 decimals. The digits are drawn
      // freely, so leading zeros occur, and so do trailing zeros after the mark.
      const int whole = 1 + int(next() % 16);
      for (int d = 0; d < whole; ++d) cell += char('0' + next() % 10);
      const int decimals = int(next() % 4);
      if (decimals > 0) cell += separator;
      for (int d = 0; d < decimals; ++d) cell += char('0' + next() % 10);
      std::string expected;
      try {
        // The plain way to the label: parse the cell, then format the number. The reader's result
        // is compared with this, so any shortcut it takes must not change a character.
        expected = FormatReading(ParseParameter(cell, separator), separator);
      } catch (const Exception&) {
        // A cell that the bench cannot parse or format has no expected label. Such cells are
        // passed over here, and refusals are covered by other tests.
        continue;  // beyond what a label holds
      }
      // The cell is always in quotes, because with the comma separator a bare 1,5 would split into
      // two fields. The same cell is used for U1 and I1, and the row is read although the readings
      // do not belong to its state: the reader checks their form, not their physics.
      const std::string row = std::string("1,direct,0,0,0,100,100,1,") + (separator == ',' ? "\",\"" : ".") + ",26," +
                              (separator == ',' ? "\"0,2\"" : "0.2") + ",44,90,\"" + cell + "\",\"" + cell +
                              "\",0,0,0,\r\n";
      const std::vector<ProtocolRecord> read = ReadProtocol(kHeaderLine + row);
      ASSERT_EQ(read.size(), 1u);
      // The cell goes into the message because it is generated and stands nowhere in the source.
      ASSERT_EQ(read[0].labels[0], expected) << cell;
    }
  }
}

// An element cell is taken as typed while the bench reads it and it has no
// more digits than the bench shows; else what a spreadsheet made of it is
// undone, or the row is refused. The writer takes exactly what the reader
// gives. Cells on both sides of each of those edges, in both separators.
TEST(ProtocolFileTest, ElementCellsReadAsTheBenchTakesThem) {
  // A null pointer marks a refusal, since any text, even an empty one, could be mistaken for an
  // expected result. It is compared as a pointer below, before anything reads it as text.
  const char* const kRefused = nullptr;
  // The edge lies at 15 significant digits. 123456789012345 is kept as typed, while
  // 1234567890123456 is rounded to 1234567890123460 and 0.20000000000000001 becomes 0.2. Leading
  // zeros do not count, so 18 characters ending in 26 stay as they are. A number with the other
  // decimal mark is turned to the row's own: 0,2 reads as 0.2 in a point row and -0.5 as -0,5 in a
  // comma row.
  const struct {
    char separator;
    const char* cell;
    const char* read;  // kRefused: the row is not read
  } cases[] = {
      {'.', "26", "26"},
      {'.', "+26", "+26"},
      {'.', "-0.5", "-0.5"},
      {'.', "5.", "5."},
      {'.', ".5", ".5"},
      {'.', ".", "."},
      {'.', "123456789012345", "123456789012345"},
      {'.', "1234567890123456", "1234567890123460"},
      {'.', "1.23456789012345", "1.23456789012345"},
      {'.', "1.234567890123456", "1.23456789012346"},
      {'.', "0.20000000000000001", "0.2"},
      {'.', "000000000000000026", "000000000000000026"},
      {'.', "99999999999999999999", "100000000000000000000"},
      {'.', "0,2", "0.2"},
      {'.', " 26", " 26"},
      {'.', "1e3", "1e3"},
      {'.', "-", kRefused},
      {'.', "+", kRefused},
      {'.', "--5", kRefused},
      {'.', "1..2", kRefused},
      {'.', "1.2.3", kRefused},
      {'.', "5,5.5", kRefused},
      {',', "26", "26"},
      {',', "5,", "5,"},
      {',', ",5", ",5"},
      {',', "-0.5", "-0,5"},
      {',', ".", ","},
      {',', "1.234567890123456", "1,23456789012346"},
      {',', "0.20000000000000001", "0,2"},
      {',', "1,,2", kRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.separator) + " " + c.cell);
    const bool comma = c.separator == ',';
    // The cell under test is quoted so that its commas and blanks reach the element check instead
    // of the splitting of fields. The other cells use the separator of the row, so a refusal can
    // come only from this one.
    const std::string row = std::string("1,direct,0,0,0,100,100,1,") + (comma ? "\",\"" : ".") + ",\"" + c.cell +
                            "\"," + (comma ? "\"0,2\"" : "0.2") + ",44,90,100," + (comma ? "\"1,06\"" : "1.06") + "," +
                            (comma ? "\"46,77\"" : "46.77") + ",0," + (comma ? "\"79,15\"" : "79.15") + ",\r\n";
    if (c.read == kRefused) {
      try {
        ReadProtocol(kHeaderLine + row);
        ADD_FAILURE() << "read";
      } catch (const ProtocolFileError& error) {
        // Column 10 is R1, the cell under test, which shows that the row was not refused for
        // something else.
        EXPECT_EQ(error.column(), 10u);
      }
      // Starts from a record the writer would take and spoils one element, so the refusal below is
      // due to that text. This holds the writer to the same edge as the reader.
      ProtocolRecord typed = Recorded({.voltage = 100, .separator = c.separator});
      typed.fields[0] = c.cell;
      EXPECT_THROW(WriteProtocol({typed}), std::invalid_argument);
      continue;
    }
    const std::vector<ProtocolRecord> read = ReadProtocol(kHeaderLine + row);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].fields[0], c.read);
    // What was read once must be in its final form: writing and reading it again changes nothing,
    // even where the first reading rounded or replaced the mark.
    EXPECT_EQ(ReadProtocol(WriteProtocol(read)), read);
  }
}

// What the writer refuses, the reader refuses too, naming the limit.
TEST(ProtocolFileTest, ReaderRefusesTextsOverTheirLimits) {
  // The row ends with the comma that opens the note, so a case can append a note directly, or just
  // the line end for an empty one.
  const std::string row = "1,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,";
  // Each text is one character over: 101 against 100 for a note or a header value, and 31 zeros
  // and "26", which make 33, against 32 for an element. An element that is too long gets the
  // general message for elements, while the other two name the limit and the count.
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  } cases[] = {
      {"a note of 101 characters", kHeaderLine + row + std::string(101, 'x') + "\r\n",
       "строка 2, столбец 19 (note): ожидалось примечание не длиннее 100 знаков, найдено 101"},
      {"a student of 101 characters", "student," + std::string(101, 'x') + "\r\n" + kHeaderLine + row + "\r\n",
       "строка 1: ожидалось значение не длиннее 100 знаков, найдено 101"},
      {"an element of 33 characters",
       kHeaderLine + "1,direct,0,0,0,100,100,1,.," + std::string(31, '0') + "26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n",
       "строка 2, столбец 10 (R1): ожидалось значение элемента, какое принимает стенд (число с разделителем «.»), "
       "найдено «000000000000000000000000000000026»"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadProtocol(c.text);
      ADD_FAILURE() << "read";
    } catch (const ProtocolFileError& error) {
      EXPECT_STREQ(error.what(), c.error);
    }
  }
  // At the limits, read.
  EXPECT_EQ(ReadProtocol(kHeaderLine + row + std::string(100, 'x') + "\r\n")[0].note, std::string(100, 'x'));
  // 30 zeros and "26" are exactly 32 characters, and they come back untouched, zeros included.
  EXPECT_EQ(ReadProtocol(kHeaderLine + "1,direct,0,0,0,100,100,1,.," + std::string(30, '0') +
                         "26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n")[0]
                .fields[0],
            std::string(30, '0') + "26");
}

// A damaged copy: each line that does not read is skipped and named, the
// rows after it read on.
TEST(ProtocolFileTest, SalvageSkipsOnlyTheDamagedLines) {
  // The row starts with its one-digit number, so dropping the first character and putting another
  // number before the rest gives a sound row with any number.
  const std::string good = "1,direct,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n";
  const auto numbered = [&](int n) { return std::to_string(n) + good.substr(1); };
  struct Case {
    const char* name;
    std::string text;
    std::size_t rows;
    std::vector<SkippedLine> skipped;
  } cases[] = {
      {"sound", kHeaderLine + numbered(1) + numbered(2), 2, {}},
      {"garbage between rows",
       kHeaderLine + numbered(1) + "garbage\r\n" + numbered(3),
       2,
       {{3, "строка 3, столбец 2 (connection): ожидалось 19 полей, найдено 1"}}},
      {"a NUL line and a row cut short",
       kHeaderLine + numbered(1) + std::string("\0\r\n", 3) + numbered(3) + numbered(4).substr(0, 30),
       2,
       {{3, "строка 3, столбец 2 (connection): ожидалось 19 полей, найдено 1"},
        {5, "строка 5, столбец 12 (R): ожидалось 19 полей, найдено 11"}}},
      {"an unclosed quote runs no further than its line",
       kHeaderLine + numbered(1) + "2,\"direct\r\n" + numbered(3),
       2,
       {{3, "строка 3, столбец 2 (connection): ожидалась закрывающая кавычка поля, найден конец файла"}}},
      {"a garbage line before the columns",
       "junk\r\n" + kHeaderLine + numbered(1),
       1,
       {{1, "строка 1, столбец 1 (n): ожидался заголовок столбца «n», найдено «junk»"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Damage is returned in a list beside the rows instead of being thrown, so the caller gets
    // what could be read together with what was lost.
    const SalvagedProtocol salvaged = SalvageProtocol(c.text);
    EXPECT_EQ(salvaged.document.records.size(), c.rows);
    // Fatal, because the loop below indexes both lists by the same number.
    ASSERT_EQ(salvaged.skipped.size(), c.skipped.size());
    for (std::size_t i = 0; i < c.skipped.size(); ++i) {
      EXPECT_EQ(salvaged.skipped[i].line, c.skipped[i].line);
      // The reason has the wording of the strict reader's errors, with the line counted in the
      // whole file.
      EXPECT_EQ(salvaged.skipped[i].why, c.skipped[i].why);
    }
    // The strict reader takes only the sound one.
    if (c.skipped.empty()) {
      EXPECT_EQ(ReadProtocol(c.text).size(), c.rows);
    } else {
      EXPECT_THROW(ReadProtocol(c.text), ProtocolFileError);
    }
  }
  // Without a column line there is nothing to read rows by, so salvage too gives up with an error
  // and does not return an empty protocol.
  EXPECT_THROW(SalvageProtocol("junk\r\nmore junk\r\n"), ProtocolFileError);
}

// Never a file that cannot be opened again.
TEST(ProtocolFileTest, WriterRefusesARecordTheReaderWouldRefuse) {
  // A sound record is the base of each case, so one spoilt member is the only reason for the
  // refusal.
  const ProtocolRecord good = Recorded({.voltage = 100, .separator = '.'});
  const struct {
    const char* name;
    // A plain function pointer is enough, because the lambdas capture nothing and convert to it.
    void (*spoil)(ProtocolRecord&);
  } cases[] = {
      {"voltage 181", [](ProtocolRecord& r) { r.voltage = 181; }},
      {"rheostat -1", [](ProtocolRecord& r) { r.rheostat = -1; }},
      {"separator ;", [](ProtocolRecord& r) { r.separator = ';'; }},
      {"R1 not UTF-8", [](ProtocolRecord& r) { r.fields[0] = "2\xFF"; }},
      {"P not UTF-8", [](ProtocolRecord& r) { r.labels[4] = "\xC3"; }},
      {"note not UTF-8", [](ProtocolRecord& r) { r.note = "\xED\xBF\xBF"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProtocolRecord bad = good;
    c.spoil(bad);
    // The spoilt record stands second, so checking just the first one would not be enough. The
    // sound one before it does not lead to a partly written text.
    EXPECT_THROW(WriteProtocol({good, bad}), std::invalid_argument);
  }
}

// The kind of test is not stored in the file; it follows from the connection and the two switches
// of the row.
TEST(ProtocolRecordTest, TestFollowsFromTheSwitchesAndTheConnection) {
  // The short circuit counts only when the load switch is closed: with the load open the row is an
  // open-circuit test whether or not the short is closed. The connection then chooses between 1
  // and 2. A load that is closed and not shorted is named by the rheostat, 100 by default, and a
  // rheostat at 0 still counts as a load and not as a short circuit.
  const struct {
    const char* name;
    BenchState state;
    TestKind kind;
    std::string test_name;
  } cases[] = {
      {"direct, load open", {.voltage = 100, .separator = '.'}, TestKind::k1xx, "1хх"},
      {"direct, load open, short closed",
       {.short_circuit = true, .voltage = 100, .separator = '.'},
       TestKind::k1xx,
       "1хх"},
      {"direct, short circuit",
       {.load = true, .short_circuit = true, .voltage = 100, .separator = '.'},
       TestKind::k1kz,
       "1кз"},
      {"reverse, load open, C0",
       {.c0 = true, .reverse = true, .voltage = 100, .separator = '.'},
       TestKind::k2xx,
       "2хх"},
      {"reverse, short circuit",
       {.load = true, .short_circuit = true, .reverse = true, .voltage = 100, .separator = '.'},
       TestKind::k2kz,
       "2кз"},
      {"direct, under load", {.load = true, .voltage = 100, .separator = '.'}, TestKind::kUnderLoad, "Rн = 100 Ом"},
      {"reverse, under load at 0",
       {.load = true, .reverse = true, .voltage = 100, .rheostat = 0, .separator = '.'},
       TestKind::kUnderLoad,
       "Rн = 0 Ом"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProtocolRecord record = Recorded(c.state);
    EXPECT_EQ(TestOf(record), c.kind);
    EXPECT_EQ(TestName(record), c.test_name);
  }
}

// A row, saved and opened again, sets up the bench that shows its readings.
TEST(ProtocolRecordTest, StateOfARowGivesTheBenchsLabelsAgain) {
  SeparatorGuard guard('.');  // each state names its own separator; the one in force must not matter
  // Most cases use the comma while the guard sets the point, so a state that fell back on the
  // separator in force would give other labels.
  const struct {
    const char* name;
    BenchState state;
  } cases[] = {
      {"under load, comma", {.load = true, .voltage = 100, .separator = ','}},
      {"short circuit, point", {.load = true, .short_circuit = true, .voltage = 100, .rheostat = 37, .separator = '.'}},
      {"reverse, load open, C0", {.c0 = true, .reverse = true, .voltage = 180, .separator = ','}},
      {"reverse, short circuit, C0",
       {.load = true, .short_circuit = true, .c0 = true, .reverse = true, .voltage = 55, .separator = ','}},
      {"other elements",
       {.load = true, .voltage = 100, .rheostat = 10, .fields = {"-26", "1,5", "0", " 1E3 "}, .separator = ','}},
      {"source off", {.power_on = false, .load = true, .voltage = 100, .separator = ','}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Recalculation recalculation = RunState(c.state);
    ASSERT_TRUE(recalculation.succeeded()) << *recalculation.error;
    const ProtocolRecord record = RecordOf(recalculation);
    EXPECT_EQ(record.labels, recalculation.labels);
    EXPECT_EQ(record.separator, *c.state.separator);
    EXPECT_EQ(record.rheostat, c.state.rheostat);  // under a short circuit too
    // With the source off the row records 0 volts, whatever the voltage of the state was set to.
    EXPECT_EQ(record.voltage, c.state.power_on ? c.state.voltage : 0);
    EXPECT_EQ(record.note, "");
    // Goes through the text of a file and not just through StateOf, so a value lost in writing or
    // reading would show in the labels below. With at(), an empty result throws instead of reading
    // past the end.
    const ProtocolRecord opened = ReadProtocol(WriteProtocol({record})).at(0);
    EXPECT_EQ(RunState(StateOf(opened)).labels, record.labels);
    // The element texts are compared as well as the readings, because two different texts, such as
    // 1E3 with and without blanks, can give the same labels.
    EXPECT_EQ(RunState(StateOf(opened)).inputs.texts, recalculation.inputs.texts);
  }
}

// Under a short circuit the recalculation does not read the rheostat, yet
// the row names where its slider stands.
TEST(ProtocolRecordTest, TheRheostatIsWhereItsSliderStands) {
  const Recalculation shorted =
      RunState({.load = true, .short_circuit = true, .voltage = 100, .rheostat = 150, .separator = '.'});
  // Makes sure that the case is the intended one: the inputs of the recalculation hold no rheostat
  // here, so RecordOf has to take the 150 from elsewhere.
  ASSERT_FALSE(shorted.inputs.rheostat.has_value());
  EXPECT_EQ(RecordOf(shorted).rheostat, 150);
  EXPECT_EQ(RecordOf(RunState({.load = true, .voltage = 100, .rheostat = 42, .separator = '.'})).rheostat, 42);
}

// The first reason wins: a failed recalculation with the source off in a
// full protocol is refused as failed.
TEST(ProtocolRecordTest, ARecalculationIsRefusedForTheFirstReasonInOrder) {
  // One recalculation for each outcome. The failed one also has its source off, so that two
  // reasons apply to it at once and the order between them can be seen.
  const Recalculation on = RunState({.load = true, .voltage = 100, .separator = ','});
  const Recalculation off = RunState({.power_on = false, .load = true, .voltage = 100, .separator = ','});
  const Recalculation failed = RunState({.power_on = false, .voltage = 100, .fields = {.C1 = "0"}, .separator = ','});
  const Recalculation zero = RunState({.load = true, .voltage = 0, .separator = ','});
  // The cases mean what their names say only if these succeeded and the next one failed, so the
  // test stops here otherwise.
  ASSERT_TRUE(on.succeeded() && off.succeeded() && zero.succeeded());
  ASSERT_FALSE(failed.succeeded());
  // The order is nothing recalculated, failed, source off, zero voltage, full. Each of the first
  // four is tried with a full protocol too and must still win over it. A source that is on at 0 V
  // has its own reason, apart from a source that is off.
  const struct {
    const char* name;
    const Recalculation* last;
    std::size_t rows;
    // No value means that the row may be recorded. That still holds at one row below the limit, as
    // the last free place may be filled.
    std::optional<RecordRefusal> refusal;
  } cases[] = {
      {"nothing recalculated", nullptr, 0, RecordRefusal::kNothingYet},
      {"nothing recalculated, full", nullptr, kMaxProtocolRows, RecordRefusal::kNothingYet},
      {"failed with the source off, full", &failed, kMaxProtocolRows, RecordRefusal::kFailed},
      {"source off", &off, 0, RecordRefusal::kSourceOff},
      {"source off, full", &off, kMaxProtocolRows, RecordRefusal::kSourceOff},
      {"on at 0 V", &zero, 0, RecordRefusal::kZeroVoltage},
      {"on at 0 V, full", &zero, kMaxProtocolRows, RecordRefusal::kZeroVoltage},
      {"on, one row short of full", &on, kMaxProtocolRows - 1, std::nullopt},
      {"on, full", &on, kMaxProtocolRows, RecordRefusal::kFull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RecordRefusalOf(c.last, c.rows), c.refusal);
  }
}

}  // namespace
}  // namespace twoport
