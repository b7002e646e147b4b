#include "ui/bench/error-hint.h"

#include <QCoreApplication>

namespace {

using twoport::ErrorKind;
using twoport::Field;

// As the captions over the fields read.
const char* const kFieldNames[] = {"R1", "L1", "R", "C1"};

// The hints' context of translation: "ErrorHint".
class Hint {
  Q_DECLARE_TR_FUNCTIONS(ErrorHint)
};

QString ExampleNumber(char separator) {
  return QStringLiteral("0") + QLatin1Char(separator) + QStringLiteral("2");
}

}  // namespace

QString ErrorHint(const twoport::Recalculation& recalculation) {
  if (recalculation.succeeded()) return {};
  const std::optional<Field> field = recalculation.error_field;
  switch (recalculation.error_kind) {
    case ErrorKind::kConvert:
      if (!field) return {};
      return Hint::tr("Поле %1: введите число, например %2.")
          .arg(QLatin1String(kFieldNames[twoport::Index(*field)]),
               ExampleNumber(recalculation.inputs.separator));
    case ErrorKind::kZeroDivide:
      if (field == Field::kC1) return Hint::tr("Ёмкость C1 равна нулю: задайте C1 больше нуля.");
      return Hint::tr("Так бывает при нулевом входном сопротивлении: R1, L1 и R равны нулю.");
    case ErrorKind::kOverflow:
      if (field == Field::kC1) return Hint::tr("Ёмкость C1 слишком мала: задайте C1 больше.");
      return Hint::tr("Так бывает, когда R1, L1 или R слишком велики или ёмкость C1 слишком мала.");
    case ErrorKind::kInvalidOp:
      if (field == Field::kC1) return Hint::tr("Значение C1 недопустимо: задайте C1 больше нуля.");
      return Hint::tr(
          "Так бывает при нулевом или почти нулевом входном сопротивлении (R1 = 0, L1 = 0, R близко "
          "к нулю) или при слишком больших значениях R1, L1, R.");
    case ErrorKind::kOther:
      break;
  }
  return {};
}
