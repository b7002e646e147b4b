/*
 * Writes a finished output to a file or to standard output and turns a failure into one translated
 * line, an empty optional meaning success.
 */
#include "tools/checked-output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "bench/translation.h"
#include "exercise/whole-file.h"

namespace twoport {

namespace {

std::string FileFailed(const std::string& path, int error) {
  return Substituted(Translated("twoport::Readings", "%1: не записывается: %2"), {path, WhyWriteFailed(path, error)});
}

}  // namespace

std::optional<std::string> WriteOutputFile(const std::string& path, std::string_view bytes) {
  if (const int error = WriteWholeFile(path, bytes)) return FileFailed(path, error);
  return std::nullopt;
}

std::optional<std::string> WriteStandardOutput(std::string_view bytes) {
  constexpr int kOut = STDOUT_FILENO;
  // When fstat fails, as on a closed descriptor, the output counts as not regular: the write is
  // still tried, and no cutting back follows.
  struct stat status {};
  const bool regular = ::fstat(kOut, &status) == 0 && S_ISREG(status.st_mode);
  // Where the output begins: an appending descriptor writes at the end,
  // whatever its offset says before the first write.
  const int flags = regular ? ::fcntl(kOut, F_GETFL) : -1;
  // The start must be taken before the write moves the offset. With 500 bytes already in an
  // appended file it is 500, so a failed write is cut back to those 500. A start of -1 means do
  // not truncate.
  const off_t start = !regular                                ? -1
                      : flags >= 0 && (flags & O_APPEND) != 0 ? status.st_size
                                                              : ::lseek(kOut, 0, SEEK_CUR);
  const int error = WriteAllBytes(kOut, bytes);
  if (error == 0) return std::nullopt;
  // A cut file would pass for a whole one.
  if (regular && start >= 0 && ::ftruncate(kOut, start) != 0)
    return Substituted(
        Translated("twoport::Readings", "стандартный вывод не записан, и записанное начало не удалено: %1"),
        {WriteFailureReason(error)});
  return Substituted(Translated("twoport::Readings", "стандартный вывод не записан: %1"), {WriteFailureReason(error)});
}

}  // namespace twoport
