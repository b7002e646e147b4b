#include "bench/parse-parameter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>
#include <string>

#include "bench/decimal-separator.h"
#include "bench/errors.h"
#include "tests/test-support.h"

namespace twoport {
namespace {

// The parameter table is written for a comma separator; for the point
// separator every comma and point of the text trade places.
std::string WithSeparator(std::string text, char separator) {
  if (separator == ',') return text;
  for (char& c : text) {
    if (c == ',')
      c = '.';
    else if (c == '.')
      c = ',';
  }
  return text;
}

struct ParseCase {
  const char* text;
  std::optional<long double> value;  // nullopt: rejected
};

// Expected values are the 80-bit numbers nearest to the decimal written.
const ParseCase kParseCases[] = {
    {"26", 26},
    {" 26 ", 26},
    {"   26", 26},
    {"0,2", 0xc.ccccccccccccccdp-6L},
    {"+5", 5},
    {",", 0},
    {"-,5", -0.5L},
    {"5,", 5},
    {"1e3", 1000},
    {"1E+3", 1000},
    {"2,5E-3", 0xa.3d70a3d70a3d70ap-12L},
    {"5E", 5},
    {"5E+", 5},
    {"5e-", 5},
    {"0,1234567890123456789", 0xf.cd6e9ba37b2f8e2p-7L},
    {"9223372036854775807", 0xf.ffffffffffffffep+59L},
    {"1234567890123456789E-27", 0xa.9ad7efad7436e8p-33L},
    {"1E27", 0xc.ecb8f27f4200f3ap+86L},
    {"0E4999", 0},
    {"1E4999", std::nullopt},
    {"1E5000", std::nullopt},
    {"0.2", std::nullopt},
    {"", std::nullopt},
    {" ", std::nullopt},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {"E5", std::nullopt},
    {"1 000", std::nullopt},
    {"1,2,3", std::nullopt},
    {"0x10", std::nullopt},
    {"--5", std::nullopt},
    {"+-5", std::nullopt},
    {"\t26", std::nullopt},
    {"26\t", std::nullopt},
    {"26x", std::nullopt},
    {"inf", std::nullopt},
    {"nan", std::nullopt},
    {"1e3,5", std::nullopt},
    {"\xD0\x96", std::nullopt},  // a Cyrillic letter
};

class ParseParameterTest : public ::testing::TestWithParam<char> {
 protected:
  void SetUp() override { SetDecimalSeparator(GetParam()); }
  void TearDown() override { SetDecimalSeparator('.'); }
};

TEST_P(ParseParameterTest, TableOfTexts) {
  for (const ParseCase& row : kParseCases) {
    const std::string text = WithSeparator(row.text, GetParam());
    SCOPED_TRACE("text \"" + text + "\"");
    if (!row.value) {
      ExpectThrowMessage<EConvertError>([&] { ParseParameter(Opaque(text)); },
                                        "'" + text + "' is not a valid floating point value");
      continue;
    }
    EXPECT_EQ(Hex(ParseParameter(Opaque(text))), Hex(*row.value));
  }
}

TEST_P(ParseParameterTest, BigExponentsAndTinyValues) {
  const long double big = ParseParameter(Opaque(std::string("1E500")));
  EXPECT_NEAR(static_cast<double>(big / 0xf.9b2ff649b8695d7p+1657L), 1.0, 1e-15);
  // Leading zeros of the exponent count as digits taken before the cut-off.
  const long double padded = ParseParameter(Opaque(std::string("1E0499")));
  EXPECT_NEAR(static_cast<double>(std::log10(padded)), 499.0, 1e-12);
  // Below the 80-bit range: zero or subnormal, never an error.
  const long double tiny = ParseParameter(Opaque(std::string("1E-4990")));
  EXPECT_GE(tiny, 0.0L);
  EXPECT_LT(tiny, LDBL_MIN);
  // Exponent digits stop at 500, so the digit after that is left over.
  ExpectThrowMessage<EConvertError>([] { ParseParameter(Opaque(std::string("1E-5000"))); },
                                    "'1E-5000' is not a valid floating point value");
}

TEST_P(ParseParameterTest, NegativeZeroKeepsItsSign) {
  const long double zero = ParseParameter(Opaque(std::string("-0")));
  EXPECT_EQ(zero, 0.0L);
  EXPECT_TRUE(std::signbit(zero));
}

TEST_P(ParseParameterTest, TooManyDigitsForTheRangeAreRejected) {
  const std::string digits(5000, '9');
  ExpectThrowMessage<EConvertError>([&] { ParseParameter(Opaque(digits)); },
                                    "'" + digits + "' is not a valid floating point value");
  // Behind the separator they would be a value just under 1, but the digits
  // taken as one integer overflow first.
  const std::string fraction = std::string(1, GetParam()) + digits;
  EXPECT_THROW(ParseParameter(Opaque(fraction)), EConvertError);
}

INSTANTIATE_TEST_SUITE_P(BothSeparators, ParseParameterTest, ::testing::Values(',', '.'),
                         [](const auto& info) { return info.param == ',' ? "comma" : "point"; });

}  // namespace
}  // namespace twoport
