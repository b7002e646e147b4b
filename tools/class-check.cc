#include "tools/class-check.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <map>

#include "bench/translation.h"
#include "exercise/derivation.h"
#include "exercise/protocol-file.h"
#include "tools/assignment-check.h"
#include "tools/header-output.h"
#include "tools/readings-output.h"
#include "tools/teacher-modes.h"

namespace twoport {

namespace {

constexpr int kExitAccepted = 0;

bool IsProtocolName(const std::string& name) {
  constexpr std::string_view kExtension = ".csv";
  if (name.size() <= kExtension.size()) return false;
  std::string end = name.substr(name.size() - kExtension.size());
  std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
  return end == kExtension;
}

// The *.csv in a folder, sorted; nothing when it cannot be listed.
std::vector<std::string> FolderProtocols(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir))
    if (IsProtocolName(entry->d_name)) names.emplace_back(entry->d_name);
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
  for (std::string& name : names) name.insert(0, prefix);
  return names;
}

// The reasons of a read protocol beyond its rows: the tests it lacks.
std::vector<std::string> MissingTests(const std::vector<ProtocolRecord>& records) {
  std::vector<std::string> missing;
  if (records.empty()) {
    missing.push_back(Translated("twoport::Readings", "в протоколе нет измерений"));
    return missing;
  }
  for (const TestKind test : kFourTests) {
    for (const bool c0 : {false, true}) {
      const bool found = std::any_of(records.begin(), records.end(),
                                     [&](const ProtocolRecord& r) { return TestOf(r) == test && r.c0 == c0; });
      if (!found)
        missing.push_back(Substituted(c0 ? Translated("twoport::Readings", "нет опыта %1 с C0")
                                         : Translated("twoport::Readings", "нет опыта %1 без C0"),
                                      {TestKindText(test)}));
    }
  }
  if (std::none_of(records.begin(), records.end(),
                   [](const ProtocolRecord& r) { return TestOf(r) == TestKind::kUnderLoad; }))
    missing.push_back(Translated("twoport::Readings", "нет опыта под нагрузкой"));
  return missing;
}

// A sheet.csv of --assign, told by its first line.
bool IsAssignmentSheet(const std::string& path) {
  constexpr std::size_t kLookedAt = 64;
  try {
    return LooksLikeAssignmentSheet(ReadRegularFile(path, kLookedAt));
  } catch (const ProtocolReadError&) {
    return false;  // the protocol's reader says why
  }
}

std::string RowReason(const RowVerdict& v) {
  std::string reason =
      Substituted(Translated("twoport::Readings", "строка №%1 (%2): "), {std::to_string(v.n), RowName(v.record)});
  if (!v.reason.empty()) return reason + v.reason;
  for (std::size_t i = 0; i < v.differences.size(); ++i) {
    const ReadingDifference& d = v.differences[i];
    reason += (i ? "; " : "") + DifferenceText(d);
  }
  return reason;
}

// The readings of every row, in order: what two copies share.
std::vector<std::array<std::string, kReadingCount>> ReadingsRowByRow(const std::vector<ProtocolRecord>& records) {
  std::vector<std::array<std::string, kReadingCount>> readings;
  readings.reserve(records.size());
  for (const ProtocolRecord& r : records) readings.push_back(r.labels);
  return readings;
}

const char* VerdictWord(FileVerdictKind kind) {
  switch (kind) {
    case FileVerdictKind::kAccepted:
      return "accepted";
    case FileVerdictKind::kNotAccepted:
      return "not_accepted";
    case FileVerdictKind::kSkipped:
      return "skipped";
    case FileVerdictKind::kUnreadable:
      break;
  }
  return "unreadable";
}

std::string VerdictText(FileVerdictKind kind) {
  switch (kind) {
    case FileVerdictKind::kAccepted:
      return Translated("twoport::Readings", "принят");
    case FileVerdictKind::kNotAccepted:
      return Translated("twoport::Readings", "не принят");
    case FileVerdictKind::kSkipped:
      return Translated("twoport::Readings", "пропущен");
    case FileVerdictKind::kUnreadable:
      break;
  }
  return Translated("twoport::Readings", "не читается");
}

std::string JoinedReasons(const FileVerdict& v) {
  std::string joined;
  for (const std::string& reason : v.reasons) joined += (joined.empty() ? "" : "; ") + reason;
  return joined;
}

std::array<std::size_t, 4> Counts(const std::vector<FileVerdict>& verdicts) {
  std::array<std::size_t, 4> counts{};
  for (const FileVerdict& v : verdicts) ++counts[static_cast<std::size_t>(v.kind)];
  return counts;
}

// "Иванов Иван, ЭТ-21, вариант 7": who the header names, the parts it gives.
std::string Who(const ProtocolHeader& header) {
  std::string who;
  const auto add = [&who](const std::string& part) {
    if (!part.empty()) who += (who.empty() ? "" : ", ") + part;
  };
  add(header.student);
  add(header.group);
  if (!header.variant.empty()) add(Substituted(Translated("twoport::Readings", "вариант %1"), {header.variant}));
  return who;
}

void WriteText(const std::vector<FileVerdict>& verdicts, std::ostream& out) {
  for (const FileVerdict& v : verdicts) {
    if (v.kind == FileVerdictKind::kUnreadable || v.kind == FileVerdictKind::kSkipped) continue;
    WriteVerdictsText(v.path, v.header, v.rows, out, v.signs);
    out << "\n";
  }
  const auto counts = Counts(verdicts);
  out << Substituted(Translated("twoport::Readings", "Сводка: файлов %1, принято %2, не принято %3, не читается %4"),
                     {std::to_string(verdicts.size() - counts[3]), std::to_string(counts[0]), std::to_string(counts[1]),
                      std::to_string(counts[2])});
  if (counts[3] > 0) out << Substituted(Translated("twoport::Readings", ", пропущено %1"), {std::to_string(counts[3])});
  out << "\n";
  for (const FileVerdict& v : verdicts) {
    out << EscapedControls(v.path);
    if (const std::string who = Who(v.header); !who.empty()) out << " — " << EscapedControls(who);
    out << ": " << VerdictText(v.kind);
    if (!v.reasons.empty()) out << ": " << EscapedControls(JoinedReasons(v));
    out << "\n";
  }
}

void WriteCsv(const std::vector<FileVerdict>& verdicts, std::ostream& out) {
  out << "file,student,group,variant,verdict,rows,reasons\r\n";
  for (const FileVerdict& v : verdicts)
    out << CsvField(v.path) << "," << CsvField(v.header.student) << "," << CsvField(v.header.group) << ","
        << CsvField(v.header.variant) << "," << VerdictWord(v.kind) << "," << v.records.size() << ","
        << CsvField(JoinedReasons(v)) << "\r\n";
}

void WriteJson(const std::vector<FileVerdict>& verdicts, std::ostream& out) {
  out << "{\n  \"files\": [";
  for (std::size_t i = 0; i < verdicts.size(); ++i) {
    const FileVerdict& v = verdicts[i];
    out << (i ? ",\n    " : "\n    ") << "{\"file\": " << JsonString(v.path) << ", \"header\": " << HeaderJson(v.header)
        << (v.signs != HandSigns{} ? ", \"signs_by_hand\": " + HandSignsJson(v.signs) : std::string())
        << ", \"verdict\": \"" << VerdictWord(v.kind) << "\", \"reasons\": [";
    for (std::size_t r = 0; r < v.reasons.size(); ++r) out << (r ? ", " : "") << JsonString(v.reasons[r]);
    out << "], \"rows\": ";
    if (v.kind == FileVerdictKind::kUnreadable || v.kind == FileVerdictKind::kSkipped) {
      out << "null}";
      continue;
    }
    out << "[";
    for (std::size_t r = 0; r < v.rows.size(); ++r) out << (r ? ",\n      " : "\n      ") << RowJson(v.rows[r]);
    out << (v.rows.empty() ? "]}" : "\n    ]}");
  }
  const auto counts = Counts(verdicts);
  out << (verdicts.empty() ? "]" : "\n  ]") << ",\n  \"accepted\": " << counts[0] << ", \"not_accepted\": " << counts[1]
      << ", \"unreadable\": " << counts[2] << ", \"skipped\": " << counts[3] << "\n}\n";
}

}  // namespace

std::vector<ClassFile> ProtocolPaths(const std::vector<std::string>& paths) {
  std::vector<ClassFile> files;
  for (const std::string& path : paths) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
      const std::vector<std::string> inside = FolderProtocols(path);
      if (inside.empty()) files.push_back({.path = path, .in_folder = false});  // told as a folder, not a protocol
      for (const std::string& file : inside) files.push_back({.path = file, .in_folder = true});
    } else {
      files.push_back({.path = path, .in_folder = false});
    }
  }
  return files;
}

std::vector<FileVerdict> CheckClass(const std::vector<ClassFile>& files, const std::vector<Assignment>* sheet) {
  std::vector<FileVerdict> verdicts;
  // For each verdict, the sheet's row its header names, when checked against one.
  std::vector<std::optional<std::size_t>> assigned;
  for (const ClassFile& file : files) {
    const std::string& path = file.path;
    FileVerdict v{.path = path,
                  .kind = FileVerdictKind::kAccepted,
                  .header = {},
                  .signs = {},
                  .records = {},
                  .rows = {},
                  .reasons = {}};
    assigned.emplace_back();
    if (file.in_folder && IsAssignmentSheet(path)) {
      v.kind = FileVerdictKind::kSkipped;
      v.reasons.push_back(Translated("twoport::Readings", "лист заданий (--assign), а не протокол"));
      verdicts.push_back(std::move(v));
      continue;
    }
    try {
      ProtocolDocument document = ReadProtocolDocumentFile(path);
      v.header = std::move(document.header);
      v.signs = document.signs;
      v.records = std::move(document.records);
    } catch (const ProtocolReadError& error) {
      v.kind = FileVerdictKind::kUnreadable;
      // The message begins with the file's name, which the summary shows apart.
      const std::string what = error.what();
      const std::string named = EscapedControls(path) + ": ";
      v.reasons.push_back(what.starts_with(named) ? what.substr(named.size()) : what);
      verdicts.push_back(std::move(v));
      continue;
    }
    v.rows = VerifyRecords(v.records);
    for (const RowVerdict& row : v.rows)
      if (!row.consistent) v.reasons.push_back(RowReason(row));
    for (std::string& reason : MissingTests(v.records)) v.reasons.push_back(std::move(reason));
    if (sheet != nullptr) {
      std::string why;
      assigned.back() = AssignedRow(*sheet, v.header, why);
      for (std::string& reason : AssignmentReasons(*sheet, v.header, v.records)) v.reasons.push_back(std::move(reason));
    }
    verdicts.push_back(std::move(v));
  }

  // Copies: the same readings row for row, in files that have rows.
  std::map<std::vector<std::array<std::string, kReadingCount>>, std::vector<std::size_t>> by_readings;
  for (std::size_t i = 0; i < verdicts.size(); ++i)
    if (!verdicts[i].records.empty()) by_readings[ReadingsRowByRow(verdicts[i].records)].push_back(i);
  for (const auto& [readings, group] : by_readings) {
    if (group.size() < 2) continue;
    for (const std::size_t i : group)
      for (const std::size_t other : group)
        if (other != i)
          verdicts[i].reasons.push_back(Substituted(
              Translated("twoport::Readings", "те же показания, строка в строку, что в %1"), {verdicts[other].path}));
  }
  // With a sheet a variant is one student's: two protocols of one are both named.
  std::map<std::size_t, std::vector<std::size_t>> by_variant;
  for (std::size_t i = 0; i < verdicts.size(); ++i)
    if (assigned[i]) by_variant[*assigned[i]].push_back(i);
  for (const auto& [row, group] : by_variant) {
    if (group.size() < 2) continue;
    for (const std::size_t i : group)
      for (const std::size_t other : group)
        if (other != i)
          verdicts[i].reasons.push_back(Substituted(Translated("twoport::Readings", "вариант %1 сдан и в %2"),
                                                    {std::to_string((*sheet)[row].variant), verdicts[other].path}));
  }

  for (FileVerdict& v : verdicts)
    if (v.kind == FileVerdictKind::kAccepted && !v.reasons.empty()) v.kind = FileVerdictKind::kNotAccepted;
  return verdicts;
}

int ClassExitStatus(const std::vector<FileVerdict>& verdicts) {
  const auto counts = Counts(verdicts);
  if (counts[2] > 0) return kExitCannotRead;
  return counts[1] > 0 ? kExitNotTheBench : kExitAccepted;
}

void WriteClassVerdicts(const std::vector<FileVerdict>& verdicts, OutputFormat format, std::ostream& out) {
  switch (format) {
    case OutputFormat::kText:
      WriteText(verdicts, out);
      break;
    case OutputFormat::kCsv:
      WriteCsv(verdicts, out);
      break;
    case OutputFormat::kJson:
      WriteJson(verdicts, out);
      break;
  }
}

}  // namespace twoport
