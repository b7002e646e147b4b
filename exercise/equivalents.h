// Table 4: what follows from the coefficients — the T- and П-equivalents,
// the characteristic impedances and the propagation constant.
//
// On the default elements (26, 0,2, 44, 90) at 100 V:
//   t.R1.measured -> near 26 Ω (the field's value)
#pragma once

#include <array>

#include "exercise/coefficients.h"
#include "exercise/derived-value.h"
#include "exercise/input-impedance.h"

namespace twoport {

// T-equivalent from the measured coefficients: Z1T = (A − 1)/C,
// Z2T = (D − 1)/C, Z3T = 1/C; R1 = Re Z1T, L1 = Im Z1T/ω (H),
// R2 = Re Z3T, C1 = 1/(ω·|Im Z2T|) in µF; each compared with the field.
struct TEquivalent {
  Known<Complex> Z1, Z2, Z3;  // Ω
  Compared<double> R1, L1, R2, C1;
};

// П-equivalent: the series branch B, the shunt B/(D − 1) at side 1 and
// B/(A − 1) at side 2 (Ω). A negative resistance is a result, not an error.
struct PiEquivalent {
  Known<Complex> series, shunt1, shunt2;
};

// Zc1 = √(Z1хх·Z1кз), Zc2 = √(Z2хх·Z2кз) with Re > 0 (exact: from
// the exact coefficients, √(AB/(CD)) and √(DB/(CA))); g = ln(√(AD) + √(BC))
// = a + jb with Re g > 0, a in Np, b in rad.
struct DerivedParameters {
  TEquivalent t;
  PiEquivalent pi;
  Compared<Complex> Zc1, Zc2;  // Ω
  Compared<Complex> g;         // a + jb: Np, rad
};

// elements: the fields the T is compared with; impedances in kFourTests order.
DerivedParameters DerivedParametersOf(const Known<Abcd>& measured, const Known<Abcd>& exact,
                                      const Known<Elements>& elements, const std::array<InputImpedance, 4>& impedances);

// g = ln(√(AD) + √(BC)) with Re g > 0: the other root of AD − BC = 1 gives −g.
Complex PropagationOf(const Abcd& k);

}  // namespace twoport
