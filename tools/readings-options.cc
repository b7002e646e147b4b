#include "tools/readings-options.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "bench/circuit-constants.h"
#include "bench/memory-bench.h"

namespace twoport {

namespace {

constexpr std::int32_t kSliderLowest = 0;

std::int32_t ParseSlider(const std::string& option, const std::string& value) {
  std::int32_t position = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, position);
  if (value.empty() || error != std::errc() || stop != end || position < kSliderLowest || position > kMaxSliderPosition)
    throw UsageError(option + " takes a whole number from 0 to " + std::to_string(kMaxSliderPosition) + ", not '" +
                     value + "'");
  return position;
}

std::int32_t ParseVariantCount(const std::string& option, const std::string& value) {
  std::int32_t count = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, count);
  if (value.empty() || error != std::errc() || stop != end || count < 1 || count > kMaxVariants)
    throw UsageError(option + " takes a whole number from 1 to " + std::to_string(kMaxVariants) + ", not '" + value + "'");
  return count;
}

std::uint64_t ParseSeed(const std::string& option, const std::string& value) {
  std::uint64_t seed = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, seed);
  if (value.empty() || error != std::errc() || stop != end)
    throw UsageError(option + " takes a whole number from 0 to 18446744073709551615, not '" + value + "'");
  return seed;
}

// The teacher's modes set up every state themselves: an option for one state
// beside them would be ignored without a word, so it is refused instead.
void CheckModes(const ReadingsOptions& options) {
  const bool assign = options.assign_dir.has_value();
  if (assign && !options.names_file) throw UsageError("--assign needs --names FILE, the list of students");
  if (options.names_file && !assign) throw UsageError("--names is only for --assign");
  if (options.overwrite && !assign) throw UsageError("--overwrite is only for --assign");
  if (options.hidden && !assign) throw UsageError("--hidden is only for --assign");
  if (assign && options.format_given)
    throw UsageError("--format cannot be used with --assign: it writes variant files and sheet.csv");
  const std::pair<std::string_view, bool> modes[] = {
      {"--table", options.table},
      {"--protocol", options.protocol},
      {"--derive", options.derive_file.has_value()},
      {"--verify", options.verify_file.has_value()},
      {"--variants", options.variants.has_value() && !assign},
      {"--assign", assign},
  };
  std::string_view mode;
  for (const auto& [name, given] : modes) {
    if (!given) continue;
    if (!mode.empty()) throw UsageError(std::string(mode) + " and " + std::string(name) + " cannot be used together");
    mode = name;
  }
  if (options.seed && !options.variants && !assign) throw UsageError("--seed is only for --variants and --assign");
  if (mode.empty() || mode == "--table") return;

  const bool from_file = options.derive_file || options.verify_file;
  auto refuse = [&](std::string_view option, bool given, std::string_view why) {
    if (given) throw UsageError(std::string(option) + " cannot be used with " + std::string(mode) + ": " + std::string(why));
  };
  const std::string_view switches_why = from_file ? "the protocol gives the state of every row" : "it sets the switches of every row itself";
  refuse("--load", options.load, switches_why);
  refuse("--short", options.short_circuit, switches_why);
  refuse("--c0", options.c0, switches_why);
  refuse("--reverse", options.reverse, switches_why);
  refuse("--power", !options.power_on, switches_why);
  refuse("--phasors", options.phasors, "it prints tables, not the states' phasors");
  if (from_file) {
    constexpr std::string_view kFile = "the protocol gives the state of every row";
    refuse("--r1", options.fields[Index(Field::kR1)].has_value(), kFile);
    refuse("--l1", options.fields[Index(Field::kL1)].has_value(), kFile);
    refuse("--r", options.fields[Index(Field::kR2)].has_value(), kFile);
    refuse("--c1", options.fields[Index(Field::kC1)].has_value(), kFile);
    refuse("--u1", options.voltage.has_value(), kFile);
    refuse("--rn", options.rheostat.has_value(), kFile);
    refuse("--separator", options.separator.has_value(), "every row carries its own separator");
  } else if (options.variants || assign) {
    constexpr std::string_view kDrawn = "the variants draw the element values";
    refuse("--r1", options.fields[Index(Field::kR1)].has_value(), kDrawn);
    refuse("--l1", options.fields[Index(Field::kL1)].has_value(), kDrawn);
    refuse("--r", options.fields[Index(Field::kR2)].has_value(), kDrawn);
    refuse("--c1", options.fields[Index(Field::kC1)].has_value(), kDrawn);
    refuse("--rn", options.rheostat.has_value(), "the variants give the open- and short-circuit tests only");
  }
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
  --rn N             load rheostat in ohms (default 100); --rheostat N is the same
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
  --phasors          also print each state's phasors U1, I1, Iin, IC0, UR1, UL1,
                     UR2, IR2, UC1, U2, I2: complex, in volts and amperes, U1
                     on the positive real axis, a lagging current with a
                     negative imaginary part; I1 is the line current, Iin the
                     two-port's own. Real and imaginary parts with 21
                     significant digits (the 80-bit value comes back exactly)
                     and "." whatever the separator: in json an object
                     "phasors" of {"re": ..., "im": ...}, in csv the columns
                     U1.re, U1.im, ... after "error", in text a second line
                     "  phasors: U1.re=100 U1.im=0 ..."; none (null, empty)
                     after a failed recalculation. For example
                       twoport-readings --load --u1 100 --phasors --format json
  --help             show this help and exit

The teacher's keys (each one instead of the readings of one state):
  --protocol         the key of the whole exercise for the element options:
                     the bench's rows of the four tests (open and short circuit
                     fed from side 1 and from side 2, each without and with C0)
                     and two rows under load at --rn, direct and reverse, all at
                     --u1 (default 100); then the tables the protocol window
                     derives from those rows, beside the values exact from the
                     elements, and the key at full precision
                       twoport-readings --protocol --r1 30 --c1 80 --format json
  --derive FILE      the tables derived from a protocol saved by the protocol
                     window (its rows' own separator)
                       twoport-readings --derive ivanov.csv --format csv
  --verify FILE      recalculates every row of a saved protocol from its state
                     and separator and names each row whose readings are not
                     the bench's own (or that was recorded with the source off),
                     with what the bench gives; nothing is written
                       twoport-readings --verify ivanov.csv
  --variants N       N element sets (1 to 10000) for a group: R1 10..60 ohms by
                     1, L1 0.05..0.50 H by 0.01, R 20..100 ohms by 1, C1
                     20..200 uF by 5, drawn again while the C0 test would leave
                     the sign of some input impedance unknown; each with the
                     four tests' readings without C0 at --u1 (default 100) and
                     A, B, C, D exact and as derived from the readings
                       twoport-readings --variants 30 --seed 2024 --format csv
  --seed S           the seed of --variants and --assign, a whole number from 0
                     to 18446744073709551615 (default 1); the same N and S give
                     the same sheet on every machine
                       twoport-readings --variants 5 --seed 7
  --names FILE --assign DIR
                     a variant for every student of FILE, one a line (UTF-8,
                     an optional group after a tab or ";", empty lines
                     skipped; the same name twice in one group is an error),
                     drawn as --variants draws them, variant n for the n-th
                     student: DIR (made when missing) gets a variant file
                     NAME.twoport-variant a student, which the bench opens,
                     and sheet.csv, the teacher's key: student, group, file,
                     values, then the columns of --variants --format csv. N
                     is the number of students; --variants N may be given and
                     must be that number. A DIR that already holds variant
                     files is refused
                       twoport-readings --names group.txt --assign class --seed 2024
  --overwrite        --assign replaces the variant files already in DIR and
                     removes the ones of no student in FILE
  --hidden           --assign writes variants whose element values the bench
                     does not show the student. The file is no secret: the
                     values stand in it as plain text for anyone to read
In json a complex value is {"re": number, "im": number} at full precision
(%.17g); a value that cannot be derived is null with its reason beside it,
under the same name with "_reason" appended: "A": null, "A_reason": "...".

Exit status: 0 when every state gave its readings; 1 when a recalculation
failed (the error box text goes to standard error, and in csv and json the
row carries it as "error", with the labels as they were left); 2 for a
command line that cannot be understood; with --derive and --verify 1 when the
file cannot be read (standard error names the file, the line and what was
expected); with --verify 3 when some row is not the bench's own; with
--assign 1 when FILE cannot be read or is no list of students, or DIR cannot
be written or already holds variant files.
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
    // A count or a seed written "-5" is a wrong number, not a missing one.
    auto number = [&]() -> std::string {
      if (!inline_value && i + 1 < arguments.size()) {
        const std::string& next = arguments[i + 1];
        if (next.size() > 1 && next[0] == '-' && next[1] >= '0' && next[1] <= '9') return arguments[++i];
      }
      return value();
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
    else if (name == "--rn" || name == "--rheostat") options.rheostat = ParseSlider(name, value());
    else if (name == "--load") flag(options.load);
    else if (name == "--short") flag(options.short_circuit);
    else if (name == "--c0") flag(options.c0);
    else if (name == "--reverse") flag(options.reverse);
    else if (name == "--table") flag(options.table);
    else if (name == "--phasors") flag(options.phasors);
    else if (name == "--help") flag(options.help);
    else if (name == "--protocol") flag(options.protocol);
    else if (name == "--derive") options.derive_file = value();
    else if (name == "--verify") options.verify_file = value();
    else if (name == "--variants") options.variants = ParseVariantCount(name, number());
    else if (name == "--seed") options.seed = ParseSeed(name, number());
    else if (name == "--names") options.names_file = value();
    else if (name == "--assign") options.assign_dir = value();
    else if (name == "--overwrite") flag(options.overwrite);
    else if (name == "--hidden") flag(options.hidden);
    else if (name == "--power") {
      const std::string power = value();
      if (power != "on" && power != "off") throw UsageError("--power takes on or off, not '" + power + "'");
      options.power_on = power == "on";
    } else if (name == "--format") {
      const std::string format = value();
      options.format_given = true;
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
  CheckModes(options);
  return options;
}

}  // namespace twoport
