/*
 * Turns the meter readings of one test into its complex input impedance and checks the four
 * results against each other. InputImpedanceOf takes the magnitudes from the row without C0, then
 * gets the sign of the reactance by comparing that row's I1/U1 with the one taken with C0, or from
 * a sign set by hand when the comparison cannot tell. What cannot be found is stored as unknown
 * with its reason, and InputOf puts the test's name before that reason, so ImpedanceCheckOf passes
 * on a reason in place of a number.
 */
#include "exercise/input-impedance.h"

#include <algorithm>
#include <string>

namespace twoport {

InputImpedance InputImpedanceOf(TestKind test, const TestRows& rows, std::span<const ProtocolRecord> records,
                                const Known<Elements>& elements, std::optional<Reactance> by_hand) {
  using KnownReal = Known<double>;
  InputImpedance in;
  in.test = test;
  in.row = rows.row;
  in.c0_row = rows.c0_row;

  // Overwrites even values already stored, such as power or a finite z, so one reason stands for
  // the whole result and no half-filled set remains.
  auto fail = [&in](const std::string& reason) {
    // The C0 row's admittance and power keep what they were given.
    for (KnownReal* k : {&in.z, &in.cos_phi, &in.abs_phi, &in.R, &in.abs_X, &in.admittance, &in.susceptance, &in.power,
                         &in.phi, &in.X})
      *k = KnownReal::Unknown(reason);
    in.type = Known<Reactance>::Unknown(reason);
    in.Z = Known<Complex>::Unknown(reason);
    return in;
  };
  // Reads R, abs_phi and abs_X without asking whether they are known, so it may run only after the
  // finiteness check below. With R 70 and |X| 62.8, inductive gives Z = 70 + j62.8 and capacitive
  // 70 − j62.8.
  auto signed_as = [&in](Reactance reactance) {
    const double sign = reactance == Reactance::kInductive ? 1 : -1;
    in.type = Known<Reactance>::Of(reactance);
    in.phi = KnownReal::Of(sign * *in.abs_phi.value);
    in.X = KnownReal::Of(sign * *in.abs_X.value);
    in.Z = Known<Complex>::Of(Complex(*in.R.value, *in.X.value));
    return in;
  };
  // Unlike fail, this leaves the magnitudes standing: only the four signed results become unknown.
  auto fail_sign = [&in, &by_hand, &signed_as](const std::string& reason) {
    if (by_hand) {
      in.sign_by_hand = true;
      in.c0_reason = reason;
      return signed_as(*by_hand);
    }
    in.type = Known<Reactance>::Unknown(reason);
    in.phi = KnownReal::Unknown(reason);
    in.X = KnownReal::Unknown(reason);
    in.Z = Known<Complex>::Unknown(reason);
    return in;
  };

  // The C0 row's own readings, whatever becomes of the rest.
  Known<Readings> c0;
  if (rows.c0_row) {
    c0 = ReadingsOf(records[*rows.c0_row]);
    if (c0.known()) {
      in.power_c0 = KnownReal::Of(c0.value->P);
      // I1 is refused as well as U1 because the rounding bound further down divides by both.
      if (c0.value->U1 == 0 || c0.value->I1 == 0)
        in.admittance_c0 = KnownReal::Unknown(DerivationText(kZeroReading));
      else
        in.admittance_c0 = FiniteOrUnknown(c0.value->I1 / c0.value->U1);
    } else {
      in.power_c0 = in.admittance_c0 = KnownReal::Unknown(c0.reason);
    }
  } else {
    in.power_c0 = in.admittance_c0 = KnownReal::Unknown(NoC0RowReason(test));
  }

  // The order decides which reason is reported: a test with no row says so even when the elements
  // are unknown too.
  if (!rows.any_row) return fail(NotRecordedReason(test));
  if (!elements.known()) return fail(elements.reason);
  if (!rows.row) return fail(rows.c0_row ? NoRowWithoutC0Reason(test) : OnlyOtherElementsReason(test));
  const Known<Readings> r = ReadingsOf(records[*rows.row]);
  if (!r.known()) return fail(r.reason);
  const Readings& m = *r.value;
  if (m.U1 == 0 || m.I1 == 0) return fail(DerivationText(kZeroReading));
  in.power = KnownReal::Of(m.P);

  const double z = m.U1 / m.I1;
  // Rounded readings can put P/(U1·I1) just beyond 1.
  const double cos_phi = std::clamp(m.P / (m.U1 * m.I1), -1.0, 1.0);
  // P 106.2 at 100 V and 1.06 A gives 1.0019; clamped to 1 it yields φ = 0, where acos would
  // return NaN.
  const double abs_phi = std::acos(cos_phi);
  const double y = m.I1 / m.U1;
  in.z = FiniteOrUnknown(z);
  in.cos_phi = KnownReal::Of(cos_phi);
  in.abs_phi = KnownReal::Of(abs_phi * kDegreesPerRadian);
  in.R = FiniteOrUnknown(z * cos_phi);
  in.abs_X = FiniteOrUnknown(z * std::sin(abs_phi));
  in.admittance = FiniteOrUnknown(y);
  in.susceptance = FiniteOrUnknown(y * std::sin(abs_phi));
  // An infinite y makes y·sin|φ| infinite or NaN as well, so testing susceptance covers
  // admittance.
  if (!in.z.known() || !in.R.known() || !in.abs_X.known() || !in.susceptance.known())
    return fail(DerivationText(kNotFinite));

  if (!rows.c0_row) return fail_sign(NoC0RowReason(test));
  // C0 adds b0 to a capacitive input's susceptance but leaves |b0 − |b|| of an inductive one. With
  // |b| 0.007 S, b0 = 0.010 leaves 0.003 and the current falls; b0 = 0.016 leaves 0.009 and it
  // rises, as for a capacitive input.
  if (!in.admittance_c0.known()) return fail_sign(in.admittance_c0.reason);
  // An inductive input with b0 >= 2|b| also draws more current with C0.
  if (!(kC0Susceptance < 2 * *in.susceptance.value)) return fail_sign(DerivationText(kC0ConditionFails));
  const Readings& n = *c0.value;
  const double y0 = *in.admittance_c0.value;
  // ±kReadingHalfStep on U1 and I1 of both rows, propagated to I1/U1.
  const double bound = y * (kReadingHalfStep / m.I1 + kReadingHalfStep / m.U1) +
                       y0 * (kReadingHalfStep / n.I1 + kReadingHalfStep / n.U1);
  // Equality counts as agreement, so a difference no larger than the rounding never decides the
  // sign.
  if (std::abs(y0 - y) <= bound) return fail_sign(DerivationText(kAdmittancesAgree));

  return signed_as(y0 < y ? Reactance::kInductive : Reactance::kCapacitive);
}

// The names come out in the order of `tests`, not of the array.
std::string SetByHandAmong(const std::array<InputImpedance, 4>& impedances, std::initializer_list<TestKind> tests) {
  std::string names;
  for (TestKind test : tests) {
    if (!impedances[TestIndex(test)].sign_by_hand) continue;
    if (!names.empty()) names += ", ";
    names += TestKindText(test);
  }
  return names;
}

Known<Complex> InputOf(const InputImpedance& in) {
  if (in.Z.known()) return in.Z;
  return Known<Complex>::Unknown(Because("Z" + TestKindText(in.test), in.Z.reason));
}

ImpedanceCheck ImpedanceCheckOf(const std::array<InputImpedance, 4>& impedances) {
  const Known<Complex> z1xx = InputOf(impedances[TestIndex(TestKind::k1xx)]);
  const Known<Complex> z1kz = InputOf(impedances[TestIndex(TestKind::k1kz)]);
  const Known<Complex> z2xx = InputOf(impedances[TestIndex(TestKind::k2xx)]);
  const Known<Complex> z2kz = InputOf(impedances[TestIndex(TestKind::k2kz)]);
  ImpedanceCheck check;
  // Z1хх/Z2хх = (A/C)/(D/C) and Z1кз/Z2кз = (B/D)/(B/A) both reduce to A/D, about 0.27 + j1.64 on
  // the default elements, so a gap between them comes from the measurements.
  check.open_ratio = Apply([](Complex a, Complex b) { return a / b; }, z1xx, z2xx);
  check.short_ratio = Apply([](Complex a, Complex b) { return a / b; }, z1kz, z2kz);
  check.difference_percent = Compare(check.open_ratio, check.short_ratio).difference_percent;
  return check;
}

}  // namespace twoport
