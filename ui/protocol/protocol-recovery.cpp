#include "ui/protocol/protocol-recovery.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include "exercise/protocol-file.h"
#include "ui/common/whole-file.h"

namespace {

enum class Content { kNone, kNoRows, kRows, kDamaged, kUnusable };

struct Inspection {
  Content content = Content::kNone;
  std::optional<ProtocolRecovery::Restored> restored;
  QString warning;  // for kDamaged and kUnusable: what is wrong, with the path
};

// The header, signs and rows before the first line that does not read: a
// copy cut off by a crash or a full disk keeps every row written whole.
twoport::ProtocolDocument ReadableRows(std::string_view text, const twoport::ProtocolFileError& first) {
  std::size_t line = first.line();
  while (line >= 2) {
    // The text up to the start of that line: its line breaks before it.
    std::size_t cut = 0, breaks = 0;
    while (breaks + 1 < line && cut < text.size()) {
      if (text[cut++] == '\n') ++breaks;
    }
    try {
      return twoport::ReadProtocolDocument(text.substr(0, cut));
    } catch (const twoport::ProtocolFileError& again) {
      if (again.line() >= line) break;
      line = again.line();  // a row that began before, its field running on
    }
  }
  return {};
}

QString FileNameBeside(const QString& path) {
  QFile name(path + QString::fromLatin1(kFileNameSuffix));
  return name.open(QIODevice::ReadOnly) ? QString::fromUtf8(name.readAll()) : QString();
}

// Reads a recovery file whose lock this program holds. A file that cannot
// be read, is too large or holds no readable row is unusable: left as it
// is, never written over. A damaged one whose first rows read gives them,
// and is kept whole beside as kDamagedSuffix.
Inspection Inspect(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return {};
  if (!info.isFile() || info.size() > qint64(twoport::kMaxProtocolBytes)) {
    return {
        Content::kUnusable,
        {},
        QCoreApplication::translate("ProtocolRecovery", "резервная копия «%1» — не файл протокола или больше %2 байт")
            .arg(path)
            .arg(twoport::kMaxProtocolBytes)};
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return {Content::kUnusable,
            {},
            QCoreApplication::translate("ProtocolRecovery", "резервная копия «%1» не читается: %2")
                .arg(path, file.errorString())};
  }
  const QByteArray bytes = file.readAll();
  if (bytes.isEmpty()) return {Content::kNoRows, {}, {}};
  const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
  try {
    twoport::ProtocolDocument document = twoport::ReadProtocolDocument(text);
    if (document.records.empty()) return {Content::kNoRows, {}, {}};
    return {Content::kRows,
            ProtocolRecovery::Restored{std::move(document.records), info.lastModified(), FileNameBeside(path),
                                       std::move(document.header), document.signs, std::move(document.calculation)},
            {}};
  } catch (const twoport::ProtocolFileError& error) {
    twoport::ProtocolDocument readable = ReadableRows(text, error);
    const QString fault = QString::fromUtf8(error.what());
    if (readable.records.empty()) {
      return {Content::kUnusable,
              {},
              QCoreApplication::translate(
                  "ProtocolRecovery",
                  "резервная копия «%1» повреждена (%2), ни одна строка в ней не читается; файл оставлен как есть")
                  .arg(path, fault)};
    }
    const QString kept = path + QString::fromLatin1(kDamagedSuffix);
    QFile::remove(kept);
    if (!QFile::copy(path, kept)) {
      return {Content::kUnusable,
              {},
              QCoreApplication::translate(
                  "ProtocolRecovery",
                  "резервная копия «%1» повреждена (%2) и не скопирована в «%3»; файл оставлен как есть")
                  .arg(path, fault, kept)};
    }
    const std::size_t count = readable.records.size();
    return {Content::kDamaged,
            ProtocolRecovery::Restored{std::move(readable.records), info.lastModified(), FileNameBeside(path),
                                       std::move(readable.header), readable.signs, std::move(readable.calculation)},
            QCoreApplication::translate(
                "ProtocolRecovery",
                "резервная копия «%1» повреждена (%2): восстановлены строки, которые читаются (%3), "
                "весь файл сохранён как «%4»")
                .arg(path, fault)
                .arg(count)
                .arg(kept)};
  }
}

// Why a lock this program could not take is not judged: empty or garbage,
// or another computer's. Nothing for a lock a running program here holds.
std::optional<QString> Unjudged(QLockFile& lock) {
  qint64 pid = 0;
  QString host, application;
  if (!lock.getLockInfo(&pid, &host, &application))
    return QCoreApplication::translate("ProtocolRecovery", "он пуст или повреждён");
  if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
    return QCoreApplication::translate("ProtocolRecovery", "его оставила программа на другом компьютере, «%1»")
        .arg(host);
  }
  return std::nullopt;
}

}  // namespace

QString RecoveryFileName(int n) {
  const QString base = QString::fromLatin1(kRecoveryBaseName);
  return n == 1 ? base + QStringLiteral(".csv") : base + QStringLiteral("-%1.csv").arg(n);
}

// Below this many rows the writer's copy grows as vectors do; moving them costs nothing to speak of.
constexpr std::size_t kRowsMovedFreely = 1000;

// One row as the file holds it after the header: the writer's own line with
// its number.
std::string RowText(const twoport::ProtocolRecord& record, std::size_t number) {
  const std::string alone = twoport::WriteProtocol({record});
  const std::size_t body = alone.find("\r\n") + 2;
  // The row alone is numbered 1: "1,direct,…".
  return std::to_string(number) + alone.substr(body + 1);
}

// The writer thread: takes what was handed over, brings the file up to it
// and tells when it is done. It keeps the rows the file should hold: a row
// appended at the end goes on the end of the file (a journal: one row's
// bytes, however long the protocol), anything else rewrites it whole.
struct ProtocolRecovery::Writer {
  explicit Writer(QString path) : path(std::move(path)), thread([this] { Run(); }) {}
  ~Writer() {
    {
      const std::lock_guard<std::mutex> hold(mutex);
      stop = true;
    }
    wake.notify_all();
    thread.join();  // the last copy handed over is written first
  }

  bool Pending() const { return whole.has_value() || !appended.empty(); }

  // Appends `rows` to the file, or gives why not; a part written is cut off again.
  QString AppendRows(const std::vector<twoport::ProtocolRecord>& rows, std::size_t first_number) {
    std::string bytes;
    for (std::size_t i = 0; i < rows.size(); ++i) bytes += RowText(rows[i], first_number + i);
    return AppendToFile(path, bytes).value_or(QString());
  }

  void Run() {
    std::unique_lock<std::mutex> hold(mutex);
    for (;;) {
      wake.wait(hold, [this] { return stop || Pending(); });
      if (!Pending()) return;  // stopping with nothing left to write
      // The calculation follows the rows: a row cannot go on the end.
      const bool rewrite = whole.has_value() || !in_sync || rows.empty() || !calculation.empty();
      const std::size_t before = rows.size();
      if (whole) rows = std::move(*whole);
      whole.reset();
      const twoport::ProtocolHeader head = header;
      const twoport::HandSigns head_signs = signs;
      const twoport::StudentCalculation head_calculation = calculation;
      std::vector<twoport::ProtocolRecord> added = std::move(appended);
      appended.clear();
      writing = true;
      hold.unlock();
      // Only this thread touches `rows` once it runs. Room for the most
      // rows a protocol holds, made while the file is rewritten anyway: an
      // append never moves the rows (at 100 000 of them that took 30 ms).
      if (rewrite && rows.size() > kRowsMovedFreely && rows.capacity() < twoport::kMaxProtocolRows) {
        rows.reserve(twoport::kMaxProtocolRows);
      }
      rows.insert(rows.end(), added.begin(), added.end());
      QString why;
      if (rows.empty()) {
        QFile file(path);
        if (file.exists() && !file.remove()) {
          why = QCoreApplication::translate("ProtocolRecovery", "резервная копия «%1» не удалена: %2")
                    .arg(path, file.errorString());
        }
      } else {
        const QString failed =
            rewrite ? WriteWholeFile(path, twoport::WriteProtocol(head, rows, head_signs, head_calculation))
                          .value_or(QString())
                    : AppendRows(added, before + 1);
        if (!failed.isEmpty()) {
          why =
              QCoreApplication::translate("ProtocolRecovery", "резервная копия «%1» не записана: %2").arg(path, failed);
        }
      }
      const auto done_at = std::chrono::steady_clock::now();
      hold.lock();
      in_sync = why.isEmpty();
      written_at = done_at;
      writing = false;
      const bool changed = why != error;
      error = why;
      const std::function<void()> tell = changed ? on_error_changed : nullptr;
      done.notify_all();
      if (tell) {
        hold.unlock();
        tell();
        hold.lock();
      }
    }
  }

  const QString path;
  std::mutex mutex;
  std::condition_variable wake, done;
  std::optional<std::vector<twoport::ProtocolRecord>> whole;  // handed over: the protocol as it now is
  std::vector<twoport::ProtocolRecord> appended;              // handed over: rows added at the end since
  std::vector<twoport::ProtocolRecord> rows;                  // what the file is to hold (the writer's)
  twoport::ProtocolHeader header;                             // handed over with `whole`: what goes before the rows
  twoport::HandSigns signs{};
  twoport::StudentCalculation calculation{};
  bool in_sync = false;  // the file holds `rows`: appending is safe
  bool writing = false;
  bool stop = false;
  QString error;
  std::chrono::steady_clock::time_point written_at;
  std::function<void()> on_error_changed;
  std::thread thread;  // last: starts once the rest is built
};

ProtocolRecovery::ProtocolRecovery(const QString& folder) {
  if (folder.isEmpty() || !QDir().mkpath(folder)) {
    error_ =
        QCoreApplication::translate("ProtocolRecovery", "нет папки для резервной копии протокола «%1»").arg(folder);
    return;
  }
  const QDir dir(folder);
  // The first free file is this program's unless a later free one holds
  // rows: a program that has ended left those, and they come back.
  bool permission = false;
  for (int n = 1; n <= kMaxRecoveryFiles && !restored_ && !permission; ++n) {
    const QString path = dir.filePath(RecoveryFileName(n));
    if (!path_.isEmpty() && !QFileInfo::exists(path)) continue;  // nothing there to restore
    const QString lock_path = path + QString::fromLatin1(kLockSuffix);
    auto lock = std::make_unique<QLockFile>(lock_path);
    // Only a dead holder frees a lock: a program may keep its file for days.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
      if (lock->error() == QLockFile::PermissionError) {
        permission = true;
      } else if (const auto why = Unjudged(*lock); why && QFileInfo::exists(path)) {
        warnings_ << QCoreApplication::translate(
                         "ProtocolRecovery",
                         "резервная копия «%1» заперта файлом «%2», но %3. Если программа, которая его "
                         "оставила, не запущена, удалите «%2» и запустите программу снова: строки вернутся. "
                         "Или откройте «%1» командой «Открыть протокол…»")
                         .arg(path, lock_path, *why);
      }
      continue;
    }
    Inspection found = Inspect(path);
    if (!found.warning.isEmpty()) warnings_ << found.warning;
    if (found.content == Content::kUnusable) continue;
    if (found.content == Content::kRows || found.content == Content::kDamaged) {
      restored_ = std::move(found.restored);
      in_sync_ = found.content == Content::kRows;
    } else if (!path_.isEmpty()) {
      continue;  // a later file without rows: the first stays this program's
    }
    path_ = path;
    lock_ = std::move(lock);  // lets go of the lock taken before, if any
  }
  if (path_.isEmpty()) {
    error_ = permission ? QCoreApplication::translate("ProtocolRecovery",
                                                      "нет права записи в папку «%1»: резервной копии протокола нет")
                              .arg(folder)
                        : QCoreApplication::translate("ProtocolRecovery",
                                                      "все %1 резервных копий в «%2» заняты другими программами")
                              .arg(kMaxRecoveryFiles)
                              .arg(folder);
    return;
  }
  writer_ = std::make_unique<Writer>(path_);
  if (restored_) {
    // The file holds these rows: the next row goes on its end.
    const std::lock_guard<std::mutex> hold(writer_->mutex);
    if (restored_->records.size() > kRowsMovedFreely) writer_->rows.reserve(twoport::kMaxProtocolRows);
    writer_->rows = restored_->records;
    writer_->header = restored_->header;
    writer_->signs = restored_->signs;
    writer_->calculation = restored_->calculation;
    writer_->in_sync = in_sync_;  // a damaged file is rewritten at the first change
  }
}

ProtocolRecovery::~ProtocolRecovery() = default;

void ProtocolRecovery::Write(std::vector<twoport::ProtocolRecord> records, twoport::ProtocolHeader header,
                             twoport::HandSigns signs, twoport::StudentCalculation calculation) {
  if (!writer_) return;
  {
    const std::lock_guard<std::mutex> hold(writer_->mutex);
    writer_->whole = std::move(records);
    writer_->header = std::move(header);
    writer_->signs = signs;
    writer_->calculation = std::move(calculation);
    writer_->appended.clear();
  }
  writer_->wake.notify_all();
}

void ProtocolRecovery::Append(twoport::ProtocolRecord record) {
  if (!writer_) return;
  {
    const std::lock_guard<std::mutex> hold(writer_->mutex);
    if (writer_->whole) {
      writer_->whole->push_back(std::move(record));
    } else {
      writer_->appended.push_back(std::move(record));
    }
  }
  writer_->wake.notify_all();
}

std::chrono::steady_clock::time_point ProtocolRecovery::written_at() const {
  if (!writer_) return {};
  const std::lock_guard<std::mutex> hold(writer_->mutex);
  return writer_->written_at;
}

void ProtocolRecovery::SetFileName(const QString& file_name) {
  if (path_.isEmpty()) return;
  const QString name = path_ + QString::fromLatin1(kFileNameSuffix);
  if (file_name.isEmpty()) {
    QFile::remove(name);
    return;
  }
  const QByteArray bytes = file_name.toUtf8();
  WriteWholeFile(name, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

bool ProtocolRecovery::Flush() {
  if (!writer_) return false;
  std::unique_lock<std::mutex> hold(writer_->mutex);
  writer_->done.wait(hold, [this] { return !writer_->Pending() && !writer_->writing; });
  return writer_->error.isEmpty();
}

QString ProtocolRecovery::error() const {
  if (!writer_) return error_;
  const std::lock_guard<std::mutex> hold(writer_->mutex);
  return writer_->error;
}

void ProtocolRecovery::OnErrorChanged(std::function<void()> callback) {
  if (!writer_) return;
  const std::lock_guard<std::mutex> hold(writer_->mutex);
  writer_->on_error_changed = std::move(callback);
}
