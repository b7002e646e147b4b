#include "bench/reverse-connection.h"

namespace twoport {

// The numerator of Rm is R2·((R1 + Rн)·(R1 + R2 + Rн) + XL1²) multiplied out
// term by term, each square formed as x·x and each product left to right;
// the readings depend on this order of roundings.
Impedances ReverseModelStep(Real R1, Real XL1, Real R2, Real XC1, Real Rn) {
  const Real loop = R1 + R2 + Rn;
  const Real D = XL1 * XL1 + loop * loop;  // |R2 + Zb|²
  const Real numerator =
      R1 * (R2 * R2) + (R1 * R1) * R2 + 2 * R1 * R2 * Rn + (R2 * R2) * Rn + R2 * (Rn * Rn) + R2 * (XL1 * XL1);
  const Real Rm = numerator / D;
  const Real Xm = R2 * R2 * XL1 / D;
  const Real series = R1 + Rn;
  return Impedances{
      .Rin = Rm,
      .Xin = Xm - XC1,
      .Rm = Rm,
      .Xm = Xm,
      .Zb = Sqrt(series * series + XL1 * XL1),
  };
}

}  // namespace twoport
