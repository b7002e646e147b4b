/*
 * Turns the recorded meter readings of a two-port's tests into impedances, ABCD coefficients,
 * equivalent-circuit elements and load predictions, then formats them as text tables. Derive is
 * the entry point: it picks the rows to use, and each stage feeds the next, from input impedances
 * to coefficients, to derived parameters and load checks. A missing or unusable input is not an
 * error: it travels as a Known without a value, whose reason is handed down to what depends on it.
 * The newest record sets the element values for the whole derivation, and rows taken with other
 * values don't enter the impedances. The table functions read a finished Derivation and turn each
 * unknown into a placeholder cell with its reason.
 */
#include "exercise/derivation.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <numbers>

#include "bench/errors.h"
#include "bench/parse-parameter.h"
#include "bench/translation.h"

namespace twoport {
namespace {

using KnownReal = Known<double>;
using KnownComplex = Known<Complex>;

// Angles stay in radians for trigonometry and are multiplied by this when stored or shown in
// degrees, except the phase b, which is shown in both units.
constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
constexpr double kMicro = 1e-6;  // C1 is typed in µF
constexpr Complex kJ{0, 1};

// A text marked in derivation.h, in the translation in force.
std::string Text(const char* marked) { return Translated("twoport::Derivation", marked); }
// Unit names have their own translation context, so they must be looked up here and not through
// Text.
std::string Unit(const char* marked) { return Translated("twoport::Unit", marked); }

// These overloads are what FiniteOrUnknown and Apply rely on: a new result type passed through
// either of them needs its own Finite.
bool Finite(double v) { return std::isfinite(v); }
bool Finite(Complex z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }
bool Finite(const Abcd& k) { return Finite(k.A) && Finite(k.B) && Finite(k.C) && Finite(k.D); }

// Turns an overflow or a division by zero into an unknown with a reason, so callers can divide
// first and need no separate test for each zero denominator.
template <class T>
Known<T> FiniteOrUnknown(T v) {
  if (!Finite(v)) return Known<T>::Unknown(Text(kNotFinite));
  return Known<T>::Of(v);
}

// The root with Re > 0 (on the imaginary axis, Im ≥ 0).
Complex RootWithPositiveReal(Complex z) {
  // std::sqrt already returns Re ≥ 0, so the flip matters on the negative real axis: for −4 with a
  // negative zero as imaginary part it gives −2j, which becomes 2j.
  Complex r = std::sqrt(z);
  if (r.real() < 0 || (r.real() == 0 && r.imag() < 0)) r = -r;
  return r;
}

// The reason a quantity built from `input` is unknown: the first step out of
// the table of input impedances names the impedance, later steps pass the
// reason on as it is, so a reason never nests.
template <class T>
std::string Because(std::string_view name, const Known<T>& input) {
  // The name goes into %1 and the input's own reason into %2, so the reader sees both which
  // impedance is missing and why.
  return Substituted(Translated("twoport::Derivation", "%1 неизвестно: %2"), {name, input.reason});
}

// The first reason among the inputs, or none when all are known.
template <class... Ts>
std::optional<std::string> FirstReason(const Known<Ts>&... inputs) {
  // The fold runs left to right and stops assigning once a reason is held, so argument order
  // decides which reason is reported when several inputs are unknown.
  std::optional<std::string> reason;
  ((reason || inputs.known() ? void() : void(reason = inputs.reason)), ...);
  return reason;
}

// One row's meter values as plain doubles. ReadingsOf hands them out only when the whole row could
// be parsed and is finite.
struct Readings {
  double U1 = 0, I1 = 0, U2 = 0, I2 = 0, P = 0;
};

// Narrows the parsed long double to double. A text that can't be read leaves as an Exception,
// which ReadingsOf catches.
double ParseNumber(const std::string& text, char separator) {
  return static_cast<double>(ParseParameter(text, separator));
}

// All or nothing: one unreadable label makes the whole row unknown, even for a quantity that
// doesn't use that meter. The first bad label in index order is the one named in the reason.
Known<Readings> ReadingsOf(const ProtocolRecord& record) {
  std::array<double, kReadingCount> v{};
  for (std::size_t i = 0; i < kReadingCount; ++i) {
    try {
      v[i] = ParseNumber(record.labels[i], record.separator);
    } catch (const Exception&) {
      // The reason quotes the label as recorded, so the user can find the offending reading in the
      // protocol.
      return Known<Readings>::Unknown(UnreadableReadingReason(record.labels[i]));
    }
    // A number can parse and still not be finite as a double. Stopping it here keeps it out of
    // comparisons and ratios further on.
    if (!Finite(v[i])) return Known<Readings>::Unknown(Text(kNotFinite));
  }
  return Known<Readings>::Of(Readings{.U1 = v[Index(Reading::kU1)],
                                      .I1 = v[Index(Reading::kI1)],
                                      .U2 = v[Index(Reading::kU2)],
                                      .I2 = v[Index(Reading::kI2)],
                                      .P = v[Index(Reading::kP)]});
}

// Keeps the values as long double, as parsed, because SameElements compares them exactly.
// Narrowing to double is left to the code that calculates.
Known<Elements> ElementsOf(const ProtocolRecord& record) {
  std::array<long double, kFieldCount> v{};
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    try {
      v[i] = ParseParameter(record.fields[i], record.separator);
    } catch (const Exception&) {
      return Known<Elements>::Unknown(Text(kElementsUnreadable));
    }
  }
  return Known<Elements>::Of(Elements{.R1 = v[Index(Field::kR1)],
                                      .L1 = v[Index(Field::kL1)],
                                      .R2 = v[Index(Field::kR2)],
                                      .C1 = v[Index(Field::kC1)]});
}

// Exact equality is intended: the values come from parsing typed fields, not from arithmetic, so
// no tolerance is needed. It compares numbers, not the typed texts.
bool SameElements(const Elements& a, const Elements& b) {
  return a.R1 == b.R1 && a.L1 == b.L1 && a.R2 == b.R2 && a.C1 == b.C1;
}

// The three branches of the T circuit: Z1 in series on side 1, Z2 in series on side 2, Z3 across
// the middle.
struct ElementImpedances {
  Complex Z1, Z2, Z3;
};

// Z1 = R1 + jωL1, Z2 = −j/(ωC1) and Z3 = R2. C1 is scaled from µF to F here. A zero C1 makes Z2
// infinite, and the finiteness checks of the callers turn that into an unknown.
ElementImpedances ImpedancesOf(const Elements& e) {
  const double R1 = static_cast<double>(e.R1), L1 = static_cast<double>(e.L1);
  const double R2 = static_cast<double>(e.R2), C1 = static_cast<double>(e.C1);
  return {Complex(R1, kDerivationOmega * L1), Complex(0, -1 / (kDerivationOmega * C1 * kMicro)), Complex(R2, 0)};
}

// (measured − exact)/|exact| for reals (signed), |measured − exact|/|exact| for complex.
double RelativeDifference(double measured, double exact) { return (measured - exact) / std::abs(exact); }
// The complex form is a distance and so never negative, while the real form keeps its sign: 98
// against 100 gives −2 %, but a complex pair can't show which side is larger.
double RelativeDifference(Complex measured, Complex exact) { return std::abs(measured - exact) / std::abs(exact); }

// Bundles both values with their difference in percent. When both are unknown the measured side's
// reason is given, since it is tested first.
template <class T>
Compared<T> Compare(Known<T> measured, Known<T> exact) {
  Compared<T> c{std::move(measured), std::move(exact), {}};
  if (!c.measured.known()) {
    c.difference_percent = KnownReal::Unknown(c.measured.reason);
  } else if (!c.exact.known()) {
    c.difference_percent = KnownReal::Unknown(c.exact.reason);
  } else if (std::abs(*c.exact.value) == 0) {
    // A zero reference has no relative difference. Testing it first gives a specific reason in
    // place of the general one for results that are not finite.
    c.difference_percent = KnownReal::Unknown(Text(kZeroExact));
  } else {
    c.difference_percent = FiniteOrUnknown(RelativeDifference(*c.measured.value, *c.exact.value) * 100);
  }
  return c;
}

// Applies f to the values of known inputs; the first unknown input's reason
// otherwise; kNotFinite for a result that is not finite.
template <class F, class... Ts>
auto Apply(F f, const Known<Ts>&... inputs) -> Known<decltype(f(*inputs.value...))> {
  using R = decltype(f(*inputs.value...));
  // Must come before f is called: the values are dereferenced without a check in the call below.
  if (auto reason = FirstReason(inputs...)) return Known<R>::Unknown(*reason);
  // The result is checked too, so a lambda may divide by something that turns out to be zero, as
  // in (A − 1)/C with C = 0, and the outcome is an unknown.
  return FiniteOrUnknown(f(*inputs.value...));
}

// --- The rows each test takes.

struct TestRows {
  // Indices into the records: row was taken without C0, c0_row with it. Both are set only from
  // rows whose elements match the newest record's.
  std::optional<std::size_t> row, c0_row;
  bool any_row = false;  // with any element values
};

// Works in two stages. The row without C0 gives z, |φ|, R and |X|; comparing its admittance with
// that of the C0 row then gives the sign of φ. So there are two ways to fail: fail wipes the
// results of both stages, fail_sign only what depends on the sign.
InputImpedance ImpedanceOf(TestKind test, const TestRows& rows, std::span<const ProtocolRecord> records,
                           const Known<Elements>& elements) {
  InputImpedance in;
  in.test = test;
  in.row = rows.row;
  in.c0_row = rows.c0_row;

  // Also overwrites results already stored, so it can be called late, after some fields were
  // filled, without leaving a half-valid impedance.
  auto fail = [&in](const std::string& reason) {
    // The C0 row's admittance and power keep what they were given.
    for (KnownReal* k : {&in.z, &in.cos_phi, &in.abs_phi, &in.R, &in.abs_X, &in.admittance, &in.susceptance,
                         &in.power, &in.phi, &in.X})
      *k = KnownReal::Unknown(reason);
    in.type = Known<Reactance>::Unknown(reason);
    in.Z = KnownComplex::Unknown(reason);
    return in;
  };
  // Leaves z, cos φ, |φ|, R and |X| known. The table can then still show "±" with the magnitude,
  // while Z stays unknown and blocks the coefficients that need it.
  auto fail_sign = [&in](const std::string& reason) {
    in.type = Known<Reactance>::Unknown(reason);
    in.phi = KnownReal::Unknown(reason);
    in.X = KnownReal::Unknown(reason);
    in.Z = KnownComplex::Unknown(reason);
    return in;
  };

  // The C0 row's own readings, whatever becomes of the rest.
  Known<Readings> c0;
  // Filled before any early return, so the C0 row's admittance and power are reported even when
  // the other row is missing or unreadable.
  if (rows.c0_row) {
    c0 = ReadingsOf(records[*rows.c0_row]);
    if (c0.known()) {
      in.power_c0 = KnownReal::Of(c0.value->P);
      if (c0.value->U1 == 0 || c0.value->I1 == 0)
        in.admittance_c0 = KnownReal::Unknown(Text(kZeroReading));
      else
        in.admittance_c0 = FiniteOrUnknown(c0.value->I1 / c0.value->U1);
    } else {
      in.power_c0 = in.admittance_c0 = KnownReal::Unknown(c0.reason);
    }
  } else {
    in.power_c0 = in.admittance_c0 = KnownReal::Unknown(NoC0RowReason(test));
  }

  // The order of these tests picks the most basic reason. Unreadable elements must be caught
  // before the missing row: without known elements Derive matches no row, and the later message
  // would mislead.
  if (!rows.any_row) return fail(NotRecordedReason(test));
  if (!elements.known()) return fail(elements.reason);
  if (!rows.row) return fail(rows.c0_row ? NoRowWithoutC0Reason(test) : OnlyOtherElementsReason(test));
  const Known<Readings> r = ReadingsOf(records[*rows.row]);
  if (!r.known()) return fail(r.reason);
  const Readings& m = *r.value;
  // Both values serve as divisors below, in z = U1/I1 and y = I1/U1, so neither may be zero.
  if (m.U1 == 0 || m.I1 == 0) return fail(Text(kZeroReading));
  in.power = KnownReal::Of(m.P);

  const double z = m.U1 / m.I1;
  // Rounded readings can put P/(U1·I1) just beyond 1.
  const double cos_phi = std::clamp(m.P / (m.U1 * m.I1), -1.0, 1.0);
  // P/(U1·I1) fixes only the size of the angle: 60° and −60° have the same cosine. acos returns 0
  // to π, so sin is not negative and |X| and |b| come out as magnitudes.
  const double abs_phi = std::acos(cos_phi);
  const double y = m.I1 / m.U1;
  in.z = FiniteOrUnknown(z);
  in.cos_phi = KnownReal::Of(cos_phi);
  in.abs_phi = KnownReal::Of(abs_phi * kDegreesPerRadian);
  in.R = FiniteOrUnknown(z * cos_phi);
  in.abs_X = FiniteOrUnknown(z * std::sin(abs_phi));
  in.admittance = FiniteOrUnknown(y);
  in.susceptance = FiniteOrUnknown(y * std::sin(abs_phi));
  // fail replaces the individual results when one of these overflowed, so that sign determination
  // never works with a partly known set.
  if (!in.z.known() || !in.R.known() || !in.abs_X.known() || !in.susceptance.known()) return fail(Text(kNotFinite));

  if (!rows.c0_row) return fail_sign(NoC0RowReason(test));
  // This also covers an unreadable C0 row and one with a zero reading, which is what makes the
  // dereference of c0.value and the divisions by its U1 and I1 valid further down.
  if (!in.admittance_c0.known()) return fail_sign(in.admittance_c0.reason);
  // An inductive input with b0 >= 2|b| also draws more current with C0.
  if (!(kC0Susceptance < 2 * *in.susceptance.value)) return fail_sign(Text(kC0ConditionFails));
  const Readings& n = *c0.value;
  const double y0 = *in.admittance_c0.value;
  // ±kReadingHalfStep on U1 and I1 of both rows, propagated to I1/U1.
  const double bound = y * (kReadingHalfStep / m.I1 + kReadingHalfStep / m.U1) +
                       y0 * (kReadingHalfStep / n.I1 + kReadingHalfStep / n.U1);
  // A change no larger than the rounding of the meters proves nothing. With y = 0,020, y0 = 0,018
  // and a bound of 0,003 the sign stays unknown; with a bound of 0,001 it is taken as inductive.
  if (std::abs(y0 - y) <= bound) return fail_sign(Text(kAdmittancesAgree));

  // C0 cancels part of an inductive current and adds to a capacitive one, so a lower admittance
  // with C0 means inductive. Equal admittances can't reach this line, as the bound is never
  // negative.
  const bool inductive = y0 < y;
  const double sign = inductive ? 1 : -1;
  in.type = Known<Reactance>::Of(inductive ? Reactance::kInductive : Reactance::kCapacitive);
  in.phi = KnownReal::Of(sign * *in.abs_phi.value);
  in.X = KnownReal::Of(sign * *in.abs_X.value);
  // R is the same for either sign; only the imaginary part needed the C0 row.
  in.Z = KnownComplex::Of(Complex(*in.R.value, *in.X.value));
  return in;
}

// The impedance of a test as an input of later quantities.
KnownComplex InputOf(const InputImpedance& in) {
  // This is the one place where the impedance's name is added to a reason. Calling it on an
  // already wrapped value would nest the names.
  if (in.Z.known()) return in.Z;
  return KnownComplex::Unknown(Because("Z" + TestKindText(in.test), in.Z));
}

// Uses Z1хх = A/C, Z2хх = D/C, Z2кз = B/A and AD − BC = 1. Then Z2хх − Z2кз = 1/(AC), and Z1хх
// divided by it is A². Z1кз isn't needed, so an unknown sign in that test leaves the coefficients
// known.
Known<Abcd> MeasuredCoefficients(const KnownComplex& z1xx, const KnownComplex& z2xx, const KnownComplex& z2kz) {
  return Apply(
      [](Complex Z1xx, Complex Z2xx, Complex Z2kz) {
        // The readings fix A² and not A; the root with a positive real part is chosen, and B, C
        // and D follow its sign. By construction AD − BC is then 1 up to rounding, whatever the
        // readings.
        const Complex A = RootWithPositiveReal(Z1xx / (Z2xx - Z2kz));
        const Complex B = A * Z2kz;
        const Complex C = A / Z1xx;
        const Complex D = C * Z2xx;
        return Abcd{A, B, C, D};
      },
      z1xx, z2xx, z2kz);
}

// Selects one coefficient and passes an unknown's reason on unchanged. No finiteness check is
// needed for a plain selection, because the coefficients were checked as a set when made.
template <class F>
KnownComplex Part(const Known<Abcd>& abcd, F part) {
  if (!abcd.known()) return KnownComplex::Unknown(abcd.reason);
  return KnownComplex::Of(part(*abcd.value));
}

// Compares a ratio read straight from the meters with the modulus of the coefficient it should
// equal. With side 2 open U1 = A·U2, with side 2 shorted I1 = D·I2; feeding from side 2 exchanges
// A and D.
MeterCheck MeterCheckOf(TestKind test, const InputImpedance& in, const Known<Abcd>& measured,
                        std::span<const ProtocolRecord> records) {
  MeterCheck check;
  check.test = test;
  // Fed from side 2, V1 and A1 sit on the network's side 2: the ratio of the
  // meters is the same in both connections, the coefficient swaps.
  const bool open = test == TestKind::k1xx || test == TestKind::k2xx;
  // So 1хх and 2кз check |A|, while 1кз and 2хх check |D|.
  const bool uses_A = test == TestKind::k1xx || test == TestKind::k2kz;
  // CoefficientTable splits this text at " = ", so the separator must stay exactly that and occur
  // once.
  check.formula = std::string(uses_A ? "|A|" : "|D|") + (open ? " = U1/U2" : " = I1/I2");
  check.coefficient = Apply([](Complex c) { return std::abs(c); },
                            Part(measured, [uses_A](const Abcd& m) { return uses_A ? m.A : m.D; }));
  // Asks for z and not Z: the ratio needs no sign of φ, so the meter side can be shown even when
  // the coefficient is unknown.
  if (!in.row || !in.z.known()) {
    check.meters = KnownReal::Unknown(in.z.reason);
  } else {
    const Readings m = *ReadingsOf(records[*in.row]).value;  // z is known: they parsed
    const double numerator = open ? m.U1 : m.I1, denominator = open ? m.U2 : m.I2;
    // An output meter reading zero would make the ratio infinite; it gets its own reason, distinct
    // from the one for zero input readings.
    check.meters = denominator == 0 ? KnownReal::Unknown(Text(kZeroOutputReading))
                                    : FiniteOrUnknown(numerator / denominator);
  }
  // The coefficient takes the reference place, so the percentage is relative to the coefficient
  // and not to the meters.
  const Compared<double> c = Compare(check.meters, check.coefficient);
  check.difference_percent = c.difference_percent;
  return check;
}

// Unlike Compare, the meter is the reference here: 50 measured and 51 calculated gives +2 %. The
// measured value stays known whatever happens to the calculated one.
CheckedReading Check(double measured, const KnownReal& calculated) {
  CheckedReading c{KnownReal::Of(measured), calculated, {}};
  if (!calculated.known())
    c.difference_percent = KnownReal::Unknown(calculated.reason);
  else if (measured == 0)
    c.difference_percent = KnownReal::Unknown(Text(kZeroMeasured));
  else
    c.difference_percent = FiniteOrUnknown((*calculated.value - measured) / measured * 100);
  return c;
}

// Predicts U1, I1 and P from the output readings U2 and I2 through the measured coefficients, then
// compares them with the input meters. A row with other elements keeps its measured values and
// efficiency and loses just the prediction.
LoadCheck LoadCheckOf(std::size_t index, const ProtocolRecord& record, bool same_elements,
                      const Known<Abcd>& measured) {
  LoadCheck check;
  check.row = index;
  check.connection = record.connection;
  check.rheostat = record.rheostat;
  const Known<Readings> r = ReadingsOf(record);
  if (!r.known()) {
    // An unreadable row still yields a LoadCheck, so it keeps its place in the table with the
    // reason in its cells.
    for (CheckedReading* c : {&check.U1, &check.I1, &check.P})
      *c = {KnownReal::Unknown(r.reason), KnownReal::Unknown(r.reason), KnownReal::Unknown(r.reason)};
    check.efficiency = KnownReal::Unknown(r.reason);
    return check;
  }
  const Readings& m = *r.value;
  // Needs only this row's meters, so it is worked out before the coefficients are considered.
  check.efficiency = m.P == 0 ? KnownReal::Unknown(Text(kZeroPower)) : FiniteOrUnknown(m.U2 * m.I2 / m.P);

  KnownReal U1, I1, P;
  if (!same_elements) {
    U1 = I1 = P = KnownReal::Unknown(Text(kOtherElements));
  } else if (!measured.known()) {
    U1 = I1 = P = KnownReal::Unknown(measured.reason);
  } else {
    const Abcd& k = *measured.value;
    const bool direct = record.connection == Connection::kDirect;
    // The source side's own coefficient pair: fed from side 2, A and D swap.
    const Complex near = direct ? k.A : k.D, far = direct ? k.D : k.A;
    const Complex u2(m.U2, 0), i2(m.I2, 0);  // Rн is a resistance: I2 in phase with U2
    // With A = 1,7 + j0,6, B = 100 − j25, C = 0,01, D = 1 − j0,5, U2 = 10 and I2 = 0,1 fed from
    // side 1: u1 = 27 + j3,5, i1 = 0,2 − j0,05, and P = Re(u1·i1*) = 5,225.
    const Complex u1 = near * u2 + k.B * i2;
    Complex i1 = k.C * u2 + far * i2;
    // C0 sits across the input, so its current depends on u1, which must be computed first. That
    // current is a quarter period ahead of u1 and adds nothing to P.
    if (record.c0) i1 += kJ * kC0Susceptance * u1;  // the line current adds C0's
    U1 = FiniteOrUnknown(std::abs(u1));
    I1 = FiniteOrUnknown(std::abs(i1));
    P = FiniteOrUnknown((u1 * std::conj(i1)).real());
  }
  check.U1 = Check(m.U1, U1);
  check.I1 = Check(m.I1, I1);
  check.P = Check(m.P, P);
  return check;
}

// g = ln(√(AD) + √(BC)) with Re g > 0: the other root of AD − BC = 1 gives −g.
Complex PropagationOf(const Abcd& k) {
  // √(AD) is cosh g and √(BC) is sinh g, so their sum is e^g. With AD = 1,5625 and BC = 0,5625
  // this is ln(1,25 + 0,75) = 0,693. If the roots come out with opposite signs the sum is e^−g,
  // and the next line turns it back.
  Complex g = std::log(std::sqrt(k.A * k.D) + std::sqrt(k.B * k.C));
  if (g.real() < 0) g = -g;
  return g;
}

// Inverts the coefficients into circuits and wave parameters. Coefficients are split up first, so
// each result depends only on those it uses and takes over their reason.
DerivedParameters DerivedOf(const Known<Abcd>& measured, const Known<Abcd>& exact, const Known<Elements>& elements,
                            const std::array<InputImpedance, 4>& impedances) {
  DerivedParameters d;
  const KnownComplex A = Part(measured, [](const Abcd& k) { return k.A; });
  const KnownComplex B = Part(measured, [](const Abcd& k) { return k.B; });
  const KnownComplex C = Part(measured, [](const Abcd& k) { return k.C; });
  const KnownComplex D = Part(measured, [](const Abcd& k) { return k.D; });
  // A = 1 + Z1/Z3, D = 1 + Z2/Z3 and C = 1/Z3 for a T circuit, solved for the branches. A = 1,7 +
  // j0,6 and C = 0,01 give Z1 = 70 + j60.
  d.t.Z1 = Apply([](Complex a, Complex c) { return (a - 1.0) / c; }, A, C);
  d.t.Z2 = Apply([](Complex dd, Complex c) { return (dd - 1.0) / c; }, D, C);
  d.t.Z3 = Apply([](Complex c) { return 1.0 / c; }, C);

  // Reads one typed element as the exact side of a comparison, through a pointer to member so that
  // the four calls share the handling of unknown elements.
  auto field = [&elements](long double Elements::*member) {
    return Apply([member](const Elements& e) { return static_cast<double>(e.*member); }, elements);
  };
  d.t.R1 = Compare(Apply([](Complex z) { return z.real(); }, d.t.Z1), field(&Elements::R1));
  d.t.L1 = Compare(Apply([](Complex z) { return z.imag() / kDerivationOmega; }, d.t.Z1), field(&Elements::L1));
  d.t.R2 = Compare(Apply([](Complex z) { return z.real(); }, d.t.Z3), field(&Elements::R2));
  // Takes the magnitude of Im Z2 and divides by kMicro, giving a positive value in µF to match the
  // unit of the typed field.
  d.t.C1 = Compare(Apply([](Complex z) { return 1 / (kDerivationOmega * std::abs(z.imag())) / kMicro; }, d.t.Z2),
                   field(&Elements::C1));

  // In a П circuit B is the series branch itself. The shunts follow from D = 1 + B/shunt1 and A =
  // 1 + B/shunt2: B = 100 − j25 and D − 1 = −j0,5 give 50 + j200. A coefficient equal to 1 makes
  // its shunt infinite, which is reported as unknown.
  d.pi.series = B;
  d.pi.shunt1 = Apply([](Complex b, Complex dd) { return b / (dd - 1.0); }, B, D);
  d.pi.shunt2 = Apply([](Complex b, Complex a) { return b / (a - 1.0); }, B, A);

  const KnownComplex z1xx = InputOf(impedances[TestIndex(TestKind::k1xx)]);
  const KnownComplex z1kz = InputOf(impedances[TestIndex(TestKind::k1kz)]);
  const KnownComplex z2xx = InputOf(impedances[TestIndex(TestKind::k2xx)]);
  const KnownComplex z2kz = InputOf(impedances[TestIndex(TestKind::k2kz)]);
  auto root = [](Complex a, Complex b) { return RootWithPositiveReal(a * b); };
  const Known<Abcd>& e = exact;
  // Z1хх·Z1кз = (A/C)·(B/D), so both sides of the comparison are the same expression. The measured
  // side comes straight from the impedances and needs 1кз, so it can be unknown while A to D are
  // known.
  d.Zc1 = Compare(Apply(root, z1xx, z1kz),
                  Apply([](const Abcd& k) { return RootWithPositiveReal(k.A * k.B / (k.C * k.D)); }, e));
  d.Zc2 = Compare(Apply(root, z2xx, z2kz),
                  Apply([](const Abcd& k) { return RootWithPositiveReal(k.D * k.B / (k.C * k.A)); }, e));
  d.g = Compare(Apply(PropagationOf, measured), Apply(PropagationOf, e));
  return d;
}

}  // namespace

// The enumerator value is the array index, so the four tests must keep the values 0 to 3. Callers
// have to filter out kUnderLoad first; the assert is gone in builds with NDEBUG.
std::size_t TestIndex(TestKind test) {
  assert(test != TestKind::kUnderLoad);
  return static_cast<std::size_t>(test);
}

std::string NotRecordedReason(TestKind test) {
  return Substituted(Translated("twoport::Derivation", "опыт %1 не записан"), {TestKindText(test)});
}
std::string NoC0RowReason(TestKind test) {
  return Substituted(Translated("twoport::Derivation", "нет строки с C0 для опыта %1"), {TestKindText(test)});
}
// Chosen when the test was recorded but neither kind of row was matched to the newest elements.
std::string OnlyOtherElementsReason(TestKind test) {
  return Substituted(Translated("twoport::Derivation", "опыт %1 записан только с другими параметрами элементов"),
                     {TestKindText(test)});
}
// Chosen when the C0 row matches but its partner is missing: the sign test has its second reading
// but nothing to compare it with.
std::string NoRowWithoutC0Reason(TestKind test) {
  return Substituted(Translated("twoport::Derivation", "нет строки без C0 для опыта %1"), {TestKindText(test)});
}
std::string UnreadableReadingReason(std::string_view label) {
  return Substituted(Translated("twoport::Derivation", "показание «%1» не число"), {label});
}

// Written out in real arithmetic, Z3 = R2 being real: only +, −, ×, ÷, each
// rounded once, so an answer key comes out the same to the last bit with
// any compiler and library (complex division is the library's own).
Known<Abcd> ExactCoefficients(const Elements& elements) {
  const ElementImpedances z = ImpedancesOf(elements);
  const double R1 = z.Z1.real(), XL = z.Z1.imag(), XC = -z.Z2.imag(), R2 = z.Z3.real();
  // A = 1 + Z1/Z3, B = Z1 + Z2 + Z1·Z2/Z3, C = 1/Z3, D = 1 + Z2/Z3, with Z2 = −jXC. For R1 = 70,
  // XL = 60, XC = 50 and R2 = 100 that is A = 1,7 + j0,6, B = 100 − j25, C = 0,01 and D = 1 −
  // j0,5.
  const Abcd k{{1 + R1 / R2, XL / R2},
               {R1 + XL * XC / R2, XL - XC - R1 * XC / R2},
               {1 / R2, 0},
               {1, -(XC / R2)}};
  // Catches R2 = 0 and C1 = 0, which divide by zero, so later code can rely on finite
  // coefficients.
  if (!Finite(k.A) || !Finite(k.B) || !Finite(k.C) || !Finite(k.D)) return Known<Abcd>::Unknown(Text(kNotFinite));
  return Known<Abcd>::Of(k);
}

// Row selection takes two passes over the records, and the results are then computed in the order
// of their dependencies. Reordering the later blocks would read impedances or coefficients before
// they are filled.
Derivation Derive(std::span<const ProtocolRecord> records) {
  Derivation d;
  if (!records.empty()) {
    // The last record is the reference for the separator and the elements. Appending a record with
    // other element values therefore drops earlier rows from the derivation until they are
    // measured again.
    d.separator = records.back().separator;
    d.elements = ElementsOf(records.back());
  } else {
    d.elements = Known<Elements>::Unknown(Text(kNoRecords));
  }

  // First pass: classify each row, mark those that don't match, and note which tests were recorded
  // at all, whatever their elements.
  std::array<TestRows, 4> rows{};
  d.rows.resize(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    RowUse& use = d.rows[i];
    use.test = TestOf(records[i]);
    const Known<Elements> own = ElementsOf(records[i]);
    use.same_elements = own.known() && d.elements.known() && SameElements(*own.value, *d.elements.value);
    if (!use.same_elements) use.mark = own.known() ? Text(kOtherElements) : Text(kElementsUnreadable);
    if (use.test == TestKind::kUnderLoad) {
      // Load rows don't compete for a slot: each matching one is used, so it skips the bookkeeping
      // of the four tests.
      use.used = use.same_elements;
      continue;
    }
    TestRows& t = rows[TestIndex(use.test)];
    t.any_row = true;
  }
  // The newest rows win: walk from the end.
  for (std::size_t i = records.size(); i-- > 0;) {
    // The index is decremented in the loop condition, so it is already valid here and an empty
    // record list never enters the loop.
    const RowUse& use = d.rows[i];
    if (use.test == TestKind::kUnderLoad || !use.same_elements) continue;
    TestRows& t = rows[TestIndex(use.test)];
    std::optional<std::size_t>& slot = records[i].c0 ? t.c0_row : t.row;
    // Filled once, so while walking backwards the first match stays. Rows with and without C0 are
    // chosen independently: in a pair, the two needn't be neighbours.
    if (!slot) slot = i;
  }
  // Marked only now that both slots are final; an older repeat of the same test keeps used unset.
  for (const TestRows& t : rows) {
    if (t.row) d.rows[*t.row].used = true;
    if (t.c0_row) d.rows[*t.c0_row].used = true;
  }

  for (TestKind test : kFourTests)
    d.impedances[TestIndex(test)] = ImpedanceOf(test, rows[TestIndex(test)], records, d.elements);
  const KnownComplex z1xx = InputOf(d.impedances[TestIndex(TestKind::k1xx)]);
  const KnownComplex z1kz = InputOf(d.impedances[TestIndex(TestKind::k1kz)]);
  const KnownComplex z2xx = InputOf(d.impedances[TestIndex(TestKind::k2xx)]);
  const KnownComplex z2kz = InputOf(d.impedances[TestIndex(TestKind::k2kz)]);

  // Both ratios equal A/D, since (A/C)/(D/C) = (B/D)/(B/A). This is the one relation that ties 1кз
  // to the other three tests, and the difference is taken relative to the short-circuit ratio.
  d.impedance_check.open_ratio = Apply([](Complex a, Complex b) { return a / b; }, z1xx, z2xx);
  d.impedance_check.short_ratio = Apply([](Complex a, Complex b) { return a / b; }, z1kz, z2kz);
  d.impedance_check.difference_percent =
      Compare(d.impedance_check.open_ratio, d.impedance_check.short_ratio).difference_percent;

  const Known<Abcd> measured = MeasuredCoefficients(z1xx, z2xx, z2kz);
  // Unknown elements stop just the exact side here. Their reason then reaches every comparison
  // that has a known measured value.
  const Known<Abcd> exact =
      d.elements.known() ? ExactCoefficients(*d.elements.value) : Known<Abcd>::Unknown(d.elements.reason);
  Coefficients& c = d.coefficients;
  c.A = Compare(Part(measured, [](const Abcd& k) { return k.A; }), Part(exact, [](const Abcd& k) { return k.A; }));
  c.B = Compare(Part(measured, [](const Abcd& k) { return k.B; }), Part(exact, [](const Abcd& k) { return k.B; }));
  c.C = Compare(Part(measured, [](const Abcd& k) { return k.C; }), Part(exact, [](const Abcd& k) { return k.C; }));
  c.D = Compare(Part(measured, [](const Abcd& k) { return k.D; }), Part(exact, [](const Abcd& k) { return k.D; }));
  auto determinant = [](const Abcd& k) { return k.A * k.D - k.B * k.C; };
  c.determinant = Apply(determinant, measured);
  c.exact_determinant = Apply(determinant, exact);
  // Passes all coefficients at once, as each check picks A or D itself according to the test.
  for (TestKind test : kFourTests)
    c.meter_checks[TestIndex(test)] = MeterCheckOf(test, d.impedances[TestIndex(test)], measured, records);

  d.derived = DerivedOf(measured, exact, d.elements, d.impedances);

  // Keeps the order of the records and includes load rows with other elements, whose prediction
  // will be unknown.
  for (std::size_t i = 0; i < records.size(); ++i)
    if (d.rows[i].test == TestKind::kUnderLoad)
      d.load_checks.push_back(LoadCheckOf(i, records[i], d.rows[i].same_elements, measured));
  return d;
}

// --- Texts.

std::string FormatNumber(double v, char separator, std::string_view unit) {
  std::string text;
  if (!std::isfinite(v)) {
    text = "—";
  } else {
    // A negative zero compares equal to zero, so this assignment drops its sign and no "-0" is
    // printed.
    if (v == 0) v = 0;  // -0 reads as 0
    // to_chars, not printf: the C locale's radix must not leak in.
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, kDerivedDigits);
    assert(ec == std::errc());
    const std::string_view raw(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = raw.find('e');
    // When there is no exponent, find returns npos and substr takes the whole text. The separator
    // is replaced in the mantissa alone.
    text = raw.substr(0, e);
    std::replace(text.begin(), text.end(), '.', separator);
    if (e != std::string_view::npos) {
      // "e+05" -> "E5", "e-05" -> "E-5", as the meters write exponents.
      std::string_view exponent = raw.substr(e + 1);
      // to_chars writes a sign in front of each exponent, plus included, so removing one character
      // is right in both cases. The loop after it strips leading zeros but keeps the last digit.
      const bool negative = exponent.front() == '-';
      exponent.remove_prefix(1);
      while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
      text += negative ? "E-" : "E";
      text += exponent;
    }
  }
  if (!unit.empty()) {
    text += ' ';
    text += unit;
  }
  return text;
}

// A part this much smaller than the modulus is the rounding of double
// arithmetic (AD − BC comes out as 1 + j2,2E-16), not a result: it shows as 0.
namespace {

constexpr double kRoundingNoise = 1e-12;

Complex WithoutNoise(Complex z) {
  // The threshold is relative to the modulus, so a small value with two comparable parts survives.
  // For 1 + j2,2E-16 it is 1E-12 and the imaginary part becomes 0; for z = 0 it is 0 and nothing
  // changes.
  const double floor = std::abs(z) * kRoundingNoise;
  return {std::abs(z.real()) < floor ? 0 : z.real(), std::abs(z.imag()) < floor ? 0 : z.imag()};
}

}  // namespace

std::string FormatPolar(Complex z, char separator, std::string_view unit) {
  // Prints a single dash with the unit, not one dash for the modulus and another for the angle.
  if (!Finite(z)) return FormatNumber(NAN, separator, unit);
  z = WithoutNoise(z);
  const double modulus = std::abs(z);
  // Zero has no direction, so its angle is fixed at 0 and doesn't depend on the signs of its zero
  // parts.
  double angle = modulus == 0 ? 0 : std::arg(z) * kDegreesPerRadian;
  // The negative real axis can be reached from either side; this makes both read as 180°.
  if (angle == -180) angle = 180;
  std::string text = FormatNumber(modulus, separator) + "∠" + FormatNumber(angle, separator) + kDegree;
  if (!unit.empty()) {
    text += ' ';
    text += unit;
  }
  return text;
}

std::string FormatRectangular(Complex z, char separator, std::string_view unit) {
  if (!Finite(z)) return FormatNumber(NAN, separator, unit);
  z = WithoutNoise(z);
  // Tested after the noise is removed, so a leftover of −1E-17 beside a real result shows as "+
  // j0". The sign goes into the joint and the magnitude follows, as in "100 - j25", with the unit
  // once at the end.
  const bool negative = z.imag() < 0;
  return FormatNumber(z.real(), separator) + (negative ? " - j" : " + j") +
         FormatNumber(std::abs(z.imag()), separator, unit);
}

// Returns plain text and drops the reason; the table cells below keep it.
std::string FormatKnown(const Known<double>& v, char separator, std::string_view unit) {
  return v.known() ? FormatNumber(*v.value, separator, unit) : Text(kUnknownText);
}

// --- The tables.
namespace {

TextCell Cell(std::string text) { return {std::move(text), {}}; }

TextCell NumberCell(const KnownReal& v, char separator, std::string_view unit = {}) {
  if (!v.known()) return {Text(kUnknownText), v.reason};
  return Cell(FormatNumber(*v.value, separator, unit));
}

TextCell PercentCell(const KnownReal& v, char separator) { return NumberCell(v, separator, kPercent); }

TextCell PolarCell(const KnownComplex& v, char separator, std::string_view unit = {}) {
  if (!v.known()) return {Text(kUnknownText), v.reason};
  return Cell(FormatPolar(*v.value, separator, unit));
}

TextCell RectangularCell(const KnownComplex& v, char separator, std::string_view unit = {}) {
  if (!v.known()) return {Text(kUnknownText), v.reason};
  return Cell(FormatRectangular(*v.value, separator, unit));
}

// Both forms in one cell: "94,04∠41,9° Ом = 70 + j62,8 Ом".
TextCell ComplexCell(const KnownComplex& v, char separator, std::string_view unit = {}) {
  if (!v.known()) return {Text(kUnknownText), v.reason};
  return Cell(FormatPolar(*v.value, separator, unit) + " = " + FormatRectangular(*v.value, separator, unit));
}

// A signed quantity whose sign may be unknown: "±41,9°" with the reason.
TextCell SignedCell(const KnownReal& signed_value, const KnownReal& magnitude, char separator,
                    std::string_view unit, bool glued_unit) {
  // A degree sign follows the digits directly, while other units are set off by a space, hence the
  // two forms.
  auto text = [&](double v) {
    return glued_unit ? FormatNumber(v, separator) + std::string(unit) : FormatNumber(v, separator, unit);
  };
  if (signed_value.known()) return Cell(text(*signed_value.value));
  // The reason is kept beside the partial value, so the cell still explains why the sign is
  // missing.
  if (magnitude.known()) return {"±" + text(*magnitude.value), signed_value.reason};
  return {Text(kUnknownText), signed_value.reason};
}

}  // namespace

TextTable InputImpedanceTable(const Derivation& d, char separator) {
  TextTable table{Translated("twoport::Derivation", "Входные сопротивления"),
                  {Translated("twoport::Derivation", "Опыт"), "z", "cos φ", "φ", "R", "X",
                   Translated("twoport::Derivation", "Характер")},
                  {}};
  for (const InputImpedance& in : d.impedances) {
    TextCell type = in.type.known() ? Cell(*in.type.value == Reactance::kInductive ? "L" : "C")
                                    : TextCell{Text(kUnknownText), in.type.reason};
    // φ and X are given together with their magnitudes, so after a failed sign test these two
    // cells show "±" and the type alone is blank.
    table.rows.push_back({Cell(TestKindText(in.test)), NumberCell(in.z, separator, Unit(kOhm)),
                          NumberCell(in.cos_phi, separator), SignedCell(in.phi, in.abs_phi, separator, kDegree, true),
                          NumberCell(in.R, separator, Unit(kOhm)), SignedCell(in.X, in.abs_X, separator, Unit(kOhm), false),
                          std::move(type)});
  }
  const ImpedanceCheck& check = d.impedance_check;
  // The check shares the seven columns of the table: labels stand in the first, third and fifth
  // cells, values after each, and an empty last cell keeps the row as long as the header.
  table.rows.push_back({Cell(Translated("twoport::Derivation", "Z1хх/Z2хх")), PolarCell(check.open_ratio, separator),
                        Cell(Translated("twoport::Derivation", "Z1кз/Z2кз")), PolarCell(check.short_ratio, separator),
                        Cell(Translated("twoport::Derivation", "разница")),
                        PercentCell(check.difference_percent, separator), Cell("")});
  return table;
}

TextTable CoefficientTable(const Derivation& d, char separator) {
  TextTable table{Translated("twoport::Derivation", "Коэффициенты четырёхполюсника"),
                  {Translated("twoport::Derivation", "Величина"), Translated("twoport::Derivation", "По опытам"),
                   Translated("twoport::Derivation", "По опытам, Re + jIm"),
                   Translated("twoport::Derivation", "По параметрам элементов"),
                   Translated("twoport::Derivation", "По параметрам элементов, Re + jIm"),
                   Translated("twoport::Derivation", "Разница")},
                  {}};
  const Coefficients& c = d.coefficients;
  // Pairs each coefficient with its unit; A and D are ratios without one. The pointers refer into
  // d and live only for this call.
  const std::array<std::pair<const char*, std::pair<const Compared<Complex>*, std::string>>, 4> rows{{
      {"A", {&c.A, ""}},
      {"B", {&c.B, Unit(kOhm)}},
      {"C", {&c.C, Unit(kSiemens)}},
      {"D", {&c.D, ""}},
  }};
  for (const auto& [name, value] : rows) {
    const auto& [k, unit] = value;
    table.rows.push_back({Cell(name), PolarCell(k->measured, separator, unit),
                          RectangularCell(k->measured, separator, unit), PolarCell(k->exact, separator, unit),
                          RectangularCell(k->exact, separator, unit), PercentCell(k->difference_percent, separator)});
  }
  table.rows.push_back({Cell("AD − BC"), PolarCell(c.determinant, separator),
                        RectangularCell(c.determinant, separator), PolarCell(c.exact_determinant, separator),
                        RectangularCell(c.exact_determinant, separator), Cell("")});
  for (const MeterCheck& m : c.meter_checks) {
    // "|A| = U1/U2" splits into "|A|" and "U1/U2"; the 3 is the length of " = ". Each half then
    // labels the number it stands for.
    const std::string coefficient = m.formula.substr(0, m.formula.find(" = "));
    const std::string ratio = m.formula.substr(m.formula.find(" = ") + 3);
    TextCell by_coefficient = NumberCell(m.coefficient, separator);
    // Prefixed only when there is a number, so an unknown cell holds the bare placeholder.
    if (m.coefficient.known()) by_coefficient.text = coefficient + " = " + by_coefficient.text;
    TextCell by_meters = NumberCell(m.meters, separator);
    if (m.meters.known()) by_meters.text = ratio + " = " + by_meters.text;
    // The coefficient goes in the column of test results and the meter ratio in the column
    // otherwise used for element values. These are real numbers, so the Re + jIm cells stay empty.
    table.rows.push_back({Cell(Substituted(Translated("twoport::Derivation", "Проверка %1: %2"),
                                           {TestKindText(m.test), m.formula})),
                          std::move(by_coefficient), Cell(""), std::move(by_meters), Cell(""),
                          PercentCell(m.difference_percent, separator)});
  }
  return table;
}

TextTable DerivedParameterTable(const Derivation& d, char separator) {
  TextTable table{Translated("twoport::Derivation", "Производные параметры"),
                  {Translated("twoport::Derivation", "Величина"), Translated("twoport::Derivation", "По опытам"),
                   Translated("twoport::Derivation", "По параметрам элементов"),
                   Translated("twoport::Derivation", "Разница")},
                  {}};
  const DerivedParameters& p = d.derived;
  auto real_row = [&](const std::string& name, const Compared<double>& v, std::string_view unit) {
    table.rows.push_back({Cell(name), NumberCell(v.measured, separator, unit), NumberCell(v.exact, separator, unit),
                          PercentCell(v.difference_percent, separator)});
  };
  auto complex_row = [&](const std::string& name, const Compared<Complex>& v, std::string_view unit) {
    table.rows.push_back({Cell(name), ComplexCell(v.measured, separator, unit),
                          ComplexCell(v.exact, separator, unit), PercentCell(v.difference_percent, separator)});
  };
  const std::string t = Translated("twoport::Derivation", "Т-схема: %1");
  const std::string pi = Translated("twoport::Derivation", "П-схема: %1");
  real_row(Substituted(t, {"R1"}), p.t.R1, Unit(kOhm));
  real_row(Substituted(t, {"L1"}), p.t.L1, Unit(kHenry));
  real_row(Substituted(t, {"R2"}), p.t.R2, Unit(kOhm));
  real_row(Substituted(t, {"C1"}), p.t.C1, Unit(kMicrofarad));

  // The exact T branches are the elements themselves; the exact П branches
  // follow from the exact coefficients.
  Known<Abcd> exact = d.elements.known() ? ExactCoefficients(*d.elements.value)
                                         : Known<Abcd>::Unknown(d.elements.reason);
  // The branches in DerivedParameters hold no exact counterpart, so the exact side is worked out
  // again here from the same elements.
  Known<ElementImpedances> branches = d.elements.known()
                                          ? Known<ElementImpedances>::Of(ImpedancesOf(*d.elements.value))
                                          : Known<ElementImpedances>::Unknown(d.elements.reason);
  // Accepts either the branches or the coefficients. Unlike Part it checks the result, because
  // some of the functions passed divide: D = 1 would make B/(D − 1) infinite.
  auto exact_of = [](const auto& known, auto f) {
    if (!known.known()) return KnownComplex::Unknown(known.reason);
    return FiniteOrUnknown(f(*known.value));
  };
  complex_row(Substituted(t, {"Z1 = (A − 1)/C"}), Compare(p.t.Z1, exact_of(branches, [](const auto& z) { return z.Z1; })),
              Unit(kOhm));
  complex_row(Substituted(t, {"Z2 = (D − 1)/C"}), Compare(p.t.Z2, exact_of(branches, [](const auto& z) { return z.Z2; })),
              Unit(kOhm));
  complex_row(Substituted(t, {"Z3 = 1/C"}), Compare(p.t.Z3, exact_of(branches, [](const auto& z) { return z.Z3; })), Unit(kOhm));
  complex_row(Substituted(pi, {Translated("twoport::Derivation", "продольная ветвь B")}), Compare(p.pi.series, exact_of(exact, [](const Abcd& k) { return k.B; })),
              Unit(kOhm));
  complex_row(Substituted(pi, {Translated("twoport::Derivation", "ветвь стороны 1, B/(D − 1)")}),
              Compare(p.pi.shunt1, exact_of(exact, [](const Abcd& k) { return k.B / (k.D - 1.0); })), Unit(kOhm));
  complex_row(Substituted(pi, {Translated("twoport::Derivation", "ветвь стороны 2, B/(A − 1)")}),
              Compare(p.pi.shunt2, exact_of(exact, [](const Abcd& k) { return k.B / (k.A - 1.0); })), Unit(kOhm));
  complex_row(Translated("twoport::Derivation", "Zc1 = √(Z1хх·Z1кз)"), p.Zc1, Unit(kOhm));
  complex_row(Translated("twoport::Derivation", "Zc2 = √(Z2хх·Z2кз)"), p.Zc2, Unit(kOhm));
  // Shown as Re + jIm alone: the real and imaginary parts of g are the quantities of interest, and
  // the next two rows give them in both units.
  table.rows.push_back({Cell("g = a + jb"), RectangularCell(p.g.measured, separator),
                        RectangularCell(p.g.exact, separator), PercentCell(p.g.difference_percent, separator)});
  // Gives the same attenuation twice: 0,693 Np is about 6,02 dB.
  auto attenuation = [&](const KnownComplex& g) -> TextCell {
    if (!g.known()) return {Text(kUnknownText), g.reason};
    const double a = g.value->real();
    return Cell(FormatNumber(a, separator, Unit(kNeper)) + " = " + FormatNumber(a * kDecibelsPerNeper, separator, Unit(kDecibel)));
  };
  auto phase = [&](const KnownComplex& g) -> TextCell {
    if (!g.known()) return {Text(kUnknownText), g.reason};
    const double b = g.value->imag();
    return Cell(FormatNumber(b, separator, Unit(kRadian)) + " = " + FormatNumber(b * kDegreesPerRadian, separator) + kDegree);
  };
  // No difference is given for a and b separately; the row of g carries one for the complex value.
  table.rows.push_back({Cell("a"), attenuation(p.g.measured), attenuation(p.g.exact), Cell("")});
  table.rows.push_back({Cell("b"), phase(p.g.measured), phase(p.g.exact), Cell("")});
  return table;
}

TextTable LoadCheckTable(const Derivation& d, char separator) {
  TextTable table{Translated("twoport::Derivation", "Проверка под нагрузкой"),
                  {Translated("twoport::Derivation", "№"), Translated("twoport::Derivation", "Опыт"),
                   Translated("twoport::Derivation", "U1 по прибору"), Translated("twoport::Derivation", "U1 расчётное"),
                   "δU1", Translated("twoport::Derivation", "I1 по прибору"),
                   Translated("twoport::Derivation", "I1 расчётный"), "δI1",
                   Translated("twoport::Derivation", "P по прибору"), Translated("twoport::Derivation", "P расчётная"),
                   "δP", "η"},
                  {}};
  for (const LoadCheck& c : d.load_checks) {
    // The two labels live in different translation contexts, so each literal must stay with its
    // own context or the lookup misses it.
    std::string test = Substituted(c.connection == Connection::kReverse
                                       ? Translated("twoport::Derivation", "Rн = %1 Ом, обратное включение")
                                       : Translated("twoport::TestKind", "Rн = %1 Ом"),
                                   {std::to_string(c.rheostat)});
    // Rows are stored from 0 and shown from 1, numbered by their place among all records. The
    // numbers can therefore have gaps.
    std::vector<TextCell> row{Cell(std::to_string(c.row + 1)), Cell(std::move(test))};
    // Appends measured, calculated and difference for each quantity; the order of the pairs must
    // match the header's.
    for (const auto& [reading, unit] : {std::pair{&c.U1, Unit(kVolt)}, std::pair{&c.I1, Unit(kAmpere)}, std::pair{&c.P, Unit(kWatt)}}) {
      row.push_back(NumberCell(reading->measured, separator, unit));
      row.push_back(NumberCell(reading->calculated, separator, unit));
      row.push_back(PercentCell(reading->difference_percent, separator));
    }
    // Works on a copy because d is const: the stored efficiency stays a fraction and just the
    // shown one is in percent, 0,191 becoming 19,1 %.
    KnownReal efficiency = c.efficiency;
    if (efficiency.known()) *efficiency.value *= 100;
    row.push_back(PercentCell(efficiency, separator));
    table.rows.push_back(std::move(row));
  }
  return table;
}

}  // namespace twoport
