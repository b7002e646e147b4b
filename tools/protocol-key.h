// The key of the exercise for one element set: the rows a student would
// record, made by the real bench, so that the derivation over them is the
// one the protocol window would show for the same rows.
//
//   KeyRecords({}, 100, 100, ',')
//     -> 10 rows: 1хх, 1хх with C0, 1кз, 1кз with C0, 2хх, 2хх with C0,
//        2кз, 2кз with C0, then under load at Rн = 100 Ом direct and reverse;
//        the first "100", "1,06", "46,77", "0", "79,15"
//   KeyRecords({.C1 = "0"}, 100, 100, ',') -> error "Floating point division by zero." …
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench/memory-bench.h"
#include "exercise/protocol-record.h"

namespace twoport {

// The eight rows of the four tests, each without and then with C0.
inline constexpr std::size_t kTestRows = 8;

struct KeyRows {
  std::vector<ProtocolRecord> records;
  std::optional<std::string> error;  // the error box text of the first failed recalculation
};

// The rows of the four tests at `voltage` (the source on), in kFourTests
// order, each without and then with C0, the rheostat at `rheostat`; with
// `under_load` also one row under load at that rheostat for each
// connection, direct first. Stops at the first recalculation that fails and
// gives its error with the rows made before it.
KeyRows KeyRecords(const FieldTexts& fields, std::int32_t voltage, std::int32_t rheostat, char separator,
                   bool under_load = true);

}  // namespace twoport
