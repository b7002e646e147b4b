// The command line of twoport-readings.
//
//   twoport-readings --load --u1 100          -> one state, source on
//   twoport-readings --table --format csv     -> the fourteen worked states
//   twoport-readings --r1=-26 --reverse --load --u1=100
//   twoport-readings --load --u1 100 --phasors  -> and the state's phasors
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "exercise/protocol-file.h"
#include "exercise/results-policy.h"

namespace twoport {

enum class OutputFormat { kText, kCsv, kJson };

struct ReadingsOptions {
  // Field texts in the order r1in, l1in, rin, c1in; unset ones keep the
  // window's initial texts.
  std::array<std::optional<std::string>, 4> fields;
  std::optional<std::int32_t> voltage;   // U1track; the window starts at 0
  std::optional<std::int32_t> rheostat;  // rntrack; the window starts at 100
  bool load = false;
  bool short_circuit = false;
  bool c0 = false;
  bool reverse = false;
  bool power_on = true;
  std::optional<char> separator;  // else the locale's
  bool table = false;
  // The teacher's modes, each instead of the readings of one state.
  bool protocol = false;                   // the key of the four tests
  std::optional<std::string> derive_file;  // the derived tables of a saved protocol
  // The protocols to check, files and folders: every --verify PATH and
  // every argument that is not an option (all after "--").
  std::vector<std::string> verify_paths;
  bool protocol_file = false;               // --format protocol: the key's rows as the window saves them
  ProtocolHeader header;                    // --student, --group, --variant, --date: the reference protocol's
  std::optional<std::string> assignments;   // --verify against the teacher's sheet.csv
  std::optional<std::int32_t> variants;     // how many element sets to draw
  std::optional<std::uint64_t> seed;        // of the variants
  std::optional<std::string> names_file;    // --assign: the students, one a line; --grades: their IDs
  std::optional<std::string> variant_file;  // --protocol --variant FILE: the values and the header from it
  bool moodle_grades = false;               // --grades moodle: the verdicts as a gradebook import
  std::optional<std::array<std::string, 3>> grade_values;  // --grade-values: accepted, not accepted, missing
  std::optional<std::string> assign_dir;                   // a variant file a student and sheet.csv
  bool overwrite = false;                                  // --assign may replace older variant files
  bool hidden = false;                                     // --assign: the variants hide their values
  std::optional<ResultsPolicy> results;                    // --assign --results: who computes the derived tables
  std::optional<Tolerance> tolerance;                      // --assign --tolerance "1 %, 1°"
  std::optional<double> require_calculation;               // --verify: the percent of the student's cells right
  bool format_given = false;                               // --format was on the command line
  OutputFormat format = OutputFormat::kText;
  bool phasors = false;  // print each state's phasors too
  bool help = false;
};

// A command line that cannot be understood; what() is one line for the user.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// --variants draws at most this many sets.
inline constexpr std::int32_t kMaxVariants = 10000;

// Parses the arguments after the program name. Throws UsageError.
//   {"--u1", "181"} -> throws UsageError("--u1 takes a whole number from 0 to 180, not '181'")
//   {"--verify", "a.csv", "--table"} -> throws UsageError("--table and --verify cannot be used together")
//   {"--verify", "a.csv", "b.csv", "--verify", "c"} -> verify_paths {"a.csv", "b.csv", "c"}
//   {"a.csv"} -> throws UsageError("unexpected argument 'a.csv': only --verify takes files without an option")
//   {"--variants", "-5"} -> throws UsageError("--variants takes a whole number from 1 to 10000, not '-5'")
//   {"--assign", "class"} -> throws UsageError("--assign needs --names FILE, the list of students")
//   {"--protocol", "--variant", "7"} -> header.variant "7";  {"--protocol", "--variant", "a.twoport-variant"}
//       -> variant_file "a.twoport-variant" (a value that is not a whole number is a file)
ReadingsOptions ParseReadingsOptions(const std::vector<std::string>& arguments);

// The text of --help in the language in force (bench/translation.h):
//   ReadingsHelp() -> "Использование: twoport-readings [OPTION]...\n…" (no translator)
//                  -> "Usage: twoport-readings [OPTION]...\n…" (English)
std::string ReadingsHelp();

}  // namespace twoport
