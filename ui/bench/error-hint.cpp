/*
 * Converts the model's hint to a QString, reading it as UTF-8.
 */
#include "ui/bench/error-hint.h"

#include "bench/error-hint.h"

QString ErrorHint(const twoport::Recalculation& recalculation) {
  return QString::fromStdString(twoport::ErrorHintText(recalculation));
}
