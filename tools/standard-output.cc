/*
 * Writes a whole byte string to descriptor 1 and turns a lasting failure into one line on err and
 * a false result.
 */
#include "tools/standard-output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace twoport {

bool WriteStandardOutput(std::string_view bytes, std::ostream& err) {
  constexpr int kOut = STDOUT_FILENO;
  struct stat status {};
  const bool regular = ::fstat(kOut, &status) == 0 && S_ISREG(status.st_mode);
  const off_t start = regular ? ::lseek(kOut, 0, SEEK_CUR) : -1;
  int error = 0;
  for (std::size_t done = 0; done < bytes.size();) {
    // write may take fewer bytes than asked, so each turn goes on from done.
    const ssize_t written = ::write(kOut, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // Kept at once, since ftruncate may change errno. A write of 0 bytes sets no errno, hence
      // EIO.
      error = written < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(written);
  }
  if (error == 0) return true;
  // A cut file would pass for a whole one.
  if (regular && start >= 0 && ::ftruncate(kOut, start) != 0) {
    err << "twoport-readings: стандартный вывод не записан, и записанное начало не удалено: " << std::strerror(error)
        << "\n";
    return false;
  }
  err << "twoport-readings: стандартный вывод не записан: " << std::strerror(error) << "\n";
  return false;
}

}  // namespace twoport
