// The protocol as a CSV file (RFC 4180, UTF-8, CRLF line ends), to be opened
// in a spreadsheet and read back byte for byte.
//
//   n,connection,c0,load,short,voltage,rheostat,power,separator,R1,L1,R,C1,U1,I1,U2,I2,P,note
//   1,direct,0,0,0,100,100,1,",",26,"0,2",44,90,100,"1,06","46,77",0,"79,15",
//
// n counts the rows from 1 as the writer writes them; the reader takes any
// number from 1 to kMaxProtocolRows in any order (rows sorted in a
// spreadsheet, one deleted) and keeps the rows in the file's order;
// connection is direct or reverse; c0, load,
// short and power are 0 or 1; voltage and rheostat are 0..180; separator is
// "." or ","; R1..C1 the field texts as typed, U1..P the label texts, note
// free text. A field is quoted when it holds a comma, a quote, CR or LF.
//
// Before the column line the file may carry the protocol's header, one
// "key,value" line a value, so that a spreadsheet shows them as cells:
//
//   student,Иванов Иван
//   group,ЭТ-21
//   variant,7
//   date,2024-05-14
//   program,twoport-bench 0.1.3
//   n,connection,c0,…
//
// After the rows, the student's own calculation when there is one
// (exercise/student-calculation.h): a section that begins with the line
// "calculation,1". A section that does not read leaves the rows whole and
// names its first wrong line (ProtocolDocument::calculation_problem).
//
// After the header, the signs of φ the student set by hand (HandSigns), a line a
// test that has one, in the order 1хх, 1кз, 2хх, 2кз:
//
//   sign-1кз,inductive
//   sign-2хх,capacitive
//
// The writer puts the keys in this order and leaves out an empty value, so a
// protocol without a header is the column line and its rows, as files were
// before there was a header. The reader takes the keys in any order, each
// at most once, a value as it stands (a spreadsheet may have rewritten a
// date in its own form), and empty fields after the value (a spreadsheet
// pads its rows). The lines of the header count in every line number.
//
// A text cell that a spreadsheet would run as a formula is written with the
// text mark "'" in front (NeedsTextMark): a note "=HYPERLINK(…)" is written
// '=HYPERLINK(…), and read back without the mark. A number ("-26",
// "-48,91", "+1E3") is never marked: R1..C1 and U1..P stay numbers.
//
// The writer gives one form only: no BOM, a field quoted only when it must
// be, CRLF after every line, the last included. The reader also takes what
// a spreadsheet saves back:
// - a UTF-8 BOM, LF line ends, no line end after the last row, empty lines
//   (or lines of delimiters alone) after it, any field quoted;
// - the delimiter ";" or a tab instead of ",", told by what follows the
//   first name of the first line that begins with one (a header key or
//   "n"), the header's lines included;
// - a header key with blanks around it, a value with the text mark;
// - blanks around a value, and the text mark before any cell;
// - R1..C1 and U1..P with either decimal mark, whatever the separator
//   column says, and with more digits than the bench writes: a reading is
//   taken at the label's hundredths in the row's separator
//   ("0.79000000000000000002" -> "0,79" in a "," row), an element text
//   that the bench does not read as it stands, or that has more than 15
//   significant digits, is cut to 15 ("0.20000000000000001" -> "0,2"); an
//   element text the bench reads as typed (" 26 ", "0,200") is kept.
// It is strict about the content: every value as above, written as the
// writer writes it ("1", not "01" or "1.0"); R1..C1 texts the bench reads as
// numbers, U1..P numbers (never "1,1x6" or "3y0"); 19 fields in every row;
// valid UTF-8 throughout.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/format-reading.h"
#include "bench/parse-parameter.h"
#include "exercise/protocol-record.h"
#include "exercise/student-calculation.h"
#include "exercise/whole-file.h"

namespace twoport {

inline constexpr char kProtocolHeader[] =
    "n,connection,c0,load,short,voltage,rheostat,power,separator,R1,L1,R,C1,U1,I1,U2,I2,P,note";
// The header's names, one a column, in file order.
inline constexpr std::array<std::string_view, 19> kProtocolColumns = {
    "n",  "connection", "c0", "load", "short", "voltage", "rheostat", "power", "separator", "R1",
    "L1", "R",          "C1", "U1",   "I1",    "U2",      "I2",       "P",     "note"};
// The keys of the header's lines, in the order the writer writes them.
inline constexpr std::array<std::string_view, 5> kProtocolHeaderKeys = {"student", "group", "variant", "date",
                                                                        "program"};

// Who recorded the protocol and when: free texts, empty when not given.
//   {.student = "Иванов Иван", .group = "ЭТ-21", .variant = "7", .date = "2024-05-14",
//    .program = "twoport-bench 0.1.3"}
struct ProtocolHeader {
  std::string student{};
  std::string group{};
  std::string variant{};  // the variant's number as a text: "7"
  std::string date{};     // the date of the work, ISO 8601 as the program writes it: "2024-05-14"
  std::string program{};  // the program and its version: "twoport-bench 0.1.3"

  // The values in kProtocolHeaderKeys order.
  std::array<const std::string*, 5> Values() const { return {&student, &group, &variant, &date, &program}; }
  bool empty() const;
  bool operator==(const ProtocolHeader&) const = default;
};

// The keys of the sign lines, in kFourTests order, and their two values.
inline constexpr std::array<std::string_view, 4> kHandSignKeys = {"sign-1хх", "sign-1кз", "sign-2хх", "sign-2кз"};
inline constexpr std::string_view kInductiveValue = "inductive";
inline constexpr std::string_view kCapacitiveValue = "capacitive";

// A whole protocol file: its header, the signs set by hand, its rows and
// the student's calculation.
struct ProtocolDocument {
  ProtocolHeader header;
  std::vector<ProtocolRecord> records;
  HandSigns signs{};
  StudentCalculation calculation{};
  // The first line of the calculation's section that did not read
  // ("строка 24: …"), empty when all did; the rows read all the same.
  std::string calculation_problem{};

  bool operator==(const ProtocolDocument&) const = default;
};

// What a protocol holds at most. The writer refuses more and the reader
// takes every file the writer can give within them: kMaxProtocolBytes is
// the largest such file, rounded up to whole MiB. Element texts are held to
// kMaxFieldCharacters by the bench itself and readings have at most
// kMaxReadingCharacters.
inline constexpr std::size_t kMaxProtocolRows = 100000;   // measurement rows, the header not counted
inline constexpr std::size_t kMaxNoteCharacters = 100;    // a row's note
inline constexpr std::size_t kMaxHeaderCharacters = 100;  // each value of the header

namespace protocol_size {
// UTF-8 takes at most 4 bytes a character; a quote is one byte and doubled.
inline constexpr std::size_t kBytesPerCharacter = 4;
// Two quotes around a cell and the text mark inside.
inline constexpr std::size_t kCellFrame = 3;
inline constexpr std::size_t kRowDigits = 6;  // of kMaxProtocolRows
static_assert(kMaxProtocolRows < 1000000);
// n, "reverse", four flags, two positions of three digits, the separator
// quoted, 18 commas, CRLF.
inline constexpr std::size_t kRowFrame = kRowDigits + 7 + 4 + std::size_t{2} * 3 + 3 + 18 + 2;
inline constexpr std::size_t kRow = kRowFrame + kFieldCount * (kMaxFieldCharacters + kCellFrame) +
                                    kReadingCount * (kMaxReadingCharacters + kCellFrame) +
                                    kBytesPerCharacter * kMaxNoteCharacters + kCellFrame;
// The column line, five header lines ("program," and a value, CRLF) and
// four sign lines ("sign-1хх,capacitive" and CRLF).
inline constexpr std::size_t kHead =
    sizeof kProtocolHeader + 1 +
    kProtocolHeaderKeys.size() * (8 + kBytesPerCharacter * kMaxHeaderCharacters + kCellFrame + 2) +
    kHandSignKeys.size() * (kHandSignKeys[0].size() + 1 + kCapacitiveValue.size() + 2);
inline constexpr std::size_t kLargest = kHead + kMaxProtocolRows * kRow;
}  // namespace protocol_size
static_assert(protocol_size::kLargest / kMebibyte == 67);
inline constexpr std::size_t kMaxProtocolBytes =
    (protocol_size::kLargest + kMebibyte - 1) / kMebibyte * kMebibyte;  // 68 MiB

// A file that is not a protocol. what() is one line in Russian for the
// student (in the translation in force, bench/translation.h), the place
// first, then expected():
//   "строка 3, столбец 3 (c0): ожидалось 0 или 1, найдено «2»"
//   "строка 100002: в протоколе больше 100000 измерений, такой файл не открывается"
//   "файл протокола больше 68 МиБ, такой файл не открывается"
//   "строка 3, столбец 19 (note): ожидалось примечание не длиннее 100 знаков, найдено 101"
// line counts the lines of the text from 1, the header being line 1 and
// every line break counting, also one inside a quoted field; it is the line
// where the faulty field begins (where the faulty byte is, for bad UTF-8).
// column is the CSV field's number in its row, from 1 (not a character
// column). Column 0: the fault is the row's, not one field's; line 0: the
// whole file's (its size), and what() is expected() alone.
class ProtocolFileError : public std::runtime_error {
 public:
  ProtocolFileError(std::size_t line, std::size_t column, const std::string& expected);
  std::size_t line() const { return line_; }      // from 1; 0 for the whole file
  std::size_t column() const { return column_; }  // from 1, the CSV field; 0 for the whole row
  const std::string& expected() const { return expected_; }

 private:
  std::size_t line_, column_;
  std::string expected_;
};

// The whole file, header line first; no rows gives the header alone (with
// its CRLF). Every text written reads back as the same records, so long as
// there are no more than kMaxProtocolRows of them, it fits kMaxProtocolBytes
// and no element text has more than 15 significant digits (that one reads
// back cut to 15). Precondition: each record is one the reader can read
// (positions 0..180, separator "." or ",", texts valid UTF-8, element texts
// the bench reads and readings that are numbers in the row's separator), as
// every record RecordOf makes from the window is; throws
// std::invalid_argument for one that is not, rather than write a file that
// cannot be opened.
std::string WriteProtocol(const std::vector<ProtocolRecord>& records);
// The same with the header's lines first; a header's texts are valid UTF-8
// as well (std::invalid_argument otherwise).
//   WriteProtocol({.student = "Иванов"}, {}) -> "student,Иванов\r\nn,connection,…,note\r\n"
// With signs, their lines after the header's:
//   WriteProtocol({}, {}, {{}, Reactance::kInductive, {}, {}}) -> "sign-1кз,inductive\r\nn,connection,…,note\r\n"
std::string WriteProtocol(const ProtocolHeader& header, const std::vector<ProtocolRecord>& records,
                          const HandSigns& signs = {}, const StudentCalculation& calculation = {});

// Row n (from 1) of the file as WriteProtocol writes it, its CRLF included,
// for a writer that appends a row to a file it holds; the same
// precondition and std::invalid_argument.
//   ProtocolRowLine(record, 3) -> "3,direct,0,1,0,100,100,1,\",\",26,\"0,2\",…,\r\n"
std::string ProtocolRowLine(const ProtocolRecord& record, std::size_t n);

// Checks the whole text before it gives anything. Throws ProtocolFileError
// for a text that is not a protocol, one over kMaxProtocolBytes or with
// more than kMaxProtocolRows rows.
//   ReadProtocol(WriteProtocol(records)) == records
//   ReadProtocol("n,connection,…,note\r\n1,sideways,…") -> throws
//     "строка 2, столбец 2 (connection): ожидалось direct или reverse, найдено «sideways»"
std::vector<ProtocolRecord> ReadProtocol(std::string_view text);
// The same with the header and the signs (empty for a file without them).
//   ReadProtocolDocument(WriteProtocol(header, records, signs)) == {header, records, signs}
//   ReadProtocolDocument("sign-1хх,sideways\r\n…") -> throws
//     "строка 1, столбец 2 (sign-1хх): ожидалось inductive или capacitive, найдено «sideways»"
//   ReadProtocolDocument("student,А\r\nstudent,Б\r\n…") -> throws
//     "строка 2: ожидалась одна строка «student», найдена вторая (первая — строка 1)"
ProtocolDocument ReadProtocolDocument(std::string_view text);

// A line of a damaged protocol that did not read: where, and why
// (ProtocolFileError::what()).
struct SkippedLine {
  std::size_t line = 0;
  std::string why;
  bool operator==(const SkippedLine&) const = default;
};
struct SalvagedProtocol {
  ProtocolDocument document;
  std::vector<SkippedLine> skipped;  // in file order; empty for a sound file
};

// Every line of a damaged copy that reads: a line that does not (garbage, a
// NUL, a row cut short) is skipped and named, and reading goes on at the next
// line; rows keep their order, whatever their numbers say. Throws
// ProtocolFileError as ReadProtocolDocument does for a text over
// kMaxProtocolBytes, an empty one, or one without a column line.
//   SalvageProtocol("n,connection,…\r\n1,direct,…\r\n\0\r\n3,direct,…\r\n")
//     -> rows 1 and 3, skipped {3, "строка 3, …: ожидалось 19 полей, найдено 1"}
SalvagedProtocol SalvageProtocol(std::string_view text);

// A number as a spreadsheet takes one: a sign, digits with one "." or ","
// among them, an exponent; nothing else, no blanks.
//   "-26", "-48,91", "+5", ",5", "1E-3" -> true    "-", "+1+1", "-2+3", " 1", "1e" -> false
bool IsCsvNumber(std::string_view text);

// Whether a cell written as `text` gets the text mark "'": text (not a
// number, IsCsvNumber) beginning with "=", "+", "-", "@", a tab or a CR,
// after any text marks it already has (so that "'=x" is written "''=x" and
// reads back as it was).
//   "=SUM(1)", "+1+1", "-2+3", "@A1", "	x", "'=x" -> true    "-26", "-48,91", "'x", "x=1", "" -> false
bool NeedsTextMark(std::string_view text);

// A text from a file as a terminal may show it: NUL as \0, CR as \r, LF as
// \n, every other control byte (ESC, BEL, DEL) as \xhh, a C1 control as
// \u00hh, a byte that is not UTF-8 as \xhh; the rest as it stands.
//   "a\x1b]0;x\x07" -> "a\\x1b]0;x\\x07"    std::string("a\0b", 3) -> "a\\0b"    "Ом\t" -> "Ом\\x09"
std::string EscapedControls(std::string_view text);

// One CSV cell as every CSV the programs write has it: the text mark when
// NeedsTextMark, quoted when it holds a comma, a quote, CR or LF.
//   "1,06" -> "\"1,06\""    "=1+1" -> "'=1+1"    "-26" -> "-26"    "a\"b" -> "\"a\"\"b\""
std::string CsvCell(std::string_view text);

}  // namespace twoport
