// The protocol's copy against a crash: after every change the whole protocol
// (its header, the signs set by hand and the rows) is written, atomically and
// in the file format, to a recovery file in the program's data folder, and a
// program that starts after one that ended, however it ended, takes that
// file's rows, header and signs back.
//
// Each running program holds a QLockFile on its own recovery file, so two
// programs at once never write over each other's. The files are tried in
// order — recovery.csv, recovery-2.csv, recovery-3.csv … — and the first
// one whose lock is free (no lock, or the lock of a program that has ended:
// a dead pid counts as free however old the lock is) and that holds rows is
// taken and restored; failing that, the first free one, empty. A lock that
// cannot be judged, a damaged or an unreadable file is passed over (a
// damaged one's readable rows taken) and told in warnings().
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

  // Creates the folder when it is missing and takes a recovery file in it.
  // Never throws: without a folder or a free file there is simply no
  // recovery (path() empty, error() says why).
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

  // What was found at start and not used, each with its path and what to
  // do: a lock that cannot be judged (empty, garbage, another computer's)
  // on a copy with rows; a damaged copy (its readable rows restored, the
  // whole file kept beside as kDamagedSuffix) or an unreadable one.
  const QStringList& warnings() const { return warnings_; }

  // Called on the writer's thread whenever error() may have changed.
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
