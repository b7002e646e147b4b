#include "ui/shell/whole-file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

// A descriptor closed on every way out; Close() reports what close(2) says,
// as a network file system may tell only there that the data did not fit.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

// 0 when every byte went, else errno.
int WriteAll(int fd, std::string_view bytes) {
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, at, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    at += written;
    left -= std::size_t(written);
  }
  return 0;
}

// A new file beside `target`, hidden, with a name nothing else uses; created
// with 0666 so that the umask gives it the permissions a new file gets.
int CreateBeside(const QByteArray& target, QByteArray& name) {
  const qsizetype slash = target.lastIndexOf('/');
  const QByteArray folder = slash < 0 ? QByteArray(".") : target.left(slash == 0 ? 1 : slash);
  const QByteArray base = target.mid(slash + 1);
  for (int attempt = 0;; ++attempt) {
    name = folder + "/." + base + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".part";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST || attempt == 100) return fd;
  }
}

// 0 when written, else errno.
int Write(const QString& path, std::string_view bytes) {
  QByteArray target = QFile::encodeName(path);
  // A link stays a link: the file it names is the one replaced.
  const QFileInfo info(path);
  if (info.isSymLink()) target = QFile::encodeName(info.symLinkTarget());
  struct stat was {};
  const bool exists = ::stat(target.constData(), &was) == 0;
  if (exists && S_ISDIR(was.st_mode)) return EISDIR;
  if (exists && !S_ISREG(was.st_mode)) {
    Descriptor device(::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (device.get() < 0) return errno;
    if (const int error = WriteAll(device.get(), bytes)) return error;
    return device.Close() ? 0 : errno;
  }
  // A file nobody may write is not replaced, not even by root.
  if (exists && (was.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  if (exists && ::access(target.constData(), W_OK) != 0) return errno;

  QByteArray part;
  Descriptor file(CreateBeside(target, part));
  if (file.get() < 0) return errno;
  int error = WriteAll(file.get(), bytes);
  if (error == 0 && exists && ::fchmod(file.get(), was.st_mode & 07777) != 0) error = errno;
  // On the disk before the rename, so that a crash leaves the old file or the new one.
  if (error == 0 && ::fsync(file.get()) != 0 && errno != EINVAL) error = errno;
  if (error == 0 && !file.Close()) error = errno;
  if (error == 0 && ::rename(part.constData(), target.constData()) != 0) error = errno;
  if (error != 0) ::unlink(part.constData());
  return error;
}

// 0 when appended and synced, else errno; a part written is cut off again.
int Append(const QString& path, std::string_view bytes) {
  const QByteArray name = QFile::encodeName(path);
  Descriptor file(::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
  if (file.get() < 0) return errno;
  struct stat was {};
  if (::fstat(file.get(), &was) != 0) return errno;
  // A file nobody may write is not written, not even by root.
  if (S_ISREG(was.st_mode) && (was.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  int error = WriteAll(file.get(), bytes);
  // On the disk, not in a cache, as a whole copy is before its rename.
  if (error == 0 && ::fdatasync(file.get()) != 0 && errno != EINVAL) error = errno;
  if (error != 0 && S_ISREG(was.st_mode)) (void)::ftruncate(file.get(), was.st_size);
  if (error == 0 && !file.Close()) error = errno;
  return error;
}

QString Tr(const char* text) { return QCoreApplication::translate("WholeFile", text); }

}  // namespace

std::optional<QString> WriteWholeFile(const QString& path, std::string_view bytes) {
  if (const int error = Write(path, bytes)) return WhyWriteFailed(path, error);
  return std::nullopt;
}

std::optional<QString> AppendToFile(const QString& path, std::string_view bytes) {
  if (const int error = Append(path, bytes)) return WhyWriteFailed(path, error);
  return std::nullopt;
}

QString WhyWriteFailed(const QString& path, int error) {
  const QFileInfo target(path);
  switch (error) {
    case EISDIR:
      return Tr(QT_TRANSLATE_NOOP("WholeFile", "на этом месте папка"));
    case ENOENT:
    case ENOTDIR: {
      // Up to the nearest part of the path that exists: a file in the way, or none.
      QFileInfo folder(target.absolutePath());
      while (!folder.exists() && !folder.isRoot() && folder.absolutePath() != folder.absoluteFilePath()) {
        folder = QFileInfo(folder.absolutePath());
      }
      if (folder.exists() && !folder.isDir()) {
        return Tr(QT_TRANSLATE_NOOP("WholeFile", "«%1» — файл, а не папка")).arg(folder.absoluteFilePath());
      }
      return Tr(QT_TRANSLATE_NOOP("WholeFile", "папки «%1» нет")).arg(target.absolutePath());
    }
    case EACCES:
    case EPERM:
      if (target.exists() && !target.isDir() &&
          (target.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)) == 0) {
        return Tr(QT_TRANSLATE_NOOP("WholeFile", "файл «%1» только для чтения")).arg(target.absoluteFilePath());
      }
      if (target.exists() && QFileInfo(target.absolutePath()).isWritable()) {
        return Tr(QT_TRANSLATE_NOOP("WholeFile", "нет права записи в файл «%1»")).arg(target.absoluteFilePath());
      }
      return Tr(QT_TRANSLATE_NOOP("WholeFile", "нет права записи в папку «%1»")).arg(target.absolutePath());
    case EROFS:
      return Tr(QT_TRANSLATE_NOOP("WholeFile", "папка «%1» на файловой системе только для чтения"))
          .arg(target.absolutePath());
    case ENOSPC:
    case EDQUOT:
      return Tr(QT_TRANSLATE_NOOP("WholeFile", "запись прервалась: на диске нет места"));
    case EFBIG:
      return Tr(QT_TRANSLATE_NOOP("WholeFile", "запись прервалась: файл больше, чем позволяет система"));
    case ENAMETOOLONG:
      return Tr(QT_TRANSLATE_NOOP("WholeFile", "слишком длинное имя файла"));
  }
  //: %1: the system's own words, which it may give in English only
  return Tr(QT_TRANSLATE_NOOP("WholeFile", "ошибка записи (%1)")).arg(QString::fromLocal8Bit(std::strerror(error)));
}
