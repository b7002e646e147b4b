// Writing a whole file so that a failure never leaves a part of it: the
// protocol, its recovery copy, the PDF report, the diagram's and the load
// characteristic's SVG and PNG all go through here, the recovery journal's
// appends too, and a failure is named by WhyWriteFailed alone.
//
// The bytes go to a temporary file beside the target, are flushed to the
// disk and only then renamed over the target: the file there before stays
// whole until the new one is complete. Every write's length and every
// system call's result is checked, so a disk that fills up during the last
// block is a failure, not a file cut short. A target that is not a regular
// file (a device, a pipe) is written in place, since a rename would replace
// it; a symbolic link keeps pointing at the file it names.
//
//   WriteWholeFile("/tmp/a.csv", "n,…")        -> nothing (written)
//   WriteWholeFile("/etc/passwd/a.csv", "n,…") -> "«/etc/passwd» — файл, а не папка"
//   WriteWholeFile("/dev/full", "n,…")         -> "запись прервалась: на диске нет места"
#pragma once

#include <optional>
#include <string_view>

#include <QString>

// Nothing when written; else why not, in the program's language
// (WhyWriteFailed). The file there before is then as it was.
std::optional<QString> WriteWholeFile(const QString& path, std::string_view bytes);

// Appends `bytes` to the end of `path` (created when missing) and syncs them
// to the disk; the journal of the recovery copy goes through here. All or
// nothing: a part written is cut off again. Nothing when written; else why
// not (WhyWriteFailed).
//   AppendToFile("/tmp/a.csv", "3,direct,…\r\n") -> nothing (on the disk)
//   AppendToFile("/dev/full", "3,direct,…\r\n")  -> "запись прервалась: на диске нет места"
std::optional<QString> AppendToFile(const QString& path, std::string_view bytes);

// Why writing `path` failed with the system's error number `error` (errno),
// in the user's language. What the path is says more than the number where
// it can (which part of it is a file, which folder is missing).
//   ENOTDIR, "/etc/passwd/b.csv"  -> "«/etc/passwd» — файл, а не папка"
//   ENOENT, "/no/such/b.csv"      -> "папки «/no/such» нет"
//   EISDIR, an existing folder    -> "на этом месте папка"
//   EACCES, a folder not writable -> "нет права записи в папку «…»"
//   EACCES, a file without any write permission -> "файл «…» только для чтения"
//   EROFS                         -> "файловая система только для чтения"
//   ENOSPC, EDQUOT                -> "запись прервалась: на диске нет места"
//   EFBIG                         -> "запись прервалась: файл больше, чем позволяет система"
QString WhyWriteFailed(const QString& path, int error);
