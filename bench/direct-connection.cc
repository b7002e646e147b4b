#include "bench/direct-connection.h"

namespace twoport {

// Products run left to right as written; the readings depend on the order
// of these roundings.
Impedances DirectModelStep(Real R1, Real XL1, Real R2, Real XC1, Real Rn) {
  const Real D = XC1 * XC1 + (R2 + Rn) * (R2 + Rn);  // |R2 + Zb|²
  const Real Rm = (XC1 * XC1 * R2 + R2 * Rn * (R2 + Rn)) / D;
  const Real Xm = -R2 * R2 * XC1 / D;
  return Impedances{
      .Rin = R1 + Rm,
      .Xin = XL1 + Xm,
      .Rm = Rm,
      .Xm = Xm,
      .Zb = Sqrt(Rn * Rn + XC1 * XC1),
  };
}

}  // namespace twoport
