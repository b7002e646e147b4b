// A file written whole or not at all: the bytes go to a temporary file in
// the same folder, which is renamed over the target once every byte is
// written and the file is closed. A reader never sees half a file.
//
//   WriteWholeFile("class/sheet.csv", "student,…")  -> nothing (written)
//   WriteWholeFile("/proc/x", "…")                 -> "/proc/x: не записывается: Permission denied"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace twoport {

// Nothing when written; else why not, one line naming the file. Nothing is
// left behind when it fails.
std::optional<std::string> WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace twoport
