#include "bench/decimal-separator.h"
#include "bench/format-general.h"
#include "bench/format-reading.h"
#include "bench/parse-parameter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "bench/errors.h"
#include "tests/test-support.h"

namespace twoport {
namespace {

// The parameter table is written for a comma separator; for the point
// separator every comma and point of the text trade places.
std::string WithSeparator(std::string text, char separator) {
  if (separator == ',') return text;
  for (char& c : text) {
    if (c == ',') c = '.';
    else if (c == '.') c = ',';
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

// Readings are the 80-bit values nearest to the decimals, built at run time.
long double Nearest(const char* decimal) { return std::strtold(Opaque(std::string(decimal)).c_str(), nullptr); }

struct ReadingCase {
  const char* reading;
  const char* text;  // comma separator; nullptr: the error below
};

const ReadingCase kReadingCases[] = {
    {"100", "100"},
    {"2.5", "2,5"},
    {"1234.5678", "1234,57"},
    {"-3.14159", "-3,14"},
    {"0.004", "0"},
    {"-0.004", "0"},
    {"0.005", "0"},
    {"0.025", "0,03"},
    {"0.125", "0,12"},
    {"2.675", "2,67"},
    {"12.345", "12,35"},
    {"27.265", "27,26"},
    {"54.655", "54,66"},
    {"82.045", "82,04"},
    {"0.01", "0,01"},
    {"-0.006", "-0,01"},
    {"12345678901234.25", "12345678901234,3"},
    {"1e15", "1E15"},
    {"999999999999999.9", "1E15"},
    {"5e16", "5E16"},
    {"-5e16", "-5E16"},
    {"1e-320", "0"},
};

TEST(FormatReadingTest, TableOfReadingsWithComma) {
  SeparatorGuard guard(',');
  for (const ReadingCase& row : kReadingCases) {
    SCOPED_TRACE(std::string("reading ") + row.reading);
    EXPECT_EQ(FormatReading(Nearest(row.reading)), row.text);
  }
}

TEST(FormatReadingTest, PointSeparatorWritesAPoint) {
  SeparatorGuard guard('.');
  EXPECT_EQ(FormatReading(Nearest("2.5")), "2.5");
  EXPECT_EQ(FormatReading(Nearest("1234.5678")), "1234.57");
}

TEST(FormatReadingTest, ReadingsBeyondTheRoundingOrTheDoubleRange) {
  SeparatorGuard guard(',');
  ExpectThrowMessage<EInvalidOp>([] { FormatReading(Nearest("1e17")); }, "Invalid floating point operation");
  ExpectThrowMessage<EInvalidOp>([] { FormatReading(Nearest("-9.3e16")); }, "Invalid floating point operation");
  ExpectThrowMessage<EOverflow>([] { FormatReading(Nearest("1e309")); }, "Floating point overflow");
  // Just under 2^63 hundredths still shows.
  EXPECT_EQ(FormatReading(Nearest("9.2e16")), "9,2E16");
}

// Readings below 10^13 are written straight from their count of hundredths;
// the text must be the one the general formatting gives for the rounded
// double. Every count up to 10^6, the counts on either side of each power of
// ten and of the limit, and a spread of pseudo-random counts.
TEST(FormatReadingTest, ShortReadingsMatchTheGeneralFormatting) {
  SeparatorGuard guard(',');
  const auto expect_same = [](long double reading) {
    const std::string general = FormatGeneral(RoundToHundredths(NarrowToDouble(reading)));
    const std::string shown = FormatReading(reading);
    if (shown != general) ADD_FAILURE() << "reading " << Hex(reading) << ": " << shown << " != " << general;
    return shown == general;
  };
  const auto hundredths = [](long double count) { return Opaque(count) / 100; };
  int failures = 0;
  for (long count = -1'000'000; count <= 1'000'000 && failures < 10; ++count) {
    failures += !expect_same(hundredths(count));
  }
  for (long double power = 1e6L; power <= 1e15L; power *= 10) {
    for (long step = -2000; step <= 2000; ++step) {
      failures += !expect_same(hundredths(power + step));
      failures += !expect_same(-hundredths(power + step));
    }
  }
  std::uint64_t state = 0x9e3779b97f4a7c15u;  // xorshift64, a fixed sequence
  for (int i = 0; i < 2'000'000 && failures < 10; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // Counts of 1 to 15 digits, equally often.
    const auto digits = static_cast<int>(state % 15) + 1;
    const std::uint64_t limit = static_cast<std::uint64_t>(std::pow(10.0L, digits));
    failures += !expect_same(hundredths(static_cast<long double>((state >> 4) % limit)));
    // And readings between the hundredths, where the rounding decides.
    failures += !expect_same(static_cast<long double>(state >> 11) * 0x1p-53L * std::pow(10.0L, digits - 2));
  }
  EXPECT_EQ(failures, 0);
}

TEST(RoundToHundredthsTest, ExactTiesGoToTheEvenCount) {
  struct Row {
    const char* x;
    double expected;
  };
  const Row rows[] = {{"0.005", 0}, {"27.265", 27.26}, {"54.655", 54.66}, {"82.045", 82.04},
                      {"2.675", 2.67}, {"0.025", 0.03}, {"0.125", 0.12}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.x);
    const double x = std::strtod(Opaque(std::string(row.x)).c_str(), nullptr);
    // The expected value is n·f formed the same way: the rounded count times
    // the double nearest 0.01, then narrowed.
    const auto count = static_cast<long double>(std::llround(row.expected * 100));
    EXPECT_EQ(RoundToHundredths(x), static_cast<double>(count * 0x1.47ae147ae147bp-7L));
  }
}

TEST(RoundToHundredthsTest, ZeroIsAlwaysPositive) {
  EXPECT_FALSE(std::signbit(RoundToHundredths(Opaque(-0.004))));
  EXPECT_FALSE(std::signbit(RoundToHundredths(Opaque(-0.0))));
}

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
      {LDBL_MAX, "1,18973149535723E4932"},
      {LDBL_TRUE_MIN, "3,64519953188247E-4951"},
      {LDBL_MIN, "3,36210314311209E-4932"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(FormatGeneral(Opaque(row.v)), row.text);
  }
}

TEST(DecimalSeparatorTest, ReadFromTheCLocaleIsAPoint) {
  SeparatorGuard guard(',');
  EXPECT_EQ(ReadDecimalSeparator(), '.');
  EXPECT_EQ(DecimalSeparator(), '.');
}

TEST(DecimalSeparatorTest, ReadFromACommaLocale) {
  SeparatorGuard guard('.');
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  if (std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") == nullptr) GTEST_SKIP() << "ru_RU.UTF-8 is not generated";
  EXPECT_EQ(ReadDecimalSeparator(), ',');
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace twoport
