/*
 * Checks that the decimal separator is read from the process's LC_NUMERIC locale; each test gives
 * its guard the character it does not expect to read.
 */
#include "bench/decimal-separator.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "tests/test-support.h"

namespace twoport {
namespace {

TEST(DecimalSeparatorTest, ReadFromTheCLocaleIsAPoint) {
  SeparatorGuard guard(',');
  EXPECT_EQ(ReadDecimalSeparator(), '.');
  EXPECT_EQ(DecimalSeparator(), '.');
}

TEST(DecimalSeparatorTest, ReadFromACommaLocale) {
  SeparatorGuard guard('.');
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because the next setlocale call may overwrite the string that the pointer refers to.
  const std::string saved = old ? old : "C";
  if (std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") == nullptr) GTEST_SKIP() << "ru_RU.UTF-8 is not generated";
  EXPECT_EQ(ReadDecimalSeparator(), ',');
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace twoport
