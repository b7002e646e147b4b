// The phasors of the diagram as a table: name, modulus with its unit, angle
// in degrees, Re, Im (phasor-texts.h's Rows). A name's tooltip says what the
// phasor is; the names are coloured as their arrows, all grey when the
// drawing is not current.
//   row U1 -> "U1", "100 В", "0", "100", "0"; tooltip "U1 — напряжение источника, вольтметр V1"
#pragma once

#include <array>
#include <vector>

#include <QAbstractTableModel>

#include "ui/diagram/phasor-texts.h"

namespace phasor_diagram {

class TableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;
  // Takes `content` into the cells at once; the views hear of the cells that
  // changed at the next Tell. True when a column's longest text grew (the
  // columns need refitting).
  bool Show(const Content& content);
  // Tells the views of every cell that changed since the last Tell.
  void Tell();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::array<Row, kPhasorCount> rows_{};
  std::array<qsizetype, 4> longest_{};  // of modulus, angle, Re, Im
  bool shown_ = false;                  // rows hold a recalculation
  bool stale_ = false;
  std::vector<QModelIndex> changed_;  // since the last Tell
  bool all_changed_ = false;
};

}  // namespace phasor_diagram
