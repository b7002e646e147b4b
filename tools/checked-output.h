// The output of twoport-readings written whole or not at all, every write
// checked, and why it failed said in one line.
//
// A file goes through the one file writer (exercise/whole-file.h): a reader
// never sees half a file, and a failure leaves nothing behind.
//   WriteOutputFile("class/sheet.csv", "student,…")  -> nothing (written)
//   WriteOutputFile("/etc/passwd/sheet.csv", "…")
//     -> "/etc/passwd/sheet.csv: не записывается: «/etc/passwd» — файл, а не папка"
//
// Standard output: written in one piece at the end; when a write fails (a
// full disk, /dev/full, a closed standard output) a regular file standard
// output was sent to is cut back to where it began, so that it holds the
// whole output or none of it.
//   WriteStandardOutput(text)  (> /dev/full)
//     -> "стандартный вывод не записан: запись прервалась: на диске нет места"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace twoport {

// Nothing when written; else why not, one line naming the file.
std::optional<std::string> WriteOutputFile(const std::string& path, std::string_view bytes);

// Nothing when written to file descriptor 1; else why not, one line.
std::optional<std::string> WriteStandardOutput(std::string_view bytes);

}  // namespace twoport
