#include "tools/readings-options.h"

#include <charconv>
#include <string_view>

#include "bench/memory-bench.h"

namespace twoport {

namespace {

constexpr std::int32_t kSliderLowest = 0;
constexpr std::int32_t kSliderHighest = 180;

std::int32_t ParseSlider(const std::string& option, const std::string& value) {
  std::int32_t position = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, position);
  if (value.empty() || error != std::errc() || stop != end || position < kSliderLowest || position > kSliderHighest)
    throw UsageError(option + " takes a whole number from 0 to 180, not '" + value + "'");
  return position;
}

}  // namespace

const char kReadingsHelp[] =
    R"(Usage: twoport-readings [OPTION]...
Sets up the two-port bench as the window starts (R1 26, L1 0,2, R 44, C1 90,
voltage 0, rheostat 100, every switch open), applies the options, switches the
source on (or off) and prints the five meter readings U1, I1, U2, I2 and P
exactly as the window's labels would show them.

Parameters, taken as typed (number rules and decimal separator as in the window):
  --r1 TEXT, --l1 TEXT, --r TEXT, --c1 TEXT
                     R1 in ohms, L1 in henries, R (R2) in ohms, C1 in microfarads.
                     Use --r1=TEXT for a text that is empty or begins with a
                     minus or a blank: --r1=-26, --c1=
Sliders, whole numbers from 0 to 180:
  --u1 N             autotransformer voltage in volts (default 0; 100 with --table)
  --rn N             load rheostat in ohms (default 100)
Switches (each closes one; all open by default):
  --load             load circuit closed
  --short            short-circuit wire across the rheostat closed
  --c0               capacitor C0 connected across the input
  --reverse          the two-port connected in reverse
  --power on|off     press ON (default) or OFF
Output:
  --table            the seven switch states of the worked tables (source off;
                     load closed; load open; short circuit; and the three with
                     C0) for the direct and the reverse connection, 14 rows;
                     the switch and power options are then ignored
  --format FORMAT    text (default), csv (RFC 4180, with a header) or json
                     (an array of objects; label texts as strings)
  --separator C      decimal separator to read and write (default: the locale's)
  --help             show this help and exit

Exit status: 0 when every state gave its readings; 1 when a recalculation
failed (the error box text goes to standard error, and in csv and json the
row carries it as "error", with the labels as they were left); 2 for a
command line that cannot be understood.
)";

ReadingsOptions ParseReadingsOptions(const std::vector<std::string>& arguments) {
  ReadingsOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const bool inline_value = equals != std::string::npos;

    auto value = [&]() -> std::string {
      if (inline_value) return argument.substr(equals + 1);
      if (i + 1 >= arguments.size()) throw UsageError(name + " needs a value");
      const std::string& next = arguments[i + 1];
      if (next.empty() || next[0] == '-' || next[0] == ' ')
        throw UsageError(name + " needs a value; write " + name + "=TEXT for one that is empty or begins with '-' or a blank");
      ++i;
      return next;
    };
    auto flag = [&](bool& target) {
      if (inline_value) throw UsageError(name + " takes no value");
      target = true;
    };

    if (name == "--r1") options.fields[Index(Field::kR1)] = value();
    else if (name == "--l1") options.fields[Index(Field::kL1)] = value();
    else if (name == "--r") options.fields[Index(Field::kR2)] = value();
    else if (name == "--c1") options.fields[Index(Field::kC1)] = value();
    else if (name == "--u1") options.voltage = ParseSlider(name, value());
    else if (name == "--rn") options.rheostat = ParseSlider(name, value());
    else if (name == "--load") flag(options.load);
    else if (name == "--short") flag(options.short_circuit);
    else if (name == "--c0") flag(options.c0);
    else if (name == "--reverse") flag(options.reverse);
    else if (name == "--table") flag(options.table);
    else if (name == "--help") flag(options.help);
    else if (name == "--power") {
      const std::string power = value();
      if (power != "on" && power != "off") throw UsageError("--power takes on or off, not '" + power + "'");
      options.power_on = power == "on";
    } else if (name == "--format") {
      const std::string format = value();
      if (format == "text") options.format = OutputFormat::kText;
      else if (format == "csv") options.format = OutputFormat::kCsv;
      else if (format == "json") options.format = OutputFormat::kJson;
      else throw UsageError("--format takes text, csv or json, not '" + format + "'");
    } else if (name == "--separator") {
      const std::string separator = value();
      if (separator.size() != 1) throw UsageError("--separator takes one character, not '" + separator + "'");
      options.separator = separator[0];
    } else {
      throw UsageError("unknown option '" + argument + "'");
    }
  }
  return options;
}

}  // namespace twoport
