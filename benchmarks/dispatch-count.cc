// Runs the worked dispatch N times (argument 1), for instruction counts under
// callgrind: the difference between two runs divided by the difference in N
// is the cost of one dispatch, free of start-up.
#include <cstdlib>

#include "bench/memory-bench.h"
#include "bench/number-text.h"

int main(int argc, char** argv) {
  using namespace twoport;
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
  SetDecimalSeparator('.');
  MemoryBench bench;
  bench.checked[Index(Box::hhcheck)] = true;
  bench.checked[Index(Box::obratnoecheck)] = argc > 2;
  bench.position[Index(Slider::U1track)] = 100;
  bench.Button1Click();
  for (long i = 0; i < count; ++i) bench.U1trackChange();
  return bench.text[Index(Label::Label7)] == "100" ? 0 : 1;
}
