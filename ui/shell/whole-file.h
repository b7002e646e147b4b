// The one file writer (exercise/whole-file.h) for the windows: the
// protocol, its recovery copy, the PDF report and the diagram's SVG and PNG,
// with the reason of a failure in the user's language.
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

// Why writing `path` failed with the system's error number `error` (errno):
// twoport::WhyWriteFailed, for a path a window holds.
QString WhyWriteFailed(const QString& path, int error);
