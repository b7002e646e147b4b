// Reading a regular file whole, writing a whole file so that a failure never
// leaves a part of it, and the one way of saying why a write failed: the protocol, its recovery copy, the
// PDF report, the diagram's and the load characteristic's SVG and PNG, the
// variant files and the teacher's sheet all go through here, whichever
// program writes them, and the recovery journal's appends too.
//
// The bytes go to a temporary file beside the target, are flushed to the
// disk and only then renamed over the target: the file there before stays
// whole until the new one is complete. Every write's length and every
// system call's result is checked, so a disk that fills up during the last
// block is a failure, not a file cut short. A target that is not a regular
// file (a device, a pipe) is written in place, since a rename would replace
// it; a symbolic link keeps pointing at the file it names, and a replaced
// file keeps its permissions.
//
//   WriteWholeFile("/tmp/a.csv", "n,…")        -> 0 (written)
//   WriteWholeFile("/etc/passwd/a.csv", "n,…") -> ENOTDIR
//   WhyWriteFailed("/etc/passwd/a.csv", ENOTDIR) -> "«/etc/passwd» — файл, а не папка"
//   WriteWholeFile("/dev/full", "n,…")         -> ENOSPC
//   WhyWriteFailed("/dev/full", ENOSPC)        -> "запись прервалась: на диске нет места"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace twoport {

// The units the readers' size limits are told in.
inline constexpr std::size_t kKibibyte = 1024;
inline constexpr std::size_t kMebibyte = 1024 * kKibibyte;

// Not an errno: the path names a FIFO, a socket or a device, which would be
// read for ever or not at all.
inline constexpr int kNotARegularFile = -1;

// The bytes of the regular file at `path`, at most `limit` of them, into
// `bytes`: 0, or why not: the errno of the call that failed, EISDIR for a
// folder, kNotARegularFile for anything else that is not a regular file
// (refused before it is opened, and opened without blocking should one
// appear in the file's place meanwhile). The readers say in their own words
// what the file should have been.
//   ReadWholeFile("a.csv", 1024, bytes)   -> 0, bytes "n,connection,…" (at most 1024)
//   ReadWholeFile("/tmp", 1024, bytes)    -> EISDIR
//   ReadWholeFile("/dev/null", 1, bytes)  -> kNotARegularFile
int ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes);

// 0 when written; else the system's error number (errno) of the step that
// failed, and the file there before is as it was.
int WriteWholeFile(const std::string& path, std::string_view bytes);

// Appends `bytes` to the end of `path` (created when missing) and syncs them
// to the disk; the journal of the recovery copy goes through here. All or
// nothing: a part written is cut off again. 0 when on the disk; else the
// errno of the step that failed (WhyWriteFailed names it).
//   AppendToFile("/tmp/a.csv", "3,direct,…\r\n") -> 0 (on the disk)
//   AppendToFile("/dev/full", "3,direct,…\r\n")  -> ENOSPC
//   AppendToFile(a file with no write permission, …) -> EACCES, even for root
int AppendToFile(const std::string& path, std::string_view bytes);

// Writes every byte to the open `descriptor`: 0, or the errno of the write
// that failed (EIO for one that wrote nothing without saying why).
int WriteAllBytes(int descriptor, std::string_view bytes);

// Why writing `path` failed with the system's error number `error`, in the
// user's language. What the path is says more than the number where it can
// (which part of it is a file, which folder is missing).
//   ENOTDIR, "/etc/passwd/b.csv"  -> "«/etc/passwd» — файл, а не папка"
//   ENOENT, "/no/such/b.csv"      -> "папки «/no/such» нет"
//   EISDIR, an existing folder    -> "на этом месте папка"
//   EACCES, a folder not writable -> "нет права записи в папку «…»"
//   EACCES, a file without any write permission -> "файл «…» только для чтения"
//   EROFS                         -> "папка «…» на файловой системе только для чтения"
//   ENOSPC, EDQUOT, EFBIG, others -> WriteFailureReason(error)
std::string WhyWriteFailed(const std::string& path, int error);

// Why a write failed, from the error number alone (standard output, a
// descriptor): the same words WhyWriteFailed gives where the path adds nothing.
//   ENOSPC, EDQUOT -> "запись прервалась: на диске нет места"
//   EFBIG          -> "запись прервалась: файл больше, чем позволяет система"
//   EBADF          -> "ошибка записи (Bad file descriptor)", the system's own words inside
std::string WriteFailureReason(int error);

}  // namespace twoport
