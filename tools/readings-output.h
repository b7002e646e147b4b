// The readings of bench states, written for people, for spreadsheets or for
// programs.
//
// text: "direct on load=closed short=open C0=off: U1=100 I1=1.21 U2=35.86 I2=0.36 P=83.71"
// csv:  connection,power,load,short,c0,U1,I1,U2,I2,P,error
//       direct,on,closed,open,off,100,"1,21","35,86","0,36","83,71",
// json: [{"connection":"direct","power":"on","load":"closed","short":"open","c0":"off",
//         "U1":"100","I1":"1.21","U2":"35.86","I2":"0.36","P":"83.71"}]
//
// With the phasors, each at 21 significant digits with '.':
// text: a second line "  phasors: U1.re=100 U1.im=0 I1.re=0.837056922168741… I1.im=-0.871566…"
// csv:  the columns U1.re,U1.im,I1.re,…,I2.im after error; empty after a failure
// json: "phasors": {"U1": {"re": 100, "im": 0}, "I1": {"re": 0.837…, "im": -0.871…}, …},
//       null after a failure; a part that is not finite is null
#pragma once

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bench/recalculation.h"
#include "tools/readings-options.h"

namespace twoport {

struct StateReadings {
  bool reverse = false;
  bool power_on = false;
  bool load = false;
  bool short_circuit = false;
  bool c0 = false;
  std::array<std::string, 5> labels;  // U1, I1, U2, I2, P as the labels show them
  std::optional<std::string> error;   // the error box text of a failed recalculation
  std::optional<Phasors> phasors;     // of a successful recalculation, when asked for
};

// What is written beside the readings.
struct ReadingsExtras {
  bool phasors = false;
};

void WriteReadings(const std::vector<StateReadings>& rows, OutputFormat format, std::ostream& out,
                   const ReadingsExtras& extras = {});

// A phasor's part as written: 21 significant digits as %.21Lg gives them
// (trailing zeros dropped), with '.' whatever the locale; nothing when it
// is not finite.
//   100 -> "100"   0.2L -> "0.200000000000000000003"   -1e-30L -> "-1.00000000000000000003e-30"
//   -0.0 -> "-0"   NaN, infinity -> nothing
std::optional<std::string> PhasorPart(long double part);

// One CSV field as the protocol file writes its cells (CsvCell in
// exercise/protocol-file.h): quoted when it holds a comma, a quote or a line
// break, with the text mark "'" before a text a spreadsheet would run; its
// control characters escaped first (EscapedControls), so that no output
// of the program carries a terminal's escape.
//   "1,21" -> "\"1,21\"",  "100" -> "100",  "a\"b" -> "\"a\"\"b\"",  "=1+1" -> "'=1+1"
//   "a\x1b[2J" -> "a\\x1b[2J"
std::string CsvField(const std::string& field);

// A JSON string literal; bytes that are not UTF-8 become U+FFFD, C0 and C1
// controls \u escapes.
//   "a\"b\n" -> "\"a\\\"b\\n\""    "\xC2\x9B" -> "\"\\u009b\""
std::string JsonString(const std::string& text);

}  // namespace twoport
