// The model step of the reverse connection: the two-port turned round,
// source on terminals 2-2', load on 1-1'.
//
// C1 leads from the source to the middle node, R2 goes from there to the
// common rail, L1 and R1 lead on to the load Rн: Zb = (R1 + Rн) + j·XL1,
// Zm = R2·Zb / (R2 + Zb), Zin = Zm - j·XC1.
//
//   ReverseModelStep(26, 62.8, 44, 35.3857…, 100)
//     -> Rin 33.9792…, Xin -31.6839…, Rm 33.9792…, Xm 3.70178…, Zb 140.783…
//
// Raises EInvalidOp when XL1² + (R1 + R2 + Rн)² is zero (0/0), EOverflow
// when a square or product leaves the 80-bit range.
#pragma once

#include "bench/bench.h"

namespace twoport {

Impedances ReverseModelStep(Real R1, Real XL1, Real R2, Real XC1, Real Rn);

}  // namespace twoport
