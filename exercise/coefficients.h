// Table 3: the coefficients A, B, C, D from the tests beside the values exact
// from the elements, AD − BC, and the meter checks.
//
// On the default elements (26, 0,2, 44, 90) at 100 V:
//   coefficients.A.measured  -> within about 0.3 % of A.exact (1 + Z1/Z3 = 1.591 + j1.427)
//   coefficients.determinant -> 1 + j0 (by construction)
#pragma once

#include <array>
#include <span>
#include <string>

#include "exercise/derived-value.h"
#include "exercise/input-impedance.h"
#include "exercise/protocol-record.h"

namespace twoport {

inline constexpr char kZeroOutputReading[] = TWOPORT_TRANSLATABLE("twoport::Derivation", "U2 или I2 равны нулю");

// The coefficients, for reference; A and D unitless, B in Ω, C in S.
struct Abcd {
  Complex A, B, C, D;
};
inline bool Finite(const Abcd& k) { return Finite(k.A) && Finite(k.B) && Finite(k.C) && Finite(k.D); }

// The branches of the T: Z1 = R1 + jωL1, Z2 = −j/(ωC1·1e-6), Z3 = R2 (Ω).
struct ElementImpedances {
  Complex Z1, Z2, Z3;
};
//   {26, 0.2, 44, 90} -> Z1 26 + j62.8, Z2 −j35.39, Z3 44
ElementImpedances ImpedancesOf(const Elements& elements);

// The exact coefficients of elements (R1, R2 Ω; L1 H; C1 µF):
// A = 1 + Z1/Z3, B = Z1 + Z2 + Z1·Z2/Z3, C = 1/Z3, D = 1 + Z2/Z3; unknown with
// kNotFinite when C1 or R2 is zero or a result is not finite.
//   {26, 0.2, 44, 90} -> A 1.591 + j1.427, B 76.51 + j6.505 Ω, C 0.02273 S, D 1 − j0.8042
Known<Abcd> ExactCoefficients(const Elements& elements);

// The square root with Re > 0; on the imaginary axis the one with Im ≥ 0.
//   {4, 0} -> 2      {-4, 0} -> j2      {-4, -0.0} -> j2 (std::sqrt gives −j2)
Complex RootWithPositiveReal(Complex z);

// From the tests: A = √(Z1хх/(Z2хх − Z2кз)) with Re A > 0, B = A·Z2кз,
// C = A/Z1хх, D = C·Z2хх; the first unknown input's reason otherwise.
Known<Abcd> MeasuredCoefficients(const Known<Complex>& z1xx, const Known<Complex>& z2xx, const Known<Complex>& z2kz);

// A meter check: a coefficient's modulus against the ratio of two readings of
// one test's row without C0, as the meters name them:
//   1хх |A| = U1/U2   1кз |D| = I1/I2   2хх |D| = U1/U2   2кз |A| = I1/I2
// (fed from side 2, V1 and A1 are on the network's side 2). The difference
// is signed: (meters − coefficient)/coefficient·100.
struct MeterCheck {
  TestKind test = TestKind::k1xx;
  std::string formula;        // "|A| = U1/U2"
  Known<double> coefficient;  // the modulus of the measured coefficient
  Known<double> meters;       // the ratio of the readings
  Known<double> difference_percent;
};

struct Coefficients {
  Compared<Complex> A, B, C, D;
  Known<Complex> determinant;              // AD − BC of the measured ones
  Known<Complex> exact_determinant;        // of the exact ones
  std::array<MeterCheck, 4> meter_checks;  // in kFourTests order
};

// impedances in kFourTests order; the meter checks read their rows in records.
Coefficients CoefficientsOf(const Known<Abcd>& measured, const Known<Abcd>& exact,
                            const std::array<InputImpedance, 4>& impedances, std::span<const ProtocolRecord> records);

// One coefficient of a known set, or the set's reason.
template <class F>
Known<Complex> Part(const Known<Abcd>& abcd, F part) {
  if (!abcd.known()) return Known<Complex>::Unknown(abcd.reason);
  return Known<Complex>::Of(part(*abcd.value));
}

}  // namespace twoport
