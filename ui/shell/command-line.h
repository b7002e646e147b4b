// The command line of twoport-bench, understood before the application
// object exists, so that --help, --version and a mistake need no display.
//
//   {}                              -> the window, no variant
//   {"--help"}                      -> help
//   {"--variant", "a.twoport-variant"}, {"a.twoport-variant"}, {"--", "-a.twoport-variant"}
//                                   -> the window with that variant
//   {"--verbose"}                   -> throws BenchUsageError("unknown option '--verbose'")
//   {"a", "b"}                      -> throws BenchUsageError("one variant file at a time, not 'a' and 'b'")
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct BenchArguments {
  bool help = false;
  bool version = false;
  std::optional<std::string> variant_file;  // --variant FILE, or FILE alone
};

// A command line that cannot be understood; what() is one line.
class BenchUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name. Throws BenchUsageError.
BenchArguments ParseBenchArguments(const std::vector<std::string>& arguments);

extern const char kBenchHelp[];
