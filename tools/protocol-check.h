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

// Reads and parses the file at `path`: at most kMaxProtocolBytes are taken
// from it (one more to tell that it is larger). Throws ProtocolReadError
// for a file that is missing, a directory, unreadable, too large or not a
// protocol (then with ProtocolFileError's text: the line, the column and
// what was expected).
std::vector<ProtocolRecord> ReadProtocolFile(const std::string& path);
// The same with the protocol's header.
ProtocolDocument ReadProtocolDocumentFile(const std::string& path);

// Reasons a row is not the bench's own without a reading to compare.
inline constexpr char kSourceOffReason[] = "записана с выключенным источником";
// "стенд не даёт показаний: Floating point division by zero."
std::string FailedRecalculationReason(const std::string& error);

// One reading of a row that the bench does not give.
struct ReadingDifference {
  std::string reading;   // "U1" … "P"
  std::string recorded;  // the label text in the protocol
  std::string bench;     // the label text the bench gives
};

struct RowVerdict {
  std::size_t n = 0;      // the row's number in the protocol, from 1
  ProtocolRecord record;
  bool consistent = true;
  std::array<std::string, kReadingCount> bench_labels;  // empty when the bench gave none
  std::vector<ReadingDifference> differences;
  std::string reason;     // kSourceOffReason or FailedRecalculationReason, else empty
};

// Recalculates every row from its state and separator, RunState(StateOf(row)).
// A row is consistent when it was recorded with the source on and the bench
// gives exactly its five label texts.
std::vector<RowVerdict> VerifyRecords(std::span<const ProtocolRecord> records);

// text: "<file>: строк с измерениями 10", then a line a row,
//         "№3 1кз, прямое, без C0: не показания стенда: I1 записано «1,68», стенд даёт «1,67»",
//       then "Итог: …";
// csv:  n,test,connection,c0,consistent,U1,I1,U2,I2,P,bench_U1,…,bench_P,reason;
// json: {"file": …, "consistent": false, "rows": [{"n": 1, "test": "1хх", "c0": false,
//        "consistent": true, "recorded": {"U1": …}, "bench": {"U1": …}, "differences": […],
//        "reason": ""}, …]}; "bench" is null for a row with a reason.
void WriteVerdicts(const std::string& file, std::span<const RowVerdict> verdicts, OutputFormat format,
                   std::ostream& out);
// The same with the protocol's header (tools/header-output.h): in text its
// lines after the first line, in csv its lines and an empty line before the
// table when it has any, in json a member "header" after "file"; the signs
// set by hand after the header's lines (HandSignsText, HandSignsCsv), in json
// a member "signs_by_hand" after "header" when a sign was set.
void WriteVerdicts(const std::string& file, const ProtocolHeader& header, std::span<const RowVerdict> verdicts,
                   OutputFormat format, std::ostream& out, const HandSigns& signs = {});

}  // namespace twoport
