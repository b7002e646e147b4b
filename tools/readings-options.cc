#include "tools/readings-options.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "bench/circuit-constants.h"
#include "bench/translation.h"
#include "bench/memory-bench.h"

namespace twoport {

namespace {

constexpr std::int32_t kSliderLowest = 0;

std::int32_t ParseSlider(const std::string& option, const std::string& value) {
  std::int32_t position = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, position);
  if (value.empty() || error != std::errc() || stop != end || position < kSliderLowest || position > kMaxSliderPosition)
    throw UsageError(Substituted(Translated("twoport::Readings", "%1 принимает целое число от 0 до %2, а не «%3»"), {option, std::to_string(kMaxSliderPosition), value}));
  return position;
}

std::int32_t ParseVariantCount(const std::string& option, const std::string& value) {
  std::int32_t count = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, count);
  if (value.empty() || error != std::errc() || stop != end || count < 1 || count > kMaxVariants)
    throw UsageError(Substituted(Translated("twoport::Readings", "%1 принимает целое число от 1 до %2, а не «%3»"), {option, std::to_string(kMaxVariants), value}));
  return count;
}

std::uint64_t ParseSeed(const std::string& option, const std::string& value) {
  std::uint64_t seed = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, seed);
  if (value.empty() || error != std::errc() || stop != end)
    throw UsageError(Substituted(Translated("twoport::Readings", "%1 принимает целое число от 0 до %2, а не «%3»"), {option, "18446744073709551615", value}));
  return seed;
}

// A header text as the protocol holds it: printable UTF-8, not empty.
std::string HeaderText(const std::string& option, const std::string& value) {
  if (value.empty() || EscapedControls(value) != value)
    throw UsageError(Substituted(Translated("twoport::Readings", "%1 принимает текст из печатных знаков UTF-8, а не «%2»"), {option, EscapedControls(value)}));
  return value;
}

// A date as the window writes it: YYYY-MM-DD.
std::string ParseDate(const std::string& option, const std::string& value) {
  const bool digits = value.size() == 10 && value[4] == '-' && value[7] == '-' &&
                      std::all_of(value.begin(), value.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
  const int month = digits ? std::stoi(value.substr(5, 2)) : 0, day = digits ? std::stoi(value.substr(8, 2)) : 0;
  if (!digits || month < 1 || month > 12 || day < 1 || day > 31)
    throw UsageError(Substituted(Translated("twoport::Readings", "%1 принимает дату в виде ГГГГ-ММ-ДД, а не «%2»"), {option, EscapedControls(value)}));
  return value;
}

// The teacher's modes set up every state themselves: an option for one state
// beside them would be ignored without a word, so it is refused instead.
void CheckModes(const ReadingsOptions& options) {
  const bool assign = options.assign_dir.has_value();
  if (assign && !options.names_file) throw UsageError(Translated("twoport::Readings", "--assign требует --names ФАЙЛ, список студентов"));
  if (options.names_file && !assign) throw UsageError(Substituted(Translated("twoport::Readings", "%1 — только для %2"), {"--names", "--assign"}));
  if (options.overwrite && !assign) throw UsageError(Substituted(Translated("twoport::Readings", "%1 — только для %2"), {"--overwrite", "--assign"}));
  if (options.hidden && !assign) throw UsageError(Substituted(Translated("twoport::Readings", "%1 — только для %2"), {"--hidden", "--assign"}));
  if (assign && options.format_given)
    throw UsageError(Translated("twoport::Readings", "--format нельзя с --assign: он пишет файлы вариантов и sheet.csv"));
  const std::pair<std::string_view, bool> modes[] = {
      {"--table", options.table},
      {"--protocol", options.protocol},
      {"--derive", options.derive_file.has_value()},
      {"--verify", !options.verify_paths.empty()},
      {"--variants", options.variants.has_value() && !assign},
      {"--assign", assign},
  };
  std::string_view mode;
  for (const auto& [name, given] : modes) {
    if (!given) continue;
    if (!mode.empty()) throw UsageError(Substituted(Translated("twoport::Readings", "%1 и %2 нельзя вместе"), {mode, name}));
    mode = name;
  }
  if (options.seed && !options.variants && !assign) throw UsageError(Substituted(Translated("twoport::Readings", "%1 — только для %2"), {"--seed", Translated("twoport::Readings", "--variants и --assign")}));
  if (options.protocol_file && !options.protocol) throw UsageError(Substituted(Translated("twoport::Readings", "%1 — только для %2"), {"--format protocol", "--protocol"}));
  const std::pair<std::string_view, const std::string*> header_options[] = {
      {"--student", &options.header.student},
      {"--group", &options.header.group},
      {"--variant", &options.header.variant},
      {"--date", &options.header.date},
  };
  for (const auto& [name, value] : header_options)
    if (!value->empty() && !options.protocol_file)
      throw UsageError(Substituted(Translated("twoport::Readings", "%1 — только для %2"), {name, "--protocol --format protocol"}));
  if (options.assignments && options.verify_paths.empty()) throw UsageError(Substituted(Translated("twoport::Readings", "%1 — только для %2"), {"--assignments", "--verify"}));
  if (mode.empty() || mode == "--table") return;

  const bool from_file = options.derive_file || !options.verify_paths.empty();
  auto refuse = [&](std::string_view option, bool given, std::string_view why) {
    if (given) throw UsageError(Substituted(Translated("twoport::Readings", "%1 нельзя с %2: %3"), {option, mode, why}));
  };
  const std::string switches_why = from_file ? Translated("twoport::Readings", "протокол даёт состояние каждой строки")
                                              : Translated("twoport::Readings", "он сам ставит переключатели каждой строки");
  refuse("--load", options.load, switches_why);
  refuse("--short", options.short_circuit, switches_why);
  refuse("--c0", options.c0, switches_why);
  refuse("--reverse", options.reverse, switches_why);
  refuse("--power", !options.power_on, switches_why);
  refuse("--phasors", options.phasors, Translated("twoport::Readings", "он печатает таблицы, а не векторы состояний"));
  if (from_file) {
    const std::string kFile = Translated("twoport::Readings", "протокол даёт состояние каждой строки");
    refuse("--r1", options.fields[Index(Field::kR1)].has_value(), kFile);
    refuse("--l1", options.fields[Index(Field::kL1)].has_value(), kFile);
    refuse("--r", options.fields[Index(Field::kR2)].has_value(), kFile);
    refuse("--c1", options.fields[Index(Field::kC1)].has_value(), kFile);
    refuse("--u1", options.voltage.has_value(), kFile);
    refuse("--rn", options.rheostat.has_value(), kFile);
    refuse("--separator", options.separator.has_value(), Translated("twoport::Readings", "у каждой строки свой разделитель"));
  } else if (options.variants || assign) {
    const std::string kDrawn = Translated("twoport::Readings", "значения элементов вытягивают варианты");
    refuse("--r1", options.fields[Index(Field::kR1)].has_value(), kDrawn);
    refuse("--l1", options.fields[Index(Field::kL1)].has_value(), kDrawn);
    refuse("--r", options.fields[Index(Field::kR2)].has_value(), kDrawn);
    refuse("--c1", options.fields[Index(Field::kC1)].has_value(), kDrawn);
    refuse("--rn", options.rheostat.has_value(), Translated("twoport::Readings", "варианты дают только опыты холостого хода и короткого замыкания"));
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
                     (an array of objects; label texts as strings); a csv
                     text cell beginning with =, +, -, @, a tab or CR gets a
                     ' in front, so that a spreadsheet does not run it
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
                     elements, and the key at full precision; with --format
                     protocol the rows alone, as the protocol window saves
                     them: a reference protocol the window and --verify open
                       twoport-readings --protocol --r1 30 --c1 80 --format json
                       twoport-readings --protocol --format protocol > key.csv
  --student NAME, --group G, --variant N, --date YYYY-MM-DD
                     the header of the reference protocol --format protocol
                     writes, as the protocol window saves it
                       twoport-readings --protocol --r1 17 --l1 0.37 --format protocol \
                         --student "Иванов Иван" --group ЭТ-21 --variant 1 --date 2024-05-14
  --derive FILE      the tables derived from a protocol saved by the protocol
                     window (its rows' own separator)
                       twoport-readings --derive ivanov.csv --format csv
  --verify PATH...   checks the protocols of a class: every file given and
                     every *.csv in a folder given (--verify may be repeated;
                     every argument that is not an option is a PATH too, and
                     all after -- are). Each row is recalculated from its state
                     and separator; a protocol is accepted when every row is
                     the bench's own, each of the four tests is there without
                     and with C0, a row under load is there, and no other file
                     has the same readings row for row (copies are named, and
                     neither is accepted). A file a spreadsheet saved back
                     (";" or tab, either decimal mark, longer digits) is read.
                     Ends with a summary, a line a file with the student,
                     group and variant of its header: text "PATH — STUDENT,
                     GROUP, вариант N: принят", csv columns file,student,
                     group,variant,verdict,rows,reasons (verdict accepted,
                     not_accepted or unreadable), json an object a file
                     In a folder a sheet.csv that --assign wrote is skipped.
                       twoport-readings --verify class/ late.csv
  --assignments FILE with --verify, the teacher's sheet.csv of --assign: a
                     protocol is then accepted only when its header names a
                     student of the sheet (student and group, or the variant
                     number alone) and every row has that student's element
                     values; two protocols of one variant are both named
                       twoport-readings --verify class/ --assignments class/sheet.csv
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
command line that cannot be understood; with --derive and --verify 1 when a
file cannot be read (standard error names the file, the line and what was
expected; --verify still checks the others); with --verify 3 when some
protocol is not accepted; with --assign 1 when FILE cannot be read or is no
list of students, or DIR cannot be written or already holds variant files.
1 as well when the output cannot be written (a full disk, a closed standard
output): standard error says so, and a file standard output was sent to is
left as it was.
)";

ReadingsOptions ParseReadingsOptions(const std::vector<std::string>& arguments) {
  ReadingsOptions options;
  std::vector<std::string> operands;
  bool verify = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--") {
      operands.insert(operands.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end());
      break;
    }
    if (!argument.starts_with("-") || argument == "-") {
      operands.push_back(argument);
      continue;
    }
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const bool inline_value = equals != std::string::npos;

    auto value = [&]() -> std::string {
      if (inline_value) return argument.substr(equals + 1);
      if (i + 1 >= arguments.size()) throw UsageError(Substituted(Translated("twoport::Readings", "%1 требует значения"), {name}));
      const std::string& next = arguments[i + 1];
      if (next.empty() || next[0] == '-' || next[0] == ' ')
        throw UsageError(Substituted(Translated("twoport::Readings", "%1 требует значения; пустое или начинающееся с «-» или пробела пишется %1=ТЕКСТ"), {name}));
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
      if (inline_value) throw UsageError(Substituted(Translated("twoport::Readings", "%1 не принимает значения"), {name}));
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
    else if (name == "--verify") {
      options.verify_paths.push_back(value());
      verify = true;
    }
    else if (name == "--variants") options.variants = ParseVariantCount(name, number());
    else if (name == "--seed") options.seed = ParseSeed(name, number());
    else if (name == "--student") options.header.student = HeaderText(name, value());
    else if (name == "--group") options.header.group = HeaderText(name, value());
    else if (name == "--variant") options.header.variant = std::to_string(ParseVariantCount(name, number()));
    else if (name == "--date") options.header.date = ParseDate(name, value());
    else if (name == "--assignments") options.assignments = value();
    else if (name == "--names") options.names_file = value();
    else if (name == "--assign") options.assign_dir = value();
    else if (name == "--overwrite") flag(options.overwrite);
    else if (name == "--hidden") flag(options.hidden);
    else if (name == "--power") {
      const std::string power = value();
      if (power != "on" && power != "off") throw UsageError(Substituted(Translated("twoport::Readings", "%1 принимает %2, а не «%3»"), {"--power", Translated("twoport::Readings", "on или off"), power}));
      options.power_on = power == "on";
    } else if (name == "--format") {
      const std::string format = value();
      options.format_given = true;
      if (format == "text") options.format = OutputFormat::kText;
      else if (format == "csv") options.format = OutputFormat::kCsv;
      else if (format == "json") options.format = OutputFormat::kJson;
      else if (format == "protocol") options.protocol_file = true;
      else throw UsageError(Substituted(Translated("twoport::Readings", "%1 принимает %2, а не «%3»"), {"--format", Translated("twoport::Readings", "text, csv, json или protocol"), format}));
    } else if (name == "--separator") {
      const std::string separator = value();
      if (separator.size() != 1) throw UsageError(Substituted(Translated("twoport::Readings", "%1 принимает %2, а не «%3»"), {"--separator", Translated("twoport::Readings", "один знак"), separator}));
      options.separator = separator[0];
    } else {
      throw UsageError(Substituted(Translated("twoport::Readings", "неизвестный параметр «%1»"), {argument}));
    }
  }
  if (!operands.empty() && !verify)
    throw UsageError(Substituted(Translated("twoport::Readings", "лишний аргумент «%1»: файлы без параметра принимает только --verify"), {operands.front()}));
  options.verify_paths.insert(options.verify_paths.end(), operands.begin(), operands.end());
  CheckModes(options);
  return options;
}

}  // namespace twoport
