/*
 * Turns a failed recalculation into one line of advice, chosen first by the error kind and then by
 * the field at fault, if one is recorded. It only reads the values the bench left in the
 * Recalculation, so a success, or a failure with no advice to give, yields an empty string.
 */
#include "bench/error-hint.h"

#include "bench/parse-parameter.h"
#include "bench/translation.h"

namespace twoport {
namespace {

// As the captions over the fields read.
const char* const kFieldNames[] = {"R1", "L1", "R", "C1"};

}  // namespace

std::string ErrorHintText(const Recalculation& recalculation) {
  if (recalculation.succeeded()) return {};
  const std::optional<Field> field = recalculation.error_field;
  switch (recalculation.error_kind) {
    case ErrorKind::kConvert: {
      if (!field) return {};
      // The failed text is still here, since the bench clears only texts it had not read. Length
      // is tested first: 33 bytes get the limit of 32 as advice.
      if (recalculation.inputs.texts[Index(*field)].size() > kMaxFieldCharacters)
        return Substituted(Translated("ErrorHint", "Поле %1: не больше %2 знаков, например %3."),
                           {kFieldNames[Index(*field)], std::to_string(kMaxFieldCharacters),
                            std::string{'0', recalculation.inputs.separator, '2'}});
      // Built with the separator that recalculation parsed with, so the example suits the field.
      const char example[] = {'0', recalculation.inputs.separator, '2', '\0'};
      // R2's caption is "R" in Russian, "R2" in English.
      const std::string name =
          *field == Field::kR2 ? Translated("ErrorHint", "R") : std::string(kFieldNames[Index(*field)]);
      return Substituted(Translated("ErrorHint", "Поле %1: введите число, например %2."), {name, example});
    }
    // C1 "0" divides by zero after four texts are read, so the field is C1; once the elements are
    // complete no field is set, and the comparison is false.
    case ErrorKind::kZeroDivide:
      if (field == Field::kC1) return Translated("ErrorHint", "Ёмкость C1 равна нулю: задайте C1 больше нуля.");
      return Translated("ErrorHint", "Так бывает при нулевом входном сопротивлении: R1, L1 и R равны нулю.");
    case ErrorKind::kOverflow:
      if (field == Field::kC1) return Translated("ErrorHint", "Ёмкость C1 слишком мала: задайте C1 больше.");
      return Translated("ErrorHint", "Так бывает, когда R1, L1 или R слишком велики или ёмкость C1 слишком мала.");
    case ErrorKind::kInvalidOp:
      if (field == Field::kC1) return Translated("ErrorHint", "Значение C1 недопустимо: задайте C1 больше нуля.");
      // With R1, L1 and R zero, Rin and Zin are zero, and Rin / (Zin * Zin) is 0/0.
      return Translated("ErrorHint",
                        "Так бывает при нулевом или почти нулевом входном сопротивлении (R1 = 0, L1 = 0, R близко "
                        "к нулю) или при слишком больших значениях R1, L1, R.");
    case ErrorKind::kOther:
      break;
  }
  return {};
}

}  // namespace twoport
