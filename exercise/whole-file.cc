#include "exercise/whole-file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bench/translation.h"

namespace twoport {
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

// The folder part of a path: "a/b.csv" -> "a", "/b.csv" -> "/", "b.csv" -> ".".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string Absolute(const std::string& path) {
  if (path.starts_with('/')) return path;
  char here[PATH_MAX];
  if (::getcwd(here, sizeof here) == nullptr) return path;
  std::string absolute = here;
  if (!absolute.ends_with('/')) absolute += '/';
  return absolute + path;
}

// A link stays a link: the file it names is the one replaced, even a file
// that does not exist yet.
std::string LinkTarget(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    std::string target = resolved;
    std::free(resolved);
    return target;
  }
  char named[PATH_MAX];
  const ssize_t length = ::readlink(path.c_str(), named, sizeof named - 1);
  if (length <= 0) return path;
  const std::string target(named, std::size_t(length));
  return target.starts_with('/') ? target : FolderOf(path) + "/" + target;
}

// A new file beside `target`, hidden, with a name nothing else uses; it gets
// the permissions a new file gets under the umask.
int CreateBeside(const std::string& target, std::string& name) {
  const std::size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  name = FolderOf(target) + "/." + base + ".XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return fd;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd, 0666 & ~mask) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(name.c_str());
    errno = error;
    return -1;
  }
  return fd;
}

// Each text is marked with its context where it stands, for lupdate.
std::string Tr(const char* text) { return Translated("twoport::WholeFile", text); }

}  // namespace

int ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes) {
  bytes.clear();
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return errno;
  if (S_ISDIR(status.st_mode)) return EISDIR;
  if (!S_ISREG(status.st_mode)) return kNotARegularFile;
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.get() < 0) return errno;
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return kNotARegularFile;
  constexpr std::size_t kChunk = std::size_t{64} * 1024;
  while (bytes.size() < limit) {
    const std::size_t old_size = bytes.size();
    bytes.resize(std::min(limit, old_size + kChunk));
    const ssize_t got = ::read(file.get(), bytes.data() + old_size, bytes.size() - old_size);
    bytes.resize(old_size + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) break;
  }
  return 0;
}

int WriteAllBytes(int descriptor, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
    done += static_cast<std::size_t>(written);
  }
  return 0;
}

int WriteWholeFile(const std::string& path, std::string_view bytes) {
  const std::string target = LinkTarget(path);
  struct stat was {};
  const bool exists = ::stat(target.c_str(), &was) == 0;
  if (exists && S_ISDIR(was.st_mode)) return EISDIR;
  if (exists && !S_ISREG(was.st_mode)) {
    Descriptor device(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (device.get() < 0) return errno;
    if (const int error = WriteAllBytes(device.get(), bytes)) return error;
    return device.Close() ? 0 : errno;
  }
  // A file nobody may write is not replaced, not even by root.
  if (exists && (was.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  if (exists && ::access(target.c_str(), W_OK) != 0) return errno;

  std::string part;
  Descriptor file(CreateBeside(target, part));
  if (file.get() < 0) return errno;
  int error = WriteAllBytes(file.get(), bytes);
  if (error == 0 && exists && ::fchmod(file.get(), was.st_mode & 07777) != 0) error = errno;
  // On the disk before the rename, so that a crash leaves the old file or the new one.
  if (error == 0 && ::fsync(file.get()) != 0 && errno != EINVAL) error = errno;
  if (error == 0 && !file.Close()) error = errno;
  if (error == 0 && ::rename(part.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(part.c_str());
  return error;
}

int AppendToFile(const std::string& path, std::string_view bytes) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
  if (file.get() < 0) return errno;
  struct stat was {};
  if (::fstat(file.get(), &was) != 0) return errno;
  // A file nobody may write is not written, not even by root.
  if (S_ISREG(was.st_mode) && (was.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  int error = WriteAllBytes(file.get(), bytes);
  // On the disk, not in a cache, as a whole copy is before its rename.
  if (error == 0 && ::fdatasync(file.get()) != 0 && errno != EINVAL) error = errno;
  // A cut-off row would read back as a damaged journal.
  if (error != 0 && S_ISREG(was.st_mode)) (void)::ftruncate(file.get(), was.st_size);
  if (error == 0 && !file.Close()) error = errno;
  return error;
}

std::string WhyWriteFailed(const std::string& path, int error) {
  const std::string target = Absolute(path);
  const std::string folder = FolderOf(target);
  struct stat status {};
  const bool exists = ::stat(target.c_str(), &status) == 0;
  switch (error) {
    case EISDIR:
      return Tr(TWOPORT_TRANSLATABLE("twoport::WholeFile", "на этом месте папка"));
    case ENOENT:
    case ENOTDIR: {
      // Up to the nearest part of the path that exists: a file in the way, or none.
      std::string nearest = folder;
      struct stat part {};
      while (::stat(nearest.c_str(), &part) != 0 && nearest != "/") nearest = FolderOf(nearest);
      if (::stat(nearest.c_str(), &part) == 0 && !S_ISDIR(part.st_mode)) {
        return Substituted(Tr(TWOPORT_TRANSLATABLE("twoport::WholeFile", "«%1» — файл, а не папка")), {nearest});
      }
      return Substituted(Tr(TWOPORT_TRANSLATABLE("twoport::WholeFile", "папки «%1» нет")), {folder});
    }
    case EACCES:
    case EPERM:
      if (exists && !S_ISDIR(status.st_mode) && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return Substituted(Tr(TWOPORT_TRANSLATABLE("twoport::WholeFile", "файл «%1» только для чтения")), {target});
      }
      if (exists && ::access(folder.c_str(), W_OK) == 0) {
        return Substituted(Tr(TWOPORT_TRANSLATABLE("twoport::WholeFile", "нет права записи в файл «%1»")), {target});
      }
      return Substituted(Tr(TWOPORT_TRANSLATABLE("twoport::WholeFile", "нет права записи в папку «%1»")), {folder});
    case EROFS:
      return Substituted(
          Tr(TWOPORT_TRANSLATABLE("twoport::WholeFile", "папка «%1» на файловой системе только для чтения")), {folder});
    case ENAMETOOLONG:
      return Tr(TWOPORT_TRANSLATABLE("twoport::WholeFile", "слишком длинное имя файла"));
  }
  return WriteFailureReason(error);
}

std::string WriteFailureReason(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return Tr(TWOPORT_TRANSLATABLE("twoport::WholeFile", "запись прервалась: на диске нет места"));
    case EFBIG:
      return Tr(TWOPORT_TRANSLATABLE("twoport::WholeFile", "запись прервалась: файл больше, чем позволяет система"));
  }
  //: %1: the system's own words, which it may give in English only
  return Substituted(Tr(TWOPORT_TRANSLATABLE("twoport::WholeFile", "ошибка записи (%1)")), {std::strerror(error)});
}

}  // namespace twoport
