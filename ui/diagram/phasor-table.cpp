#include "ui/diagram/phasor-table.h"

#include <algorithm>

#include <QColor>
#include <QCoreApplication>

#include "ui/diagram/phasor-painter.h"

namespace phasor_diagram {
namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// What each phasor is, in the order of kQuantities.
constexpr const char* kMeanings[kPhasorCount] = {
    QT_TRANSLATE_NOOP("phasor_diagram::Window", "напряжение источника, вольтметр V1"),
    QT_TRANSLATE_NOOP("phasor_diagram::Window", "ток линии, амперметр A1 (с током C0)"),
    QT_TRANSLATE_NOOP("phasor_diagram::Window", "входной ток четырехполюсника"),
    QT_TRANSLATE_NOOP("phasor_diagram::Window", "ток конденсатора C0"),
    QT_TRANSLATE_NOOP("phasor_diagram::Window", "напряжение на R1"),
    QT_TRANSLATE_NOOP("phasor_diagram::Window", "напряжение на L1"),
    QT_TRANSLATE_NOOP("phasor_diagram::Window", "напряжение на R2"),
    QT_TRANSLATE_NOOP("phasor_diagram::Window", "ток через R2"),
    QT_TRANSLATE_NOOP("phasor_diagram::Window", "напряжение на C1"),
    QT_TRANSLATE_NOOP("phasor_diagram::Window", "напряжение на выходе, вольтметр V2"),
    QT_TRANSLATE_NOOP("phasor_diagram::Window", "ток нагрузки, амперметр A2"),
};

}  // namespace

bool TableModel::Show(const Content& content) {
  const bool shown = content.kind != Content::Kind::kNothingYet;
  const bool whole = shown != shown_ || content.stale != stale_;  // every cell looks different
  bool longer = false;
  shown_ = shown;
  stale_ = content.stale;
  if (shown) {
    // Only the cells that changed are told, so that only they are painted
    // again: a drag of the voltage leaves the names and angles as they are.
    // Told once a frame at most (Window::PaintSoon), a cell is listed once.
    const auto rows = Rows(content.phasors, content.separator);
    for (std::size_t r = 0; r < kPhasorCount; ++r) {
      const QString was[] = {rows_[r].modulus, rows_[r].angle, rows_[r].re, rows_[r].im};
      rows_[r] = rows[r];
      const QString* now[] = {&rows_[r].modulus, &rows_[r].angle, &rows_[r].re, &rows_[r].im};
      for (int c = 0; c < 4; ++c) {
        if (was[c] == *now[c]) continue;
        // The columns fit the longest text seen; texts of 4 digits change
        // their length all the time, and a refit measures every cell.
        if (now[c]->size() > longest_[c]) {
          longest_[c] = now[c]->size();
          longer = true;
        }
        const QModelIndex cell = index(static_cast<int>(r), c + 1);
        if (!whole && !all_changed_ && std::find(changed_.begin(), changed_.end(), cell) == changed_.end()) {
          changed_.push_back(cell);
        }
      }
    }
  }
  if (whole) all_changed_ = true;
  return longer;
}

void TableModel::Tell() {
  if (all_changed_) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  } else {
    for (const QModelIndex& cell : changed_) emit dataChanged(cell, cell);
  }
  all_changed_ = false;
  changed_.clear();
}

int TableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kPhasorCount);
}

int TableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 5; }

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const std::size_t r = static_cast<std::size_t>(index.row());
  const Row& row = rows_[r];
  switch (role) {
    case Qt::DisplayRole:
      if (index.column() == 0) return Utf8(kQuantities[r].name);
      if (!shown_) return QString();
      switch (index.column()) {
        case 1:
          return row.modulus;
        case 2:
          return row.angle;
        case 3:
          return row.re;
        case 4:
          return row.im;
      }
      return {};
    case Qt::ToolTipRole:
      return Utf8(kQuantities[r].name) + Utf8(" — ") +
             QCoreApplication::translate("phasor_diagram::Window", kMeanings[r]);
    case Qt::TextAlignmentRole:
      return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                 : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
      if (stale_) return QColor(kStaleInk);
      if (index.column() == 0) return QColor(kQuantities[r].voltage ? kVoltageInk : kCurrentInk);
      return {};
  }
  return {};
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // The rows' headers are hidden; an assistive tool names each cell's row
  // by its phasor.
  if (orientation == Qt::Vertical) {
    if (section < 0 || section >= rowCount()) return {};
    return Utf8(kQuantities[std::size_t(section)].name);
  }
  static const char* const kHeads[] = {QT_TR_NOOP("Вектор"), QT_TR_NOOP("Модуль"), QT_TR_NOOP("Угол, °"), "Re", "Im"};
  return section >= 0 && section < 5 ? tr(kHeads[section]) : QVariant();
}

}  // namespace phasor_diagram
