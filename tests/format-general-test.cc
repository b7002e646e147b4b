#include "bench/format-general.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "tests/test-support.h"

namespace twoport {
namespace {

TEST(FormatGeneralTest, NotationsAndCarries) {
  SeparatorGuard guard(',');
  struct Row {
    long double v;
    const char* text;
  };
  const Row rows[] = {
      {0.0L, "0"},
      {-0.0L, "0"},
      {123, "123"},
      {0.1L, "0,1"},
      {1e-4L, "0,0001"},
      {1e-5L, "1E-5"},
      {1.0L / 3, "0,333333333333333"},
      {2.0L / 3, "0,666666666666667"},
      {0.99999999999999995L, "1"},
      {999999999999999, "999999999999999"},
      {1e15L, "1E15"},
      {1.5e-300L, "1,5E-300"},
      {-1e100L, "-1E100"},
      {0x1.fffffffffffffffep16383L, "1,18973149535723E4932"} /* the ends of the 80-bit range */,
      {0x1p-16445L, "3,64519953188247E-4951"},
      {0x1p-16382L, "3,36210314311209E-4932"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(FormatGeneral(Opaque(row.v)), row.text);
  }
}

// Four digits, as the phasor table and the derived tables write them: fixed
// while every digit shown is significant, the dropped digit 5 rounding up.
TEST(FormatGeneralTest, FourDigits) {
  struct Row {
    long double v;
    const char* text;
  };
  const Row rows[] = {
      {82.7519L, "82,75"},   {1234.5L, "1235"},  // an exact tie rounds up, as the readings' 16th digit does
      {12.125L, "12,13"},    {-12.125L, "-12,13"},       {9999.4L, "9999"},
      {9999.6L, "1E4"},       // the carry makes a fifth digit: scientific
      {12345.6L, "1,235E4"},  // not "12350": its 0 would not be significant
      {20000, "2E4"},        {0.00012345L, "0,0001235"}, {0.000031415L, "3,142E-5"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(FormatGeneral(Opaque(row.v), 4, ','), row.text);
  }
}

}  // namespace
}  // namespace twoport
