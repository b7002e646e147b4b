// Table 1, the measurements: its columns and the text of each cell, for the
// protocol window, its report and the page alike, in the translation in
// force (context MeasurementModel; bench/translation.h).
//
//   MeasurementHeaderText(MeasurementColumn::kU1)            -> "U1, В"
//   a 1кз row recorded under ',', shown under '.':
//     kTest -> "1кз", kConnection -> "прямое", kC0 -> "нет", kRn -> "0", kU1 -> "100", kL1 -> "0.2"
//   under load: kTest -> "Rн = 100 Ом", kRn -> "100"
#pragma once

#include <cstddef>
#include <string>

#include "exercise/protocol-record.h"

namespace twoport {

// The columns, in table order.
enum class MeasurementColumn {
  kNumber,
  kTest,
  kConnection,
  kC0,
  kU1,
  kI1,
  kP,
  kU2,
  kI2,
  kRn,
  kR1,
  kL1,
  kR2,
  kC1,
  kNote
};
inline constexpr int kMeasurementColumnCount = 15;

// R1, L1, R, C1: what a hidden variant does not show.
inline bool IsElementColumn(MeasurementColumn column) {
  return column >= MeasurementColumn::kR1 && column <= MeasurementColumn::kC1;
}

std::string MeasurementHeaderText(MeasurementColumn column);

// The text of one cell of row `row` (from 0; № counts from 1), its numbers
// under `separator` ('.' or ','), whatever the row was recorded under.
std::string MeasurementCellText(const ProtocolRecord& record, std::size_t row, MeasurementColumn column,
                                char separator);

}  // namespace twoport
