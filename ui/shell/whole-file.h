// Writing a whole file so that a failure never leaves a part of it: the
// protocol, its recovery copy and the PDF report all go through here.
//
// QSaveFile writes a temporary file beside the target and renames it over
// the target only when every byte arrived. The bytes go in one unbuffered
// write whose length is checked: a buffered QSaveFile commits a file cut
// short when the disk fills up during its last flush.
//
//   WriteWholeFile("/tmp/a.csv", "n,…")        -> nothing (written)
//   WriteWholeFile("/etc/passwd/a.csv", "n,…") -> "«/etc/passwd» — файл, а не папка"
#pragma once

#include <optional>
#include <string_view>

#include <QString>

// Nothing when written; else why not, in the program's language
// (WhyWriteFailed). The file there before is then as it was.
std::optional<QString> WriteWholeFile(const QString& path, std::string_view bytes);

// Why writing `path` failed, from what the path is; the system's words when
// the place looks right and the writing itself failed.
//   "/etc/passwd/b.csv" -> "«/etc/passwd» — файл, а не папка"
//   an existing folder  -> "на этом месте папка"
//   a folder without write permission -> "нет права записи в папку «…»"
QString WhyWriteFailed(const QString& path, const QString& system_error);
