#include "ui/protocol/protocol-recovery.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include "exercise/protocol-file.h"
#include "exercise/whole-file.h"
#include "ui/common/whole-file.h"

namespace {

enum class Content { kNone, kNoRows, kRows, kDamaged, kUnusable };

struct Inspection {
  Content content = Content::kNone;
  std::optional<ProtocolRecovery::Restored> restored;
  QString warning;  // for kDamaged and kUnusable: what is wrong, with the path
};

// A file name beside a copy is one path.
constexpr std::size_t kMaxFileNameBytes = 4 * twoport::kKibibyte;
// A lock holds five short lines.
constexpr std::size_t kMaxLockBytes = twoport::kKibibyte;
// Of the lines a damaged copy skipped, so many are named in the warning.
constexpr std::size_t kSkippedNamed = 3;

std::string LocalName(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString FileNameBeside(const QString& path) {
  std::string bytes;
  if (twoport::ReadWholeFile(LocalName(path + QString::fromLatin1(kFileNameSuffix)), kMaxFileNameBytes, bytes) != 0)
    return {};
  return QString::fromStdString(bytes);
}

// Why a copy could not be read, said of the copy.
QString UnreadableCopy(const QString& path, int error) {
  if (error == EISDIR)
    return QCoreApplication::translate("ProtocolRecovery",
                                       "резервная копия «%1» — папка, а не файл; она оставлена как есть")
        .arg(path);
  if (error == twoport::kNotARegularFile)
    return QCoreApplication::translate(
               "ProtocolRecovery",
               "резервная копия «%1» — не обычный файл (канал FIFO, сокет или устройство); она оставлена как есть")
        .arg(path);
  return QCoreApplication::translate("ProtocolRecovery", "резервная копия «%1» не читается: %2")
      .arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

// Reads a recovery copy. A file that cannot be read, is too large or holds
// no readable row is unusable: left as it is, never written over. A damaged
// one gives every row that reads, the lines that do not skipped and named,
// and is kept whole beside as kDamagedSuffix (when `keep_damaged`).
Inspection Inspect(const QString& path, bool keep_damaged) {
  std::string bytes;
  const int error = twoport::ReadWholeFile(LocalName(path), twoport::kMaxProtocolBytes + 1, bytes);
  if (error == ENOENT) return {};
  if (error != 0) return {Content::kUnusable, {}, UnreadableCopy(path, error)};
  if (bytes.empty()) return {Content::kNoRows, {}, {}};
  const QDateTime written = QFileInfo(path).lastModified();
  twoport::SalvagedProtocol salvaged;
  try {
    salvaged = twoport::SalvageProtocol(bytes);
  } catch (const twoport::ProtocolFileError& fault) {
    return {Content::kUnusable,
            {},
            QCoreApplication::translate(
                "ProtocolRecovery",
                "резервная копия «%1» повреждена (%2), ни одна строка в ней не читается; файл оставлен как есть")
                .arg(path, QString::fromUtf8(fault.what()))};
  }
  twoport::ProtocolDocument& document = salvaged.document;
  if (salvaged.skipped.empty()) {
    if (document.records.empty()) return {Content::kNoRows, {}, {}};
    return {Content::kRows,
            ProtocolRecovery::Restored{std::move(document.records), written, FileNameBeside(path),
                                       std::move(document.header), document.signs, std::move(document.calculation)},
            {}};
  }
  QStringList named;
  for (std::size_t i = 0; i < std::min(kSkippedNamed, salvaged.skipped.size()); ++i)
    named << QString::fromStdString(salvaged.skipped[i].why);
  if (salvaged.skipped.size() > kSkippedNamed) named << QStringLiteral("…");
  const QString faults = named.join(QStringLiteral("; "));
  if (document.records.empty()) {
    return {Content::kUnusable,
            {},
            QCoreApplication::translate(
                "ProtocolRecovery",
                "резервная копия «%1» повреждена (%2), ни одна строка в ней не читается; файл оставлен как есть")
                .arg(path, faults)};
  }
  QString kept;
  if (keep_damaged) {
    kept = path + QString::fromLatin1(kDamagedSuffix);
    if (const auto why = WriteWholeFile(kept, bytes)) {
      return {Content::kUnusable,
              {},
              QCoreApplication::translate(
                  "ProtocolRecovery",
                  "резервная копия «%1» повреждена (%2) и не скопирована в «%3»: %4; файл оставлен как есть")
                  .arg(path, faults, kept, *why)};
    }
  }
  const QString counts =
      QCoreApplication::translate("ProtocolRecovery", "восстановлено строк: %1, пропущено повреждённых строк: %2 (%3)")
          .arg(document.records.size())
          .arg(salvaged.skipped.size())
          .arg(faults);
  return {
      Content::kDamaged,
      ProtocolRecovery::Restored{std::move(document.records), written, FileNameBeside(path), std::move(document.header),
                                 document.signs, std::move(document.calculation)},
      keep_damaged
          ? QCoreApplication::translate("ProtocolRecovery",
                                        "резервная копия «%1» повреждена: %2; весь файл сохранён как «%3»")
                .arg(path, counts, kept)
          : QCoreApplication::translate("ProtocolRecovery", "резервная копия «%1» повреждена: %2").arg(path, counts)};
}

// What a lock says of its holder: Qt's lock file, one line each.
struct LockHolder {
  qint64 pid = 0;
  QString application, host;
  QByteArray machine;  // machine-id; empty in a lock of an older Qt
};

std::optional<LockHolder> HolderOf(const QString& lock_path) {
  std::string bytes;
  if (twoport::ReadWholeFile(LocalName(lock_path), kMaxLockBytes, bytes) != 0) return std::nullopt;
  const QList<QByteArray> lines = QByteArray::fromStdString(bytes).split('\n');
  bool number = false;
  LockHolder holder;
  if (lines.size() < 3) return std::nullopt;
  holder.pid = lines[0].toLongLong(&number);
  if (!number || holder.pid <= 0) return std::nullopt;
  holder.application = QString::fromUtf8(lines[1]);
  holder.host = QString::fromUtf8(lines[2]);
  if (lines.size() > 3) holder.machine = lines[3].trimmed();
  return holder;
}

// The name a running process goes by: its program's file name, as Qt names
// a lock's holder; empty when it cannot be told.
QString ProcessName(qint64 pid) {
  const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
  if (!exe.isEmpty()) return QFileInfo(exe).fileName();
  std::string comm;
  if (twoport::ReadWholeFile("/proc/" + std::to_string(pid) + "/comm", kMaxLockBytes, comm) != 0) return {};
  return QString::fromStdString(comm).trimmed();
}

bool Alive(qint64 pid) { return ::kill(pid_t(pid), 0) == 0 || errno == EPERM; }

// A lock this program could not take, judged by its holder: nothing when a
// bench on this computer holds it (its file is that bench's); kStale when
// the holder is not a bench at all (a pid used again by another program);
// else why it cannot be judged: empty or garbage, another computer's by its
// host name, or by its machine-id under the same host name (a cloned PC, a
// shared home folder).
struct Judgement {
  enum Kind { kHeld, kStale, kUnjudged } kind = kHeld;
  QString why;
};

Judgement Judge(const QString& lock_path) {
  const std::optional<LockHolder> holder = HolderOf(lock_path);
  if (!holder) return {Judgement::kUnjudged, QCoreApplication::translate("ProtocolRecovery", "он пуст или повреждён")};
  if (!holder->host.isEmpty() && holder->host != QSysInfo::machineHostName())
    return {Judgement::kUnjudged,
            QCoreApplication::translate("ProtocolRecovery", "его оставила программа на другом компьютере, «%1»")
                .arg(holder->host)};
  if (!holder->machine.isEmpty() && holder->machine != QSysInfo::machineUniqueId()) {
    return {
        Judgement::kUnjudged,
        QCoreApplication::translate("ProtocolRecovery",
                                    "его оставила программа на другом компьютере с тем же именем «%1» "
                                    "(machine-id %2, у этого компьютера %3)")
            .arg(holder->host, QString::fromLatin1(holder->machine), QString::fromLatin1(QSysInfo::machineUniqueId()))};
  }
  if (!Alive(holder->pid)) return {Judgement::kStale, {}};
  const QString running = ProcessName(holder->pid);
  const QString bench = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  if (!running.isEmpty() && running != bench) return {Judgement::kStale, {}};
  return {};
}

// mkdir -p, with the errno of the step that failed.
int MakeFolders(const QString& folder) {
  const QString absolute = QDir(folder).absolutePath();
  QString made;
  for (const QString& part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    made += QLatin1Char('/') + part;
    if (::mkdir(QFile::encodeName(made).constData(), 0777) != 0 && errno != EEXIST) return errno;
  }
  return QFileInfo(absolute).isDir() ? 0 : ENOTDIR;
}

// Whether a file can be written in the folder now: a small one written and
// removed, so that a read-only file system, a folder without permission or
// a full disk is said at start, with its own reason. Nothing in it is
// synced: the test needs no disk, and a sync at every start cost a
// millisecond here and far more on a slow disk.
std::optional<QString> WhyNotWritable(const QString& folder) {
  const QString probe = QDir(folder).filePath(QStringLiteral(".write-test"));
  const QByteArray name = QFile::encodeName(probe);
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return WhyWriteFailed(probe, errno);
  static constexpr char kBytes[] = "twoport-bench\n";
  const ssize_t written = ::write(fd, kBytes, sizeof kBytes - 1);
  const int write_error = written < 0 ? errno : written != ssize_t{sizeof kBytes - 1} ? ENOSPC : 0;
  const int close_error = ::close(fd) != 0 ? errno : 0;
  ::unlink(name.constData());
  if (write_error != 0) return WhyWriteFailed(probe, write_error);
  if (close_error != 0) return WhyWriteFailed(probe, close_error);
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

  bool Pending() const { return whole.has_value() || lent != nullptr || !appended.empty(); }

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
      const bool rewrite = whole.has_value() || lent != nullptr || !in_sync || rows.empty() || !calculation.empty();
      const std::size_t before = rows.size();
      if (whole) rows = std::move(*whole);
      whole.reset();
      const std::vector<twoport::ProtocolRecord>* from = std::exchange(lent, nullptr);
      copying = from != nullptr;
      const twoport::ProtocolHeader head = header;
      const twoport::HandSigns head_signs = signs;
      const twoport::StudentCalculation head_calculation = calculation;
      std::vector<twoport::ProtocolRecord> added = std::move(appended);
      appended.clear();
      writing = true;
      hold.unlock();
      if (from != nullptr) {
        if (from->size() > kRowsMovedFreely && rows.capacity() < twoport::kMaxProtocolRows) {
          rows.reserve(twoport::kMaxProtocolRows);
        }
        // The rows lent, copied here and not on the window's thread; they
        // go back before anything is written, so a slow disk keeps them
        // from their owner no longer than the copy takes.
        rows.assign(from->begin(), from->end());
        hold.lock();
        copying = false;
        returned.notify_all();
        hold.unlock();
      }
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
      // Every failure is told, not only a new one: each recording that did not reach the disk is said.
      const std::function<void()> tell = changed || !why.isEmpty() ? on_error_changed : nullptr;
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
  std::condition_variable wake, done, returned;
  std::optional<std::vector<twoport::ProtocolRecord>> whole;   // handed over: the protocol as it now is
  const std::vector<twoport::ProtocolRecord>* lent = nullptr;  // or lent: the owner's, unchanged until Reclaim
  bool copying = false;                                        // the rows lent are being copied
  std::vector<twoport::ProtocolRecord> appended;               // handed over: rows added at the end since
  std::vector<twoport::ProtocolRecord> rows;                   // what the file is to hold (the writer's)
  twoport::ProtocolHeader header;                              // handed over with `whole`: what goes before the rows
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
  if (folder.isEmpty()) {
    error_ = QCoreApplication::translate("ProtocolRecovery", "нет папки для резервной копии протокола");
    return;
  }
  const QDir dir(folder);
  std::optional<QString> unwritable;
  if (const int error = MakeFolders(folder)) {
    unwritable = WhyWriteFailed(dir.filePath(RecoveryFileName(1)), error);
  } else {
    unwritable = WhyNotWritable(folder);
  }
  bool adopted = false;  // the rows restored are of a copy this program cannot take
  // Rows found after the first: said, and left for the next start.
  const auto another = [this](const QString& path, const Restored& rows) {
    warnings_ << QCoreApplication::translate(
                     "ProtocolRecovery",
                     "ещё одна резервная копия, «%1», хранит строки (%2), записанные %3. Они вернутся при "
                     "следующем запуске, когда строки этого протокола будут сохранены в файл; или откройте «%1» "
                     "командой «Открыть протокол…»")
                     .arg(path)
                     .arg(rows.records.size())
                     .arg(rows.written.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
  };
  // Rows of a copy read without its lock: offered as any copy's, the copy
  // itself never written, unless a copy this program takes holds rows too.
  struct Adoptable {
    QString path;
    Restored rows;
    QString warning, why;
  };
  std::optional<Adoptable> adoptable;
  const auto adopt = [&](const QString& path, Inspection found, const QString& why) {
    if (found.content != Content::kRows && found.content != Content::kDamaged) {
      if (!found.warning.isEmpty()) warnings_ << found.warning;
      return;
    }
    if (adoptable) {
      another(path, *found.restored);
      return;
    }
    adoptable = Adoptable{path, std::move(*found.restored), found.warning, why};
  };
  bool permission = false;
  for (int n = 1; n <= kMaxRecoveryFiles; ++n) {
    const QString path = dir.filePath(RecoveryFileName(n));
    const bool exists = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    if (!exists && (!path_.isEmpty() || unwritable || permission)) continue;  // nothing there to restore
    const QString lock_path = path + QString::fromLatin1(kLockSuffix);
    if (unwritable) {
      // No lock can be made here: the copies are only read.
      if (QFileInfo::exists(lock_path) && Judge(lock_path).kind == Judgement::kHeld) continue;
      adopt(path, Inspect(path, false),
            QCoreApplication::translate("ProtocolRecovery",
                                        "строки резервной копии «%1» восстановлены, но сохранять их в неё нельзя")
                .arg(path));
      continue;
    }
    auto lock = std::make_unique<QLockFile>(lock_path);
    // Only a dead holder frees a lock: a program may keep its file for days.
    lock->setStaleLockTime(0);
    bool locked = lock->tryLock(0);
    if (!locked && lock->error() == QLockFile::LockFailedError) {
      const Judgement judged = Judge(lock_path);
      if (judged.kind == Judgement::kStale) {
        lock->removeStaleLockFile();
        locked = lock->tryLock(0);
      } else if (judged.kind == Judgement::kUnjudged && exists) {
        adopt(path, Inspect(path, false),
              QCoreApplication::translate(
                  "ProtocolRecovery",
                  "резервная копия «%1» заперта файлом «%2», но %3. Её строки восстановлены и сохраняются в "
                  "резервную копию этой программы; «%1» и «%2» оставлены как есть: если программа, которая их "
                  "оставила, не запущена, удалите оба файла")
                  .arg(path, lock_path, judged.why));
        continue;
      }
    }
    if (!locked) {
      permission = permission || lock->error() == QLockFile::PermissionError;
      continue;
    }
    Inspection found = Inspect(path, true);
    if (found.content == Content::kUnusable) {
      warnings_ << found.warning;
      continue;
    }
    if (found.content == Content::kRows || found.content == Content::kDamaged) {
      if (restored_) {
        another(path, *found.restored);
        continue;
      }
      if (!found.warning.isEmpty()) warnings_ << found.warning;
      restored_ = std::move(found.restored);
      in_sync_ = found.content == Content::kRows;
    } else if (!path_.isEmpty()) {
      continue;  // a later file without rows: the first stays this program's
    }
    path_ = path;
    lock_ = std::move(lock);  // lets go of the lock taken before, if any
  }
  if (adoptable && restored_) {
    another(adoptable->path, adoptable->rows);
  } else if (adoptable) {
    if (!adoptable->warning.isEmpty()) warnings_ << adoptable->warning;
    warnings_ << adoptable->why;
    restored_ = std::move(adoptable->rows);
    adopted = true;
  }
  if (path_.isEmpty()) {
    if (unwritable) {
      error_ =
          QCoreApplication::translate("ProtocolRecovery", "резервной копии протокола не будет: %1").arg(*unwritable);
    } else if (permission) {
      error_ = QCoreApplication::translate("ProtocolRecovery",
                                           "нет права записи в папку «%1»: резервной копии протокола нет")
                   .arg(folder);
    } else {
      error_ =
          QCoreApplication::translate("ProtocolRecovery", "все %1 резервных копий в «%2» заняты другими программами")
              .arg(kMaxRecoveryFiles)
              .arg(folder);
    }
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
  // Rows of a copy this program cannot take are in its own copy at once.
  if (adopted) Write(restored_->records, restored_->header, restored_->signs, restored_->calculation);
}

ProtocolRecovery::~ProtocolRecovery() = default;

void ProtocolRecovery::Write(std::vector<twoport::ProtocolRecord> records, twoport::ProtocolHeader header,
                             twoport::HandSigns signs, twoport::StudentCalculation calculation) {
  if (!writer_) return;
  {
    const std::lock_guard<std::mutex> hold(writer_->mutex);
    writer_->whole = std::move(records);
    writer_->lent = nullptr;
    writer_->header = std::move(header);
    writer_->signs = signs;
    writer_->calculation = std::move(calculation);
    writer_->appended.clear();
  }
  writer_->wake.notify_all();
}

void ProtocolRecovery::Lend(const std::vector<twoport::ProtocolRecord>& records, twoport::ProtocolHeader header,
                            twoport::HandSigns signs, twoport::StudentCalculation calculation) {
  if (!writer_) return;
  {
    const std::lock_guard<std::mutex> hold(writer_->mutex);
    writer_->whole.reset();
    writer_->lent = &records;
    writer_->header = std::move(header);
    writer_->signs = signs;
    writer_->calculation = std::move(calculation);
    writer_->appended.clear();
  }
  writer_->wake.notify_all();
}

void ProtocolRecovery::Reclaim() {
  if (!writer_) return;
  std::unique_lock<std::mutex> hold(writer_->mutex);
  // Not taken yet: copied here, as Write would, so that a writer waiting
  // for a slow disk holds nothing up.
  if (writer_->lent != nullptr) writer_->whole = *std::exchange(writer_->lent, nullptr);
  writer_->returned.wait(hold, [this] { return !writer_->copying; });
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
