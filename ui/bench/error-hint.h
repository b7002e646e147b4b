// The second line of the error box, as a QString: the model's hint
// (bench/error-hint.h), in the program's language through the translator
// the windows install. The box's first line stays the error's own text.
//
//   R1 "abc", separator ","  -> "Поле R1: введите число, например 0,2."
//   C1 "0"                   -> "Ёмкость C1 равна нулю: задайте C1 больше нуля."
//   a success, or an error of another kind -> ""
#pragma once

#include <QString>

#include "bench/recalculation.h"

QString ErrorHint(const twoport::Recalculation& recalculation);
