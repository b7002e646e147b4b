#include "ui/protocol/protocol-recovery.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include "exercise/protocol-file.h"
#include "ui/shell/whole-file.h"

namespace {

enum class Content { kNone, kNoRows, kRows, kUnusable };

struct Inspection {
  Content content = Content::kNone;
  std::optional<ProtocolRecovery::Restored> restored;
};

// Reads a recovery file whose lock this program holds. A file that cannot be
// read, is too large or is not a protocol is unusable: left as it is, never
// written over.
Inspection Inspect(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return {};
  if (!info.isFile() || info.size() > qint64(twoport::kMaxProtocolBytes)) return {Content::kUnusable, {}};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {Content::kUnusable, {}};
  const QByteArray bytes = file.readAll();
  if (bytes.isEmpty()) return {Content::kNoRows, {}};
  try {
    std::vector<twoport::ProtocolRecord> records =
        twoport::ReadProtocol(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (records.empty()) return {Content::kNoRows, {}};
    QFile name(path + QString::fromLatin1(kFileNameSuffix));
    QString file_name;
    if (name.open(QIODevice::ReadOnly)) file_name = QString::fromUtf8(name.readAll());
    return {Content::kRows, ProtocolRecovery::Restored{std::move(records), info.lastModified(), file_name}};
  } catch (const twoport::ProtocolFileError&) {
    return {Content::kUnusable, {}};
  }
}

}  // namespace

QString RecoveryFileName(int n) {
  const QString base = QString::fromLatin1(kRecoveryBaseName);
  return n == 1 ? base + QStringLiteral(".csv") : base + QStringLiteral("-%1.csv").arg(n);
}

// The writer thread: takes the newest copy handed over, writes it, and
// tells when it is done.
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

  void Run() {
    std::unique_lock<std::mutex> hold(mutex);
    for (;;) {
      wake.wait(hold, [this] { return stop || pending.has_value(); });
      if (!pending) return;  // stopping with nothing left to write
      std::vector<twoport::ProtocolRecord> records = std::move(*pending);
      pending.reset();
      writing = true;
      hold.unlock();
      QString why;
      if (records.empty()) {
        QFile file(path);
        if (file.exists() && !file.remove()) {
          why = QCoreApplication::translate("ProtocolRecovery", "резервная копия «%1» не удалена: %2")
                    .arg(path, file.errorString());
        }
      } else if (const auto failed = WriteWholeFile(path, twoport::WriteProtocol(records))) {
        why = QCoreApplication::translate("ProtocolRecovery", "резервная копия «%1» не записана: %2").arg(path, *failed);
      }
      hold.lock();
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
  std::optional<std::vector<twoport::ProtocolRecord>> pending;
  bool writing = false;
  bool stop = false;
  QString error;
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
  for (int n = 1; n <= kMaxRecoveryFiles && !restored_; ++n) {
    const QString path = dir.filePath(RecoveryFileName(n));
    if (!path_.isEmpty() && !QFileInfo::exists(path)) continue;  // nothing there to restore
    auto lock = std::make_unique<QLockFile>(path + QString::fromLatin1(kLockSuffix));
    // Only a dead holder frees a lock: a program may keep its file for days.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) continue;
    Inspection found = Inspect(path);
    if (found.content == Content::kUnusable) continue;
    if (found.content == Content::kRows) {
      restored_ = std::move(found.restored);
    } else if (!path_.isEmpty()) {
      continue;  // a later file without rows: the first stays this program's
    }
    path_ = path;
    lock_ = std::move(lock);  // lets go of the lock taken before, if any
  }
  if (path_.isEmpty()) {
    error_ = QCoreApplication::translate("ProtocolRecovery",
                                         "все %1 резервных копий в «%2» заняты другими программами")
                 .arg(kMaxRecoveryFiles)
                 .arg(folder);
    return;
  }
  writer_ = std::make_unique<Writer>(path_);
}

ProtocolRecovery::~ProtocolRecovery() = default;

void ProtocolRecovery::Write(std::vector<twoport::ProtocolRecord> records) {
  if (!writer_) return;
  {
    const std::lock_guard<std::mutex> hold(writer_->mutex);
    writer_->pending = std::move(records);
  }
  writer_->wake.notify_all();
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
  writer_->done.wait(hold, [this] { return !writer_->pending && !writer_->writing; });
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
