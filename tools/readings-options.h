// The command line of twoport-readings.
//
//   twoport-readings --load --u1 100          -> one state, source on
//   twoport-readings --table --format csv     -> the fourteen worked states
//   twoport-readings --r1=-26 --reverse --load --u1=100
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace twoport {

enum class OutputFormat { kText, kCsv, kJson };

struct ReadingsOptions {
  // Field texts in the order r1in, l1in, rin, c1in; unset ones keep the
  // window's initial texts.
  std::array<std::optional<std::string>, 4> fields;
  std::optional<std::int32_t> voltage;  // U1track; the window starts at 0
  std::optional<std::int32_t> rheostat;  // rntrack; the window starts at 100
  bool load = false;
  bool short_circuit = false;
  bool c0 = false;
  bool reverse = false;
  bool power_on = true;
  std::optional<char> separator;  // else the locale's
  bool table = false;
  OutputFormat format = OutputFormat::kText;
  bool help = false;
};

// A command line that cannot be understood; what() is one line for the user.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name. Throws UsageError.
//   {"--u1", "181"} -> throws UsageError("--u1 takes a whole number from 0 to 180, not '181'")
ReadingsOptions ParseReadingsOptions(const std::vector<std::string>& arguments);

extern const char kReadingsHelp[];

}  // namespace twoport
