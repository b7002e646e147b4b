/*
 * Presents the protocol book's records and the derived text tables to Qt views, and holds the text
 * helpers both models use. MeasurementModel reads the cells straight from the book, but keeps its
 * own row count, marks and used flags, which move in step with the book's signals; ShowMarks then
 * brings the marks up to the latest derivation. TextTableModel owns its table and lays the
 * student's editable cells over it by row and column. Edits in either model are passed on, to the
 * book or to a callback, and not stored by the model itself.
 */
#include "ui/protocol/protocol-models.h"

#include <algorithm>
#include <utility>

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QRegularExpression>

#include "bench/decimal-separator.h"
#include "exercise/one-separator.h"
#include "ui/common/translations.h"
#include "ui/protocol/protocol-book.h"

namespace {

using twoport::Index;
using twoport::ProtocolRecord;
using twoport::TestKind;

// Rows not used for other element values: dimmed, yet readable.
constexpr QRgb kMarkedRowColour = qRgb(118, 118, 118);

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// kUsedRow is marked for translation under the context "MeasurementModel", so the lookup has to
// name the same one.
QString Translated(const char* marked) { return QCoreApplication::translate("MeasurementModel", marked); }

}  // namespace

QString MeasurementHeader(MeasurementColumn column) { return Utf8(twoport::MeasurementHeaderText(column)); }

QString MeasurementText(const ProtocolRecord& record, std::size_t row, MeasurementColumn column) {
  // Every row in the separator of the user's locale, whatever it was recorded under.
  return Utf8(twoport::MeasurementCellText(record, row, column, twoport::DecimalSeparator()));
}

// Powers are rewritten before minus signs, so the hyphen of an exponent has already become a
// superscript when the second step looks for hyphens. For languages other than English the text
// returns unchanged.
QString DerivedCellText(const std::string& text) {
  QString shown = Utf8(text);
  if (InstalledLanguage() != UiLanguage::kEnglish) return shown;
  // "4.969E-5" -> "4.969×10⁻⁵"
  static const QRegularExpression power(QStringLiteral("(\\d)E(-?)(\\d+)"));
  static const QString superscripts = QString::fromUtf8("⁰¹²³⁴⁵⁶⁷⁸⁹");
  // The string changes under the match, so each turn searches again from the start. It ends
  // because each replacement removes one "E" and adds none: "2E12" is captured as "2", "" and "12"
  // and becomes "2×10¹²".
  for (QRegularExpressionMatch m = power.match(shown); m.hasMatch(); m = power.match(shown)) {
    QString exponent = m.captured(2).isEmpty() ? QString() : QString::fromUtf8("⁻");
    // `\d` matches only ASCII digits here, so digitValue is 0 to 9 and stays within the ten
    // superscripts.
    for (const QChar digit : m.captured(3)) exponent += superscripts[digit.digitValue()];
    shown.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + QString::fromUtf8("×10") + exponent);
  }
  // A hyphen standing for minus: at the start, after a space, "=" or "∠".
  static const QRegularExpression minus(QString::fromUtf8("(^|[\\s(=∠])-(?=[\\dj])"));
  // The character before the hyphen is captured and put back, while the digit or "j" after it is
  // only looked at. A hyphen inside a word, as in "Т-схема", has a letter before it and stays.
  shown.replace(minus, QString::fromUtf8("\\1−"));
  // In "1 - j0.8042" a space follows the hyphen, so the pattern above does not match it.
  shown.replace(QStringLiteral(" - j"), QString::fromUtf8(" − j"));
  return shown;
}

// The book's paired signals become Qt's begin and end calls. rows_, marks_ and used_ are brought
// up to date between the two, because a view may ask for rowCount and data as soon as the end call
// is made.
MeasurementModel::MeasurementModel(ProtocolBook& book, QObject* parent)
    : QAbstractTableModel(parent), book_(book), rows_(book.records().size()) {
  connect(&book_, &ProtocolBook::rowAboutToBeInserted, this,
          [this](std::size_t row) { beginInsertRows({}, int(row), int(row)); });
  connect(&book_, &ProtocolBook::rowInserted, this, [this](std::size_t row) {
    ++rows_;
    // The position is capped at the vector's size, as an iterator past the end would be undefined:
    // row 5 with 3 marks inserts at 3. The new row stays unmarked until ShowMarks runs.
    marks_.insert(marks_.begin() + std::ptrdiff_t(std::min(row, marks_.size())), std::string());
    used_.insert(used_.begin() + std::ptrdiff_t(std::min(row, used_.size())), false);
    endInsertRows();
  });
  connect(&book_, &ProtocolBook::rowAboutToBeRemoved, this,
          [this](std::size_t row) { beginRemoveRows({}, int(row), int(row)); });
  connect(&book_, &ProtocolBook::rowRemoved, this, [this](std::size_t row) {
    --rows_;
    // Erasing at the same position keeps the marks of the rows below with their rows: after row 1
    // goes, old mark 2 is mark 1.
    if (row < marks_.size()) marks_.erase(marks_.begin() + std::ptrdiff_t(row));
    if (row < used_.size()) used_.erase(used_.begin() + std::ptrdiff_t(row));
    endRemoveRows();
  });
  connect(&book_, &ProtocolBook::noteChanged, this, [this](std::size_t row) {
    const QModelIndex note = index(int(row), int(MeasurementColumn::kNote));
    emit dataChanged(note, note);
  });
  connect(&book_, &ProtocolBook::aboutToBeReplaced, this, [this] { beginResetModel(); });
  connect(&book_, &ProtocolBook::replaced, this, [this] {
    rows_ = book_.records().size();
    marks_.assign(rows_, std::string());
    used_.assign(rows_, false);
    // All marks were just blanked, so a list of changed rows would not be enough for the next
    // ShowMarks; it has to go over every row.
    marks_whole_ = true;
    endResetModel();
  });
  connect(&book_, &ProtocolBook::changed, this, &MeasurementModel::ShowMarks);
  ShowMarks();
}

// The numbers follow the rows themselves; what a change elsewhere alters in
// a row that stayed is its mark, when the newest element values changed.
void MeasurementModel::ShowMarks() {
  const std::vector<twoport::RowUse>& uses = book_.derivation().rows;
  marks_.resize(rows_);
  used_.resize(rows_);
  // After a row appended only the rows whose use changed are looked at.
  const auto& changed = book_.derivation_changed_rows();
  // Brings one row's mark and flag up to date and repaints it only if either differs. `row`
  // indexes marks_ and used_ unchecked, so it must be below rows_. A row the derivation does not
  // reach counts as unmarked and unused.
  const auto show = [&](std::size_t row) {
    const std::string& mark = row < uses.size() ? uses[row].mark : std::string();
    const bool used = row < uses.size() && uses[row].used;
    if (marks_[row] == mark && used_[row] == used) return;
    marks_[row] = mark;
    used_[row] = used;
    // The whole row is repainted, since bold and grey apply to each of its columns.
    emit dataChanged(index(int(row), 0), index(int(row), kMeasurementColumnCount - 1));
  };
  // The short way needs a list of changed rows, a derivation as long as the model, and no full
  // pass owed. The exchange stands last so that the flag is cleared only when the other two
  // conditions hold; if it was set, the loop over all rows below runs instead.
  if (changed && uses.size() == rows_ && !std::exchange(marks_whole_, false)) {
    for (const std::size_t row : *changed) show(row);
    return;
  }
  for (std::size_t row = 0; row < rows_; ++row) show(row);
  marks_whole_ = false;
}

// A valid parent is a cell, and cells of a flat table have no children.
int MeasurementModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_); }

int MeasurementModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kMeasurementColumnCount;
}

QVariant MeasurementModel::data(const QModelIndex& index, int role) const {
  // Checked against the book's records, which are indexed below, and not against rows_, which
  // follows only when the book's signal arrives.
  if (!index.isValid() || std::size_t(index.row()) >= book_.records().size()) return {};
  const std::size_t row = std::size_t(index.row());
  const auto column = MeasurementColumn(index.column());
  const QString mark = row < marks_.size() ? Utf8(marks_[row]) : QString();
  const bool used = row < used_.size() && used_[row];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      if (book_.elements_hidden() && IsElementColumn(column)) return tr("скрыто");
      return MeasurementText(book_.records()[row], row, column);
    case Qt::ToolTipRole:
      // The first reason that applies wins: a mark, then the hint on editing the note, then use in
      // the tables. The note cell of a used row therefore shows the editing hint.
      if (!mark.isEmpty()) return tr("%1: строка не используется в расчёте").arg(mark);
      if (column == MeasurementColumn::kNote) return tr("F2 или двойной щелчок — изменить примечание");
      if (used) return Translated(kUsedRow);
      return {};
    case Qt::AccessibleDescriptionRole:
      return used ? Translated(kUsedRow) : mark;
    case Qt::FontRole:
      if (used) {
        QFont bold;
        // Only the weight is set, so the view's own font supplies family and size.
        bold.setBold(true);
        return bold;
      }
      return {};
    case Qt::ForegroundRole:
      if (!mark.isEmpty()) return QColor(kMarkedRowColour);
      return {};
    case Qt::TextAlignmentRole:
      // Words to the left, numbers to the right.
      switch (column) {
        case MeasurementColumn::kTest:
        case MeasurementColumn::kConnection:
        case MeasurementColumn::kC0:
        case MeasurementColumn::kNote:
          return int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
          return int(Qt::AlignRight | Qt::AlignVCenter);
      }
    default:
      return {};
  }
}

QVariant MeasurementModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // For assistive tools, the view hides it: "Строка 2: 1хх".
  if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
    if (section < 0 || std::size_t(section) >= book_.records().size()) return {};
    const std::size_t row = std::size_t(section);
    return tr("Строка %1: %2").arg(row + 1).arg(MeasurementText(book_.records()[row], row, MeasurementColumn::kTest));
  }
  if (orientation != Qt::Horizontal || section < 0 || section >= kMeasurementColumnCount) return {};
  if (role == Qt::DisplayRole) return MeasurementHeader(MeasurementColumn(section));
  return {};
}

Qt::ItemFlags MeasurementModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.isValid() && MeasurementColumn(index.column()) == MeasurementColumn::kNote) flags |= Qt::ItemIsEditable;
  return flags;
}

bool MeasurementModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || MeasurementColumn(index.column()) != MeasurementColumn::kNote) {
    return false;
  }
  // No dataChanged is emitted here; the noteChanged handler in the constructor does that when the
  // book reports the change.
  book_.SetNote(std::size_t(index.row()), value.toString().toStdString());
  return true;
}

TextTableModel::TextTableModel(QObject* parent) : QAbstractTableModel(parent) {}

QString StudentCellText(const StudentCellView& cell) {
  QString text = QString::fromStdString(cell.text);
  if (cell.mark_shown) text += QStringLiteral(" — ") + QString::fromStdString(twoport::MarkText(cell.mark));
  return text;
}

// Replaces the cells and the callback without any signal; it is SetTable that notifies the views,
// hence the order of the two calls.
void TextTableModel::SetStudentCells(std::map<std::pair<int, int>, StudentCellView> cells, CellEdit edit) {
  student_ = std::move(cells);
  edit_ = std::move(edit);
}

// The pointer leads into student_ and is valid only until the cells are replaced.
const StudentCellView* TextTableModel::student_cell(const QModelIndex& index) const {
  const auto found = student_.find({index.row(), index.column()});
  return found == student_.end() ? nullptr : &found->second;
}

Qt::ItemFlags TextTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (student_cell(index) != nullptr) flags |= Qt::ItemIsEditable;
  return flags;
}

bool TextTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const StudentCellView* cell = student_cell(index);
  if (role != Qt::EditRole || cell == nullptr || !edit_) return false;
  // The edit may replace the cells: a copy goes on.
  const StudentCellView edited = *cell;
  edit_(edited, value.toString());
  return true;
}

// With the same header and number of rows, single cells are updated and the view keeps its
// selection; any other shape resets the model, which drops it.
void TextTableModel::SetTable(twoport::TextTable table) {
  const bool same_shape = table.header == table_.header && table.rows.size() == table_.rows.size();
  if (same_shape) {
    // Only the cells whose text or reason changed repaint.
    std::vector<QModelIndex> changed;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
        // A row may have grown longer than its old self. Such a cell counts as changed, and the
        // test keeps the comparison from reading past the old row.
        const bool was = c < table_.rows[r].size();
        if (!was || table.rows[r][c].text != table_.rows[r][c].text ||
            table.rows[r][c].reason != table_.rows[r][c].reason) {
          changed.push_back(index(int(r), int(c)));
        }
      }
    }
    table_ = std::move(table);
    // Emitted only after table_ is replaced, because views answer by calling data(), which must
    // already give the new text.
    for (const QModelIndex& cell : changed) emit dataChanged(cell, cell);
    return;
  }
  beginResetModel();
  table_ = std::move(table);
  endResetModel();
}

int TextTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(table_.rows.size()); }

int TextTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(table_.header.size());
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || std::size_t(index.row()) >= table_.rows.size()) return {};
  const auto& row = table_.rows[std::size_t(index.row())];
  // A row may be shorter than the header that sets the column count; the cells it lacks are blank.
  if (std::size_t(index.column()) >= row.size()) return {};
  const twoport::TextCell& cell = row[std::size_t(index.column())];
  // A student's cell answers these roles itself. The others, such as tooltip, font and alignment,
  // fall through to the table's own cell below.
  if (const StudentCellView* student = student_cell(index)) {
    switch (role) {
      case Qt::DisplayRole:
      case Qt::AccessibleTextRole:
        return StudentCellText(*student);
      case Qt::EditRole:
        // The editor gets the typed text without the mark, or the mark's words would come back as
        // part of the answer.
        return QString::fromStdString(student->text);
      case Qt::BackgroundRole:
        if (!student->mark_shown) return {};
        return QColor(student->mark == twoport::Mark::kRight ? QColor(0xd8, 0xf0, 0xd8) : QColor(0xf8, 0xd8, 0xd8));
      case Qt::ForegroundRole:
        // The mark's backgrounds are pale, so black is forced to stay readable under a dark
        // palette too.
        return student->mark_shown ? QVariant(QColor(Qt::black)) : QVariant();
      default:
        break;
    }
  }
  switch (role) {
    case Qt::DisplayRole:
      return DerivedCellText(cell.text);
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
      if (cell.reason.empty()) return {};
      return Utf8(cell.reason);
    case Qt::AccessibleTextRole:
      // The text alone: the reason is said once, as the description.
      return DerivedCellText(cell.text);
    case Qt::FontRole:
      if (cell.reason.empty()) return {};
      {
        QFont font;
        font.setItalic(true);
        return font;
      }
    case Qt::TextAlignmentRole:
      return int((index.column() == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // A row is named by its first cell ("Т-схема: R1"), for assistive tools:
  // the view hides the rows' headers.
  if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
    // An empty row is refused as well, since front() on an empty vector is undefined.
    if (section < 0 || std::size_t(section) >= table_.rows.size() || table_.rows[std::size_t(section)].empty()) {
      return {};
    }
    return Utf8(table_.rows[std::size_t(section)].front().text);
  }
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      std::size_t(section) >= table_.header.size()) {
    return {};
  }
  return Utf8(table_.header[std::size_t(section)]);
}
