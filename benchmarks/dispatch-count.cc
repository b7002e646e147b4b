// Runs the worked dispatch N times (argument 1), for instruction counts under
// callgrind: the difference between two runs divided by the difference in N
// is the cost of one dispatch, free of start-up.
//
//   dispatch_count N           the direct connection
//   dispatch_count N reverse   the reverse connection
//   dispatch_count N parts     the baseline: only the number texts of one
//                              dispatch, four ParseParameter and five
//                              FormatReading on the worked values
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/memory-bench.h"
#include "bench/decimal-separator.h"
#include "bench/format-reading.h"
#include "bench/parse-parameter.h"

namespace {

// Keeps a value alive without letting the optimiser drop its computation.
template <typename T>
void Keep(const T& value) {
  asm volatile("" : : "r,m"(value) : "memory");
}

int RunParts(long count) {
  using namespace twoport;
  const std::string fields[] = {"26", "0.2", "44", "90"};
  const long double readings[] = {100, 1.2113L, 35.8574L, 0.358574L, 83.7107L};
  for (long i = 0; i < count; ++i) {
    for (const std::string& field : fields) Keep(ParseParameter(field));
    for (long double reading : readings) {
      std::string text = FormatReading(reading);
      Keep(text);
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
  bench.SwitchSource();
  for (long i = 0; i < count; ++i) bench.U1trackChange();
  return bench.text[Index(Reading::kU1)] == "100" ? 0 : 1;
}
