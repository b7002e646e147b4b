// The protocol's copy against a crash: after every change the protocol (its
// header, the signs set by hand and the rows) goes to a recovery file in the
// program's data folder, in the file format: a recorded row is appended to it
// (a journal), anything else rewrites it whole and atomically. A program that
// starts after one that ended, however it ended, takes that file's rows,
// header and signs back.
//
// Each running program holds a QLockFile on its own recovery file, so two
// programs at once never write over each other's. The files are tried in
// order — recovery.csv, recovery-2.csv, recovery-3.csv … — and the first
// free one (no lock, or the lock of a program that has ended) that holds rows
// is taken and restored; failing that, the first free one, empty. A lock is
// judged by its host name and machine-id together and by what runs under its
// pid: a pid alive but no bench frees it; another computer's lock (another
// host name, or the same name with another machine-id, as a cloned PC or a
// shared home folder gives), or one that is empty or garbage, cannot be
// judged: that copy's rows are restored all the same and kept in this
// program's own copy, the copy and its lock left as they are. A damaged copy
// gives every row that reads (the lines that do not skipped and named, the
// whole file kept beside as kDamagedSuffix). Rows in a later copy besides the
// one restored are named, for the next start. A folder where nothing can be
// written (a read-only file system, no permission, a full disk) keeps no
// copy, with the reason in error(), its copies' rows restored still. All of
// it is told in warnings() and error(), which the bench window says at start.
//
//   folder holds recovery.csv (3 rows), its lock left by a killed program
//     ProtocolRecovery r(folder);  r.path() -> folder + "/recovery.csv"
//     r.restored()->records.size() -> 3
//   the same while that program runs
//     r.path() -> folder + "/recovery-2.csv", r.restored() -> nothing
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "exercise/protocol-file.h"
#include "exercise/protocol-record.h"

class QLockFile;

// How many recovery files one data folder holds at most: programs running at
// once beyond this keep no recovery file.
inline constexpr int kMaxRecoveryFiles = 64;
inline constexpr char kRecoveryBaseName[] = "recovery";
inline constexpr char kLockSuffix[] = ".lock";
inline constexpr char kFileNameSuffix[] = ".file";
inline constexpr char kDamagedSuffix[] = ".damaged";

// The name of the n-th recovery file (from 1): "recovery.csv", "recovery-2.csv".
QString RecoveryFileName(int n);

class ProtocolRecovery {
 public:
  struct Restored {
    std::vector<twoport::ProtocolRecord> records;  // never empty
    QDateTime written;                             // the file's modification time
    QString file_name;                             // the protocol file the rows belonged to, empty for none
    twoport::ProtocolHeader header{};
    twoport::HandSigns signs{};
    twoport::StudentCalculation calculation{};
  };

  // Creates the folder when it is missing, tries writing a file there, and
  // takes a recovery file in it. Never throws: without a folder that can be
  // written or a free file there is no recovery copy (path() empty, error()
  // says why, with the system's reason), though rows found are restored.
  explicit ProtocolRecovery(const QString& folder);
  ~ProtocolRecovery();  // finishes the last write, lets the lock go; the file stays for the next start
  ProtocolRecovery(const ProtocolRecovery&) = delete;
  ProtocolRecovery& operator=(const ProtocolRecovery&) = delete;

  // The file this program writes, empty without one.
  const QString& path() const { return path_; }
  // The rows found in that file at start, when it held any.
  const std::optional<Restored>& restored() const { return restored_; }

  // Hands the protocol to the writer and returns at once: a thread of its
  // own writes it atomically (ui/common/whole-file.h: synced, then renamed
  // over the copy before), so that a slow disk never holds up the window.
  // Copies handed over while one is being written are not all written: the
  // newest is. With no records the file is removed.
  void Write(std::vector<twoport::ProtocolRecord> records, twoport::ProtocolHeader header = {},
             twoport::HandSigns signs = {}, twoport::StudentCalculation calculation = {});
  // Write without the copy on the caller's thread: the writer copies
  // `records` itself before it writes anything. They stay alive and
  // unchanged until Reclaim, which the owner calls before it changes them.
  void Lend(const std::vector<twoport::ProtocolRecord>& records, twoport::ProtocolHeader header = {},
            twoport::HandSigns signs = {}, twoport::StudentCalculation calculation = {});
  // The rows lent are the owner's again: at once when the writer has its
  // copy, after the copy when it is copying them (never after a write to
  // the disk); when it has not begun, they are copied here, as Write does.
  void Reclaim();
  // The protocol grew by `record` at its end: the writer adds the row's bytes
  // to the end of the file (a journal), not the whole protocol again, so a
  // row reaches the disk as fast at 100 000 rows as at ten. A file that was
  // not written whole before, or that ends with the student's calculation
  // (which follows the rows), is rewritten instead, with the header, signs
  // and calculation of the last Write.
  void Append(twoport::ProtocolRecord record);
  // When the writer last finished (steady clock): after Flush, the moment
  // the newest copy was on disk.
  std::chrono::steady_clock::time_point written_at() const;

  // Names the protocol file the rows belong to (empty: none), kept beside
  // the recovery file (its name + kFileNameSuffix) for the next start.
  void SetFileName(const QString& file_name);

  // Waits until the newest copy handed over is written. False, with error()
  // saying why, when that failed; the previous copy is then still whole.
  bool Flush();

  // Why the last write, or taking a file, failed; empty when it did not.
  QString error() const;

  // What was found at start, each with its path and what to do: a lock that
  // cannot be judged on a copy with rows (its rows restored here); a damaged
  // copy (its readable rows restored, the lines skipped counted and named,
  // the whole file kept beside as kDamagedSuffix); one that cannot be read,
  // a FIFO or a folder in its place; rows of a further copy, for the next
  // start.
  const QStringList& warnings() const { return warnings_; }

  // Called on the writer's thread whenever error() may have changed, and
  // after every write that failed.
  void OnErrorChanged(std::function<void()> callback);

 private:
  struct Writer;

  QString path_;
  std::unique_ptr<QLockFile> lock_;
  std::optional<Restored> restored_;
  QString error_;  // why there is no recovery file
  QStringList warnings_;
  bool in_sync_ = false;            // the file taken holds the rows restored as they are
  std::unique_ptr<Writer> writer_;  // goes before the lock: its destructor finishes the last write
};
