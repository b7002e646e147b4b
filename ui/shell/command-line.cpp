/*
 * Holds the help text and sorts the arguments into BenchArguments in one pass from left to right,
 * throwing at the first one it cannot place. A file given by option or alone goes through the same
 * lambda, so the limit of one file holds across the spellings. --help and --version only set
 * flags: a mistake after them still throws.
 */
#include "ui/shell/command-line.h"

const char kBenchHelp[] =
    R"(Usage: twoport-bench [OPTION]... [FILE]
Opens the virtual laboratory bench of the exercise «Исследование
четырехполюсника»: a passive T-shaped two-port at 314 rad/s with its meters,
the protocol of measurements and the phasor diagram.

  --variant FILE     open the student's variant FILE (NAME.twoport-variant, as
                     twoport-readings --names LIST --assign DIR writes them):
                     the student, the group, the variant and the four element
                     values. A variant that hides its values from the student
                     is no secret: its file holds them as plain text for
                     anyone to read
  FILE               the same as --variant FILE (how the desktop opens a
                     variant file); -- before a FILE that begins with '-'
  --help             show this help and exit
  --version          show the version and exit

The program speaks English where English comes first among the user's UI
languages and Russian otherwise; the decimal separator follows LC_NUMERIC.

Exit status: 0 when the bench window is closed; 1 when the variant file
cannot be read or is not one (standard error names the file and the line);
2 for a command line it cannot understand.
)";

BenchArguments ParseBenchArguments(const std::vector<std::string>& arguments) {
  BenchArguments parsed;
  const auto take_file = [&parsed](const std::string& file) {
    if (parsed.variant_file)
      throw BenchUsageError("one variant file at a time, not '" + *parsed.variant_file + "' and '" + file + "'");
    parsed.variant_file = file;
  };
  // Once set, even a further "--" is a file: {"--", "--"} names the file "--".
  bool options_end = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // empty() is tested before argument[0] is read; an empty argument is taken as a file and
    // refused after the loop. A lone "-" is a file name too.
    if (options_end || argument.empty() || argument[0] != '-' || argument == "-") {
      take_file(argument);
    } else if (argument == "--") {
      options_end = true;
    } else if (argument == "--help") {
      parsed.help = true;
    } else if (argument == "--version") {
      parsed.version = true;
    } else if (argument == "--variant") {
      if (i + 1 >= arguments.size()) throw BenchUsageError("--variant needs a file");
      // The next argument is taken whatever it looks like: {"--variant", "--help"} names the file
      // "--help". The increment keeps the loop from reading it again.
      take_file(arguments[++i]);
    } else if (argument.starts_with("--variant=")) {
      take_file(argument.substr(std::string_view("--variant=").size()));
    } else {
      throw BenchUsageError("unknown option '" + argument + "'");
    }
  }
  // One check for "", "--variant=" and "--variant" followed by "", as an empty name still fills
  // the optional.
  if (parsed.variant_file && parsed.variant_file->empty()) throw BenchUsageError("--variant needs a file, not ''");
  return parsed;
}
