// The phasors of one state of the bench, from the quantities its
// recalculation has already formed: nothing of the model runs twice.
//
// The two-port's own input current is Iin = Ia − j·U·B (U real, so a lagging
// current has a negative imaginary part); the voltage at the middle node is
// Iin·Zm; the load-side branch carries I2 = Um / Zb; the series element of
// the source side carries Iin. In the reverse connection C1 is that element
// and R1, L1 lie in the load-side branch.
//
//   default elements, direct, load closed, 100 V:
//     I1 -> 0.837057 − j0.871567   U2 -> 35.8574∠…   |I2| -> 0.358574
//
// The readings' 80-bit arithmetic, unchecked: it runs only after the readings were formed
// without a fault, so its operands are those of finite checked results, and
// it raises nothing.
#pragma once

#include "bench/recalculation.h"

namespace twoport {

// The values a recalculation formed, as its model step and frame left them.
struct PhasorInputs {
  Connection connection = Connection::kDirect;
  long double R1 = 0, XL1 = 0, R2 = 0, XC1 = 0, Rn = 0;
  long double Rm = 0, Xm = 0;  // Zm, from the middle node to the common rail
  long double U = 0;           // the supply voltage
  long double Ia = 0, UB = 0;  // the two-port's input current: active, reactive (lagging positive)
  long double IC0 = 0;         // C0's term of the reactive current (-U / XC0 or 0)
  bool load = false;           // the load circuit is closed
};

// Every phasor zero when U is zero.
Phasors ComputePhasors(const PhasorInputs& in);
// The same, written over `phasors`, which spares a copy at every dispatch.
void ComputePhasors(const PhasorInputs& in, Phasors& phasors);

}  // namespace twoport
