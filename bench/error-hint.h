// The second line of the error box: what the student can do about a failed
// recalculation, in the translation in force (bench/translation.h). The
// box's first line stays the error's own text.
//
//   R1 "abc", separator ","  -> "Поле R1: введите число, например 0,2."
//   R1 of 33 characters     -> "Поле R1: не больше 32 знаков, например 0,2."
//   C1 "0"                   -> "Ёмкость C1 равна нулю: задайте C1 больше нуля."
//   a success, or an error of another kind -> ""
#pragma once

#include <string>

#include "bench/recalculation.h"

namespace twoport {

std::string ErrorHintText(const Recalculation& recalculation);

}  // namespace twoport
