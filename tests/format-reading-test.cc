#include "bench/format-reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bench/errors.h"
#include "bench/format-general.h"
#include "tests/test-support.h"

namespace twoport {
namespace {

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
  // The first four quotients by the double nearest 0.01 are exact ties in 80
  // bits, the last three lie within 1e-13 of one. The doubles expected were
  // worked out in exact rational arithmetic; 5466 hundredths come out one
  // unit above the double nearest to 54.66.
  struct Row {
    const char* x;
    double expected;
  };
  const Row rows[] = {
      {"0.005", 0},
      {"27.265", 0x1.b428f5c28f5c3p+4},  // 27.26
      {"54.655", 0x1.b547ae147ae15p+5},  // 54.660000000000004
      {"82.045", 0x1.4828f5c28f5c3p+6},  // 82.04
      {"2.675", 0x1.55c28f5c28f5cp+1},   // 2.67
      {"0.025", 0x1.eb851eb851eb8p-6},   // 0.03
      {"0.125", 0x1.eb851eb851eb8p-4},   // 0.12
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.x);
    const double x = std::strtod(Opaque(std::string(row.x)).c_str(), nullptr);
    EXPECT_EQ(Hex(RoundToHundredths(x)), Hex(row.expected));
  }
}

TEST(RoundToHundredthsTest, ZeroIsAlwaysPositive) {
  EXPECT_FALSE(std::signbit(RoundToHundredths(Opaque(-0.004))));
  EXPECT_FALSE(std::signbit(RoundToHundredths(Opaque(-0.0))));
}

}  // namespace
}  // namespace twoport
