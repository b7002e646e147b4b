#include "tools/protocol-check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bench/memory-bench.h"
#include "exercise/protocol-file.h"
#include "tools/header-output.h"
#include "tools/readings-output.h"

namespace twoport {

namespace {

constexpr std::array<const char*, kReadingCount> kReadingNames = {"U1", "I1", "U2", "I2", "P"};

[[noreturn]] void FailToRead(const std::string& path, int error) {
  std::string why;
  switch (error) {
    case ENOENT: why = "нет такого файла"; break;
    case EACCES: why = "нет прав на чтение файла"; break;
    case EISDIR: why = "это каталог, а не файл протокола"; break;
    default: why = std::string("файл не читается: ") + std::strerror(error); break;
  }
  throw ProtocolReadError(path + ": " + why);
}

// The file's bytes, at most `limit` of them.
std::string ReadAtMost(const std::string& path, std::size_t limit) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) FailToRead(path, errno);
  if (S_ISDIR(status.st_mode)) FailToRead(path, EISDIR);
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) FailToRead(path, errno);
  std::string text;
  constexpr std::size_t kChunk = 64 * 1024;
  while (text.size() < limit) {
    const std::size_t old_size = text.size();
    text.resize(std::min(limit, old_size + kChunk));
    const ssize_t got = ::read(descriptor, text.data() + old_size, text.size() - old_size);
    if (got < 0 && errno == EINTR) {
      text.resize(old_size);
      continue;
    }
    if (got < 0) {
      const int error = errno;
      ::close(descriptor);
      FailToRead(path, error);
    }
    text.resize(old_size + static_cast<std::size_t>(got));
    if (got == 0) break;
  }
  ::close(descriptor);
  return text;
}

std::string TestAndC0(const ProtocolRecord& record) {
  return TestName(record) + ", " + std::string(ConnectionName(record.connection)) +
         (record.c0 ? ", с C0" : ", без C0");
}

void WriteText(const std::string& file, const ProtocolHeader& header, const HandSigns& signs,
               std::span<const RowVerdict> verdicts, std::ostream& out) {
  out << file << ": строк с измерениями " << verdicts.size() << "\n" << HeaderText(header) << HandSignsText(signs);
  std::size_t differing = 0;
  for (const RowVerdict& v : verdicts) {
    out << "№" << v.n << " " << TestAndC0(v.record) << ": ";
    if (v.consistent) {
      out << "показания стенда\n";
      continue;
    }
    ++differing;
    out << "не показания стенда: ";
    if (!v.reason.empty()) out << v.reason;
    for (std::size_t i = 0; i < v.differences.size(); ++i) {
      const ReadingDifference& d = v.differences[i];
      out << (i ? "; " : "") << d.reading << " записано «" << d.recorded << "», стенд даёт «" << d.bench << "»";
    }
    out << "\n";
  }
  if (verdicts.empty()) {
    out << "Итог: в протоколе нет измерений\n";
  } else if (differing == 0) {
    out << "Итог: все строки (" << verdicts.size() << ") — показания стенда\n";
  } else {
    out << "Итог: не показания стенда в " << differing << " из " << verdicts.size() << " строк\n";
  }
}

void WriteCsv(const ProtocolHeader& header, const HandSigns& signs, std::span<const RowVerdict> verdicts,
              std::ostream& out) {
  if (!header.empty() || signs != HandSigns{}) out << HeaderCsv(header) << HandSignsCsv(signs) << "\r\n";
  out << "n,test,connection,c0,consistent";
  for (const char* name : kReadingNames) out << "," << name;
  for (const char* name : kReadingNames) out << ",bench_" << name;
  out << ",reason\r\n";
  for (const RowVerdict& v : verdicts) {
    out << v.n << "," << CsvField(TestName(v.record)) << ","
        << (v.record.connection == Connection::kDirect ? "direct" : "reverse") << "," << (v.record.c0 ? 1 : 0) << ","
        << (v.consistent ? 1 : 0);
    for (const std::string& label : v.record.labels) out << "," << CsvField(label);
    for (const std::string& label : v.bench_labels) out << "," << CsvField(label);
    out << "," << CsvField(v.reason) << "\r\n";
  }
}

std::string JsonLabels(const std::array<std::string, kReadingCount>& labels) {
  std::string json = "{";
  for (std::size_t r = 0; r < kReadingCount; ++r)
    json += (r ? ", " : "") + JsonString(kReadingNames[r]) + ": " + JsonString(labels[r]);
  return json + "}";
}

void WriteJson(const std::string& file, const ProtocolHeader& header, const HandSigns& signs,
               std::span<const RowVerdict> verdicts, std::ostream& out) {
  bool consistent = true;
  for (const RowVerdict& v : verdicts) consistent = consistent && v.consistent;
  out << "{\n  \"file\": " << JsonString(file) << ",\n  \"header\": " << HeaderJson(header)
      << (signs != HandSigns{} ? ",\n  \"signs_by_hand\": " + HandSignsJson(signs) : std::string())
      << ",\n  \"consistent\": " << (consistent ? "true" : "false")
      << ",\n  \"rows\": [";
  for (std::size_t i = 0; i < verdicts.size(); ++i) {
    const RowVerdict& v = verdicts[i];
    out << (i ? ",\n    " : "\n    ") << "{\"n\": " << v.n << ", \"test\": " << JsonString(TestName(v.record))
        << ", \"connection\": " << (v.record.connection == Connection::kDirect ? "\"direct\"" : "\"reverse\"")
        << ", \"c0\": " << (v.record.c0 ? "true" : "false") << ", \"consistent\": " << (v.consistent ? "true" : "false")
        << ", \"recorded\": " << JsonLabels(v.record.labels) << ", \"bench\": ";
    out << (v.reason.empty() ? JsonLabels(v.bench_labels) : "null") << ", \"differences\": [";
    for (std::size_t d = 0; d < v.differences.size(); ++d) out << (d ? ", " : "") << JsonString(v.differences[d].reading);
    out << "], \"reason\": " << JsonString(v.reason) << "}";
  }
  out << (verdicts.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

}  // namespace

std::vector<ProtocolRecord> ReadProtocolFile(const std::string& path) {
  return ReadProtocolDocumentFile(path).records;
}

ProtocolDocument ReadProtocolDocumentFile(const std::string& path) {
  // One byte beyond the limit is enough for the reader to refuse the size.
  const std::string text = ReadAtMost(path, kMaxProtocolBytes + 1);
  try {
    return ReadProtocolDocument(text);
  } catch (const ProtocolFileError& error) {
    throw ProtocolReadError(path + ": " + error.what());
  }
}

std::string FailedRecalculationReason(const std::string& error) { return "стенд не даёт показаний: " + error; }

std::vector<RowVerdict> VerifyRecords(std::span<const ProtocolRecord> records) {
  std::vector<RowVerdict> verdicts;
  verdicts.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    RowVerdict v{.n = i + 1, .record = records[i], .consistent = true, .bench_labels = {}, .differences = {}, .reason = {}};
    if (!v.record.power_on) {
      // The meters of a switched-off bench read nothing a student could derive from.
      v.consistent = false;
      v.reason = kSourceOffReason;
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
      if (v.record.labels[r] == bench.labels[r]) continue;
      v.consistent = false;
      v.differences.push_back({kReadingNames[r], v.record.labels[r], bench.labels[r]});
    }
    verdicts.push_back(std::move(v));
  }
  return verdicts;
}

void WriteVerdicts(const std::string& file, std::span<const RowVerdict> verdicts, OutputFormat format,
                   std::ostream& out) {
  WriteVerdicts(file, ProtocolHeader{}, verdicts, format, out);
}

void WriteVerdicts(const std::string& file, const ProtocolHeader& header, std::span<const RowVerdict> verdicts,
                   OutputFormat format, std::ostream& out, const HandSigns& signs) {
  switch (format) {
    case OutputFormat::kText: WriteText(file, header, signs, verdicts, out); break;
    case OutputFormat::kCsv: WriteCsv(header, signs, verdicts, out); break;
    case OutputFormat::kJson: WriteJson(file, header, signs, verdicts, out); break;
  }
}

}  // namespace twoport
