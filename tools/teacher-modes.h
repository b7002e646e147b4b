// The teacher's modes of twoport-readings: the key of an element set, the
// derivation and the check of a saved protocol, and the variants of a group.
//
//   twoport-readings --protocol --r1 30     -> status 0
//   twoport-readings --verify altered.csv   -> kExitNotTheBench, the row named
//   twoport-readings --load                 -> RunTeacherMode(...) == nothing
#pragma once

#include <optional>
#include <ostream>

#include "tools/readings-options.h"

namespace twoport {

// Exit statuses beside the program's 0, 1 (a failed recalculation) and 2
// (a command line it cannot understand).
inline constexpr int kExitCannotRead = 1;   // a protocol file that cannot be read
inline constexpr int kExitNotTheBench = 3;  // --verify: some row is not the bench's own

// Runs the mode the options name, the separator in force already set, and
// gives the exit status; nothing when they name none of these modes. Errors
// go to `err` as one line each, prefixed "twoport-readings: ".
std::optional<int> RunTeacherMode(const ReadingsOptions& options, std::ostream& out, std::ostream& err);

}  // namespace twoport
