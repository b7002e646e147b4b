// The one file writer (exercise/whole-file.h) for the windows: the
// protocol, its recovery copy and journal, the PDF report, the diagram's and
// the load characteristic's SVG and PNG, with the reason of a failure in the user's language.
//
//   WriteWholeFile("/tmp/a.csv", "n,…")        -> nothing (written)
//   WriteWholeFile("/etc/passwd/a.csv", "n,…") -> "«/etc/passwd» — файл, а не папка"
//   WriteWholeFile("/dev/full", "n,…")         -> "запись прервалась: на диске нет места"
#pragma once

#include <optional>
#include <string_view>

#include <QString>

// Nothing when written; else why not (WhyWriteFailed). The file there
// before is then as it was.
std::optional<QString> WriteWholeFile(const QString& path, std::string_view bytes);

// Appends `bytes` to `path` and syncs them, all or nothing
// (twoport::AppendToFile); nothing when on the disk, else why not.
//   AppendToFile("/dev/full", "3,direct,…\r\n") -> "запись прервалась: на диске нет места"
std::optional<QString> AppendToFile(const QString& path, std::string_view bytes);

// Why writing `path` failed with the system's error number `error` (errno):
// twoport::WhyWriteFailed, for a path a window holds.
QString WhyWriteFailed(const QString& path, int error);
