#include "bench/phasors.h"

#include "bench/checked-arithmetic.h"

namespace twoport {

namespace {

// A phasor in the readings' own 80-bit arithmetic, so that the diagram has
// the same bits on every processor, as the readings do.
struct Phasor80 {
  Float80 re = 0, im = 0;
};

// −x, but +0 for a zero x, so the imaginary part of a current with no
// reactive term (C0's with C0 off) is 0 and not −0 where it is written.
Float80 Negated(Float80 x) { return Float80(0) - x; }

// x·j: a quarter period ahead.
Phasor80 TimesJ(Phasor80 x) { return {-x.im, x.re}; }

Phasor80 Scaled(Float80 k, Phasor80 x) { return {k * x.re, k * x.im}; }

Phasor80 Minus(Phasor80 a, Phasor80 b) { return {a.re - b.re, a.im - b.im}; }

// a / b written out, so the divisor's squared magnitude is the sum the
// recalculation has already formed without overflow.
Phasor80 Divide(Phasor80 a, Phasor80 b) {
  const Float80 squared = b.re * b.re + b.im * b.im;
  return {(a.re * b.re + a.im * b.im) / squared, (a.im * b.re - a.re * b.im) / squared};
}

Phasor80 Times(Phasor80 a, Phasor80 b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }

// Exact: an 80-bit value is a long double on x86 and fits IEEE quad.
Phasor Out(Phasor80 x) { return {ToLongDouble(x.re), ToLongDouble(x.im)}; }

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
  const Float80 R1 = in.R1, XL1 = in.XL1, XC1 = in.XC1, Rn = in.Rn;
  const Phasor80 Iin{in.Ia, Negated(in.UB)};
  const Float80 UB = in.UB, IC0 = in.IC0;
  const Phasor80 Um = Times(Iin, {in.Rm, in.Xm});
  const bool direct = in.connection == Connection::kDirect;
  const Phasor80 I2 = direct ? Divide(Um, {Rn, -XC1}) : Divide(Um, {R1 + Rn, XL1});
  // R1 and L1 carry the two-port's input current from side 1, I2 from side 2.
  const Phasor80 through_L1 = direct ? Iin : I2;
  p.U1 = {in.U, 0};
  p.Iin = Out(Iin);
  p.IC0 = Out({0, Negated(IC0)});
  p.I1 = Out({in.Ia, Negated(UB + IC0)});  // the same sum as the reading's Ir
  p.UR2 = Out(Um);
  p.I2 = Out(I2);
  p.UR1 = Out(Scaled(R1, through_L1));
  p.UL1 = Out(Scaled(XL1, TimesJ(through_L1)));
  // C1 carries the two-port's input current from side 2, I2 from side 1.
  p.UC1 = Out(Scaled(-XC1, TimesJ(direct ? I2 : Iin)));
  p.IR2 = Out(Minus(Iin, I2));  // also when R2 = 0 and Um with it
  p.U2 = Out(in.load ? Scaled(Rn, I2) : Um);
}

}  // namespace twoport
