// ReadProtocol on arbitrary bytes, and WriteProtocol on texts cut from them.
//
// A text the reader refuses gets a ProtocolFileError placed inside the text.
// A text it accepts gives records that the writer takes, and the written
// file reads back as the same records (also with a BOM before it and without
// its last line end), and writes again as the same bytes. Independently of
// the reader, the input cut at each 0x1F byte gives the ten texts of a
// record. The writer takes any texts, the reader only what the bench could
// have written, in the bench's own form (a reading at its hundredths, as a
// spreadsheet's re-save may have widened it): when the written record is
// read at all, what it reads as must then go round unchanged.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "exercise/protocol-file.h"
#include "fuzz/fuzz-check.h"

namespace twoport::fuzz {
namespace {

constexpr char kTextCut = '\x1F';
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

std::vector<ProtocolRecord> ReadBack(std::string_view text, const std::string& what) {
  try {
    return ReadProtocol(text);
  } catch (const ProtocolFileError& error) {
    Fail(what + " was refused: " + error.what() + " in " + Quote(text));
  }
}

void CheckRefusal(std::string_view text, const ProtocolFileError& error) {
  const std::size_t lines = std::count(text.begin(), text.end(), '\n') + 1;
  const std::string where = "text " + Quote(text) + " refused as \"" + error.what() + "\": ";
  Check(error.line() >= 1 && error.line() <= lines, where + "line outside the text");
  Check(error.column() <= kProtocolColumns.size() + 1, where + "column beyond the first field too many");
  Check(!error.expected().empty(), where + "nothing said of what was expected");
  const std::string what = error.what();
  Check(what.starts_with("строка " + std::to_string(error.line())) && what.ends_with(error.expected()),
        where + "what() is not the place and what was expected");
}

void CheckRoundTrip(const std::vector<ProtocolRecord>& records, const std::string& source) {
  std::string written;
  try {
    written = WriteProtocol(records);
  } catch (const std::exception& error) {
    Fail(source + ": the writer refused it: " + error.what());
  }
  Check(ReadBack(written, source + ", written") == records, source + ": written and read, the records changed");
  Check(WriteProtocol(ReadBack(written, source + ", written")) == written,
        source + ": written, read and written again, the bytes changed");
  Check(ReadBack(std::string(kBom) + written, source + ", written with a BOM") == records,
        source + ": a BOM changed the records");
  const std::string_view unended = std::string_view(written).substr(0, written.size() - kLineEnd.size());
  Check(ReadBack(unended, source + ", written without its last line end") == records,
        source + ": the last line end changed the records");
}

void CheckReader(std::string_view text) {
  std::vector<ProtocolRecord> records;
  try {
    records = ReadProtocol(text);
  } catch (const ProtocolFileError& error) {
    CheckRefusal(text, error);
    return;
  } catch (const std::exception& error) {
    Fail("text " + Quote(text) + ": an error other than ProtocolFileError: " + error.what());
  }
  CheckRoundTrip(records, "text " + Quote(text));
}

void CheckWriter(std::string_view text) {
  ProtocolRecord record;
  std::vector<std::string*> texts;
  for (std::string& field : record.fields) texts.push_back(&field);
  for (std::string& label : record.labels) texts.push_back(&label);
  texts.push_back(&record.note);
  std::size_t start = 0;
  for (std::string* piece : texts) {
    const std::size_t cut = std::min(text.find(kTextCut, start), text.size());
    if (start < text.size()) piece->assign(text.substr(start, cut - start));
    start = cut + 1;
  }
  record.c0 = text.size() % 2 == 1;
  record.separator = text.size() % 3 == 0 ? ',' : '.';
  std::vector<ProtocolRecord> records = {record, record};
  std::string written;
  try {
    written = WriteProtocol(records);
  } catch (const std::invalid_argument&) {
    return;  // a text that is not UTF-8
  }
  try {
    records = ReadProtocol(written);
  } catch (const ProtocolFileError& error) {
    CheckRefusal(written, error);
    return;
  }
  CheckRoundTrip(records, "record cut from " + Quote(text) + ", as read back");
}

}  // namespace
}  // namespace twoport::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  twoport::fuzz::CheckReader(text);
  twoport::fuzz::CheckWriter(text);
  return 0;
}
