// The derivation of a protocol, whole: from the rows the student recorded to
// the tables a report needs — input impedances, the coefficients A, B, C, D,
// the equivalent circuits and the check under load — and their texts.
//
// Everything is computed from the label texts of the rows: the protocol's
// own data, what the student wrote down, in complex double arithmetic (these
// are 4-digit results, not the meters' 80-bit path). Every derived quantity
// is Known<T>, a value or the reason it is not known (derived-value.h).
//
// One pair of files per step:
//   row-selection.h     the rows a table uses, their readings and elements
//   input-impedance.h   table 2: the input impedances and the sign of φ (C0)
//   coefficients.h      table 3: A, B, C, D measured and exact, the meter checks
//   equivalents.h       table 4: T, П, Zc1, Zc2, g
//   load-check.h        table 5: the check under load
//   protocol-derivation.h  Derive, all of them from the records
//   derived-text.h      the number texts; derivation-tables.h the tables' texts
#pragma once

#include "exercise/derivation-tables.h"
#include "exercise/derived-text.h"
#include "exercise/protocol-derivation.h"
