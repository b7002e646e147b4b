// Table 4 against values computed apart from the code: the T-equivalent
// (Z2's real part too), the П-equivalent's branches, Zc1, Zc2 and g, with
// the differences from the exact values and from the fields.
//
// The expected values come from python3 with mpmath at 40 digits, from the
// inputs as written here, by the textbook's formulas at ω = 314 rad/s:
//   T: Z1 = (A − 1)/C, Z2 = (D − 1)/C, Z3 = 1/C; R1 = Re Z1, L1 = Im Z1/ω,
//      R2 = Re Z3, C1 = 10⁶/(ω·|Im Z2|) µF; difference (m − e)/|e|·100
//   П: B, B/(D − 1), B/(A − 1)
//   Zc1 = √(Z1хх·Z1кз) against √(AB/(CD)), Zc2 = √(Z2хх·Z2кз) against
//   √(DB/(CA)), each root the one with Re > 0; g = ln(√(AD) + √(BC)) with
//   the principal roots, negated when Re g < 0; difference |m − e|/|e|·100.
// The exact coefficients of the elements are mpmath's too, from Z1 = R1 +
// jωL1, Z2 = −j/(ωC1·10⁻⁶), Z3 = R2: A = 1 + Z1/Z3, B = Z1 + Z2 + Z1Z2/Z3,
// C = 1/Z3, D = 1 + Z2/Z3, and the input impedances of those rows A/C,
// B/D, D/C, B/A. Printed to 17 digits; the double inputs leave the last
// two or three of them.
#include <gtest/gtest.h>

#include <array>
#include <complex>

#include "exercise/equivalents.h"

namespace twoport {
namespace {

struct ComparedCase {
  Complex measured, exact;
  double difference_percent;
};

struct ParameterCase {
  const char* name;
  std::array<Complex, 4> measured;  // A, B, C, D
  std::array<Complex, 4> exact;
  std::array<double, 4> fields;      // R1 Ω, L1 H, R2 Ω, C1 µF
  std::array<Complex, 4> impedance;  // Z1хх, Z1кз, Z2хх, Z2кз
  std::array<Complex, 3> t;          // Z1, Z2, Z3
  std::array<double, 4> t_elements;  // R1, L1, R2, C1
  std::array<double, 4> t_differences;
  std::array<Complex, 3> pi;  // series, shunt at side 1, shunt at side 2
  ComparedCase Zc1, Zc2, g;
};

const ParameterCase kParameterCases[] = {
    {
        "the default elements, exact",
        {{{1.5909090909090909, 1.4272727272727273},
          {76.505050505050505, 6.5045615389564434},
          {0.022727272727272727, 0},
          {1.0, -0.80422054944347938}}},
        {{{1.5909090909090909, 1.4272727272727273},
          {76.505050505050505, 6.5045615389564434},
          {0.022727272727272727, 0},
          {1.0, -0.80422054944347938}}},
        {26.0, 0.2, 44.0, 90.0},
        {{{70.0, 62.8},
          {43.28104015342306, 41.31206343162763},
          {44.0, -35.385704175513093},
          {28.676339689546622, -21.638191782706348}}},
        // T: Z1, Z2, Z3; R1, L1, R2, C1 and their differences (%)
        {{{26.0, 62.8}, {0, -35.385704175513093}, {44.0, 0}}},
        {26.0, 0.2, 44.0, 90.0},
        {0, 0, 0, -1.6326310428087326e-39},
        // П: series, shunt 1, shunt 2
        {{{76.505050505050505, 6.5045615389564434}, {-8.088032, 95.12944}, {22.835245857480394, -44.148182005218662}}},
        // Zc1, Zc2, g: measured, exact, difference (%)
        {{55.054655981852464, 50.948404470078592}, {55.054655981852464, 50.948404470078592}, 9.7942584165735569e-40},
        {{35.528057214019691, -27.679713805935031}, {35.528057214019691, -27.679713805935031}, 0},
        {{1.0909252751339072, 0.033816247207029692}, {1.0909252751339072, 0.033816247207029692}, 0},
    },
    {
        "four digits off",
        {{{1.589, 1.431}, {76.8, 6.21}, {0.02268, 0.00012}, {0.998, -0.8061}}},
        {{{1.5909090909090909, 1.4272727272727273},
          {76.505050505050505, 6.5045615389564434},
          {0.022727272727272727, 0},
          {1.0, -0.80422054944347938}}},
        {26.0, 0.2, 44.0, 90.0},
        {{{70.3, 62.5}, {40.42, 36.55}, {43.8, -35.6}, {27.51, -20.7}}},
        // T: Z1, Z2, Z3; R1, L1, R2, C1 and their differences (%)
        {{{26.303118526398298, 62.956068155944983},
          {-0.27623033424780247, -35.540866506168001},
          {44.09047645708527, -0.23328294421738238}}},
        {26.303118526398298, 0.20049703234377383, 44.09047645708527, 89.607083024930801},
        {1.1658404861472999, 0.24851617188691489, 0.20562831155743087, -0.43657441674355469},
        // П: series, shunt 1, shunt 2
        {{{76.8, 6.21}, {-7.9400914011840637, 95.253839247236859}, {22.600792088469367, -44.36627076162931}}},
        // Zc1, Zc2, g: measured, exact, difference (%)
        {{53.306820217461244, 47.796088560642018}, {55.054655981852464, 50.948404470078592}, 4.8051774037515983},
        {{34.722012172439461, -27.158794695329064}, {35.528057214019691, -27.679713805935031}, 2.1309212951695548},
        {{1.0912989599421024, 0.034012890484227114}, {1.0909252751339072, 0.033816247207029692}, 0.038688596554485125},
    },
    {
        "other elements, a negative shunt resistance at side 2",
        {{{1.6, 0.628}, {70.0, -70.510828025477707}, {0.02, 0}, {1.0, -1.2738853503184713}}},
        {{{1.6, 0.628}, {70.0, -70.510828025477707}, {0.02, 0}, {1.0, -1.2738853503184713}}},
        {30.0, 0.1, 50.0, 50.0},
        {{{80.0, 31.4},
          {60.936286717505298, 7.1150149267583412},
          {50.0, -63.694267515923567},
          {22.921597192511197, -53.065994413984212}}},
        // T: Z1, Z2, Z3; R1, L1, R2, C1 and their differences (%)
        {{{30.0, 31.4}, {0, -63.694267515923567}, {50.0, 0}}},
        {30.0, 0.1, 50.0, 50.0},
        {1.2244732821065495e-39, 0, 0, 2.9387358770557188e-39},
        // П: series, shunt 1, shunt 2
        {{{70.0, -70.510828025477707}, {55.351, 54.95}, {-3.0233939213981209, -114.35356107139948}}},
        // Zc1, Zc2, g: measured, exact, difference (%)
        {{70.441576932450978, 17.62169946486995}, {70.441576932450978, 17.62169946486995}, 0},
        {{34.977351787553477, -58.799106478309061}, {34.977351787553477, -58.799106478309061}, 0},
        {{1.1222444703846392, -0.3246441592323645}, {1.1222444703846392, -0.3246441592323645}, 0},
    },
    {
        "AD and BC far apart: the principal roots give Re g < 0, turned",
        {{{0.2456, 1.393}, {6.946, -39.39}, {0.008682, -0.04924}, {0.2456, 1.393}}},
        {{{1.5909090909090909, 1.4272727272727273},
          {76.505050505050505, 6.5045615389564434},
          {0.022727272727272727, 0},
          {1.0, -0.80422054944347938}}},
        {26.0, 0.2, 44.0, 90.0},
        {{{-26.58, 9.675}, {-26.57, -9.671}, {-26.58, 9.675}, {-26.57, -9.671}}},
        // T: Z1, Z2, Z3; R1, L1, R2, C1 and their differences (%)
        {{{-30.056952663435516, -10.021233488546971},
          {-30.056952663435516, -10.021233488546971},
          {3.4728628949361725, 19.696356708898541}}},
        {-30.056952663435516, -0.031914756332952137, 3.4728628949361725, 317.79654465050748},
        {-215.6036640901366, -115.95737816647607, -92.107129784235972, 253.1072718338972},
        // П: series, shunt 1, shunt 2
        {{{6.946, -39.39}, {-23.95245866105835, 7.9854521277117153}, {-23.95245866105835, 7.9854521277117153}}},
        // Zc1, Zc2, g: measured, exact, difference (%)
        {{28.280691735327613, -0.00016919671006571187}, {55.054655981852464, 50.948404470078592}, 76.728312298180566},
        {{28.280691735327613, -0.00016919671006571187}, {35.528057214019691, -27.679713805935031}, 63.530120551350174},
        {{0.71096250092659691, -0.00064710535200422122},
         {1.0909252751339072, 0.033816247207029692},
         34.955589026326674},
    },
};

Known<Abcd> Coefficients(const std::array<Complex, 4>& k) { return Known<Abcd>::Of({k[0], k[1], k[2], k[3]}); }

// Close to 12 digits of the larger of the value and 1: the inputs are
// doubles, and D − 1 of "four digits off" loses about three.
void ExpectClose(double actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, 1e-12 * std::max(1.0, std::abs(expected))) << what;
}
void ExpectClose(const Known<Complex>& actual, Complex expected, const char* what) {
  ASSERT_TRUE(actual.known()) << what << ": " << actual.reason;
  const double scale = 1e-12 * std::max(1.0, std::abs(expected));
  EXPECT_NEAR(actual.value->real(), expected.real(), scale) << what << " (real part)";
  EXPECT_NEAR(actual.value->imag(), expected.imag(), scale) << what << " (imaginary part)";
}
void ExpectClose(const Known<double>& actual, double expected, const char* what) {
  ASSERT_TRUE(actual.known()) << what << ": " << actual.reason;
  ExpectClose(*actual.value, expected, what);
}
void ExpectClose(const Compared<Complex>& actual, const ComparedCase& expected, const char* what) {
  ExpectClose(actual.measured, expected.measured, what);
  ExpectClose(actual.exact, expected.exact, what);
  // A percentage: 1e-9 of a per cent is far below the table's four digits.
  ASSERT_TRUE(actual.difference_percent.known()) << what << ": " << actual.difference_percent.reason;
  EXPECT_NEAR(*actual.difference_percent.value, expected.difference_percent, 1e-9) << what << " (difference)";
}

TEST(DerivedParametersTest, AgreeWithAnIndependentCalculation) {
  for (const ParameterCase& c : kParameterCases) {
    SCOPED_TRACE(c.name);
    std::array<InputImpedance, 4> impedances;
    const TestKind kinds[] = {TestKind::k1xx, TestKind::k1kz, TestKind::k2xx, TestKind::k2kz};
    for (std::size_t i = 0; i < 4; ++i) {
      InputImpedance& in = impedances[TestIndex(kinds[i])];
      in.test = kinds[i];
      in.Z = Known<Complex>::Of(c.impedance[i]);
    }
    const Elements fields{c.fields[0], c.fields[1], c.fields[2], c.fields[3]};
    const DerivedParameters d =
        DerivedParametersOf(Coefficients(c.measured), Coefficients(c.exact), Known<Elements>::Of(fields), impedances);

    ExpectClose(d.t.Z1, c.t[0], "T Z1");
    ExpectClose(d.t.Z2, c.t[1], "T Z2");
    ExpectClose(d.t.Z3, c.t[2], "T Z3");
    const std::array<const Compared<double>*, 4> t_elements{&d.t.R1, &d.t.L1, &d.t.R2, &d.t.C1};
    const char* const names[] = {"T R1", "T L1", "T R2", "T C1"};
    for (std::size_t i = 0; i < 4; ++i) {
      ExpectClose(t_elements[i]->measured, c.t_elements[i], names[i]);
      ExpectClose(t_elements[i]->exact, c.fields[i], names[i]);
      ASSERT_TRUE(t_elements[i]->difference_percent.known()) << names[i];
      EXPECT_NEAR(*t_elements[i]->difference_percent.value, c.t_differences[i], 1e-9) << names[i] << " (difference)";
    }
    ExpectClose(d.pi.series, c.pi[0], "П series");
    ExpectClose(d.pi.shunt1, c.pi[1], "П shunt at side 1");
    ExpectClose(d.pi.shunt2, c.pi[2], "П shunt at side 2");
    ExpectClose(d.Zc1, c.Zc1, "Zc1");
    ExpectClose(d.Zc2, c.Zc2, "Zc2");
    ExpectClose(d.g, c.g, "g");
  }
}

}  // namespace
}  // namespace twoport
