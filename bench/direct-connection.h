// The model step of the direct connection: the two-port as drawn, source on
// terminals 1-1', load on 2-2'.
//
// R1 and L1 in series lead to the middle node, R2 goes from there to the
// common rail, C1 leads on to the load Rн: Zb = Rн - j·XC1,
// Zm = R2·Zb / (R2 + Zb), Zin = R1 + j·XL1 + Zm.
//
//   DirectModelStep(26, 62.8, 44, 35.3857…, 100)
//     -> Rin 57.3212…, Xin 59.6844…, Rm 31.3212…, Xm -3.11562…, Zb 106.076…
//
// Raises EInvalidOp when XC1·XC1 + (R2 + Rн)² is zero (0/0), EOverflow when
// a square or product leaves the 80-bit range.
#pragma once

#include "bench/bench.h"

namespace twoport {

Impedances DirectModelStep(Real R1, Real XL1, Real R2, Real XC1, Real Rn);

}  // namespace twoport
