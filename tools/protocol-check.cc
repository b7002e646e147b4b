/*
 * Reads a saved protocol and compares its rows with what the bench gives for the same state.
 * ReadProtocolDocumentFile takes the bytes through ReadRegularFile and reports read and parse
 * failures as ProtocolReadError or NotAProtocolError, with the escaped path in front.
 * VerifyRecords then gives one RowVerdict a record, in order, and WriteVerdictsText and RowJson
 * print such verdicts without recalculating. A verdict carries either a reason or a comparison:
 * the printers rely on VerifyRecords leaving reason empty when it filled bench_labels.
 */
#include "tools/protocol-check.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "bench/memory-bench.h"
#include "bench/translation.h"
#include "exercise/protocol-file.h"
#include "exercise/whole-file.h"
#include "tools/header-output.h"
#include "tools/readings-output.h"

namespace twoport {

namespace {

// The order is that of the labels arrays, since VerifyRecords and JsonLabels use one index for
// both the name and the label.
constexpr std::array<const char*, kReadingCount> kReadingNames = {"U1", "I1", "U2", "I2", "P"};

// The code is an errno value or kNotARegularFile; one without a case of its own is worded by
// strerror.
[[noreturn]] void FailToRead(const std::string& path, int error) {
  std::string why;
  switch (error) {
    case ENOENT:
      why = Translated("twoport::Readings", "нет такого файла");
      break;
    case EACCES:
      why = Translated("twoport::Readings", "нет прав на чтение файла");
      break;
    case EISDIR:
      why = Translated("twoport::Readings", "это каталог, а не файл протокола");
      break;
    case kNotARegularFile:
      why = Translated("twoport::Readings", "это не обычный файл (канал, сокет или устройство), такой не читается");
      break;
    default:
      why = Substituted(Translated("twoport::Readings", "файл не читается: %1"), {std::strerror(error)});
      break;
  }
  throw ProtocolReadError(EscapedControls(path) + ": " + why);
}

}  // namespace

// Zero from ReadWholeFile means success. FailToRead never returns, so bytes is handed back only
// after a read that worked.
std::string ReadRegularFile(const std::string& path, std::size_t limit) {
  std::string bytes;
  if (const int error = ReadWholeFile(path, limit, bytes)) FailToRead(path, error);
  return bytes;
}

std::string RowName(const ProtocolRecord& record) {
  return Substituted(
      record.c0 ? Translated("twoport::Readings", "%1, %2, с C0") : Translated("twoport::Readings", "%1, %2, без C0"),
      {TestName(record), ConnectionName(record.connection)});
}

void WriteVerdictsText(const std::string& file, const ProtocolHeader& header, std::span<const RowVerdict> verdicts,
                       std::ostream& out, const HandSigns& signs) {
  out << Substituted(Translated("twoport::Readings", "%1: строк с измерениями %2"),
                     {EscapedControls(file), std::to_string(verdicts.size())})
      << "\n"
      << HeaderText(header) << HandSignsText(signs);
  std::size_t differing = 0;
  for (const RowVerdict& v : verdicts) {
    out << "№" << v.n << " " << RowName(v.record) << ": ";
    if (v.consistent) {
      out << Translated("twoport::Readings", "показания стенда") << "\n";
      continue;
    }
    ++differing;
    out << Translated("twoport::Readings", "не показания стенда") << ": ";
    // For a verdict from VerifyRecords at most one of the two parts has content: a row with a
    // reason was never compared, so its differences are empty.
    if (!v.reason.empty()) out << v.reason;
    for (std::size_t i = 0; i < v.differences.size(); ++i) {
      const ReadingDifference& d = v.differences[i];
      out << (i ? "; " : "") << DifferenceText(d);
    }
    out << "\n";
  }
  // No rows is a case of its own; without it, differing == 0 would report an empty protocol as
  // wholly the bench's.
  if (verdicts.empty()) {
    out << Translated("twoport::Readings", "Итог: в протоколе нет измерений") << "\n";
  } else if (differing == 0) {
    out << Substituted(Translated("twoport::Readings", "Итог: все строки (%1) — показания стенда"),
                       {std::to_string(verdicts.size())})
        << "\n";
  } else {
    out << Substituted(Translated("twoport::Readings", "Итог: не показания стенда в %1 из %2 строк"),
                       {std::to_string(differing), std::to_string(verdicts.size())})
        << "\n";
  }
}

namespace {

std::string JsonLabels(const std::array<std::string, kReadingCount>& labels) {
  std::string json = "{";
  for (std::size_t r = 0; r < kReadingCount; ++r)
    json += (r ? ", " : "") + JsonString(kReadingNames[r]) + ": " + JsonString(labels[r]);
  return json + "}";
}

}  // namespace

std::string RowJson(const RowVerdict& v) {
  std::string json =
      "{\"n\": " + std::to_string(v.n) + ", \"test\": " + JsonString(TestName(v.record)) +
      ", \"connection\": " + (v.record.connection == Connection::kDirect ? "\"direct\"" : "\"reverse\"") +
      ", \"c0\": " + (v.record.c0 ? "true" : "false") + ", \"consistent\": " + (v.consistent ? "true" : "false") +
      ", \"recorded\": " + JsonLabels(v.record.labels) +
      ", \"bench\": " + (v.reason.empty() ? JsonLabels(v.bench_labels) : "null") + ", \"differences\": [";
  // Only the names of the readings are listed; the two texts of each can be looked up under
  // "recorded" and "bench".
  for (std::size_t d = 0; d < v.differences.size(); ++d) json += (d ? ", " : "") + JsonString(v.differences[d].reading);
  return json + "], \"reason\": " + JsonString(v.reason) + "}";
}

std::vector<ProtocolRecord> ReadProtocolFile(const std::string& path) { return ReadProtocolDocumentFile(path).records; }

namespace {

// The start of a file that is not a protocol, shown so much and no more:
// enough to tell what it is, too little to leak what it holds.
constexpr std::size_t kExcerptCharacters = 12;

// Whether some line of the text begins as the column line does.
bool HasColumnLine(std::string_view text) {
  // On a last line without a newline find returns npos, and min turns that into the text's end, so
  // that line is tested too and the loop then stops.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    // A byte order mark would otherwise stand before the n and make the tests below fail.
    if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    if (line.starts_with("n,") || line.starts_with("n;") || line.starts_with("n\t") || line.starts_with("\"n\""))
      return true;
    at = end + 1;
  }
  return false;
}

std::string Excerpt(std::string_view text) {
  std::size_t end = 0, characters = 0;
  // One step takes a lead byte and the continuation bytes (10xxxxxx) after it, so the cut does not
  // fall inside a UTF-8 character: twelve Cyrillic letters take 24 bytes.
  while (end < text.size() && characters < kExcerptCharacters && text[end] != '\n' && text[end] != '\r') {
    ++end, ++characters;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return EscapedControls(text.substr(0, end)) + (end < text.size() ? "…" : "");
}

}  // namespace

ProtocolDocument ReadProtocolDocumentFile(const std::string& path) {
  // One byte beyond the limit is enough for the reader to refuse the size.
  const std::string text = ReadRegularFile(path, kMaxProtocolBytes + 1);
  try {
    return ReadProtocolDocument(text);
  } catch (const ProtocolFileError& error) {
    // An empty or oversized text keeps the parser's own message, and so does one with a column
    // line, which is a protocol with a mistake in it. What remains is described by its excerpt.
    if (!text.empty() && text.size() <= kMaxProtocolBytes && !HasColumnLine(text))
      throw NotAProtocolError(
          EscapedControls(path) + ": " +
          Substituted(
              Translated("twoport::Readings", "это не протокол: в нём нет строки «n,connection,…»; начало файла: «%1»"),
              {Excerpt(text)}));
    throw ProtocolReadError(EscapedControls(path) + ": " + error.what());
  }
}

std::string FailedRecalculationReason(const std::string& error) {
  return Substituted(Translated("twoport::Readings", "стенд не даёт показаний: %1"), {error});
}

std::string SourceOffReason() { return Translated("twoport::Readings", "записана с выключенным источником"); }

std::string DifferenceText(const ReadingDifference& d) {
  return Substituted(Translated("twoport::Readings", "%1 записано «%2», стенд даёт «%3»"),
                     {d.reading, EscapedControls(d.recorded), d.bench});
}

std::vector<RowVerdict> VerifyRecords(std::span<const ProtocolRecord> records) {
  std::vector<RowVerdict> verdicts;
  verdicts.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    RowVerdict v{
        .n = i + 1, .record = records[i], .consistent = true, .bench_labels = {}, .differences = {}, .reason = {}};
    if (!v.record.power_on) {
      // The meters of a switched-off bench read nothing a student could derive from.
      v.consistent = false;
      v.reason = SourceOffReason();
      verdicts.push_back(std::move(v));
      continue;
    }
    const Recalculation bench = RunState(StateOf(v.record));
    if (!bench.succeeded()) {
      v.consistent = false;
      v.reason = FailedRecalculationReason(*bench.error);
      verdicts.push_back(std::move(v));
      continue;
    }
    v.bench_labels = bench.labels;
    for (std::size_t r = 0; r < kReadingCount; ++r) {
      // Labels are compared as texts, not as numbers: "1,68" differs from "1,67", and the text
      // "1,670" would too. One mismatch makes the row inconsistent, but the loop goes on to
      // collect the others.
      if (v.record.labels[r] == bench.labels[r]) continue;
      v.consistent = false;
      v.differences.push_back({kReadingNames[r], v.record.labels[r], bench.labels[r]});
    }
    verdicts.push_back(std::move(v));
  }
  return verdicts;
}

}  // namespace twoport
