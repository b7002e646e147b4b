#include "exercise/derivation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bench/memory-bench.h"
#include "bench/parse-parameter.h"
#include "exercise/protocol-record.h"
#include "tests/test-support.h"

namespace twoport {
namespace {

// What the rounding of the readings to hundredths leaves of the exact values
// on the default bench at 100 V: the coefficients within about 0.3 %, the
// two sides of Z1хх/Z2хх = Z1кз/Z2кз within about 0.4 %.
constexpr double kCoefficientTolerancePercent = 0.35;
constexpr double kImpedanceCheckTolerancePercent = 0.4;
// R1 = Re (A − 1)/C carries the rounding of every reading: about 1.5 % here.
constexpr double kElementTolerancePercent = 2;
constexpr double kLoadCheckTolerancePercent = 1;
constexpr std::int32_t kTestVoltage = 100;

struct TestSetup {
  TestKind test;
  bool load, short_circuit, reverse;
};
constexpr std::array<TestSetup, 4> kSetups{{
    {TestKind::k1xx, false, false, false},
    {TestKind::k1kz, true, true, false},
    {TestKind::k2xx, false, false, true},
    {TestKind::k2kz, true, true, true},
}};

// One row as the protocol window would record it from the real bench.
ProtocolRecord Row(const BenchState& state) {
  const Recalculation r = RunState(state);
  EXPECT_TRUE(r.succeeded()) << r.error.value_or("");
  return RecordOf(r);
}

BenchState StateFor(const TestSetup& s, bool c0, const FieldTexts& fields, char separator,
                    std::int32_t voltage = kTestVoltage) {
  return BenchState{.load = s.load,
                    .short_circuit = s.short_circuit,
                    .c0 = c0,
                    .reverse = s.reverse,
                    .voltage = voltage,
                    .fields = fields,
                    .separator = separator};
}

// The eight rows: each test without and with C0.
std::vector<ProtocolRecord> EightRows(const FieldTexts& fields = {}, char separator = ',') {
  std::vector<ProtocolRecord> rows;
  for (const TestSetup& s : kSetups)
    for (bool c0 : {false, true}) rows.push_back(Row(StateFor(s, c0, fields, separator)));
  return rows;
}

// One field typed otherwise, the rest as the window starts.
FieldTexts Typed(Field field, std::string text) {
  FieldTexts fields;
  fields[field] = std::move(text);
  return fields;
}

const InputImpedance& Of(const Derivation& d, TestKind test) { return d.impedances[TestIndex(test)]; }

std::string Show(Complex z) { return FormatRectangular(z, '.'); }

template <class T>
T Value(const Known<T>& k) {
  EXPECT_TRUE(k.known()) << "unknown: " << k.reason;
  return k.value.value_or(T{});
}

// --- The default bench.

TEST(DerivationTest, DefaultBenchGivesTheExactCoefficientsWithinTheReadingsRounding) {
  for (char separator : {',', '.'}) {
    SCOPED_TRACE(std::string("separator ") + separator);
    const std::vector<ProtocolRecord> rows = EightRows({}, separator);
    const Derivation d = Derive(rows);
    EXPECT_EQ(d.separator, separator);

    for (const RowUse& use : d.rows) {
      EXPECT_TRUE(use.same_elements);
      EXPECT_TRUE(use.used);
      EXPECT_EQ(use.mark, "");
    }
    const struct {
      TestKind test;
      Reactance type;
    } types[] = {{TestKind::k1xx, Reactance::kInductive},
                 {TestKind::k1kz, Reactance::kInductive},
                 {TestKind::k2xx, Reactance::kCapacitive},
                 {TestKind::k2kz, Reactance::kCapacitive}};
    for (const auto& t : types) {
      SCOPED_TRACE(std::string(TestKindName(t.test)));
      EXPECT_EQ(Value(Of(d, t.test).type), t.type);
      // The power is the same with C0: it takes no active power.
      EXPECT_EQ(Value(Of(d, t.test).power), Value(Of(d, t.test).power_c0));
    }

    const Coefficients& c = d.coefficients;
    const struct {
      const char* name;
      const Compared<Complex>& k;
    } coefficients[] = {{"A", c.A}, {"B", c.B}, {"C", c.C}, {"D", c.D}};
    for (const auto& [name, k] : coefficients) {
      SCOPED_TRACE(std::string(name) + ": measured " + Show(Value(k.measured)) + ", exact " + Show(Value(k.exact)));
      EXPECT_LT(Value(k.difference_percent), kCoefficientTolerancePercent);
      // The difference is what the values say.
      EXPECT_NEAR(Value(k.difference_percent),
                  std::abs(Value(k.measured) - Value(k.exact)) / std::abs(Value(k.exact)) * 100, 1e-9);
    }
    EXPECT_LT(std::abs(Value(c.determinant) - 1.0), 1e-12) << Show(Value(c.determinant));
    EXPECT_LT(std::abs(Value(c.exact_determinant) - 1.0), 1e-12) << Show(Value(c.exact_determinant));
    EXPECT_LT(Value(d.impedance_check.difference_percent), kImpedanceCheckTolerancePercent);
    EXPECT_GT(Value(d.impedance_check.difference_percent), 0) << "rounded readings never agree exactly";

    for (const MeterCheck& m : c.meter_checks) {
      SCOPED_TRACE(std::string(TestKindName(m.test)) + " " + m.formula);
      EXPECT_LT(std::abs(Value(m.difference_percent)), 0.5);
    }
    const struct {
      const char* name;
      const Compared<double>& element;
      double field;
    } elements[] = {{"R1", d.derived.t.R1, 26},
                    {"L1", d.derived.t.L1, 0.2},
                    {"R2", d.derived.t.R2, 44},
                    {"C1", d.derived.t.C1, 90}};
    for (const auto& [name, element, field] : elements) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(Value(element.measured)));
      EXPECT_EQ(Value(element.exact), field);
      EXPECT_LT(std::abs(Value(element.difference_percent)), kElementTolerancePercent);
    }
    for (const Compared<Complex>* k : {&d.derived.Zc1, &d.derived.Zc2, &d.derived.g}) {
      EXPECT_GT(Value(k->measured).real(), 0);
      EXPECT_LT(Value(k->difference_percent), 0.5) << Show(Value(k->measured)) << " vs " << Show(Value(k->exact));
    }
    EXPECT_TRUE(d.load_checks.empty());
  }
}

// The exact coefficients against what they must give: the four input
// impedances of the T network, formed directly from its branches.
TEST(DerivationTest, ExactCoefficientsGiveTheInputImpedancesOfTheNetwork) {
  const struct {
    const char* name;
    Elements e;
  } cases[] = {{"default", {26, 0.2L, 44, 90}}, {"R1 = -26", {-26, 0.2L, 44, 90}}, {"small L1", {5, 0.001L, 10, 500}}};
  for (const auto& [name, e] : cases) {
    SCOPED_TRACE(name);
    const Abcd k = Value(ExactCoefficients(e));
    const Complex Z1(static_cast<double>(e.R1), 314 * static_cast<double>(e.L1));
    const Complex Z3(static_cast<double>(e.R2), 0);
    const Complex Z2(0, -1e6 / (314 * static_cast<double>(e.C1)));
    auto parallel = [](Complex a, Complex b) { return a * b / (a + b); };
    const struct {
      const char* test;
      Complex got, expected;
    } impedances[] = {{"1хх = A/C", k.A / k.C, Z1 + Z3},
                      {"1кз = B/D", k.B / k.D, Z1 + parallel(Z2, Z3)},
                      {"2хх = D/C", k.D / k.C, Z2 + Z3},
                      {"2кз = B/A", k.B / k.A, Z2 + parallel(Z1, Z3)}};
    for (const auto& [test, got, expected] : impedances) {
      SCOPED_TRACE(std::string(test) + ": " + Show(got) + " vs " + Show(expected));
      EXPECT_LT(std::abs(got - expected), 1e-9 * std::abs(expected));
    }
    EXPECT_LT(std::abs(k.A * k.D - k.B * k.C - 1.0), 1e-12);
  }
  EXPECT_EQ(ExactCoefficients({26, 0.2L, 0, 90}).reason, kNotFinite);
  EXPECT_EQ(ExactCoefficients({26, 0.2L, 44, 0}).reason, kNotFinite);
}

// --- Unknowns and their reasons.

// Rows of the default bench, chosen by test and C0.
std::vector<ProtocolRecord> Rows(std::initializer_list<std::pair<TestKind, bool>> which,
                                 std::int32_t voltage = kTestVoltage) {
  std::vector<ProtocolRecord> rows;
  for (const auto& [test, c0] : which) rows.push_back(Row(StateFor(kSetups[TestIndex(test)], c0, {}, ',', voltage)));
  return rows;
}

std::vector<ProtocolRecord> Without(std::vector<ProtocolRecord> rows, TestKind test, bool c0) {
  std::erase_if(rows, [&](const ProtocolRecord& r) { return TestOf(r) == test && r.c0 == c0; });
  return rows;
}

std::vector<ProtocolRecord> Concat(std::vector<ProtocolRecord> a, const std::vector<ProtocolRecord>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A hand-written pair of 1хх rows: the student's own texts.
std::vector<ProtocolRecord> HandRows(const char* I1, const char* P, const char* I1_c0) {
  std::vector<ProtocolRecord> rows = Rows({{TestKind::k1xx, false}, {TestKind::k1xx, true}});
  rows[0].labels = {"100", I1, "46,77", "0", P};
  rows[1].labels = {"100", I1_c0, "46,77", "0", P};
  return rows;
}

TEST(DerivationTest, UnknownsCarryTheirReasons) {
  const std::vector<ProtocolRecord> eight = EightRows();
  std::vector<ProtocolRecord> unreadable = eight;
  unreadable[0].labels[Index(Reading::kI1)] = "1,2,3";

  const struct {
    const char* name;
    std::vector<ProtocolRecord> rows;
    TestKind test;
    bool z_known;  // the modulus survives an unknown sign
    std::string type_reason;
    std::string A_reason;
  } cases[] = {
      {"nothing recorded", {}, TestKind::k1xx, false, "опыт 1хх не записан", "Z1хх неизвестно: опыт 1хх не записан"},
      {"no 2кз at all", Without(Without(eight, TestKind::k2kz, false), TestKind::k2kz, true), TestKind::k2kz, false,
       "опыт 2кз не записан", "Z2кз неизвестно: опыт 2кз не записан"},
      {"no C0 row for 2кз", Without(eight, TestKind::k2kz, true), TestKind::k2kz, true, "нет строки с C0 для опыта 2кз",
       "Z2кз неизвестно: нет строки с C0 для опыта 2кз"},
      {"only the C0 row of 2хх", Without(eight, TestKind::k2xx, false), TestKind::k2xx, false,
       "нет строки без C0 для опыта 2хх", "Z2хх неизвестно: нет строки без C0 для опыта 2хх"},
      {"source at 0 V",
       Concat(Without(Without(eight, TestKind::k1xx, false), TestKind::k1xx, true),
              Rows({{TestKind::k1xx, false}, {TestKind::k1xx, true}}, 0)),
       TestKind::k1xx, false, kZeroReading, std::string("Z1хх неизвестно: ") + kZeroReading},
      {"an unreadable reading", unreadable, TestKind::k1xx, false, "показание «1,2,3» не число",
       "Z1хх неизвестно: показание «1,2,3» не число"},
      // y = 0.01 S, φ = 60°: 2|b| is well above b0, but the moduli agree.
      {"the same current with C0", Concat(eight, HandRows("1", "50", "1")), TestKind::k1xx, true, kAdmittancesAgree,
       std::string("Z1хх неизвестно: ") + kAdmittancesAgree},
      // One hundredth apart, and the bound is ±0.005 on each current.
      {"one hundredth less with C0", Concat(eight, HandRows("1", "50", "0,99")), TestKind::k1xx, true,
       kAdmittancesAgree, std::string("Z1хх неизвестно: ") + kAdmittancesAgree},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Derivation d = Derive(c.rows);
    const InputImpedance& in = Of(d, c.test);
    EXPECT_EQ(in.z.known(), c.z_known) << in.z.reason;
    EXPECT_FALSE(in.type.known());
    EXPECT_EQ(in.type.reason, c.type_reason);
    EXPECT_EQ(in.phi.reason, c.type_reason);
    EXPECT_EQ(in.Z.reason, c.type_reason);
    for (const Compared<Complex>* k : {&d.coefficients.A, &d.coefficients.B, &d.coefficients.C, &d.coefficients.D}) {
      EXPECT_FALSE(k->measured.known());
      EXPECT_EQ(k->measured.reason, c.A_reason);
      EXPECT_EQ(k->difference_percent.reason, c.A_reason);
    }
    EXPECT_EQ(d.derived.t.R1.measured.reason, c.A_reason);
    EXPECT_EQ(d.derived.g.measured.reason, c.A_reason);
  }
}

// Two hundredths apart is beyond the rounding: the sign is read, even from
// hand-written rows.
TEST(DerivationTest, CurrentsBeyondTheRoundingGiveTheSign) {
  const struct {
    const char* I1_c0;
    Reactance type;
  } cases[] = {{"0,98", Reactance::kInductive}, {"1,02", Reactance::kCapacitive}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.I1_c0);
    const Derivation d = Derive(HandRows("1", "50", c.I1_c0));
    const InputImpedance& in = Of(d, TestKind::k1xx);
    EXPECT_EQ(Value(in.type), c.type);
    const double sign = c.type == Reactance::kInductive ? 1 : -1;
    EXPECT_NEAR(Value(in.phi), sign * 60, 1e-9);
    EXPECT_NEAR(Value(in.X), sign * 100 * std::sqrt(3.0) / 2, 1e-9);
    EXPECT_NEAR(Value(in.R), 50, 1e-9);
  }
}

// The C0 rule at its edges, on hand-written readings of 1хх at U1 = 100 V,
// I1 = 1 A (y = 0.01 S): |b| = y·sin|φ| with cos φ = P/100, against
// b0/2 = 0.00157 S; and the two moduli one and two hundredths of an ampere
// apart, the readings' rounding being ±0.005 A on each current.
TEST(DerivationTest, TheC0RuleAtItsBoundaries) {
  const struct {
    const char* name;
    const char* P;
    const char* I1_c0;
    std::optional<Reactance> type;  // nothing: the sign is unknown
    const char* reason;
  } cases[] = {
      // sin|φ| = 0.15762: |b| = 0.0015762 S, 2|b| = 0.0031524 S > b0
      {"b0 just under 2|b|, less current with C0", "98,75", "0,98", Reactance::kInductive, ""},
      {"b0 just under 2|b|, more current with C0", "98,75", "1,02", Reactance::kCapacitive, ""},
      // sin|φ| = 0.15636: |b| = 0.0015636 S, 2|b| = 0.0031272 S < b0
      {"b0 just over 2|b|", "98,77", "0,98", std::nullopt, kC0ConditionFails},
      {"b0 just over 2|b|, more current", "98,77", "1,02", std::nullopt, kC0ConditionFails},
      // sin|φ| = 0.866: the condition holds by far; only the moduli decide
      {"one hundredth less with C0", "50", "0,99", std::nullopt, kAdmittancesAgree},
      {"one hundredth more with C0", "50", "1,01", std::nullopt, kAdmittancesAgree},
      {"two hundredths less with C0", "50", "0,98", Reactance::kInductive, ""},
      {"two hundredths more with C0", "50", "1,02", Reactance::kCapacitive, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Derivation d = Derive(HandRows("1", c.P, c.I1_c0));
    const InputImpedance& in = Of(d, TestKind::k1xx);
    EXPECT_TRUE(in.z.known()) << in.z.reason;
    if (c.type) {
      EXPECT_EQ(Value(in.type), *c.type);
    } else {
      EXPECT_FALSE(in.type.known());
      EXPECT_EQ(in.type.reason, c.reason);
      EXPECT_FALSE(in.Z.known());
    }
  }
}

// The root with Re > 0, and on the imaginary axis the one above it: a
// negative real z with a negative zero imaginary part is where std::sqrt's
// principal root lies below the axis.
TEST(DerivationTest, RootWithPositiveRealTakesTheUpperRootOnTheImaginaryAxis) {
  ASSERT_EQ(std::sqrt(Complex(-4, -0.0)), Complex(0, -2)) << "the library's branch changed";
  const struct {
    Complex z, root;
  } cases[] = {
      {{4, 0}, {2, 0}}, {{-4, 0.0}, {0, 2}}, {{-4, -0.0}, {0, 2}},
      {{3, 4}, {2, 1}}, {{3, -4}, {2, -1}},  {{-3, -4}, {1, -2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.z));
    EXPECT_EQ(Show(RootWithPositiveReal(c.z)), Show(c.root));
    EXPECT_EQ(std::signbit(RootWithPositiveReal(c.z).imag()), std::signbit(c.root.imag()));
  }
}

// An input barely inductive: C0 raises the current as a capacitive input's
// would, and only the condition b0 < 2|b| tells that the rule cannot be used.
TEST(DerivationTest, BarelyInductiveInputBreaksTheC0Condition) {
  std::optional<std::string> found;
  for (const char* L1 : {"0,05", "0,02", "0,01", "0,005", "0,002", "0,001"}) {
    const Recalculation plain = RunState(StateFor(kSetups[0], false, Typed(Field::kL1, L1), ','));
    const Recalculation with_c0 = RunState(StateFor(kSetups[0], true, Typed(Field::kL1, L1), ','));
    const bool inductive = plain.phasors.Iin.imag() < 0;  // the current lags: Xin > 0
    const bool more_with_c0 = std::abs(with_c0.phasors.I1) > std::abs(plain.phasors.I1);
    if (inductive && more_with_c0) {
      found = L1;
      break;
    }
  }
  ASSERT_TRUE(found) << "no L1 makes 1хх barely inductive";
  SCOPED_TRACE("L1 = " + *found);

  const Derivation d = Derive(EightRows(Typed(Field::kL1, *found)));
  const InputImpedance& in = Of(d, TestKind::k1xx);
  EXPECT_GT(Value(in.admittance_c0), Value(in.admittance)) << "the naive rule would say C";
  EXPECT_GE(kC0Susceptance, 2 * Value(in.susceptance));
  EXPECT_EQ(in.type.reason, kC0ConditionFails);
  EXPECT_TRUE(in.z.known());
  EXPECT_EQ(d.coefficients.A.measured.reason, std::string("Z1хх неизвестно: ") + kC0ConditionFails);
  EXPECT_EQ(d.impedance_check.open_ratio.reason, std::string("Z1хх неизвестно: ") + kC0ConditionFails);
  // The other tests stay as they were.
  EXPECT_TRUE(Of(d, TestKind::k2xx).type.known());

  const TextTable table = InputImpedanceTable(d, ',');
  const std::vector<TextCell>& row = table.rows[TestIndex(TestKind::k1xx)];
  EXPECT_EQ(row[3].text.rfind("±", 0), 0u) << row[3].text;  // φ: the modulus, sign unknown
  EXPECT_EQ(row[3].reason, kC0ConditionFails);
  EXPECT_EQ(row[6].text, kUnknownText);
  EXPECT_EQ(row[6].reason, kC0ConditionFails);
}

// Rows with other element values stay, marked and unused; each test takes
// its newest rows among those with the newest values, however old.
TEST(DerivationTest, RowsWithOtherElementValuesAreMarkedAndNotUsed) {
  const std::vector<ProtocolRecord> defaults = EightRows();
  const std::vector<ProtocolRecord> others = EightRows(Typed(Field::kR1, "30"));
  // Written with '.', "0.2" is the same L1 as "0,2".
  const std::vector<ProtocolRecord> newest = {Row(StateFor(kSetups[0], false, {}, '.'))};
  const std::vector<ProtocolRecord> all = Concat(Concat(defaults, others), newest);
  const Derivation d = Derive(all);

  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    const bool other = i >= defaults.size() && i < defaults.size() + others.size();
    EXPECT_EQ(d.rows[i].same_elements, !other);
    EXPECT_EQ(d.rows[i].mark, other ? kOtherElements : "");
    EXPECT_EQ(d.rows[i].used, !other && i != 0) << "the first 1хх row gave way to the newest";
  }
  EXPECT_EQ(Of(d, TestKind::k1xx).row, all.size() - 1);
  EXPECT_EQ(Of(d, TestKind::k1xx).c0_row, 1u);
  EXPECT_EQ(Of(d, TestKind::k2kz).row, 6u);
  EXPECT_LT(Value(d.coefficients.A.difference_percent), kCoefficientTolerancePercent);
  EXPECT_EQ(Value(d.derived.t.R1.exact), 26);

  // With the R1 = 30 set newest, the default rows are the other ones, and
  // a test recorded only with them says so.
  const Derivation newer = Derive(Concat(defaults, Without(others, TestKind::k1kz, false)));
  EXPECT_EQ(Value(newer.derived.t.R1.exact), 30);
  EXPECT_EQ(Of(newer, TestKind::k1kz).z.reason, "нет строки без C0 для опыта 1кз");
  const Derivation only_old =
      Derive(Concat(defaults, Without(Without(others, TestKind::k1kz, false), TestKind::k1kz, true)));
  EXPECT_EQ(Of(only_old, TestKind::k1kz).z.reason, "опыт 1кз записан только с другими параметрами элементов");
  EXPECT_EQ(only_old.impedance_check.short_ratio.reason,
            "Z1кз неизвестно: опыт 1кз записан только с другими параметрами элементов");
  EXPECT_TRUE(only_old.coefficients.A.measured.known()) << "1кз is not needed for the coefficients";
}

// --- The check under load.

TEST(DerivationTest, CheckUnderLoadAgreesWithTheMeters) {
  const struct {
    const char* name;
    BenchState state;
  } cases[] = {
      {"direct, Rн = 100", {.load = true, .voltage = 100, .rheostat = 100, .separator = ','}},
      {"direct, Rн = 40, C0", {.load = true, .c0 = true, .voltage = 150, .rheostat = 40, .separator = ','}},
      {"reverse, Rн = 100", {.load = true, .reverse = true, .voltage = 100, .rheostat = 100, .separator = ','}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ProtocolRecord> rows = EightRows();
    rows.push_back(Row(c.state));
    const Derivation d = Derive(rows);
    ASSERT_EQ(d.load_checks.size(), 1u);
    const LoadCheck& check = d.load_checks[0];
    EXPECT_EQ(check.row, rows.size() - 1);
    EXPECT_EQ(check.rheostat, c.state.rheostat);
    EXPECT_TRUE(d.rows.back().used);
    for (const CheckedReading* r : {&check.U1, &check.I1, &check.P}) {
      SCOPED_TRACE(std::to_string(Value(r->measured)) + " vs " + std::to_string(Value(r->calculated)));
      EXPECT_LT(std::abs(Value(r->difference_percent)), kLoadCheckTolerancePercent);
    }
    const std::array<std::string, kReadingCount>& l = rows.back().labels;
    auto reading = [&](Reading which) { return static_cast<double>(ParseParameter(l[Index(which)], ',')); };
    EXPECT_DOUBLE_EQ(Value(check.efficiency), reading(Reading::kU2) * reading(Reading::kI2) / reading(Reading::kP));
  }

  // Under other element values the row is listed, not calculated.
  std::vector<ProtocolRecord> rows = EightRows();
  rows.insert(rows.begin(), Row({.load = true, .voltage = 100, .fields = Typed(Field::kR1, "30"), .separator = ','}));
  const Derivation d = Derive(rows);
  ASSERT_EQ(d.load_checks.size(), 1u);
  EXPECT_TRUE(d.load_checks[0].U1.measured.known());
  EXPECT_EQ(d.load_checks[0].U1.calculated.reason, kOtherElements);
  EXPECT_FALSE(d.rows[0].used);
}

// Table 5 shows each meter as the bench showed it, all its digits, in the
// table's separator; η in percent.
TEST(DerivationTextTest, TheLoadCheckShowsTheMetersLabels) {
  std::vector<ProtocolRecord> rows = EightRows();
  rows.push_back(Row({.load = true, .reverse = true, .voltage = 100, .rheostat = 100, .separator = ','}));
  ASSERT_EQ(rows.back().labels[Index(Reading::kP)], "157,42");
  for (const char separator : {',', '.'}) {
    SCOPED_TRACE(separator);
    const TextTable table = LoadCheckTable(Derive(rows), separator);
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0][2].text, "100 В");
    EXPECT_EQ(table.rows[0][5].text, separator == ',' ? "2,15 А" : "2.15 А");
    EXPECT_EQ(table.rows[0][8].text, separator == ',' ? "157,42 Вт" : "157.42 Вт");
    // η = U2·I2/P = 52,26·0,52/157,42 = 17,26 %.
    EXPECT_EQ(table.rows[0][11].text, separator == ',' ? "17,26 %" : "17.26 %");
  }
}

// --- Texts.

TEST(DerivationTextTest, Numbers) {
  const struct {
    double v;
    char separator;
    const char* unit;
    const char* expected;
  } cases[] = {
      {82.7519, ',', "", "82,75"},
      {82.7519, ',', "Ом", "82,75 Ом"},
      {82.7519, '.', "", "82.75"},
      {-0.0, '.', "", "0"},
      {0.0, ',', "В", "0 В"},
      {1, ',', "", "1"},
      {-26.0004, ',', "", "-26"},
      {0.0001, ',', "", "0,0001"},
      {0.000031415, ',', "", "3,142E-5"},
      {123456, '.', "", "1.235E5"},
      {123456, ',', "", "1,235E5"},
      {9999.6, ',', "", "1E4"},
      // Exact binary ties round up, as the readings and the phasor table do
      // (%.4g gave "12,12" and "1234": round half to even).
      {12.125, ',', "", "12,13"},
      {1234.5, ',', "", "1235"},
      {-1e300, ',', "", "-1E300"},
      {1e-300, ',', "", "1E-300"},
      {std::nan(""), ',', "Ом", "— Ом"},
      {HUGE_VAL, ',', "", "—"},
      {-HUGE_VAL, ',', "", "—"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatNumber(c.v, c.separator, c.unit), c.expected);
  }
}

TEST(DerivationTextTest, ComplexNumbers) {
  const struct {
    Complex z;
    const char* unit;
    const char* polar;
    const char* rectangular;
  } cases[] = {
      {{57.32, 59.68}, "Ом", "82,75∠46,16° Ом", "57,32 + j59,68 Ом"},
      {{1, -0.80422}, "", "1,283∠-38,81°", "1 - j0,8042"},
      {{0, 0}, "", "0∠0°", "0 + j0"},
      {{-0.0, -0.0}, "", "0∠0°", "0 + j0"},
      {{-2, -0.0}, "", "2∠180°", "-2 + j0"},
      {{0, -3}, "См", "3∠-90° См", "0 - j3 См"},
      {{std::nan(""), 1}, "", "—", "—"},
      {{1, 2.220446049250313e-16}, "", "1∠0°", "1 + j0"},  // AD − BC's rounding
      {{-0.003065, -35.27}, "Ом", "35,27∠-90° Ом", "-0,003065 - j35,27 Ом"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.polar);
    EXPECT_EQ(FormatPolar(c.z, ',', c.unit), c.polar);
    EXPECT_EQ(FormatRectangular(c.z, ',', c.unit), c.rectangular);
  }
}

// Every table row is as long as its header, and every unknown cell says why.
TEST(DerivationTextTest, TablesAreRectangularAndUnknownCellsHaveReasons) {
  std::vector<ProtocolRecord> rows = EightRows();
  rows.push_back(Row({.load = true, .voltage = 100, .separator = ','}));
  const struct {
    const char* name;
    std::vector<ProtocolRecord> rows;
  } cases[] = {
      {"the eight rows and one under load", rows}, {"nothing", {}}, {"no 1хх", Without(rows, TestKind::k1xx, false)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Derivation d = Derive(c.rows);
    for (const TextTable& table : {InputImpedanceTable(d, ','), ImpedanceCheckTable(d, ','), CoefficientTable(d, ','),
                                   DerivedParameterTable(d, ','), LoadCheckTable(d, ',')}) {
      SCOPED_TRACE(table.title);
      for (const std::vector<TextCell>& row : table.rows) {
        EXPECT_EQ(row.size(), table.header.size());
        for (const TextCell& cell : row) {
          if (cell.text == kUnknownText) {
            EXPECT_NE(cell.reason, "");
          }
          EXPECT_EQ(cell.text.find("nan"), std::string::npos) << cell.text;
          EXPECT_EQ(cell.text.find("inf"), std::string::npos) << cell.text;
        }
      }
    }
  }
  const Derivation d = Derive(rows);
  const TextTable impedances = InputImpedanceTable(d, ',');
  ASSERT_EQ(impedances.rows.size(), 4u);  // the four tests; the check has its own table
  EXPECT_EQ(impedances.rows[0][0].text, "1хх");
  EXPECT_EQ(impedances.rows[0][6].text, "L");
  EXPECT_EQ(impedances.rows[2][6].text, "C");
  EXPECT_EQ(LoadCheckTable(d, ',').rows.size(), 1u);
}

// The check of table 2 holds each ratio and the difference under its own
// header, not under table 2's "cos φ" and "R".
TEST(DerivationTextTest, TheImpedanceCheckHasColumnsOfItsOwn) {
  const std::vector<ProtocolRecord> eight = EightRows();
  const TextTable check = ImpedanceCheckTable(Derive(eight), ',');
  EXPECT_EQ(check.title, "Проверка Z1хх/Z2хх = Z1кз/Z2кз");
  EXPECT_EQ(check.header, (std::vector<std::string>{"Проверка", "Z1хх/Z2хх", "Z1кз/Z2кз", "Разница"}));
  ASSERT_EQ(check.rows.size(), 1u);
  const std::vector<TextCell>& row = check.rows[0];
  ASSERT_EQ(row.size(), check.header.size());
  EXPECT_EQ(row[0].text, "Z1хх/Z2хх = Z1кз/Z2кз");
  EXPECT_EQ(row[1].text, "1,67∠80,45°");
  EXPECT_EQ(row[2].text, "1,665∠80,56°");
  EXPECT_EQ(row[3].text, "0,3565 %");

  // Without 1хх: its side and the difference are unknown, the other side stays.
  const TextTable partial = ImpedanceCheckTable(Derive(Without(eight, TestKind::k1xx, false)), ',');
  const std::vector<TextCell>& known_short = partial.rows.at(0);
  EXPECT_EQ(known_short[1].text, kUnknownText);
  EXPECT_EQ(known_short[1].reason.rfind("Z1хх неизвестно: ", 0), 0u) << known_short[1].reason;
  EXPECT_EQ(known_short[2].text, "1,665∠80,56°");
  EXPECT_EQ(known_short[3].text, kUnknownText);
}

// --- Kept up to date row by row.

// Every table's texts and every row's use, as a person compares them.
std::vector<std::string> Texts(const Derivation& d) {
  std::vector<std::string> out;
  for (const TextTable& table : {InputImpedanceTable(d, '.'), ImpedanceCheckTable(d, '.'), CoefficientTable(d, '.'),
                                 DerivedParameterTable(d, '.'), LoadCheckTable(d, '.')}) {
    for (const auto& row : table.rows)
      for (const TextCell& cell : row) out.push_back(table.title + ": " + cell.text + " / " + cell.reason);
  }
  for (std::size_t i = 0; i < d.rows.size(); ++i) {
    const RowUse& use = d.rows[i];
    out.push_back("row " + std::to_string(i + 1) + ": " + std::string(TestKindName(use.test)) +
                  (use.same_elements ? " same" : " other") + (use.used ? " used " : " unused ") + use.mark);
  }
  return out;
}

TEST(DerivationTest, RowsAppendedOneByOneGiveWhatTheWholeProtocolGives) {
  const std::vector<ProtocolRecord> eight = EightRows();
  const ProtocolRecord load = Row({.load = true, .voltage = kTestVoltage, .rheostat = 40, .separator = ','});
  const ProtocolRecord load_c0 =
      Row({.load = true, .c0 = true, .voltage = kTestVoltage, .rheostat = 60, .separator = ','});
  const ProtocolRecord other = Row(StateFor(kSetups[0], false, Typed(Field::kR1, "30"), ','));
  ProtocolRecord unreadable = eight[0];
  unreadable.fields[0] = "x";  // as a hand-edited file may give
  const struct {
    const char* name;
    std::vector<ProtocolRecord> rows;
  } cases[] = {
      {"the eight rows", eight},
      {"rows under load among the tests", {load, eight[0], eight[2], load_c0, eight[4], eight[6], load, eight[7]}},
      {"a test recorded again takes the place", {eight[0], eight[1], eight[0], eight[0], eight[1]}},
      {"other element values, then back", {eight[0], eight[4], other, eight[2], load, eight[0], eight[6]}},
      {"unreadable element values", {eight[0], unreadable, eight[2], load}},
  };
  const HandSigns signs{Reactance::kInductive, std::nullopt, std::nullopt, std::nullopt};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LiveDerivation live;
    live.Reset({}, signs);
    for (std::size_t n = 1; n <= c.rows.size(); ++n) {
      SCOPED_TRACE("after row " + std::to_string(n));
      const std::span<const ProtocolRecord> rows(c.rows.data(), n);
      live.Appended(rows);
      EXPECT_EQ(Texts(live.derivation()), Texts(Derive(rows, signs)));
      EXPECT_EQ(live.derivation().load_checks.size(), Derive(rows, signs).load_checks.size());
      if (const auto& changed = live.changed_rows()) {
        // Only the rows named can have changed their use.
        const Derivation before = Derive(rows.first(n - 1), signs);
        for (std::size_t i = 0; i + 1 < n; ++i) {
          const bool named = std::find(changed->begin(), changed->end(), i) != changed->end();
          if (named) continue;
          EXPECT_EQ(before.rows[i].used, live.derivation().rows[i].used) << "row " << i + 1;
          EXPECT_EQ(before.rows[i].mark, live.derivation().rows[i].mark) << "row " << i + 1;
        }
      }
    }
  }
}

// The report's diagrams: each test's row without C0, then the newest row
// under load of each connection.
TEST(DiagramRowsOf, TheTestsRowsThenTheNewestUnderLoadEachWay) {
  std::vector<ProtocolRecord> rows = EightRows();
  for (const bool reverse : {false, true, false})
    rows.push_back(Row(BenchState{.load = true, .reverse = reverse, .voltage = kTestVoltage, .separator = ','}));
  const std::vector<std::size_t> expected = {0, 2, 4, 6, 10, 9};
  EXPECT_EQ(DiagramRowsOf(rows, Derive(rows)), expected);
  EXPECT_EQ(DiagramRowsOf({}, Derive({})), std::vector<std::size_t>());
}

}  // namespace
}  // namespace twoport
