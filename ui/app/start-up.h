// What the program does before its application object exists: the command
// line, which may end the program without a display, and the variant it
// names. Once the application object exists and before any window is built:
// the decimal separator from the user's locale and the application's names.
// Then its windows, as one value; the program icon once the bench window
// has painted its first frame.
//
//   BenchStart start;
//   if (const std::optional<int> status = ReadCommandLine(argc, argv, start)) return *status;
//   QApplication application(argc, argv);
//   PrepareApplication();
//   BenchProgram program(std::move(start));  // FormCreate has run; Form3 is program.window
//   program.window.show();
#pragma once

#include <optional>
#include <string>

#include "exercise/variant-file.h"
#include "ui/app/student-variant.h"
#include "ui/bench/Unit3.h"
#include "ui/protocol/protocol-book.h"

class ClassCommands;
class ClassSession;
class ProtocolCommands;

// What the command line asks of the windows.
struct BenchStart {
  // The variant of --variant FILE (or FILE), read and checked; its values
  // are the file's, "." as the separator (exercise/variant-file.h).
  std::optional<twoport::StudentVariant> variant;
  std::string variant_file;  // its path as given, empty without a variant
};

// Handles the command line before any application object: prints the help
// or the version on standard output, a mistake or a variant file that
// cannot be read on standard error (in the user's language, the file and
// the line named), and gives the status to end with; nothing when the
// program is to go on with `start`.
std::optional<int> ReadCommandLine(int argc, char* argv[], BenchStart& start);

void PrepareApplication();

// The protocol, which takes back the rows a program that has ended left in
// its recovery file, then the bench window as Form3 with the protocol's
// commands in its menu «Работа», the variant's and the class server's in
// its menu «Файл». The
// protocol comes first so that it outlives the window and the protocol
// window it owns. Then the command line's variant is applied, or, without
// one, what the last run left in the settings (ui/app/student-variant.h).
struct BenchProgram {
  explicit BenchProgram(BenchStart start = {});
  ~BenchProgram();  // writes the field texts still waiting
  BenchProgram(const BenchProgram&) = delete;
  BenchProgram& operator=(const BenchProgram&) = delete;

  // The command line's request.
  BenchStart start;
  ProtocolBook protocol;
  TForm3 window;                                  // runs FormCreate
  VariantCommands* variants = nullptr;            // the window's child
  ProtocolCommands* protocol_commands = nullptr;  // the window's child
  ClassSession* session = nullptr;                // the window's child
  ClassCommands* classes = nullptr;               // the window's child
};
