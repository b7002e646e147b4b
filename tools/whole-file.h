// Output written whole or not at all, every write checked, and why it
// failed said in one line: the one writer of twoport-readings.
//
// A file: the bytes go to a temporary file in the same folder, which is
// renamed over the target once every byte is written, synced and the file
// closed. A reader never sees half a file, and a failure leaves nothing
// behind.
//   WriteWholeFile("class/sheet.csv", "student,…")  -> nothing (written)
//   WriteWholeFile("/proc/x", "…")                 -> "/proc/x: не записывается: Permission denied"
//
// Standard output: written in one piece at the end; when a write fails (a
// full disk, /dev/full, a closed standard output) a regular file standard
// output was sent to is cut back to where it began, so that it holds the
// whole output or none of it.
//   WriteStandardOutput(text)  (> /dev/full)
//     -> "стандартный вывод не записан: No space left on device"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace twoport {

// Nothing when written; else why not, one line naming the file.
std::optional<std::string> WriteWholeFile(const std::string& path, std::string_view bytes);

// Nothing when written to file descriptor 1; else why not, one line.
std::optional<std::string> WriteStandardOutput(std::string_view bytes);

}  // namespace twoport
