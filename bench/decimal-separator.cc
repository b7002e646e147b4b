/*
 * Keeps the separator in one program-wide variable that the setters overwrite and later calls
 * read.
 */
#include "bench/decimal-separator.h"

#include <clocale>

namespace twoport {

namespace {

char g_separator = '.';
constexpr char kDefaultSeparator = '.';

}  // namespace

char DecimalSeparator() { return g_separator; }

void SetDecimalSeparator(char separator) { g_separator = separator; }

char ReadDecimalSeparator() {
  const std::lconv* conventions = std::localeconv();
  const char* point = conventions != nullptr ? conventions->decimal_point : nullptr;
  const bool single = point != nullptr && point[0] != '\0' && point[1] == '\0';
  g_separator = single ? point[0] : kDefaultSeparator;
  return g_separator;
}

char LoadUserDecimalSeparator() {
  // Has to come first: localeconv describes the locale now current. If setlocale fails, that
  // locale stays and its separator is read.
  std::setlocale(LC_ALL, "");
  return ReadDecimalSeparator();
}

}  // namespace twoport
