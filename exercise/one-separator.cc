/*
 * Rewrites the decimal mark in a row's texts without reformatting the numbers, so digits and
 * trailing zeros stay as recorded. A row is turned whole or not at all, and the list version
 * decides this row by row, so its result can still mix separators.
 */
#include "exercise/one-separator.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "bench/errors.h"
#include "bench/parse-parameter.h"

namespace twoport {

std::optional<std::string> NumberTextWithSeparator(std::string_view text, char from, char to) {
  try {
    // The parse is only a test; its value is dropped.
    ParseParameter(text, from);
  } catch (const Exception&) {
    return std::nullopt;
  }
  std::string turned(text);
  std::replace(turned.begin(), turned.end(), from, to);
  return turned;
}

ProtocolRecord WithSeparator(ProtocolRecord record, char separator) {
  if (record.separator == separator) return record;
  ProtocolRecord turned = record;
  turned.separator = separator;
  const auto turn = [&](std::string& text) {
    auto number = NumberTextWithSeparator(text, record.separator, separator);
    if (number) text = std::move(*number);
    return number.has_value();
  };
  for (std::string& text : turned.fields) {
    // Returning the untouched record discards the texts already turned in the copy.
    if (!turn(text)) return record;
  }
  for (std::string& text : turned.labels) {
    if (!turn(text)) return record;
  }
  return turned;
}

std::vector<ProtocolRecord> WithSeparator(std::vector<ProtocolRecord> records, char separator) {
  for (ProtocolRecord& record : records) record = WithSeparator(std::move(record), separator);
  return records;
}

}  // namespace twoport
