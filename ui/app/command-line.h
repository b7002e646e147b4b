// The command line of twoport-bench, understood before the application
// object exists, so that --help, --version and a mistake need no display.
// The texts are Russian, the source language, until translators are
// installed (ui/common/translations.h); then in the user's language.
//
//   {}                              -> the window, no variant
//   {"--help"}                      -> help
//   {"--variant", "a.twoport-variant"}, {"a.twoport-variant"}, {"--", "-a.twoport-variant"}
//                                   -> the window with that variant
//   {"--verbose"}                   -> throws BenchUsageError("неизвестный параметр «--verbose»")
//                                      ("unknown option '--verbose'" in English)
//   {"a", "b"}                      -> throws BenchUsageError("за раз открывается один файл варианта, а не «a» и «b»")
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

// The text of --help.
std::string BenchHelp();
// The line a mistake is told in: "неизвестный параметр «-x» (см. --help)".
std::string BenchUsageMessage(const BenchUsageError& error);
