/*
 * Computes the equivalent circuits and characteristic parameters, carrying an unknown input
 * through as its reason instead of stopping. The T and П branches come from the measured
 * coefficients, while the measured Zc1 and Zc2 come straight from the input impedances. Compare
 * then sets the element values, Zc1, Zc2 and g beside the values from the elements or the exact
 * coefficients.
 */
#include "exercise/equivalents.h"

namespace twoport {

Complex PropagationOf(const Abcd& k) {
  Complex g = std::log(std::sqrt(k.A * k.D) + std::sqrt(k.B * k.C));
  if (g.real() < 0) g = -g;
  return g;
}

DerivedParameters DerivedParametersOf(const Known<Abcd>& measured, const Known<Abcd>& exact,
                                      const Known<Elements>& elements,
                                      const std::array<InputImpedance, 4>& impedances) {
  DerivedParameters d;
  const Known<Complex> A = Part(measured, [](const Abcd& k) { return k.A; });
  const Known<Complex> B = Part(measured, [](const Abcd& k) { return k.B; });
  const Known<Complex> C = Part(measured, [](const Abcd& k) { return k.C; });
  const Known<Complex> D = Part(measured, [](const Abcd& k) { return k.D; });
  // C = 0 makes these quotients non-finite, which Apply turns into kNotFinite.
  d.t.Z1 = Apply([](Complex a, Complex c) { return (a - 1.0) / c; }, A, C);
  d.t.Z2 = Apply([](Complex dd, Complex c) { return (dd - 1.0) / c; }, D, C);
  d.t.Z3 = Apply([](Complex c) { return 1.0 / c; }, C);

  // Unknown elements cost just the exact side and the difference; the measured value stays.
  auto field = [&elements](long double Elements::*member) {
    return Apply([member](const Elements& e) { return static_cast<double>(e.*member); }, elements);
  };
  d.t.R1 = Compare(Apply([](Complex z) { return z.real(); }, d.t.Z1), field(&Elements::R1));
  d.t.L1 = Compare(Apply([](Complex z) { return z.imag() / kDerivationOmega; }, d.t.Z1), field(&Elements::L1));
  d.t.R2 = Compare(Apply([](Complex z) { return z.real(); }, d.t.Z3), field(&Elements::R2));
  // The modulus drops the sign of Im Z2: −35.39 Ω and +35.39 Ω both give about 90 µF at ω = 314. A
  // zero imaginary part gives infinity, so C1 is unknown.
  d.t.C1 = Compare(
      Apply([](Complex z) { return 1 / (kDerivationOmega * std::abs(z.imag())) / kFaradsPerMicrofarad; }, d.t.Z2),
      field(&Elements::C1));

  d.pi.series = B;
  d.pi.shunt1 = Apply([](Complex b, Complex dd) { return b / (dd - 1.0); }, B, D);
  d.pi.shunt2 = Apply([](Complex b, Complex a) { return b / (a - 1.0); }, B, A);

  const Known<Complex> z1xx = InputOf(impedances[TestIndex(TestKind::k1xx)]);
  const Known<Complex> z1kz = InputOf(impedances[TestIndex(TestKind::k1kz)]);
  const Known<Complex> z2xx = InputOf(impedances[TestIndex(TestKind::k2xx)]);
  const Known<Complex> z2kz = InputOf(impedances[TestIndex(TestKind::k2kz)]);
  auto root = [](Complex a, Complex b) { return RootWithPositiveReal(a * b); };
  // Needs two tests at side 1, whatever became of the coefficients.
  d.Zc1 = Compare(Apply(root, z1xx, z1kz),
                  Apply([](const Abcd& k) { return RootWithPositiveReal(k.A * k.B / (k.C * k.D)); }, exact));
  d.Zc2 = Compare(Apply(root, z2xx, z2kz),
                  Apply([](const Abcd& k) { return RootWithPositiveReal(k.D * k.B / (k.C * k.A)); }, exact));
  d.g = Compare(Apply(PropagationOf, measured), Apply(PropagationOf, exact));
  return d;
}

}  // namespace twoport
