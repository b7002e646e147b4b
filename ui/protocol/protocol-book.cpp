/*
 * Keeps the measurement rows with their signs, header and student texts, and turns each undoable
 * edit into a command on the undo stack. A public setter trims and compares its input, then pushes
 * a command. The push runs redo() at once, which goes through a private operation such as Insert
 * or ReplaceNote and, except for the header, ends in one call of Changed(). Changed() hands the
 * new state to the recovery writer, brings the derived tables up to date and only then emits
 * changed(). The rows are shared with the writer's thread, so ReclaimRows() has to come before
 * records_ is altered. Opening, clearing and checking bypass the stack and set the state directly.
 */
#include "ui/protocol/protocol-book.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QStandardPaths>
#include <QUndoCommand>

#include "bench/decimal-separator.h"
#include "exercise/one-separator.h"
#include "exercise/plain-text.h"
#include "exercise/protocol-file.h"
#include "exercise/whole-file.h"
#include "ui/common/whole-file.h"
#include "ui/protocol/protocol-recovery.h"

namespace {

using twoport::ProtocolRecord;

}  // namespace

QString RecoveryNotWrittenMessage(const QString& why) {
  return ProtocolBook::tr("Показания записаны в протокол, но не в резервную копию: %1. Сохраните протокол в файл")
      .arg(why);
}

// Both values go in through one arg call, which fills the places in a single pass: a path that
// itself contains "%2" is shown as it is.
QString SaveFailedMessage(const QString& path, const QString& why) {
  return ProtocolBook::tr("Протокол не сохранён в «%1»: %2. Строки остались в окне, прежний файл не изменён")
      .arg(path, why);
}

QString DamagedOpenedMessage(const QString& path, std::size_t rows, const QStringList& skipped) {
  constexpr qsizetype kNamed = 10;  // lines named; the rest counted
  QStringList named = skipped.mid(0, kNamed);
  // With 12 skipped lines the first 10 are listed, followed by a line that counts the other 2.
  if (skipped.size() > kNamed) named << ProtocolBook::tr("и ещё %1").arg(skipped.size() - kNamed);
  return ProtocolBook::tr(
             "Повреждённая копия «%1» открыта только для чтения: прочитано строк: %2, пропущено повреждённых "
             "строк: %3.\n%4\nСохраните протокол в новый файл")
      .arg(path)
      .arg(rows)
      .arg(skipped.size())
      .arg(named.join(QLatin1Char('\n')));
}

QString OpenFailedMessage(const QString& path, const QString& why) {
  return ProtocolBook::tr("Файл «%1» не открыт: %2. Протокол в окне не изменён").arg(path, why);
}

// The undo steps. Each works on the book through its private operations,
// which tell of the change.
class ProtocolCommand : public QUndoCommand {
 public:
  ProtocolCommand(ProtocolBook& book, const QString& text) : QUndoCommand(text), book_(book) {}

 protected:
  // Friendship is not inherited, so the concrete commands cannot call the book's private
  // operations themselves. This and the methods below forward to them.
  void Insert(std::size_t row, ProtocolRecord record) { book_.Insert(row, std::move(record)); }
  ProtocolRecord Remove(std::size_t row) { return book_.Remove(row); }
  void ReplaceNote(std::size_t row, const std::string& note) { book_.ReplaceNote(row, note); }
  void ReplaceSigns(const twoport::HandSigns& signs) { book_.ReplaceSigns(signs); }
  const twoport::HandSigns& signs() const { return book_.signs_; }
  void ReplaceHeader(const twoport::ProtocolHeader& header) { book_.ReplaceHeader(header); }
  void ReplaceCellText(const std::string& cell, const std::string& text) { book_.ReplaceCellText(cell, text); }
  // Closes a step: called once after the last operation of a redo or undo, so that a deletion of
  // many rows derives the tables and refreshes the recovery copy once.
  void Changed() { book_.Changed(); }
  std::size_t size() const { return book_.records_.size(); }

 private:
  // The book owns the stack and the stack owns the commands, so the reference holds as long as a
  // command can run.
  ProtocolBook& book_;
};

namespace {

class SignCommand : public ProtocolCommand {
 public:
  SignCommand(ProtocolBook& book, twoport::HandSigns after)
      : ProtocolCommand(book, ProtocolBook::tr("знак φ, заданный вручную")), after_(after) {}
  void redo() override {
    // Taken at each redo and not in the constructor. The stack replays steps in order, so the
    // signs in force here are the ones undo has to bring back.
    before_ = signs();
    ReplaceSigns(after_);
    Changed();
  }
  void undo() override {
    ReplaceSigns(before_);
    Changed();
  }

 private:
  twoport::HandSigns before_{}, after_;
};

// Appends one row. The command keeps its own copy while the row is in the book, and undo takes the
// row back from the book for the next redo.
class RecordCommand : public ProtocolCommand {
 public:
  RecordCommand(ProtocolBook& book, ProtocolRecord record)
      : ProtocolCommand(book, ProtocolBook::tr("запись показаний")), record_(std::move(record)) {}
  void redo() override {
    // The row goes to the end as it is when redo runs. Later steps are undone before this one, so
    // the same index still names the row in undo().
    row_ = size();
    Insert(row_, record_);
    Changed();
  }
  void undo() override {
    record_ = Remove(row_);
    Changed();
  }

 private:
  ProtocolRecord record_;
  std::size_t row_ = 0;
};

class DeleteCommand : public ProtocolCommand {
 public:
  // rows: sorted, distinct.
  DeleteCommand(ProtocolBook& book, std::vector<std::size_t> rows)
      : ProtocolCommand(book,
                        rows.size() == 1 ? ProtocolBook::tr("удаление строки") : ProtocolBook::tr("удаление строк")),
        rows_(std::move(rows)) {}
  void redo() override {
    removed_.clear();
    // From the last, so that the earlier indices still hold.
    for (auto row = rows_.rbegin(); row != rows_.rend(); ++row) removed_.push_back(Remove(*row));
    // Collected from the last row to the first; reversed so that removed_[i] belongs to rows_[i]
    // again, as undo() pairs them.
    std::reverse(removed_.begin(), removed_.end());
    Changed();
  }
  void undo() override {
    // Ascending order matters, since each index is a place in the full list. With rows 1 and 3
    // taken from five, putting 1 back first makes four rows, and index 3 then falls between the
    // old rows 2 and 4.
    for (std::size_t i = 0; i < rows_.size(); ++i) Insert(rows_[i], std::move(removed_[i]));
    removed_.clear();
    Changed();
  }

 private:
  std::vector<std::size_t> rows_;
  std::vector<ProtocolRecord> removed_;
};

class NoteCommand : public ProtocolCommand {
 public:
  NoteCommand(ProtocolBook& book, std::size_t row, std::string before, std::string after)
      : ProtocolCommand(book, ProtocolBook::tr("примечание")),
        row_(row),
        before_(std::move(before)),
        after_(std::move(after)) {}
  void redo() override {
    ReplaceNote(row_, after_);
    Changed();
  }
  void undo() override {
    ReplaceNote(row_, before_);
    Changed();
  }

 private:
  std::size_t row_;
  std::string before_, after_;
};

class HeaderCommand : public ProtocolCommand {
 public:
  HeaderCommand(ProtocolBook& book, twoport::ProtocolHeader before, twoport::ProtocolHeader after)
      : ProtocolCommand(book, ProtocolBook::tr("заголовок протокола")),
        before_(std::move(before)),
        after_(std::move(after)) {}
  // No Changed() here, unlike the other commands: ReplaceHeader() updates the recovery copy and
  // emits its own signals, and the derived tables take nothing from the header.
  void redo() override { ReplaceHeader(after_); }
  void undo() override { ReplaceHeader(before_); }

 private:
  twoport::ProtocolHeader before_, after_;
};

class CellTextCommand : public ProtocolCommand {
 public:
  CellTextCommand(ProtocolBook& book, std::string cell, std::string before, std::string after)
      : ProtocolCommand(book, ProtocolBook::tr("расчёт: %1").arg(QString::fromStdString(cell))),
        cell_(std::move(cell)),
        before_(std::move(before)),
        after_(std::move(after)) {}
  void redo() override {
    ReplaceCellText(cell_, after_);
    Changed();
  }
  void undo() override {
    ReplaceCellText(cell_, before_);
    Changed();
  }

 private:
  // An empty before_ or after_ stands for a cell without text; ReplaceCellText() then drops the
  // entry.
  std::string cell_, before_, after_;
};

}  // namespace

QString ProtocolBook::DefaultRecoveryFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

ProtocolBook::ProtocolBook(const QString& recovery_folder, QObject* parent) : QObject(parent) {
  if (!recovery_folder.isEmpty()) {
    recovery_ = std::make_unique<ProtocolRecovery>(recovery_folder);
    // The writer's thread tells of a failure; the window hears of it here.
    recovery_->OnErrorChanged([this] {
      // Queued with this book as the context, so the inner function runs on the book's thread, and
      // a call still waiting when the book is destroyed is dropped.
      QMetaObject::invokeMethod(
          this,
          [this] {
            emit stateChanged();
            // Said once for the recordings since the last word: the row is
            // in the protocol, not on the disk.
            const QString why = recovery_error();
            // The error is read now, not when the call was queued, so one that has cleared
            // meanwhile says nothing. The exchange runs only when there is an error: three
            // recordings before a failure give one signal and a count of 0, and a second queued
            // call then stays silent.
            if (!why.isEmpty() && std::exchange(unsaid_recordings_, 0) > 0) emit recoveryFailed(why);
          },
          Qt::QueuedConnection);
    });
    // The members are set directly, without Changed(), as nothing can be connected to the book's
    // signals during construction; the tables therefore need their own Reset below. The results
    // policy and tolerance are not taken from the copy.
    if (const auto& restored = recovery_->restored()) {
      records_ = restored->records;
      header_ = restored->header;
      signs_ = restored->signs;
      restored_from_ = restored->written;
      file_name_ = restored->file_name;
      calculation_.texts = restored->calculation.texts;
      calculation_.checked = restored->calculation.checked;
      calculation_.checks = restored->calculation.checks;
      modified_base_ = true;  // no file holds them
      derivation_.Reset(records_, signs_);
    }
  }
  // modified() depends on the stack's clean state, so undoing back to the saved point, or past it,
  // has to be announced too.
  connect(&undo_, &QUndoStack::cleanChanged, this, &ProtocolBook::stateChanged);
}

ProtocolBook::~ProtocolBook() {
  // Nothing unsaved: the next start has nothing to bring back.
  if (recovery_ && !unsaved()) {
    recovery_->Write({});
    recovery_->SetFileName({});
  }
}

void ProtocolBook::Observe(twoport::Bench& bench) {
  // A result the bench already holds does not count. Record() refuses until Recalculated() has set
  // this flag again.
  told_ = false;
  bench.AddObserver(this);
}

char ProtocolBook::separator() const { return twoport::DecimalSeparator(); }

// The bench keeps the recalculation; a row copies it only when recorded.
void ProtocolBook::Recalculated(const twoport::Recalculation&) noexcept { told_ = true; }

// Three independent sources. A check has no undo step, so after a save followed by a check the
// stack is still clean and checked_unsaved_ alone makes this true.
bool ProtocolBook::modified() const { return modified_base_ || checked_unsaved_ || !undo_.isClean(); }

// recovery_ is null when the book was made with an empty folder name. This and the queries below
// then give an empty value, and FlushRecovery() gives false.
QString ProtocolBook::recovery_path() const { return recovery_ ? recovery_->path() : QString(); }

QString ProtocolBook::recovery_error() const { return recovery_ ? recovery_->error() : QString(); }

std::chrono::steady_clock::time_point ProtocolBook::recovery_written_at() const {
  return recovery_ ? recovery_->written_at() : std::chrono::steady_clock::time_point();
}

QStringList ProtocolBook::recovery_warnings() const { return recovery_ ? recovery_->warnings() : QStringList(); }

bool ProtocolBook::FlushRecovery() { return recovery_ && recovery_->Flush(); }

void ProtocolBook::Record() {
  const twoport::Bench* bench = observed();
  // Null when no bench is observed or nothing was recalculated since Observe(). The refusal check
  // takes that null and has to come before *last is read below.
  const twoport::Recalculation* last = told_ && bench != nullptr ? &bench->last_recalculation() : nullptr;
  if (const auto refusal = twoport::RecordRefusalOf(last, records_.size())) {
    throw ProtocolError(twoport::RecordRefusalText(*refusal, last != nullptr && last->error ? *last->error : ""));
  }
  undo_.push(new RecordCommand(*this, twoport::RecordOf(*last)));
  // Counted only when there is a recovery file to fail. Counting after the push is early enough:
  // the failure report is queued to this thread and cannot run in between.
  if (recovery_ && !recovery_->path().isEmpty()) ++unsaid_recordings_;
}

void ProtocolBook::Append(twoport::ProtocolRecord record) {
  // Checked before the push, so a full protocol gets neither a row nor an undo step.
  if (records_.size() >= twoport::kMaxProtocolRows) {
    throw ProtocolError(twoport::RecordRefusalText(twoport::RecordRefusal::kFull));
  }
  undo_.push(new RecordCommand(*this, std::move(record)));
  if (recovery_ && !recovery_->path().isEmpty()) ++unsaid_recordings_;
}

void ProtocolBook::DeleteRows(std::vector<std::size_t> rows) {
  // Sorting comes first because unique drops only neighbouring duplicates, and DeleteCommand needs
  // the indices ascending and distinct. With five rows, {7, 2, 2} becomes {2}; if nothing is left,
  // no step is made.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  rows.erase(std::remove_if(rows.begin(), rows.end(), [this](std::size_t row) { return row >= records_.size(); }),
             rows.end());
  if (rows.empty()) return;
  undo_.push(new DeleteCommand(*this, std::move(rows)));
}

void ProtocolBook::SetNote(std::size_t row, std::string note) {
  // Cut before the comparison, so a text too long whose kept part equals the present note makes no
  // undo step. The limit counts characters, while resize takes the length in bytes of the part
  // kept.
  note.resize(twoport::CutToCharacters(note, twoport::kMaxNoteCharacters).size());
  if (row >= records_.size() || records_[row].note == note) return;
  undo_.push(new NoteCommand(*this, row, records_[row].note, std::move(note)));
}

void ProtocolBook::SetSign(twoport::TestKind test, std::optional<twoport::Reactance> sign) {
  twoport::HandSigns after = signs_;
  after[twoport::TestIndex(test)] = sign;
  // The whole set is compared, and the command stores the whole set, so a step restores all the
  // signs together.
  if (after == signs_) return;
  undo_.push(new SignCommand(*this, after));
}

void ProtocolBook::ReplaceSigns(const twoport::HandSigns& signs) {
  change_ = Change::kOther;
  signs_ = signs;
}

void ProtocolBook::SetHeader(twoport::ProtocolHeader header) {
  for (std::string* value : {&header.student, &header.group, &header.variant, &header.date, &header.program})
    value->resize(twoport::CutToCharacters(*value, twoport::kMaxHeaderCharacters).size());
  if (header == header_) return;
  undo_.push(new HeaderCommand(*this, header_, std::move(header)));
}

// Emits changed() directly instead of calling Changed(): rows, tables and recovery copy stay the
// same, only what the views show differs. modified() is not affected.
void ProtocolBook::SetElementsHidden(bool hidden) {
  if (hidden == elements_hidden_) return;
  elements_hidden_ = hidden;
  emit headerChanged();
  emit changed();
}

// Not an undo step, and it does not make the protocol modified. Changed() still runs, so views
// following changed() are told as well.
void ProtocolBook::SetResults(twoport::ResultsPolicy results, twoport::Tolerance tolerance) {
  if (results == calculation_.results && tolerance == calculation_.tolerance) return;
  calculation_.results = results;
  calculation_.tolerance = tolerance;
  change_ = Change::kOther;
  emit headerChanged();
  Changed();
}

void ProtocolBook::SetCellText(const std::string& cell, std::string text) {
  const auto found = calculation_.texts.find(cell);
  // A missing entry and an empty text count as the same, so emptying a cell that is already empty
  // makes no step.
  const std::string before = found == calculation_.texts.end() ? std::string() : found->second;
  if (before == text) return;
  undo_.push(new CellTextCommand(*this, cell, before, std::move(text)));
}

void ProtocolBook::ReplaceCellText(const std::string& cell, const std::string& text) {
  change_ = Change::kOther;
  // Empty texts are never stored here, so CheckCalculation(), which marks each entry of the map,
  // does not mark an emptied cell.
  if (text.empty()) {
    calculation_.texts.erase(cell);
  } else {
    calculation_.texts[cell] = text;
  }
  // A text changed since the check is not what the check marked.
  calculation_.checked.erase(cell);
}

// The policy comes from the variant at the next start, not from the copy:
// without texts or checks the copy has no section, and a recorded row still
// goes on its end.
twoport::StudentCalculation ProtocolBook::RecoveryCalculation() const {
  twoport::StudentCalculation copy = calculation_;
  copy.results = twoport::ResultsPolicy::kShown;
  copy.tolerance = {};
  return copy;
}

void ProtocolBook::CheckCalculation() {
  // The marks are rebuilt from the texts present now, so cells emptied since the last check are
  // not carried over.
  calculation_.checked.clear();
  for (const auto& [cell, text] : calculation_.texts) calculation_.checked.insert(cell);
  ++calculation_.checks;
  checked_unsaved_ = true;
  change_ = Change::kOther;
  Changed();
  emit stateChanged();
  // Sent last, so a listener finds the new count, marks and tables in place.
  emit calculationChecked();
}

void ProtocolBook::TakeCalculation(const twoport::StudentCalculation& kept) {
  calculation_.texts = kept.texts;
  calculation_.checked.clear();
  // Filtered against the texts just taken over, so those have to be assigned first. If cells A and
  // B were checked but only A has a text, only A is marked.
  for (const std::string& cell : kept.checked)
    if (calculation_.texts.contains(cell)) calculation_.checked.insert(cell);
  calculation_.checks = kept.checks;
  change_ = Change::kOther;
  Changed();
}

// Everything belonging to the old protocol goes, while the results policy, the tolerance and the
// hidden elements stay, as they are not part of it.
void ProtocolBook::Clear(twoport::ProtocolHeader header) {
  emit aboutToBeReplaced();
  ReclaimRows();
  records_.clear();
  signs_ = {};
  calculation_.texts.clear();
  calculation_.checked.clear();
  calculation_.checks = 0;
  calculation_problem_.clear();
  checked_unsaved_ = false;
  header_ = std::move(header);
  // The commands hold row indices and values of the old rows and would act on the wrong ones if
  // they stayed.
  undo_.clear();
  file_name_.clear();
  if (recovery_) recovery_->SetFileName({});
  modified_base_ = false;
  restored_from_.reset();
  // At this signal records() is new but derivation() is still the old one. A listener that needs
  // the tables has to wait for changed(), which Changed() emits below.
  emit replaced();
  emit headerChanged();
  Changed();
}

QString ProtocolBook::WhyNotRead(int error) {
  switch (error) {
    case ENOENT:
      return tr("такого файла нет");
    case EISDIR:
      return tr("это папка");
    case twoport::kNotARegularFile:
      return tr("это не обычный файл (канал FIFO, сокет или устройство), протокол из него не читается");
  }
  // strerror gives its text in the system's local encoding, hence fromLocal8Bit.
  return tr("файл не читается (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
}

// Reads and parses into locals first. Each ProtocolError is thrown before aboutToBeReplaced is
// emitted, so a refused file leaves rows, history and file name as they were.
void ProtocolBook::Open(const QString& path, const std::function<void(const QString&)>& tell_skipped) {
  std::string bytes;
  // A file that grows while it is read stops at the limit plus one byte,
  // which the reader then refuses.
  if (const int error =
          twoport::ReadWholeFile(QFile::encodeName(path).toStdString(), twoport::kMaxProtocolBytes + 1, bytes)) {
    throw ProtocolError(OpenFailedMessage(path, WhyNotRead(error)).toStdString());
  }
  // A damaged copy the recovery kept: every row that reads, the file itself
  // never written over.
  const bool damaged = path.endsWith(QString::fromLatin1(kDamagedSuffix));
  // Both kinds of reading end up here, so the code below is shared. An ordinary file fills only
  // the document and leaves the list of skipped lines empty.
  twoport::SalvagedProtocol salvaged;
  try {
    if (damaged) {
      salvaged = twoport::SalvageProtocol(bytes);
    } else {
      salvaged.document = twoport::ReadProtocolDocument(bytes);
    }
  } catch (const twoport::ProtocolFileError& error) {
    throw ProtocolError(OpenFailedMessage(path, QString::fromUtf8(error.what())).toStdString());
  }
  // A salvage without a single row is refused instead of replacing the protocol with nothing. The
  // reason for the first skipped line, if there is one, goes into the message.
  if (damaged && salvaged.document.records.empty()) {
    throw ProtocolError(
        OpenFailedMessage(
            path, tr("ни одна строка измерений в нём не читается (%1)")
                      .arg(QString::fromStdString(salvaged.skipped.empty() ? std::string() : salvaged.skipped[0].why)))
            .toStdString());
  }
  // Told before the replacement and before the rows are moved out, since the message needs their
  // number. An empty tell_skipped is passed over.
  if (damaged && tell_skipped) {
    QStringList lines;
    for (const twoport::SkippedLine& skipped : salvaged.skipped) lines << QString::fromStdString(skipped.why);
    tell_skipped(DamagedOpenedMessage(path, salvaged.document.records.size(), lines));
  }
  twoport::ProtocolDocument& document = salvaged.document;
  emit aboutToBeReplaced();
  ReclaimRows();
  records_ = std::move(document.records);
  signs_ = document.signs;
  header_ = std::move(document.header);
  // The policy stays the variant's: a file does not set who computes.
  calculation_.texts = std::move(document.calculation.texts);
  calculation_.checked = std::move(document.calculation.checked);
  calculation_.checks = document.calculation.checks;
  calculation_problem_ = document.calculation_problem;
  checked_unsaved_ = false;
  undo_.clear();
  // Read only: saving asks for a new file.
  file_name_ = damaged ? QString() : QFileInfo(path).absoluteFilePath();
  if (recovery_) recovery_->SetFileName(file_name_);
  // Salvaged rows belong to no file, so they count as modified from the start, although the undo
  // stack is empty and clean.
  modified_base_ = damaged;
  restored_from_.reset();
  emit replaced();
  emit headerChanged();
  Changed();
}

void ProtocolBook::Save(const QString& path) {
  // One separator throughout the file: the user's. Rows already in it are
  // written as they are, not copied.
  const char separator = twoport::DecimalSeparator();
  // True for an empty protocol too, so nothing is converted then.
  const bool one_separator = std::all_of(records_.begin(), records_.end(),
                                         [separator](const ProtocolRecord& r) { return r.separator == separator; });
  // Both of one kind, an lvalue: "one_separator ? records_ : WithSeparator(…)"
  // would copy records_.
  const std::vector<ProtocolRecord> converted =
      one_separator ? std::vector<ProtocolRecord>() : twoport::WithSeparator(records_, separator);
  const std::vector<ProtocolRecord>& rows = one_separator ? records_ : converted;
  // A failed write throws before any member is touched, so the protocol stays modified and keeps
  // its former file name.
  if (const auto why = WriteWholeFile(path, twoport::WriteProtocol(header_, rows, signs_, calculation_))) {
    throw ProtocolError(SaveFailedMessage(path, *why).toStdString());
  }
  file_name_ = QFileInfo(path).absoluteFilePath();
  if (recovery_) recovery_->SetFileName(file_name_);
  // All three parts of modified() are cleared together. setClean() signals only when the stack was
  // not clean already, for instance not after a check alone, so stateChanged is emitted here in
  // any case.
  modified_base_ = false;
  checked_unsaved_ = false;
  undo_.setClean();
  emit stateChanged();
}

void ProtocolBook::Insert(std::size_t row, ProtocolRecord record) {
  emit rowAboutToBeInserted(row);
  // Decided before the insertion, while size() is still the old one. Only a single insertion at
  // the end counts as an append. Undoing the deletion of rows 3 and 4 of five inserts 3 at the end
  // (kAppended), then finds change_ no longer kNone and falls to kOther, so both rows are handled.
  change_ = change_ == Change::kNone && row == records_.size() ? Change::kAppended : Change::kOther;
  ReclaimRows();
  records_.insert(records_.begin() + std::ptrdiff_t(row), std::move(record));
  emit rowInserted(row);
}

// The row must exist; the index is not checked here, DeleteRows() has filtered it. The row is
// moved out and returned so that the command can put it back.
ProtocolRecord ProtocolBook::Remove(std::size_t row) {
  emit rowAboutToBeRemoved(row);
  change_ = Change::kOther;
  ReclaimRows();
  ProtocolRecord record = std::move(records_[row]);
  records_.erase(records_.begin() + std::ptrdiff_t(row));
  emit rowRemoved(row);
  return record;
}

void ProtocolBook::ReplaceNote(std::size_t row, const std::string& note) {
  change_ = Change::kOther;
  ReclaimRows();
  records_[row].note = note;
  emit noteChanged(row);
}

void ProtocolBook::ReplaceHeader(const twoport::ProtocolHeader& header) {
  header_ = header;
  // The copy holds the header as well, so it is written anew although no row changed.
  if (recovery_) recovery_->Lend(records_, header_, signs_, RecoveryCalculation());
  emit headerChanged();
  emit stateChanged();
}

// The recovery writer copies the rows on its own thread (Lend): they are
// this book's again before they change.
void ProtocolBook::ReclaimRows() {
  if (recovery_) recovery_->Reclaim();
}

void ProtocolBook::Changed() {
  // The copy first: the writer's thread works while the tables are derived.
  if (recovery_) {
    // For an append the writer gets just the last row; in other cases it is lent the whole
    // protocol. Clear() and Open() leave change_ at kNone, which takes the full branch here and
    // below.
    if (change_ == Change::kAppended) {
      recovery_->Append(records_.back());
    } else {
      recovery_->Lend(records_, header_, signs_, RecoveryCalculation());
    }
  }
  // A row appended costs that row's work, however long the protocol.
  if (change_ == Change::kAppended) {
    derivation_.Appended(records_);
  } else {
    derivation_.Reset(records_, signs_);
  }
  // Reset before the signals, so a change made by a listener starts from kNone and is judged on
  // its own.
  change_ = Change::kNone;
  emit changed();
  emit stateChanged();
}
