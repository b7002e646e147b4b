/*
 * Puts bytes in a temporary file, sets its mode, flushes it with fsync and closes it, then renames
 * it onto the target, so the name moves only after the data is flushed. Any failure before that
 * returns the Failed text, with the temporary unlinked if it was created.
 */
#include "tools/whole-file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace twoport {

namespace {

std::string Failed(const std::string& path, int error) {
  return path + ": не записывается: " + std::strerror(error);
}

}  // namespace

std::optional<std::string> WriteWholeFile(const std::string& path, std::string_view bytes) {
  // For "a/b.csv" the folder is "a/" and the name "b.csv"; without a slash the folder stays empty.
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // A leading dot keeps the temporary out of a listing.
  std::string temporary = folder + "." + name + ".XXXXXX";
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) return Failed(path, errno);
  // Takes the error by value, because close and unlink may overwrite errno.
  const auto give_up = [&](int error) {
    ::close(descriptor);
    ::unlink(temporary.c_str());
    return Failed(path, error);
  };
  // write may accept fewer bytes than asked, so each pass resumes at the offset reached.
  for (std::size_t written = 0; written < bytes.size();) {
    const ssize_t put = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return give_up(errno);
    written += static_cast<std::size_t>(put);
  }
  // mkstemp makes the file for its owner alone; the rest as any new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(descriptor, 0666 & ~mask) != 0 || ::fsync(descriptor) != 0) return give_up(errno);
  // give_up would close the descriptor a second time.
  if (::close(descriptor) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return Failed(path, error);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return Failed(path, error);
  }
  return std::nullopt;
}

}  // namespace twoport
