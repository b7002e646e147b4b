// The protocol as a CSV file (RFC 4180, UTF-8, CRLF line ends), to be opened
// in a spreadsheet and read back byte for byte.
//
//   n,connection,c0,load,short,voltage,rheostat,power,separator,R1,L1,R,C1,U1,I1,U2,I2,P,note
//   1,direct,0,0,0,100,100,1,",",26,"0,2",44,90,100,"1,06","46,77",0,"79,15",
//
// n counts the rows from 1; connection is direct or reverse; c0, load,
// short and power are 0 or 1; voltage and rheostat are 0..180; separator is
// "." or ","; R1..C1 the field texts as typed, U1..P the label texts, note
// free text. A field is quoted when it holds a comma, a quote, CR or LF.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/protocol-record.h"

namespace twoport {

inline constexpr char kProtocolHeader[] =
    "n,connection,c0,load,short,voltage,rheostat,power,separator,R1,L1,R,C1,U1,I1,U2,I2,P,note";
inline constexpr std::size_t kMaxProtocolBytes = 10 * 1024 * 1024;
inline constexpr std::size_t kMaxProtocolRows = 100000;

// A file that is not a protocol. what() is one line in Russian for the
// student: "строка 3, столбец 5: ожидалось 0 или 1".
class ProtocolFileError : public std::runtime_error {
 public:
  ProtocolFileError(std::size_t line, std::size_t column, const std::string& expected);
  std::size_t line() const { return line_; }      // from 1
  std::size_t column() const { return column_; }  // from 1, the CSV field
  const std::string& expected() const { return expected_; }

 private:
  std::size_t line_, column_;
  std::string expected_;
};

// The whole file, header line first; no rows gives the header alone.
std::string WriteProtocol(const std::vector<ProtocolRecord>& records);

// Checks the whole text before it gives anything. Throws ProtocolFileError
// for a text that is not a protocol, one over kMaxProtocolBytes or with
// more than kMaxProtocolRows rows.
std::vector<ProtocolRecord> ReadProtocol(std::string_view text);

}  // namespace twoport
