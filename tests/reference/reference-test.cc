// The bench's number texts and recalculation, compared on generated cases
// with the independent MPFR model of mpfr-reference.h.
//
// CI runs a few thousand cases per comparison from a fixed seed. To run
// millions by hand, with any seed:
//
//   TWOPORT_REFERENCE_CASES=1000000 TWOPORT_REFERENCE_SEED=7 build/dev/tests/reference/reference_tests
//
// A failure prints the generated input (texts quoted, numbers in hex and
// decimal) with both results, and the seed and case number that made it.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "bench/direct-connection.h"
#include "bench/errors.h"
#include "bench/format-general.h"
#include "bench/format-reading.h"
#include "bench/memory-bench.h"
#include "bench/parse-parameter.h"
#include "bench/reverse-connection.h"
#include "tests/reference/mpfr-reference.h"
#include "tests/test-support.h"

namespace twoport {
namespace {

using reference::Extended;
using reference::Fault;
using reference::FaultKind;
using Rng = std::mt19937_64;

constexpr std::uint64_t kDefaultCases = 4000;
constexpr std::uint64_t kDefaultSeed = 20250611;
// Mismatches printed in full per comparison; all of them are counted.
constexpr int kReportedMismatches = 20;
constexpr std::array<char, 2> kSeparators = {',', '.'};

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

std::uint64_t CaseCount() { return FromEnvironment("TWOPORT_REFERENCE_CASES", kDefaultCases); }
std::uint64_t Seed() { return FromEnvironment("TWOPORT_REFERENCE_SEED", kDefaultSeed); }

// Each comparison draws from its own stream, so adding one leaves the cases
// of the others as they were.
Rng StreamFor(std::uint64_t comparison) {
  std::seed_seq sequence{Seed(), comparison};
  return Rng(sequence);
}

std::uint64_t Uniform(Rng& rng, std::uint64_t low, std::uint64_t high) {
  return std::uniform_int_distribution<std::uint64_t>(low, high)(rng);
}
bool Chance(Rng& rng, double p) { return std::bernoulli_distribution(p)(rng); }
template <typename T, std::size_t N>
const T& Pick(Rng& rng, const std::array<T, N>& items) {
  return items[Uniform(rng, 0, N - 1)];
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string HexDouble(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%a (%.17g)", v, v);
  return buffer;
}

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }  // sign, exponent, significand

// Counts the mismatches of one comparison and prints the first few.
class Mismatches {
 public:
  void Add(std::uint64_t index, const std::string& report) {
    Add("case " + std::to_string(index) + " of seed " + std::to_string(Seed()), report);
  }
  void Add(const std::string& where, const std::string& report) {
    if (++count_ <= kReportedMismatches) ADD_FAILURE() << where << ":\n" << report;
  }
  ~Mismatches() { EXPECT_EQ(count_, 0) << "mismatches in all, from seed " << Seed(); }

 private:
  int count_ = 0;
};

// ------------------------------------------------- the reference itself ---

// The reference against worked values of the bench's rules, so that an
// agreement below is an agreement with those rules and not a shared slip.
TEST(ReferenceModel, ReadsAndWritesTheWorkedNumbers) {
  EXPECT_TRUE(SameBits(reference::ReferenceParse("0,2", ',').ToLongDouble(), 0xc.ccccccccccccccdp-6L));
  EXPECT_TRUE(SameBits(reference::ReferenceParse("-,5", ',').ToLongDouble(), -0.5L));
  EXPECT_TRUE(SameBits(reference::ReferenceParse("1E27", '.').ToLongDouble(), 0xc.ecb8f27f4200f3ap+86L));
  EXPECT_TRUE(SameBits(reference::ReferenceParse("0E4999", '.').ToLongDouble(), 0));
  for (const char* bad : {"0.2", "", " ", "-", "1 000", "1,2,3", "0x10", "--5", "\t26", "1E4999", "1E5000"}) {
    try {
      reference::ReferenceParse(bad, ',');
      ADD_FAILURE() << Quoted(bad) << " accepted";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.message, "'" + std::string(bad) + "' is not a valid floating point value");
    }
  }

  struct Reading {
    const char* value;  // the extended value nearest to it
    const char* text;   // with a comma
  };
  const Reading kReadings[] = {
      {"100", "100"},           {"2.5", "2,5"},
      {"1234.5678", "1234,57"}, {"-3.14159", "-3,14"},
      {"-0.004", "0"},          {"0.005", "0"},
      {"0.025", "0,03"},        {"0.125", "0,12"},
      {"2.675", "2,67"},        {"12.345", "12,35"},
      {"27.265", "27,26"},      {"54.655", "54,66"},
      {"82.045", "82,04"},      {"12345678901234.25", "12345678901234,3"},
      {"1e15", "1E15"},         {"999999999999999.9", "1E15"},
      {"5e16", "5E16"},
  };
  for (const Reading& r : kReadings) {
    EXPECT_EQ(reference::ReferenceFormatReading(reference::NearestExtended(r.value), ','), r.text) << r.value;
  }
  for (const char* too_large : {"1e17", "1e309"}) {
    try {
      reference::ReferenceFormatReading(reference::NearestExtended(too_large), ',');
      ADD_FAILURE() << too_large << " formatted";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.kind, too_large[3] == '7' ? FaultKind::kInvalidOp : FaultKind::kOverflow) << too_large;
    }
  }
  EXPECT_EQ(reference::ReferenceFormatGeneral(1e-5, '.'), "1E-5");
  EXPECT_EQ(reference::ReferenceFormatGeneral(0.01, ','), "0,01");
}

// The worked readings of both connections, C0 changing only I1.
TEST(ReferenceModel, GivesTheWorkedReadings) {
  struct Row {
    bool reverse, load, short_circuit, c0;
    std::array<std::string, 5> labels;
  };
  const Row kRows[] = {
      {false, true, false, false, {"100", "1,21", "35,86", "0,36", "83,71"}},
      {false, false, false, false, {"100", "1,06", "46,77", "0", "79,15"}},
      {false, true, true, false, {"100", "1,67", "0", "1,3", "120,9"}},
      {false, true, false, true, {"100", "1,01", "35,86", "0,36", "83,71"}},
      {true, true, false, false, {"100", "2,15", "52,26", "0,52", "157,42"}},
      {true, false, false, false, {"100", "1,77", "77,91", "0", "138,02"}},
      {true, true, true, false, {"100", "2,78", "0", "1,3", "222,2"}},
      {true, true, false, true, {"100", "2,38", "52,26", "0,52", "157,42"}},
  };
  for (const Row& row : kRows) {
    reference::BenchInputs in;
    in.fields = {"26", "0,2", "44", "90"};
    in.reverse = row.reverse;
    in.load = row.load;
    in.short_circuit = row.short_circuit;
    in.c0 = row.c0;
    in.voltage = 100;
    in.rheostat = 100;
    in.power_on = true;
    const reference::Outcome outcome = reference::ReferenceRecalculate(in, ',', {"0", "0", "0", "0", "0"});
    EXPECT_FALSE(outcome.fault.has_value());
    EXPECT_EQ(outcome.labels, row.labels)
        << "reverse " << row.reverse << " load " << row.load << " short " << row.short_circuit << " c0 " << row.c0;
  }

  // A tiny input impedance: U1 is written, I1 cannot be rounded.
  reference::BenchInputs tiny;
  tiny.fields = {"0", "0", "1E-15", "90"};
  tiny.load = true;
  tiny.voltage = 100;
  tiny.rheostat = 100;
  tiny.power_on = true;
  const reference::Outcome outcome = reference::ReferenceRecalculate(tiny, ',', {"a", "b", "c", "d", "e"});
  ASSERT_TRUE(outcome.fault.has_value());
  EXPECT_EQ(outcome.fault->kind, FaultKind::kInvalidOp);
  EXPECT_EQ(outcome.labels, (std::array<std::string, 5>{"100", "b", "c", "d", "e"}));
}

// ---------------------------------------------------------------- texts ---

// A parameter text of at most 19 digits whose power of ten lies within
// +-27, so that its value is the extended number nearest to it, and the same
// number as MPFR reads it.
struct ExactText {
  std::string text;
  std::string decimal;  // "-1234e-5"
};

std::string RandomDigits(Rng& rng, std::uint64_t count) {
  std::string digits;
  for (std::uint64_t i = 0; i < count; ++i) digits += static_cast<char>('0' + Uniform(rng, 0, 9));
  return digits;
}

// Digits whose value times 10^power is halfway between two extended
// numbers: an odd multiple of 5^power just over 64 bits, times a power of
// two, still within 19 digits.
std::string TieDigits(Rng& rng, int power) {
  unsigned __int128 five_to_power = 1;
  for (int i = 0; i < power; ++i) five_to_power *= 5;
  const unsigned __int128 low = ((static_cast<unsigned __int128>(1) << 64) + five_to_power - 1) / five_to_power;
  const unsigned __int128 high = ((static_cast<unsigned __int128>(1) << 65) - 1) / five_to_power;
  constexpr std::uint64_t kLargest19Digits = 9999999999999999999ULL;
  std::uint64_t odd = static_cast<std::uint64_t>(low + (Uniform(rng, 0, ~0ULL) % (high - low + 1))) | 1;
  if (odd > kLargest19Digits) odd -= 2;
  while (odd <= kLargest19Digits / 2 && Chance(rng, 0.5)) odd *= 2;
  return std::to_string(odd);
}

ExactText RandomExactText(Rng& rng, char separator) {
  constexpr int kMaxDigits = 19;
  constexpr int kMaxPower = 27;
  std::string digits;
  int power;
  if (Chance(rng, 0.2)) {
    power = static_cast<int>(Uniform(rng, 1, kMaxPower));
    digits = TieDigits(rng, power);
  } else {
    digits = RandomDigits(rng, Uniform(rng, 0, kMaxDigits));
    power = static_cast<int>(Uniform(rng, 0, std::uint64_t{2} * kMaxPower)) - kMaxPower;
  }
  const auto fraction = static_cast<int>(Uniform(rng, 0, digits.size()));
  const std::string whole = digits.substr(0, digits.size() - fraction);

  ExactText out;
  out.text = std::string(Uniform(rng, 0, 2), ' ');
  const char* sign = Pick(rng, std::array<const char*, 3>{"", "+", "-"});
  out.text += sign;
  out.text += whole;
  if (fraction > 0 || digits.empty() || Chance(rng, 0.2)) out.text += separator;
  out.text += digits.substr(whole.size());

  // Without an exponent the power is minus the fraction digits.
  const int exponent = power + fraction;
  if (exponent != 0 || Chance(rng, 0.5)) {
    out.text += Chance(rng, 0.5) ? 'E' : 'e';
    if (exponent < 0) {
      out.text += '-';
    } else if (Chance(rng, 0.5)) {
      out.text += '+';
    }
    if (exponent != 0 || Chance(rng, 0.5)) {
      out.text += std::string(Uniform(rng, 0, 2), '0') + std::to_string(std::abs(exponent));
    }
  } else {
    power = -fraction;
  }
  out.text += std::string(Uniform(rng, 0, 2), ' ');
  out.decimal = std::string(*sign == '-' ? "-" : "") + (digits.empty() ? "0" : digits) + "e" + std::to_string(power);
  return out;
}

TEST(ReferenceParseParameter, SameExtendedValueBitForBit) {
  Rng rng = StreamFor(1);
  Mismatches mismatches;
  for (std::uint64_t i = 0, n = CaseCount(); i < n; ++i) {
    const char separator = kSeparators[i % 2];
    SeparatorGuard guard(separator);
    const ExactText c = RandomExactText(rng, separator);
    const long double expected = reference::NearestExtended(c.decimal.c_str()).ToLongDouble();
    std::string actual;
    try {
      const long double value = ParseParameter(c.text);
      if (SameBits(value, expected)) continue;
      actual = Hex(value);
    } catch (const Exception& error) {
      actual = "error: " + error.Message();
    }
    mismatches.Add(i, "text " + Quoted(c.text) + " with separator '" + separator + "' (" + c.decimal +
                          ")\n  reference " + Hex(expected) + "\n  bench     " + actual);
  }
}

// Short texts over an alphabet that mixes numbers with what breaks them: the
// bench and the reference accept the same texts, reject the same with the
// same message, and agree on every value that is exact.
TEST(ReferenceParseParameter, SameGrammar) {
  constexpr std::array<const char*, 14> kPieces = {" ", "+", "-", "0", "1", "5",  "9",
                                                   ",", ".", "e", "E", "x", "\t", "4"};
  constexpr int kMaxPieces = 10;
  Rng rng = StreamFor(2);
  Mismatches mismatches;
  for (std::uint64_t i = 0, n = CaseCount(); i < n; ++i) {
    const char separator = kSeparators[i % 2];
    SeparatorGuard guard(separator);
    std::string text;
    for (std::uint64_t k = Uniform(rng, 0, kMaxPieces); k > 0; --k) text += Pick(rng, kPieces);

    std::string expected;
    std::optional<long double> expected_value;
    try {
      expected_value = reference::ReferenceParse(text, separator).ToLongDouble();
      expected = Hex(*expected_value);
    } catch (const Fault& fault) {
      expected = "error: " + fault.message;
    }
    std::string actual;
    std::optional<long double> actual_value;
    try {
      actual_value = ParseParameter(text);
      actual = Hex(*actual_value);
    } catch (const EConvertError& error) {
      actual = "error: " + error.Message();
    }
    // Beyond 10^+-27 the bench's powers of ten are not exact; only the
    // verdict is compared there.
    const std::optional<reference::ScannedNumber> scanned = reference::ScanParameter(text, separator);
    const bool exact = scanned && std::llabs(scanned->power) <= 27;
    const bool same =
        expected_value && actual_value ? !exact || SameBits(*expected_value, *actual_value) : expected == actual;
    if (same) continue;
    mismatches.Add(i, "text " + Quoted(text) + " with separator '" + separator + "'\n  reference " + expected +
                          "\n  bench     " + actual);
  }
}

// --------------------------------------------------------------- doubles ---

// Doubles across everything a reading can be: any finite bit pattern, the
// readings' own decades, and many just beside half-hundredths, powers of ten
// and the 2^63-hundredths limit, where a wrong rounding shows.
double RandomDouble(Rng& rng) {
  const auto nudge = [&](double x) {
    for (auto steps = static_cast<int>(Uniform(rng, 0, 6)) - 3; steps != 0; steps += steps < 0 ? 1 : -1) {
      x = std::nextafter(x, steps < 0 ? -INFINITY : INFINITY);
    }
    return x;
  };
  const auto signed_ = [&](double x) { return Chance(rng, 0.3) ? -x : x; };
  const auto decades = [&](double low, double high) {
    return std::pow(10.0, std::uniform_real_distribution<double>(low, high)(rng));
  };
  switch (Uniform(rng, 0, 8)) {
    case 8: {  // found by search: x / f in 80 bits is exactly a half-hundredth, and goes to even
      for (int attempt = 0; attempt < 100000; ++attempt) {
        const long double half = static_cast<std::uint64_t>(decades(0, 12)) + 0.5L;
        const double near = static_cast<double>(half * kHundredth);
        for (const double x : {std::nextafter(near, -INFINITY), near, std::nextafter(near, INFINITY)}) {
          if (Opaque(static_cast<long double>(x)) / kHundredth == half) return signed_(x);
        }
      }
      return signed_(27.265);
    }
    case 0: {
      double x;
      do x = std::bit_cast<double>(rng());
      while (!std::isfinite(x));
      return x;
    }
    case 1:
      return signed_(decades(-4, 18));
    case 2: {  // a half-hundredth of a reading's size, decimal or in steps of the double 0.01
      const auto count = static_cast<std::uint64_t>(decades(0, 18.9));
      const long double half = count + 0.5L;
      return signed_(nudge(static_cast<double>(Chance(rng, 0.5) ? half / 100 : half * kHundredth)));
    }
    case 3: {  // a short decimal ending in 5 in the 16th digit
      char text[64];
      std::snprintf(text, sizeof text, "%llu5e%d", static_cast<unsigned long long>(Uniform(rng, 1e14, 1e15 - 1)),
                    static_cast<int>(Uniform(rng, 0, 36)) - 21);
      return signed_(nudge(std::strtod(text, nullptr)));
    }
    case 4:  // around 2^63 hundredths
      return signed_(nudge(static_cast<double>(0x1p63L * kHundredth)));
    case 5: {  // around a power of ten
      char text[16];
      std::snprintf(text, sizeof text, "1e%d", static_cast<int>(Uniform(rng, 0, 40)) - 20);
      return signed_(nudge(std::strtod(text, nullptr)));
    }
    case 6:  // a reading as it usually comes: a few decimals, often short
      return signed_(nudge(static_cast<double>(Uniform(rng, 0, 100000000)) / 10000));
    default:
      return signed_(nudge(decades(-330, 308)));
  }
}

std::string RoundingText(const std::function<double()>& round) {
  try {
    return HexDouble(round());
  } catch (const Exception& error) {
    return "error: " + error.Message();
  } catch (const Fault& fault) {
    return "error: " + fault.message;
  }
}

TEST(ReferenceRoundToHundredths, SameDouble) {
  Rng rng = StreamFor(3);
  Mismatches mismatches;
  for (std::uint64_t i = 0, n = CaseCount(); i < n; ++i) {
    const double x = RandomDouble(rng);
    const std::string expected = RoundingText([&] { return reference::ReferenceRoundToHundredths(x); });
    const std::string actual = RoundingText([&] { return RoundToHundredths(x); });
    // Hex texts differ exactly when the bits do, the sign of zero included.
    if (expected != actual) {
      mismatches.Add(i, "x " + HexDouble(x) + "\n  reference " + expected + "\n  bench     " + actual);
    }
  }
}

// Both the values a label receives (rounded to hundredths) and raw doubles
// of every magnitude, under both separators.
// Values that random runs turned up, checked first on every run.
constexpr double kFoundFormatCases[] = {
    // |v| / 10^229 is ...499.4622..., ...499.46875 rounded once: digit 16 is a 4.
    // The bench divides by 10^229 formed in 80 bits, a little low, and lands on
    // the tie ...499.5: one unit more in the 15th digit.
    0x1.a4b660c38076ep+819,
};

// The bench scales by powers of ten that are exact up to 10^27, so its 18
// digits are the once-rounded ones for 1e-10 <= |v| < 1e45, which holds every
// reading. Beyond, the power is itself rounded, and the 15th digit may differ
// by one unit from the once-rounded text.
bool ScalingIsExact(double v) {
  const double magnitude = std::fabs(v);
  return magnitude >= 1e-10 && magnitude < 1e45;
}

// The two texts, read back, differ by at most one unit in the 15th digit.
bool WithinOneUnitOfTheLastDigit(const std::string& a, const std::string& b, char separator) {
  const auto value = [separator](std::string text) {
    for (char& c : text)
      if (c == separator) c = '.';
    return std::strtold(text.c_str(), nullptr);
  };
  const long double x = value(a), y = value(b);
  const long double larger = std::fmax(std::fabs(x), std::fabs(y));
  return std::fabs(x - y) <= larger * 1.000001e-14L;
}

TEST(ReferenceFormatGeneral, SameText) {
  Rng rng = StreamFor(4);
  Mismatches mismatches;
  const auto compare = [&](const std::string& where, double v, char separator) {
    SeparatorGuard guard(separator);
    const std::string expected = reference::ReferenceFormatGeneral(v, separator);
    const std::string actual = FormatGeneral(v);
    const bool same = ScalingIsExact(v) ? expected == actual : WithinOneUnitOfTheLastDigit(expected, actual, separator);
    if (!same) {
      mismatches.Add(where, "v " + HexDouble(v) + " with separator '" + separator + "'\n  reference " +
                                Quoted(expected) + "\n  bench     " + Quoted(actual));
    }
  };
  for (const double v : kFoundFormatCases) compare("a case found before", v, ',');
  for (std::uint64_t i = 0, n = CaseCount(); i < n; ++i) {
    double v = RandomDouble(rng);
    if (Chance(rng, 0.5)) {
      try {
        v = reference::ReferenceRoundToHundredths(v);
      } catch (const Fault&) {
        // Beyond the rounding's reach: the raw value is as good a case.
      }
    }
    compare("case " + std::to_string(i) + " of seed " + std::to_string(Seed()), v, kSeparators[i % 2]);
  }
}

// --------------------------------------------------------- model steps ---

std::string FaultName(FaultKind kind) {
  switch (kind) {
    case FaultKind::kConvertError:
      return "EConvertError";
    case FaultKind::kInvalidOp:
      return "EInvalidOp";
    case FaultKind::kZeroDivide:
      return "EZeroDivide";
    case FaultKind::kOverflow:
      return "EOverflow";
  }
  return "?";
}

std::string BenchErrorName(const Exception& error) {
  if (dynamic_cast<const EConvertError*>(&error)) return "EConvertError";
  if (dynamic_cast<const EInvalidOp*>(&error)) return "EInvalidOp";
  if (dynamic_cast<const EZeroDivide*>(&error)) return "EZeroDivide";
  if (dynamic_cast<const EOverflow*>(&error)) return "EOverflow";
  return "another Exception";
}

// An operand of a model step: zeros, a bench's sizes, any binary exponent,
// and magnitudes near 2^8192 and 2^-8200, whose squares are at the edges of
// the range: overflow, and subnormal results.
long double RandomOperand(Rng& rng) {
  const auto random_significand = [&](int exponent) {
    return std::ldexp(static_cast<long double>(rng() | (1ULL << 63)), exponent - 63);
  };
  long double x;
  switch (Uniform(rng, 0, 6)) {
    case 0:
      x = 0;
      break;
    case 5:
      x = random_significand(static_cast<int>(Uniform(rng, 0, 60)) - 8230);
      break;
    case 1:
      x = static_cast<long double>(Uniform(rng, 0, 200));
      break;
    case 2:
      x = random_significand(static_cast<int>(Uniform(rng, 0, 80)) - 40);
      break;
    case 3:
      x = random_significand(static_cast<int>(Uniform(rng, 0, 16383 + 16440)) - 16440);
      break;
    case 4:
      x = random_significand(static_cast<int>(Uniform(rng, 8150, 8200)));
      break;
    default:
      x = random_significand(static_cast<int>(Uniform(rng, 0, 12)) - 2);
      break;
  }
  return Chance(rng, 0.25) ? -x : x;
}

// The model steps compared value by value, bit for bit: the labels hide
// almost every difference in the order of roundings, these do not.
TEST(ReferenceModelStep, SameImpedancesBitForBit) {
  constexpr std::array<std::uint64_t, 4> kLoads = {0, 100, 180, 100000};
  Rng rng = StreamFor(6);
  Mismatches mismatches;
  for (std::uint64_t i = 0, n = CaseCount(); i < n; ++i) {
    const bool reverse = i % 2 == 1;
    const std::array<long double, 5> in = {
        RandomOperand(rng), RandomOperand(rng), RandomOperand(rng), RandomOperand(rng),
        static_cast<long double>(Chance(rng, 0.5) ? Pick(rng, kLoads) : Uniform(rng, 0, 180))};
    std::string expected;
    try {
      const reference::ReferenceImpedances z = reference::ReferenceModelStep(
          reverse, Extended(in[0]), Extended(in[1]), Extended(in[2]), Extended(in[3]), Extended(in[4]));
      for (const Extended* v : {&z.Rin, &z.Xin, &z.Rm, &z.Xm, &z.Zb}) expected += "\n    " + Hex(v->ToLongDouble());
    } catch (const Fault& fault) {
      expected = FaultName(fault.kind);
    }
    std::string actual;
    try {
      const Impedances z = (reverse ? ReverseModelStep : DirectModelStep)(in[0], in[1], in[2], in[3], in[4]);
      for (const Real& v : {z.Rin, z.Xin, z.Rm, z.Xm, z.Zb}) actual += "\n    " + Hex(v.value());
    } catch (const Exception& error) {
      actual = BenchErrorName(error);
    }
    // Hex texts of long doubles differ exactly when the values do; the
    // sign of zero shows in them too.
    if (expected == actual) continue;
    mismatches.Add(i, std::string(reverse ? "reverse" : "direct") + " R1 " + Hex(in[0]) + ", XL1 " + Hex(in[1]) +
                          ", R2 " + Hex(in[2]) + ", XC1 " + Hex(in[3]) + ", Rn " + Hex(in[4]) +
                          "\n  reference (Rin, Xin, Rm, Xm, |Zb|) " + expected + "\n  bench " + actual);
  }
}

// ------------------------------------------------------ recalculations ---

enum class Event { kOn, kOff, kC0, kLoad, kShortCircuit, kReverse, kRheostat, kVoltage };
constexpr std::array<const char*, 8> kEventNames = {
    "ON",           "OFF", "c0checkClick", "hhcheckClick", "kzcheckClick", "obratnoecheckClick", "rntrackChange",
    "U1trackChange"};

void Press(Event event, MemoryBench& bench) {
  switch (event) {
    case Event::kOn:
      return bench.Button1Click();
    case Event::kOff:
      return bench.Button2Click();
    case Event::kC0:
      return bench.c0checkClick();
    case Event::kLoad:
      return bench.hhcheckClick();
    case Event::kShortCircuit:
      return bench.kzcheckClick();
    case Event::kReverse:
      return bench.obratnoecheckClick();
    case Event::kRheostat:
      return bench.rntrackChange();
    case Event::kVoltage:
      return bench.U1trackChange();
  }
}

std::string WithSeparator(std::string text, char separator) {
  for (char& c : text)
    if (c == ',') c = separator;
  return text;
}

// One field text: mostly numbers of a bench's size, with zeros, signs,
// 19-digit texts and extremes that underflow, reach the rounding limit or
// overflow, and now and then a text that is no number.
std::string RandomField(Rng& rng, std::size_t field, char separator) {
  constexpr std::array<const char*, 4> kInitial = {"26", "0,2", "44", "90"};
  constexpr std::array<const char*, 8> kZeros = {"0", "-0", ",", "0,000", "+0E7", "-,", "0E4999", " 0 "};
  constexpr std::array<const char*, 16> kExtremes = {"1E-15",   "1E19",  "1E2467", "-1E2467", "1E-2467", "1E4000",
                                                     "1E-4000", "1E-20", "1E20",   "1E-310",  "1E310",   "3E2463",
                                                     "1E-6",    "1E15",  "-1E-15", "1,1E2466"};
  constexpr std::array<const char*, 7> kNotNumbers = {"", "abc", "1;5", "--1", "1E5000", "\t1", "2 6"};
  switch (Uniform(rng, 0, 19)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
      return WithSeparator(kInitial[field], separator);
    case 5:
    case 6:
    case 7: {
      const std::string number = std::to_string(Uniform(rng, 0, 200));
      return Chance(rng, 0.2) ? "-" + number : number;
    }
    case 8:
    case 9:
    case 10: {  // a decimal of up to 7 digits
      std::string digits = std::to_string(Uniform(rng, 0, 9999999));
      const auto point = Uniform(rng, 1, digits.size());
      digits.insert(point, 1, separator);
      return Chance(rng, 0.15) ? "-" + digits : digits;
    }
    case 11:
    case 12:
      return RandomExactText(rng, separator).text;
    case 13:
    case 14:
      return Pick(rng, kZeros);
    case 15:
    case 16:
    case 17:
      return WithSeparator(Pick(rng, kExtremes), separator);
    case 18:  // the other separator
      return WithSeparator(kInitial[field], separator == ',' ? '.' : ',');
    default:
      return Chance(rng, 0.5) ? Pick(rng, kNotNumbers) : WithSeparator(kInitial[field], separator);
  }
}

// Settings that are known to fault, so that every kind of fault, in the
// model and in the output stage, turns up among a few thousand cases.
void ApplyFaultScenario(Rng& rng, reference::BenchInputs& in, char separator) {
  switch (Uniform(rng, 0, 5)) {
    case 0:  // a tiny input impedance: I1 beyond the rounding's reach
      in.fields = {"0", "0", "1E-15",
                   WithSeparator(Pick(rng, std::array<const char*, 3>{"90", "0,5", "1E6"}), separator)};
      in.reverse = false;
      break;
    case 1:  // in reverse, a huge C1 makes the input impedance tiny
      in.fields[2] = "0";
      in.fields[3] = Pick(rng, std::array<const char*, 3>{"1E19", "1E18", "1E20"});
      in.reverse = true;
      break;
    case 2:  // an input impedance so small that I1 leaves the double range
      in.fields = {"0", "0", Pick(rng, std::array<const char*, 3>{"1E-310", "1E-400", "1E-4000"}), "90"};
      in.reverse = false;
      break;
    case 3:  // a zero input impedance: 0 / 0
      in.fields[0] = "0";
      in.fields[1] = "0";
      in.fields[2] = "0";
      break;
    case 4:  // reverse with L1 and R1 + Rn at zero
      in.fields[0] = "0";
      in.fields[1] = "0";
      in.short_circuit = true;
      in.load = true;
      in.reverse = true;
      break;
    default:  // C1 = 0
      in.fields[3] = Pick(rng, std::array<const char*, 3>{"0", "-0", "0E-5"});
      break;
  }
}

std::int32_t RandomPosition(Rng& rng) {
  constexpr std::uint64_t kTop = 180;
  switch (Uniform(rng, 0, 9)) {
    case 0:
      return 0;
    case 1:
      return kTop;
    default:
      return static_cast<std::int32_t>(Uniform(rng, 0, kTop));
  }
}

std::string Show(const std::array<std::string, 5>& labels) {
  std::string shown;
  for (const std::string& label : labels) shown += Quoted(label) + " ";
  return shown;
}

std::string Describe(const reference::BenchInputs& in, Event event, char separator, bool power_before) {
  std::ostringstream out;
  out << "separator '" << separator << "', r1in " << Quoted(in.fields[0]) << ", l1in " << Quoted(in.fields[1])
      << ", rin " << Quoted(in.fields[2]) << ", c1in " << Quoted(in.fields[3]) << "\n  kzcheck " << in.short_circuit
      << ", hhcheck " << in.load << ", c0check " << in.c0 << ", obratnoecheck " << in.reverse << ", U1track "
      << in.voltage << ", rntrack " << in.rheostat << ", power " << power_before << " before "
      << kEventNames[static_cast<std::size_t>(event)];
  return out.str();
}

// One bench lives through all cases, as a window does: each event starts
// from the labels and the power flag the previous one left.
TEST(ReferenceRecalculation, SameLabelsOrSameError) {
  Rng rng = StreamFor(5);
  Mismatches mismatches;
  MemoryBench bench;
  // How the cases ended, printed so that a generator that stops reaching
  // some fault shows.
  std::map<std::string, std::uint64_t> endings;
  for (std::uint64_t i = 0, n = CaseCount(); i < n; ++i) {
    const char separator = kSeparators[Uniform(rng, 0, 1)];
    SeparatorGuard guard(separator);

    reference::BenchInputs in;
    for (std::size_t f = 0; f < in.fields.size(); ++f) in.fields[f] = RandomField(rng, f, separator);
    in.short_circuit = Chance(rng, 0.3);
    in.load = Chance(rng, 0.7);
    in.c0 = Chance(rng, 0.4);
    in.reverse = Chance(rng, 0.5);
    in.voltage = RandomPosition(rng);
    in.rheostat = RandomPosition(rng);
    if (Chance(rng, 0.1)) ApplyFaultScenario(rng, in, separator);
    const auto event =
        static_cast<Event>(Chance(rng, 0.5) ? Uniform(rng, 0, 1) : Uniform(rng, 0, kEventNames.size() - 1));

    const bool power_before = bench.poweron() == 1;
    in.power_on = event == Event::kOn || (event != Event::kOff && power_before);
    const std::array<bool, 2> lamps_expected = event == Event::kOn    ? std::array<bool, 2>{true, false}
                                               : event == Event::kOff ? std::array<bool, 2>{false, true}
                                                                      : bench.lamp_visible;
    const reference::Outcome expected = reference::ReferenceRecalculate(in, separator, bench.text);

    bench.field_text = in.fields;
    bench.checked = {in.short_circuit, in.load, in.c0, in.reverse};
    bench.position = {in.voltage, in.rheostat};
    std::string actual_error = "none";
    try {
      Press(event, bench);
    } catch (const Exception& error) {
      actual_error = BenchErrorName(error) + " \"" + error.Message() + "\"";
    }
    const std::string expected_error =
        expected.fault ? FaultName(expected.fault->kind) + " \"" + expected.fault->message + "\"" : "none";
    ++endings[!expected.fault
                  ? "readings"
                  : FaultName(expected.fault->kind) + " after " + std::to_string(expected.written) + " labels"];

    if (bench.text == expected.labels && actual_error == expected_error && bench.poweron() == in.power_on &&
        bench.lamp_visible == lamps_expected)
      continue;
    mismatches.Add(i, Describe(in, event, separator, power_before) + "\n  reference " + Show(expected.labels) +
                          expected_error + ", power " + std::to_string(in.power_on) + "\n  bench     " +
                          Show(bench.text) + actual_error + ", power " + std::to_string(bench.poweron()));
    bench.text = expected.labels;  // so that one mismatch does not spill into the next cases
  }
  std::string summary;
  for (const auto& [ending, count] : endings) summary += " " + ending + ": " + std::to_string(count) + ";";
  std::printf("cases ended with%s\n", summary.c_str());
}

}  // namespace
}  // namespace twoport
