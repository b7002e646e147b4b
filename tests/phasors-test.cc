// The phasors of a recalculation: the circuit laws they obey, the states
// that pin them down, and their magnitudes against the labels, which the
// readings form by another road of arithmetic.
#include "bench/phasors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <string>

#include "bench/format-reading.h"
#include "bench/memory-bench.h"
#include "tests/random-bench.h"

namespace twoport {
namespace {

// Relative, to the largest term: the two roads round in 80 bits (5.4e-20
// each), a few dozen times at most.
constexpr long double kTight = 1e-16L;
// Relative: how near a hundredths tie a magnitude must lie for its label and
// its own text to differ by a hundredth (a double's unit is 2.2e-16).
constexpr long double kTieWidth = 1e-15L;
constexpr std::uint64_t kSeed = 20240607;
constexpr int kRandomBenches = 20000;

const Phasor kJ{0, 1};

std::string Show(Phasor p) {
  char text[96];
  std::snprintf(text, sizeof text, "%.21Lg %+.21Lgj", p.real(), p.imag());
  return text;
}

// Expects `total` to be the sum of `terms`, to kTight of the largest.
void ExpectSum(const char* law, Phasor total, std::initializer_list<Phasor> terms) {
  Phasor sum = 0;
  long double largest = std::abs(total);
  for (Phasor term : terms) {
    sum += term;
    largest = std::max(largest, std::abs(term));
  }
  EXPECT_LE(std::abs(total - sum), kTight * largest) << law << ": " << Show(total) << " against " << Show(sum);
}

// The element values as the recalculation formed them.
struct Formed {
  long double R1, XL1, R2, XC1, Rn, U;
};

Formed FormedValues(const Recalculation& r) {
  const RecalculationInputs& in = r.inputs;
  const Elements& e = *in.elements;
  const long double Rn = !in.load ? kOpenCircuitResistance : in.short_circuit ? 0 : *in.rheostat;
  return {e.R1, e.L1 * kAngularFrequency,
          e.R2, kMicrofaradScale / (e.C1 * kAngularFrequency),
          Rn,   in.voltage ? static_cast<long double>(*in.voltage) : 0};
}

// Kirchhoff's laws and each element's law, in every state of either
// connection. The series element of the source side carries Iin, the one
// of the load side I2.
void ExpectCircuitLaws(const Recalculation& r) {
  const Phasors& p = r.phasors;
  const Formed f = FormedValues(r);
  EXPECT_EQ(p.U1, Phasor(f.U, 0)) << "U1 on the positive real axis";
  ExpectSum("I1 = Iin + IC0", p.I1, {p.Iin, p.IC0});
  ExpectSum("Iin = IR2 + I2", p.Iin, {p.IR2, p.I2});
  ExpectSum("IC0 = j·U1/XC0", p.IC0, {r.inputs.c0 ? kJ * p.U1 / kXC0 : 0});
  ExpectSum("UR2 = R2·IR2", p.UR2, {f.R2 * p.IR2});
  ExpectSum("U2 = Rн·I2 closed, UR2 open", p.U2, {r.inputs.load ? f.Rn * p.I2 : p.UR2});
  if (r.inputs.connection == Connection::kDirect) {
    ExpectSum("U1 = UR1 + UL1 + UR2", p.U1, {p.UR1, p.UL1, p.UR2});
    ExpectSum("UR2 = UC1 + Rн·I2", p.UR2, {p.UC1, f.Rn * p.I2});
    ExpectSum("UR1 = R1·Iin", p.UR1, {f.R1 * p.Iin});
    ExpectSum("UL1 = j·XL1·Iin", p.UL1, {kJ * f.XL1 * p.Iin});
    ExpectSum("UC1 = -j·XC1·I2", p.UC1, {-kJ * f.XC1 * p.I2});
  } else {
    ExpectSum("U1 = UC1 + UR2", p.U1, {p.UC1, p.UR2});
    ExpectSum("UR2 = UR1 + UL1 + Rн·I2", p.UR2, {p.UR1, p.UL1, f.Rn * p.I2});
    ExpectSum("UC1 = -j·XC1·Iin", p.UC1, {-kJ * f.XC1 * p.Iin});
    ExpectSum("UR1 = R1·I2", p.UR1, {f.R1 * p.I2});
    ExpectSum("UL1 = j·XL1·I2", p.UL1, {kJ * f.XL1 * p.I2});
  }
}

std::array<Phasor, 11> All(const Phasors& p) {
  return {p.U1, p.I1, p.Iin, p.IC0, p.UR1, p.UL1, p.UR2, p.IR2, p.UC1, p.U2, p.I2};
}

struct StateRow {
  const char* name;
  BenchState state;
  std::function<void(const Phasors&)> facts;
};

// The default elements at 100 V unless the row says otherwise.
TEST(PhasorTableTest, StatesOfTheDefaultBench) {
  const Phasors plain = RunState({.load = true, .voltage = 100, .separator = '.'}).phasors;
  const Phasors plain_reverse = RunState({.load = true, .reverse = true, .voltage = 100, .separator = '.'}).phasors;
  const StateRow rows[] = {
      {"source off",
       {.power_on = false, .load = true, .c0 = true, .voltage = 100},
       [](const Phasors& p) {
         for (Phasor x : All(p)) EXPECT_EQ(x, Phasor(0, 0)) << Show(x);
       }},
      {"source on at 0 V",
       {.load = true, .c0 = true, .reverse = true},
       [](const Phasors& p) {
         for (Phasor x : All(p)) EXPECT_EQ(x, Phasor(0, 0)) << Show(x);
       }},
      {"load closed: the current lags, as the header's example",
       {.load = true, .voltage = 100},
       [](const Phasors& p) {
         EXPECT_LT(p.Iin.imag(), 0);
         EXPECT_NEAR(p.I1.real(), 0.837057L, 1e-6L);
         EXPECT_NEAR(p.I1.imag(), -0.871567L, 1e-6L);
         EXPECT_NEAR(std::abs(p.U2), 35.8574L, 1e-4L);
         EXPECT_EQ(p.IC0, Phasor(0, 0));
         EXPECT_FALSE(std::signbit(p.IC0.imag())) << "C0 off: a current of +0, written 0";
       }},
      {"open load",
       {.voltage = 100},
       [](const Phasors& p) {
         EXPECT_EQ(p.U2, p.UR2);
         // I2 = UR2 / (100 kΩ − j·XC1): below UR2 / 100 kΩ.
         EXPECT_LE(std::abs(p.I2) * kOpenCircuitResistance, std::abs(p.UR2));
         EXPECT_GT(std::abs(p.I2), 0);
       }},
      {"open load overrides the short circuit",
       {.short_circuit = true, .voltage = 100},
       [](const Phasors& p) {
         EXPECT_EQ(p.U2, p.UR2);
         EXPECT_LE(std::abs(p.I2) * kOpenCircuitResistance, std::abs(p.UR2));
       }},
      {"short circuit",
       {.load = true, .short_circuit = true, .voltage = 100},
       [](const Phasors& p) {
         EXPECT_EQ(p.U2, Phasor(0, 0));
         ExpectSum("UR2 = UC1", p.UR2, {p.UC1});
         EXPECT_GT(std::abs(p.I2), std::abs(p.IR2));  // 35 Ω of C1 beside 44 Ω of R2
       }},
      {"rheostat 0 is a short circuit",
       {.load = true, .voltage = 100, .rheostat = 0},
       [](const Phasors& p) { EXPECT_EQ(p.U2, Phasor(0, 0)); }},
      {"C0 adds its leading current to the line only",
       {.load = true, .c0 = true, .voltage = 100},
       [&](const Phasors& p) {
         EXPECT_EQ(p.IC0, Phasor(0, (Real(100) / kXC0).value()));
         ExpectSum("I1 = Iin + IC0", p.I1, {p.Iin, p.IC0});
         EXPECT_LT(std::abs(p.I1), std::abs(p.Iin)) << "an inductive input draws less with C0";
         Phasors without = p;
         without.I1 = plain.I1;
         without.IC0 = 0;
         const auto expected = All(plain), actual = All(without);
         for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << i;
       }},
      {"reverse: C1 carries Iin, R1 and L1 carry I2",
       {.load = true, .reverse = true, .voltage = 100},
       [](const Phasors& p) {
         EXPECT_GT(p.Iin.imag(), 0) << "fed through C1 the input is capacitive";
         EXPECT_GT(std::abs(p.Iin - p.I2), 0.1L * std::abs(p.Iin)) << "the two currents are told apart";
       }},
      {"reverse, open load",
       {.reverse = true, .voltage = 100},
       [](const Phasors& p) {
         EXPECT_EQ(p.U2, p.UR2);
         EXPECT_LE(std::abs(p.I2) * kOpenCircuitResistance, std::abs(p.UR2));
       }},
      {"reverse, short circuit",
       {.load = true, .short_circuit = true, .reverse = true, .voltage = 100},
       [](const Phasors& p) {
         EXPECT_EQ(p.U2, Phasor(0, 0));
         ExpectSum("UR2 = UR1 + UL1", p.UR2, {p.UR1, p.UL1});
       }},
      {"reverse with C0",
       {.load = true, .c0 = true, .reverse = true, .voltage = 100},
       [&](const Phasors& p) {
         EXPECT_GT(std::abs(p.I1), std::abs(p.Iin)) << "a capacitive input draws more with C0";
         EXPECT_EQ(p.Iin, plain_reverse.Iin);
         EXPECT_EQ(p.U2, plain_reverse.U2);
       }},
      {"R = 0 takes the whole current",
       {.load = true, .voltage = 100, .fields = {.R2 = "0"}},
       [](const Phasors& p) {
         EXPECT_EQ(p.UR2, Phasor(0, 0));
         EXPECT_EQ(p.I2, Phasor(0, 0));
         EXPECT_EQ(p.IR2, p.Iin);
       }},
  };
  for (const StateRow& row : rows) {
    SCOPED_TRACE(row.name);
    BenchState state = row.state;
    state.separator = '.';
    const Recalculation r = RunState(state);
    ASSERT_TRUE(r.succeeded()) << *r.error;
    ExpectCircuitLaws(r);
    row.facts(r.phasors);
  }
}

long double Hundredths(const std::string& text) { return std::round(std::strtold(text.c_str(), nullptr) * 100); }

// Each magnitude, written as a reading, is its label; or, where the two
// roads fall either side of a rounding tie, one hundredth off it with the
// magnitude at the tie.
TEST(PhasorRandomTest, MagnitudesReadAsTheLabelsAndTheCircuitLawsHold) {
  constexpr const char* kNames[kReadingCount] = {"U1", "I1", "U2", "I2", "P"};
  SplitMixGenerator random(kSeed);
  int ties = 0;
  for (int i = 0; i < kRandomBenches; ++i) {
    BenchState state = PlausibleBench(random, SwitchState(i % kSwitchStates));
    state.power_on = i % 17 != 0;
    const Recalculation r = RunState(state);
    ASSERT_TRUE(r.succeeded()) << Describe(state) << ": " << *r.error;
    ExpectCircuitLaws(r);
    const Phasors& p = r.phasors;
    const long double magnitudes[kReadingCount] = {std::abs(p.U1), std::abs(p.I1), std::abs(p.U2), std::abs(p.I2),
                                                   (p.U1 * std::conj(p.I1)).real()};
    for (std::size_t k = 0; k < kReadingCount; ++k) {
      const std::string label = r.labels[k];
      const std::string text = FormatReading(magnitudes[k], '.');
      if (text == label) continue;
      const long double a = Hundredths(label), b = Hundredths(text);
      const long double tie = (a + b) / 200;
      if (std::fabs(a - b) == 1 && std::fabs(magnitudes[k] - tie) <= kTieWidth * magnitudes[k]) {
        ++ties;
        continue;
      }
      ADD_FAILURE() << Describe(state) << ": " << kNames[k] << " label " << label << ", phasor " << text << " (|"
                    << kNames[k] << "| = " << Show(magnitudes[k]) << ")";
    }
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "the first bench that fails: " << Describe(state);
      break;
    }
  }
  std::cout << "[ tie cases ] " << ties << " of " << kRandomBenches * kReadingCount << " readings\n";
  RecordProperty("tie_cases", ties);
}

}  // namespace
}  // namespace twoport
