#include "tools/whole-file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "bench/translation.h"

namespace twoport {

namespace {

// Writes every byte to `descriptor`: 0, or the errno of the write that
// failed (EIO for one that wrote nothing without saying why).
int WriteAll(int descriptor, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
    done += static_cast<std::size_t>(written);
  }
  return 0;
}

std::string FileFailed(const std::string& path, int error) {
  return Substituted(Translated("twoport::Readings", "%1: не записывается: %2"), {path, std::strerror(error)});
}

}  // namespace

std::optional<std::string> WriteWholeFile(const std::string& path, std::string_view bytes) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // A leading dot keeps the temporary out of a listing.
  std::string temporary = folder + "." + name + ".XXXXXX";
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) return FileFailed(path, errno);
  const auto give_up = [&](int error) {
    ::close(descriptor);
    ::unlink(temporary.c_str());
    return FileFailed(path, error);
  };
  if (const int error = WriteAll(descriptor, bytes)) return give_up(error);
  // mkstemp makes the file for its owner alone; the rest as any new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(descriptor, 0666 & ~mask) != 0 || ::fsync(descriptor) != 0) return give_up(errno);
  if (::close(descriptor) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return FileFailed(path, error);
  }
  return std::nullopt;
}

std::optional<std::string> WriteStandardOutput(std::string_view bytes) {
  constexpr int kOut = STDOUT_FILENO;
  struct stat status {};
  const bool regular = ::fstat(kOut, &status) == 0 && S_ISREG(status.st_mode);
  // Where the output begins: an appending descriptor writes at the end,
  // whatever its offset says before the first write.
  const int flags = regular ? ::fcntl(kOut, F_GETFL) : -1;
  const off_t start = !regular ? -1 : flags >= 0 && (flags & O_APPEND) != 0 ? status.st_size : ::lseek(kOut, 0, SEEK_CUR);
  const int error = WriteAll(kOut, bytes);
  if (error == 0) return std::nullopt;
  // A cut file would pass for a whole one.
  if (regular && start >= 0 && ::ftruncate(kOut, start) != 0)
    return Substituted(Translated("twoport::Readings", "стандартный вывод не записан, и записанное начало не удалено: %1"), {std::strerror(error)});
  return Substituted(Translated("twoport::Readings", "стандартный вывод не записан: %1"), {std::strerror(error)});
}

}  // namespace twoport
