// Runs the worked dispatch N times (argument 1), for instruction counts under
// callgrind: the difference between two runs divided by the difference in N
// is the cost of one dispatch, free of start-up.
//
//   dispatch_count N           the direct connection
//   dispatch_count N reverse   the reverse connection
//   dispatch_count N parts     the baseline: only the number texts of one
//                              dispatch, four ParseParameter and five
//                              FormatReadingInto on the worked values, each
//                              into a label kept from one to the next, as
//                              the dispatch forms them
//
// The bench carries the observers the program attaches
// (benchmarks/program-observers.h).
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/decimal-separator.h"
#include "bench/format-reading.h"
#include "bench/memory-bench.h"
#include "bench/parse-parameter.h"
#include "benchmarks/program-observers.h"

namespace {

int RunParts(long count) {
  using namespace twoport;
  const std::string fields[] = {"26", "0.2", "44", "90"};
  const long double readings[] = {100, 1.2113L, 35.8574L, 0.358574L, 83.7107L};
  std::string labels[std::size(readings)];
  for (long i = 0; i < count; ++i) {
    for (const std::string& field : fields) Keep(ParseParameter(field));
    for (std::size_t r = 0; r < std::size(readings); ++r) {
      FormatReadingInto(labels[r], readings[r], '.');
      Keep(labels[r]);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace twoport;
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
  const char* mode = argc > 2 ? argv[2] : "direct";
  SetDecimalSeparator('.');
  if (std::strcmp(mode, "parts") == 0) return RunParts(count);
  MemoryBench bench({.load = true, .reverse = std::strcmp(mode, "reverse") == 0, .voltage = 100});
  ProgramObservers observers(bench.bench());
  bench.SwitchSource();
  for (long i = 0; i < count; ++i) bench.U1trackChange();
  return bench.text[Index(Reading::kU1)] == "100" ? 0 : 1;
}
