// What twoport-readings prints, written to standard output in one piece at
// the end, every write checked: a failed write (a full disk, /dev/full, a
// closed standard output) is said on standard error, and a regular file
// standard output was sent to is cut back to where it began, so that it
// holds the whole output or none of it.
//
//   twoport-readings --variants 10000 > /dev/full
//     -> "twoport-readings: стандартный вывод не записан: No space left on device", status 1
#pragma once

#include <ostream>
#include <string_view>

namespace twoport {

// Writes `bytes` to file descriptor 1; false after saying why on `err`.
bool WriteStandardOutput(std::string_view bytes, std::ostream& err);

}  // namespace twoport
