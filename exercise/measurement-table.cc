/*
 * Supplies the heading and cell texts of the measurement table, with one switch over the column
 * for each. MeasurementCellText first brings the row to the requested decimal separator and then
 * picks its text, so the number columns all read from the same converted row.
 */
#include "exercise/measurement-table.h"

#include "bench/translation.h"
#include "exercise/one-separator.h"

namespace twoport {

std::string MeasurementHeaderText(MeasurementColumn column) {
  // With no default case, a compiler can warn when a new column is not handled. kNote leaves the
  // switch, so the final return serves it and gives the function a result on every path.
  switch (column) {
    case MeasurementColumn::kNumber:
      return Translated("MeasurementModel", "№");
    case MeasurementColumn::kTest:
      return Translated("MeasurementModel", "Опыт");
    case MeasurementColumn::kConnection:
      return Translated("MeasurementModel", "Включение");
    case MeasurementColumn::kC0:
      return "C0";
    case MeasurementColumn::kU1:
      return Translated("MeasurementModel", "U1, В");
    case MeasurementColumn::kI1:
      return Translated("MeasurementModel", "I1, А");
    case MeasurementColumn::kP:
      return Translated("MeasurementModel", "P, Вт");
    case MeasurementColumn::kU2:
      return Translated("MeasurementModel", "U2, В");
    case MeasurementColumn::kI2:
      return Translated("MeasurementModel", "I2, А");
    case MeasurementColumn::kRn:
      return Translated("MeasurementModel", "Rн, Ом");
    case MeasurementColumn::kR1:
      return Translated("MeasurementModel", "R1, Ом");
    case MeasurementColumn::kL1:
      return Translated("MeasurementModel", "L1, Гн");
    // The heading is plain R, although the column and its field are called kR2 in the code.
    case MeasurementColumn::kR2:
      return Translated("MeasurementModel", "R, Ом");
    case MeasurementColumn::kC1:
      return Translated("MeasurementModel", "C1, мкФ");
    case MeasurementColumn::kNote:
      break;
  }
  return Translated("MeasurementModel", "Примечание");
}

std::string MeasurementCellText(const ProtocolRecord& recorded, std::size_t row, MeasurementColumn column,
                                char separator) {
  // The row is copied and converted only when the separators differ; otherwise `record` refers
  // straight to the caller's row. An L1 of "0,2" asked for under '.' comes out as "0.2".
  const bool turn = recorded.separator != separator;
  const ProtocolRecord turned = turn ? WithSeparator(recorded, separator) : ProtocolRecord();
  // Both choices outlive the switch, and each case returns a string by value, so nothing refers to
  // the local copy afterwards.
  const ProtocolRecord& record = turn ? turned : recorded;
  switch (column) {
    case MeasurementColumn::kNumber:
      return std::to_string(row + 1);
    case MeasurementColumn::kTest:
      return TestName(record);
    case MeasurementColumn::kConnection:
      return ConnectionName(record.connection);
    case MeasurementColumn::kC0:
      return record.c0 ? Translated("MeasurementModel", "да") : Translated("MeasurementModel", "нет");
    case MeasurementColumn::kU1:
      return record.labels[Index(Reading::kU1)];
    case MeasurementColumn::kI1:
      return record.labels[Index(Reading::kI1)];
    case MeasurementColumn::kP:
      return record.labels[Index(Reading::kP)];
    case MeasurementColumn::kU2:
      return record.labels[Index(Reading::kU2)];
    case MeasurementColumn::kI2:
      return record.labels[Index(Reading::kI2)];
    case MeasurementColumn::kRn:
      // Takes the whole record rather than its rheostat value, because the resistance shown
      // depends on the test: a 1кз row gives "0".
      return LoadResistanceText(record);
    case MeasurementColumn::kR1:
      return record.fields[Index(Field::kR1)];
    case MeasurementColumn::kL1:
      return record.fields[Index(Field::kL1)];
    case MeasurementColumn::kR2:
      return record.fields[Index(Field::kR2)];
    case MeasurementColumn::kC1:
      return record.fields[Index(Field::kC1)];
    case MeasurementColumn::kNote:
      break;
  }
  // The note is returned as recorded: the conversion covers fields and labels, so a number written
  // in a note keeps its own separator.
  return record.note;
}

}  // namespace twoport
