#include "exercise/coefficients.h"

namespace twoport {
namespace {

MeterCheck MeterCheckOf(TestKind test, const InputImpedance& in, const Known<Abcd>& measured,
                        std::span<const ProtocolRecord> records) {
  MeterCheck check;
  check.test = test;
  // Fed from side 2, V1 and A1 sit on the network's side 2: the ratio of the
  // meters is the same in both connections, the coefficient swaps.
  const bool open = test == TestKind::k1xx || test == TestKind::k2xx;
  const bool uses_A = test == TestKind::k1xx || test == TestKind::k2kz;
  check.formula = std::string(uses_A ? "|A|" : "|D|") + (open ? " = U1/U2" : " = I1/I2");
  check.coefficient = Apply([](Complex c) { return std::abs(c); },
                            Part(measured, [uses_A](const Abcd& m) { return uses_A ? m.A : m.D; }));
  if (!in.row || !in.z.known()) {
    check.meters = Known<double>::Unknown(in.z.reason);
  } else {
    const Readings m = *ReadingsOf(records[*in.row]).value;  // z is known: they parsed
    const double numerator = open ? m.U1 : m.I1, denominator = open ? m.U2 : m.I2;
    check.meters = denominator == 0 ? Known<double>::Unknown(DerivationText(kZeroOutputReading))
                                    : FiniteOrUnknown(numerator / denominator);
  }
  const Compared<double> c = Compare(check.meters, check.coefficient);
  check.difference_percent = c.difference_percent;
  return check;
}

}  // namespace

ElementImpedances ImpedancesOf(const Elements& e) {
  const double R1 = static_cast<double>(e.R1), L1 = static_cast<double>(e.L1);
  const double R2 = static_cast<double>(e.R2), C1 = static_cast<double>(e.C1);
  return {Complex(R1, kDerivationOmega * L1), Complex(0, -1 / (kDerivationOmega * C1 * kFaradsPerMicrofarad)),
          Complex(R2, 0)};
}

// Written out in real arithmetic, Z3 = R2 being real: only +, −, ×, ÷, each
// rounded once, so an answer key comes out the same to the last bit with
// any compiler and library (complex division is the library's own).
Known<Abcd> ExactCoefficients(const Elements& elements) {
  const ElementImpedances z = ImpedancesOf(elements);
  const double R1 = z.Z1.real(), XL = z.Z1.imag(), XC = -z.Z2.imag(), R2 = z.Z3.real();
  const Abcd k{{1 + R1 / R2, XL / R2}, {R1 + XL * XC / R2, XL - XC - R1 * XC / R2}, {1 / R2, 0}, {1, -(XC / R2)}};
  if (!Finite(k)) return Known<Abcd>::Unknown(DerivationText(kNotFinite));
  return Known<Abcd>::Of(k);
}

// std::sqrt gives the principal root, Re ≥ 0 already; on the imaginary axis
// (z negative real) it follows the sign of z's imaginary zero, and −0 gives
// the root below the axis.
Complex RootWithPositiveReal(Complex z) {
  const Complex r = std::sqrt(z);
  return r.real() == 0 && r.imag() < 0 ? -r : r;
}

Known<Abcd> MeasuredCoefficients(const Known<Complex>& z1xx, const Known<Complex>& z2xx, const Known<Complex>& z2kz) {
  return Apply(
      [](Complex Z1xx, Complex Z2xx, Complex Z2kz) {
        const Complex A = RootWithPositiveReal(Z1xx / (Z2xx - Z2kz));
        const Complex B = A * Z2kz;
        const Complex C = A / Z1xx;
        const Complex D = C * Z2xx;
        return Abcd{A, B, C, D};
      },
      z1xx, z2xx, z2kz);
}

Coefficients CoefficientsOf(const Known<Abcd>& measured, const Known<Abcd>& exact,
                            const std::array<InputImpedance, 4>& impedances, std::span<const ProtocolRecord> records) {
  Coefficients c;
  c.A = Compare(Part(measured, [](const Abcd& k) { return k.A; }), Part(exact, [](const Abcd& k) { return k.A; }));
  c.B = Compare(Part(measured, [](const Abcd& k) { return k.B; }), Part(exact, [](const Abcd& k) { return k.B; }));
  c.C = Compare(Part(measured, [](const Abcd& k) { return k.C; }), Part(exact, [](const Abcd& k) { return k.C; }));
  c.D = Compare(Part(measured, [](const Abcd& k) { return k.D; }), Part(exact, [](const Abcd& k) { return k.D; }));
  auto determinant = [](const Abcd& k) { return k.A * k.D - k.B * k.C; };
  c.determinant = Apply(determinant, measured);
  c.exact_determinant = Apply(determinant, exact);
  for (TestKind test : kFourTests)
    c.meter_checks[TestIndex(test)] = MeterCheckOf(test, impedances[TestIndex(test)], measured, records);
  return c;
}

}  // namespace twoport
