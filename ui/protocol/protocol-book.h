// The measurement protocol of one program: its rows, their undo history,
// whether they differ from the file they came from, and their recovery copy.
//
// The book observes the bench (twoport::Bench, the window's model);
// "Записать показания" appends the bench's last recalculation, never
// anything read back from the window, and never changes the bench. After every change the book
// derives the tables again and hands the rows to its recovery writer.
//
//   ProtocolBook book(folder);  book.Observe(window.bench());
//   (bench: load closed, ON, 100 V)  book.Record();
//     -> records()[0]: direct, load 1, labels "100", "1,21", "35,86", "0,36", "83,71"
//   ProtocolBook fresh;  fresh.Record()
//     -> throws ProtocolError "Показаний ещё нет: …" (see the messages below)
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUndoStack>

#include "bench/bench.h"
#include "bench/errors.h"
#include "bench/recalculation.h"
#include "exercise/derivation.h"
#include "exercise/protocol-file.h"
#include "exercise/protocol-record.h"
#include "exercise/student-calculation.h"

class ProtocolRecovery;

// What a protocol command could not do, for the student, in the program's
// language; shown by the error box (RunHandler, ReportError), which ends it
// with a full stop.
class ProtocolError : public twoport::Exception {
 public:
  using Exception::Exception;
};

// A recording whose recovery copy could not be written: the row is in the
// protocol, not on disk.
//   RecoveryNotWrittenMessage("резервная копия «…» не записана: …")
//     -> "Показания записаны в протокол, но не в резервную копию: резервная копия «…» не записана: …. Сохраните
//     протокол в файл"
QString RecoveryNotWrittenMessage(const QString& why);

// The file messages: the file, what went wrong, and what stayed as it was.
//   SaveFailedMessage("/a/b.csv", "«/a» — файл, а не папка")
//     -> "Протокол не сохранён в «/a/b.csv»: «/a» — файл, а не папка. Строки остались в окне,
//         прежний файл не изменён"
QString SaveFailedMessage(const QString& path, const QString& why);
//   DamagedOpenedMessage("/d/recovery.csv.damaged", 9, {"строка 7: …"})
//     -> "Повреждённая копия «/d/recovery.csv.damaged» открыта только для чтения: прочитано строк: 9,
//         пропущено повреждённых строк: 1.\nстрока 7: …\nСохраните протокол в новый файл"
QString DamagedOpenedMessage(const QString& path, std::size_t rows, const QStringList& skipped);
//   OpenFailedMessage("/a/b.csv", "строка 2, столбец 2 (connection): ожидалось direct или reverse, найдено «x»")
//     -> "Файл «/a/b.csv» не открыт: строка 2, … «x». Протокол в окне не изменён"
QString OpenFailedMessage(const QString& path, const QString& why);

class ProtocolBook : public QObject, private twoport::RecalculationObserver {
  Q_OBJECT

 public:
  // The program's data folder (QStandardPaths::AppDataLocation).
  static QString DefaultRecoveryFolder();

  // Takes a recovery file in `recovery_folder` (see ui/protocol/protocol-recovery.h)
  // and restores its rows when a program that has ended left some; an empty
  // folder name keeps no recovery copy.
  explicit ProtocolBook(const QString& recovery_folder = DefaultRecoveryFolder(), QObject* parent = nullptr);
  // With nothing unsaved (no rows, or the rows saved) the recovery copy is
  // removed: the next start brings nothing back. Unsaved rows stay in it.
  ~ProtocolBook() override;

  // From now on, records the recalculations of `bench`; the first is the
  // next one. Either of the two may go first.
  void Observe(twoport::Bench& bench);

  const std::vector<twoport::ProtocolRecord>& records() const { return records_; }
  const twoport::Derivation& derivation() const { return derivation_.derivation(); }
  // The rows whose use in derivation() the last change altered; nothing
  // when any may have (twoport::LiveDerivation::changed_rows).
  const std::optional<std::vector<std::size_t>>& derivation_changed_rows() const { return derivation_.changed_rows(); }
  // The decimal separator of the texts shown: the user's, whatever the rows
  // were recorded under.
  char separator() const;
  QUndoStack& undo_stack() { return undo_; }

  // Who recorded the protocol and when; saved before the rows.
  const twoport::ProtocolHeader& header() const { return header_; }
  // The header, as one undo step; no step when it stays the same. Each value
  // keeps its first kMaxHeaderCharacters characters.
  void SetHeader(twoport::ProtocolHeader header);
  // The element values are not to be shown (a hidden variant): the windows
  // and the report leave out the element columns. Not part of the file.
  bool elements_hidden() const { return elements_hidden_; }
  void SetElementsHidden(bool hidden);

  // The student's own calculation (exercise/student-calculation.h): who
  // computes the tables and how near counts, as the variant sets them (not
  // taken from a file opened), and the texts typed, saved with the rows.
  const twoport::StudentCalculation& calculation() const { return calculation_; }
  void SetResults(twoport::ResultsPolicy results, twoport::Tolerance tolerance);
  // A cell's text as typed (empty: the cell emptied), as one undo step; no
  // step when it stays the same. The text is the student's own: the window
  // reads it first (twoport::ReadStudentValue) and refuses what is no value.
  void SetCellText(const std::string& cell, std::string text);
  // «Проверить»: marks every filled cell (the last check's texts, `checked`)
  // and counts the check. No undo step: a check counts once done.
  void CheckCalculation();
  // The texts, the count of checks and the cells the last check covered as
  // a class server kept them (`kept`'s policy aside), in place of the
  // protocol's; no undo step, as each text is the student's own. A cell
  // checked without a text is passed over, so the marks are those the
  // student last saw.
  void TakeCalculation(const twoport::StudentCalculation& kept);
  // What was wrong with the student section of the file last opened (or of
  // the recovery copy), empty when nothing.
  const std::string& calculation_problem() const { return calculation_problem_; }

  // The rows differ from the file named (or no file holds them).
  bool modified() const;
  // Rows would be lost by replacing the protocol: some exist and are modified.
  bool unsaved() const { return !records_.empty() && modified(); }
  // The file the protocol was last opened from or saved to; empty for none.
  // Rows restored from a recovery file keep the file they belonged to.
  const QString& file_name() const { return file_name_; }
  // When the rows came back from a recovery file, that file's time; cleared
  // by a new or an opened protocol.
  const std::optional<QDateTime>& restored_from() const { return restored_from_; }
  // The recovery file this program writes (empty without one) and why the
  // last write of it failed (empty when it did not).
  QString recovery_path() const;
  QString recovery_error() const;
  // What the recovery found at start and did not use (ProtocolRecovery::warnings).
  QStringList recovery_warnings() const;
  // Waits until the recovery copy of the last change is written (it is
  // written on a thread of its own); false when it could not be.
  bool FlushRecovery();
  // When the recovery copy was last written (steady clock; ProtocolRecovery::written_at).
  std::chrono::steady_clock::time_point recovery_written_at() const;

  // Appends the last recalculation as a row (undoable). Throws ProtocolError
  // with twoport::RecordRefusalText when twoport::RecordRefusalOf refuses
  // (nothing recalculated, a failed recalculation, the source off or at 0 V,
  // kMaxProtocolRows rows). Never waits for the disk: the row goes to the
  // recovery copy in the background, and should that fail, recoveryFailed
  // says so afterwards.
  void Record();
  // Appends a row recorded elsewhere (a class server's, as it answered it),
  // as Record does; throws ProtocolError when the protocol is full.
  void Append(twoport::ProtocolRecord record);
  // Removes the rows (indices into records(), any order), as one undo step.
  void DeleteRows(std::vector<std::size_t> rows);
  // The note of a row, as one undo step; no step when it stays the same. A
  // note keeps its first kMaxNoteCharacters characters (the editor holds no
  // more).
  void SetNote(std::size_t row, std::string note);
  // The sign of φ the student takes for a test (nothing: the one set by
  // hand removed), as one undo step; no step when it stays the same. It
  // counts only where the C0 test cannot tell (twoport::Derive), and is
  // saved with the protocol. Precondition: test is one of the four.
  void SetSign(twoport::TestKind test, std::optional<twoport::Reactance> sign);
  const twoport::HandSigns& signs() const { return signs_; }

  // An empty protocol with no file and `header`; the recovery copy is
  // removed. Asks nothing: the window asks first.
  void Clear(twoport::ProtocolHeader header = {});
  // Replaces the protocol with the file's, or throws ProtocolError with
  // OpenFailedMessage and changes nothing: the file is read whole
  // (twoport::ReadWholeFile: a FIFO or a device refused, never waited on),
  // one over kMaxProtocolBytes is refused, a bad one with its line and
  // column. A damaged copy the recovery kept (a name ending in
  // kDamagedSuffix) gives every row that reads: `tell_skipped` is first
  // given DamagedOpenedMessage, and the protocol then belongs to no file.
  void Open(const QString& path, const std::function<void(const QString&)>& tell_skipped = {});
  // Why a file could not be read (errno, or twoport::kNotARegularFile).
  //   ENOENT -> "такого файла нет"   EISDIR -> "это папка"
  static QString WhyNotRead(int error);
  // Writes the protocol atomically (ui/common/whole-file.h: a file beside it,
  // synced, then renamed over it), every row in the separator
  // in force (twoport::DecimalSeparator), or throws ProtocolError with
  // SaveFailedMessage: the file there before stays whole, the rows stay.
  void Save(const QString& path);

 signals:
  // The rows change one at a time, each told before and after, so that a
  // view keeps its selection and repaints only what moved; a new or an
  // opened protocol is replaced whole.
  void rowAboutToBeInserted(std::size_t row);
  void rowInserted(std::size_t row);
  void rowAboutToBeRemoved(std::size_t row);
  void rowRemoved(std::size_t row);
  void noteChanged(std::size_t row);
  // header(), elements_hidden() or the calculation's policy changed.
  void headerChanged();
  void aboutToBeReplaced();
  void replaced();
  // After each change as a whole (a recording, a deletion of rows, a note,
  // a new or an opened protocol): derivation() is the new one.
  void changed();
  // modified(), file_name() or restored_from() may have changed.
  void stateChanged();
  // Rows recorded since the last word did not reach the recovery copy: why
  // (recovery_error()).
  void recoveryFailed(const QString& why);
  // «Проверить» was pressed: calculation() holds the texts checked.
  void calculationChecked();

 private:
  friend class ProtocolCommand;
  void Insert(std::size_t row, twoport::ProtocolRecord record);
  twoport::ProtocolRecord Remove(std::size_t row);
  void ReplaceNote(std::size_t row, const std::string& note);
  void ReplaceSigns(const twoport::HandSigns& signs);
  void ReplaceHeader(const twoport::ProtocolHeader& header);
  void ReplaceCellText(const std::string& cell, const std::string& text);
  twoport::StudentCalculation RecoveryCalculation() const;
  void Changed();
  void ReclaimRows();
  void Recalculated(const twoport::Recalculation& recalculation) noexcept override;

  std::vector<twoport::ProtocolRecord> records_;
  twoport::HandSigns signs_{};
  twoport::LiveDerivation derivation_;
  QUndoStack undo_;
  twoport::ProtocolHeader header_;
  bool elements_hidden_ = false;
  twoport::StudentCalculation calculation_;
  std::string calculation_problem_;
  bool checked_unsaved_ = false;  // a check since the last save
  QString file_name_;
  bool modified_base_ = false;  // the rows at the clean state differ from any file
  std::optional<QDateTime> restored_from_;
  std::unique_ptr<ProtocolRecovery> recovery_;
  // What changed since the last Changed(): a row appended goes to the
  // recovery copy alone.
  enum class Change { kNone, kAppended, kOther } change_ = Change::kNone;
  bool told_ = false;          // of a recalculation since Observe
  int unsaid_recordings_ = 0;  // recordings whose copy's failure is not yet said
};
