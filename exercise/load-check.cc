/*
 * Computes what U1, I1 and P follow from a loaded row's U2 and I2, and sets them beside the
 * meters. LoadCheckOf works from the load back to the source, and Check adds the percent
 * difference. An unreadable row is unknown throughout; with other elements or no coefficients, the
 * measured values and η remain.
 */
#include "exercise/load-check.h"

#include "exercise/row-selection.h"

namespace twoport {
namespace {

constexpr Complex kJ{0, 1};

// An unknown calculation is tested first, so its reason wins even when the meter reads zero.
// Measured 100 and calculated 101 give +1 %.
CheckedReading Check(double measured, const Known<double>& calculated) {
  CheckedReading c{Known<double>::Of(measured), calculated, {}};
  if (!calculated.known())
    c.difference_percent = Known<double>::Unknown(calculated.reason);
  else if (measured == 0)
    c.difference_percent = Known<double>::Unknown(DerivationText(kZeroMeasured));
  else
    c.difference_percent = FiniteOrUnknown((*calculated.value - measured) / measured * 100);
  return c;
}

}  // namespace

LoadCheck LoadCheckOf(std::size_t index, const ProtocolRecord& record, bool same_elements,
                      const Known<Abcd>& measured) {
  using KnownReal = Known<double>;
  LoadCheck check;
  check.row = index;
  check.connection = record.connection;
  check.rheostat = record.rheostat;
  const Known<Readings> r = ReadingsOf(record);
  if (!r.known()) {
    for (CheckedReading* c : {&check.U1, &check.I1, &check.P})
      *c = {KnownReal::Unknown(r.reason), KnownReal::Unknown(r.reason), KnownReal::Unknown(r.reason)};
    check.efficiency = KnownReal::Unknown(r.reason);
    return check;
  }
  const Readings& m = *r.value;
  check.efficiency = m.P == 0 ? KnownReal::Unknown(DerivationText(kZeroPower)) : FiniteOrUnknown(m.U2 * m.I2 / m.P);

  KnownReal U1, I1, P;
  if (!same_elements) {
    U1 = I1 = P = KnownReal::Unknown(DerivationText(kOtherElements));
  } else if (!measured.known()) {
    U1 = I1 = P = KnownReal::Unknown(measured.reason);
  } else {
    const Abcd& k = *measured.value;
    const bool direct = record.connection == Connection::kDirect;
    // The source side's own coefficient pair: fed from side 2, A and D swap.
    const Complex near = direct ? k.A : k.D, far = direct ? k.D : k.A;
    const Complex u2(m.U2, 0), i2(m.I2, 0);  // Rн is a resistance: I2 in phase with U2
    const Complex u1 = near * u2 + k.B * i2;
    Complex i1 = k.C * u2 + far * i2;
    // This must precede P and I1's modulus. It changes I1 but not P, since jb0·U1 is a quarter
    // period ahead of U1 and carries no active power.
    if (record.c0) i1 += kJ * kC0Susceptance * u1;  // the line current adds C0's
    U1 = FiniteOrUnknown(std::abs(u1));
    I1 = FiniteOrUnknown(std::abs(i1));
    P = FiniteOrUnknown((u1 * std::conj(i1)).real());
  }
  check.U1 = Check(m.U1, U1);
  check.I1 = Check(m.I1, I1);
  check.P = Check(m.P, P);
  check.separator = record.separator;
  // Check returns a fresh CheckedReading with an empty label, so labels set before those calls
  // would be lost.
  check.U1.label = record.labels[Index(Reading::kU1)];
  check.I1.label = record.labels[Index(Reading::kI1)];
  check.P.label = record.labels[Index(Reading::kP)];
  return check;
}

}  // namespace twoport
