// A saved protocol on the command line: read from its file, and checked row
// by row against the bench.
//
//   ReadProtocolFile("ivanov.csv")  -> the records
//   ReadProtocolFile("нет.csv")     -> throws ProtocolReadError("нет.csv: нет такого файла")
//   ReadProtocolFile("bad.csv")     -> throws ProtocolReadError(
//       "bad.csv: строка 3, столбец 3 (c0): ожидалось 0 или 1, найдено «2»")
//
//   VerifyRecords(records)[2]   (the 1кз row of the default bench, its I1 written "1,68")
//     -> {.n = 3, .consistent = false, .differences = {{"I1", "1,68", "1,67"}}}
#pragma once

#include <array>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "exercise/protocol-file.h"
#include "exercise/protocol-record.h"
#include "tools/readings-options.h"

namespace twoport {

// A protocol file that cannot be read; what() is one line in Russian, the
// file's name first.
class ProtocolReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A file with no column line anywhere: no protocol at all. Its text is
// shown no further than a short escaped excerpt of its start.
//   "/etc/passwd: это не протокол: в нём нет строки «n,connection,…»; начало файла: «root:x:0:0:r…»"
class NotAProtocolError : public ProtocolReadError {
 public:
  using ProtocolReadError::ProtocolReadError;
};

// The bytes of the regular file at `path`, at most `limit` of them. Throws
// ProtocolReadError for one that is missing, unreadable, a folder, or not a
// regular file (a FIFO or a device is refused before it is opened).
std::string ReadRegularFile(const std::string& path, std::size_t limit);

// Reads and parses the file at `path`: at most kMaxProtocolBytes are taken
// from it (one more to tell that it is larger). Throws ProtocolReadError
// for a file that is missing, a directory, unreadable, too large or not a
// protocol (then with ProtocolFileError's text: the line, the column and
// what was expected), NotAProtocolError for one that is nothing like one.
std::vector<ProtocolRecord> ReadProtocolFile(const std::string& path);
// The same with the protocol's header.
ProtocolDocument ReadProtocolDocumentFile(const std::string& path);

// Reasons a row is not the bench's own without a reading to compare, in the
// user's language: "записана с выключенным источником",
// "стенд не даёт показаний: Floating point division by zero."
std::string SourceOffReason();
std::string FailedRecalculationReason(const std::string& error);

// One reading of a row that the bench does not give.
struct ReadingDifference {
  std::string reading;   // "U1" … "P"
  std::string recorded;  // the label text in the protocol
  std::string bench;     // the label text the bench gives
};

// "I1 записано «1,68», стенд даёт «1,67»", the recorded text escaped.
std::string DifferenceText(const ReadingDifference& difference);

struct RowVerdict {
  std::size_t n = 0;  // the row's number in the protocol, from 1
  ProtocolRecord record;
  bool consistent = true;
  std::array<std::string, kReadingCount> bench_labels;  // empty when the bench gave none
  std::vector<ReadingDifference> differences;
  std::string reason;  // SourceOffReason or FailedRecalculationReason, else empty
};

// Recalculates every row from its state and separator, RunState(StateOf(row)).
// A row is consistent when it was recorded with the source on and the bench
// gives exactly its five label texts.
std::vector<RowVerdict> VerifyRecords(std::span<const ProtocolRecord> records);

// "1кз, прямое, без C0", "Rн = 100 Ом, обратное, с C0": the row as a person names it.
std::string RowName(const ProtocolRecord& record);

// "<file>: строк с измерениями 10", then the header's lines (HeaderText)
// and the signs set by hand (HandSignsText), then a line a row,
//   "№3 1кз, прямое, без C0: не показания стенда: I1 записано «1,68», стенд даёт «1,67»",
// then "Итог: …"; the file's name and every text from it escaped (EscapedControls).
void WriteVerdictsText(const std::string& file, const ProtocolHeader& header, std::span<const RowVerdict> verdicts,
                       std::ostream& out, const HandSigns& signs = {});

// One row as a JSON object: {"n": 1, "test": "1хх", "connection": "direct", "c0": false,
// "consistent": true, "recorded": {"U1": …}, "bench": {"U1": …}, "differences": […],
// "reason": ""}; "bench" is null for a row with a reason.
std::string RowJson(const RowVerdict& verdict);

}  // namespace twoport
