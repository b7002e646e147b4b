// One decimal separator for the rows of a protocol: rows recorded under
// different LC_NUMERIC hold "0.2" beside "0,2"; a view and a file show them
// all in one. A row's separator says how its texts read, so a row turned
// to another separator reads as the same numbers.
//
//   WithSeparator(row {separator ',', fields "26", "0,2", …, labels "100", "1,21", …}, '.')
//     -> {separator '.', fields "26", "0.2", …, labels "100", "1.21", …}
//   a row with a text that is not a number under its own separator -> the row as it was
//     (turned, "0.2" typed under ',' would read as a number it never was)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exercise/protocol-record.h"

namespace twoport {

// The number text with `from` replaced by `to`; nothing when it is not a
// number under `from` (bench/parse-parameter.h).
//   NumberTextWithSeparator("-0,25", ',', '.') -> "-0.25"
//   NumberTextWithSeparator("1.5", ',', '.')   -> nothing
std::optional<std::string> NumberTextWithSeparator(std::string_view text, char from, char to);

// The row with every field and label in `separator` ('.' or ','), or as it
// was when one of them does not read under its own separator.
ProtocolRecord WithSeparator(ProtocolRecord record, char separator);
std::vector<ProtocolRecord> WithSeparator(std::vector<ProtocolRecord> records, char separator);

}  // namespace twoport
