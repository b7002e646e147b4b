/*
 * Throws the arithmetic errors out of line for the inline checks.
 */
#include "bench/checked-arithmetic.h"

#include "bench/errors.h"

namespace twoport {

void RaiseInvalidOp() { throw EInvalidOp(); }
void RaiseZeroDivide() { throw EZeroDivide(); }
void RaiseOverflow() { throw EOverflow(); }

}  // namespace twoport
