// The decimal separator the program reads fields and writes readings with.
//
// The number texts take it as a value; left out, it is the one in force for
// the whole program, read from the user's locale:
//   ReadDecimalSeparator() under LC_NUMERIC "ru_RU.UTF-8" -> ','
//   ReadDecimalSeparator() under LC_NUMERIC "C"           -> '.'
#pragma once

namespace twoport {

// The separator in force; "." until one is read.
char DecimalSeparator();
// Puts a separator in force directly (tests, the --separator option).
void SetDecimalSeparator(char separator);
// Reads the separator of the C library's current LC_NUMERIC locale: its
// radix character when that is exactly one byte, else ".". Returns it.
char ReadDecimalSeparator();
// Makes the user's environment locale current (setlocale(LC_ALL, "")) and
// reads the separator again. For start-up and for a change of settings.
char LoadUserDecimalSeparator();

}  // namespace twoport
