#include "bench/phasors.h"

namespace twoport {

namespace {

// −x, but +0 for a zero x, so the imaginary part of a current with no
// reactive term (C0's with C0 off) is 0 and not −0 where it is written.
long double Negated(long double x) { return 0 - x; }

// x·j: a quarter period ahead.
Phasor TimesJ(Phasor x) { return {-x.imag(), x.real()}; }

// a / b written out, so the divisor's squared magnitude is the sum the
// recalculation has already formed without overflow.
Phasor Divide(Phasor a, Phasor b) {
  const long double squared = b.real() * b.real() + b.imag() * b.imag();
  return {(a.real() * b.real() + a.imag() * b.imag()) / squared, (a.imag() * b.real() - a.real() * b.imag()) / squared};
}

Phasor Times(Phasor a, Phasor b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

}  // namespace

Phasors ComputePhasors(const PhasorInputs& in) {
  Phasors p;
  ComputePhasors(in, p);
  return p;
}

void ComputePhasors(const PhasorInputs& in, Phasors& p) {
  if (in.U == 0) {
    p = {};
    return;
  }
  p.U1 = {in.U, 0};
  p.Iin = {in.Ia, Negated(in.UB)};
  p.IC0 = {0, Negated(in.IC0)};
  p.I1 = {in.Ia, Negated(in.UB + in.IC0)};  // the same sum as the reading's Ir
  const Phasor Um = Times(p.Iin, {in.Rm, in.Xm});
  p.UR2 = Um;
  if (in.connection == Connection::kDirect) {
    p.I2 = Divide(Um, {in.Rn, -in.XC1});
    p.UR1 = in.R1 * p.Iin;
    p.UL1 = in.XL1 * TimesJ(p.Iin);
  } else {
    p.I2 = Divide(Um, {in.R1 + in.Rn, in.XL1});
    p.UR1 = in.R1 * p.I2;
    p.UL1 = in.XL1 * TimesJ(p.I2);
  }
  // C1 carries the two-port's input current from side 2, I2 from side 1.
  p.UC1 = -in.XC1 * TimesJ(in.connection == Connection::kDirect ? p.I2 : p.Iin);
  p.IR2 = p.Iin - p.I2;  // also when R2 = 0 and Um with it
  p.U2 = in.load ? in.Rn * p.I2 : Um;
}

}  // namespace twoport
