// One full dispatch: four field texts read (parsed when changed), the model
// step, five readings formatted and written, on the in-memory window, told
// to the observers the program attaches (benchmarks/program-observers.h).
#include <benchmark/benchmark.h>

#include "bench/decimal-separator.h"
#include "bench/format-reading.h"
#include "bench/memory-bench.h"
#include "bench/parse-parameter.h"
#include "benchmarks/program-observers.h"

namespace twoport {
namespace {

void BM_Dispatch(benchmark::State& state, bool reverse) {
  MemoryBench bench({.load = true, .reverse = reverse, .voltage = 100, .separator = '.'});
  ProgramObservers observers(bench.bench());
  bench.SwitchSource();
  for (auto _ : state) {
    bench.U1trackChange();
    benchmark::DoNotOptimize(bench.text);
  }
}
BENCHMARK_CAPTURE(BM_Dispatch, direct, false);
BENCHMARK_CAPTURE(BM_Dispatch, reverse, true);

void BM_ParseParameter(benchmark::State& state) {
  SetDecimalSeparator('.');
  const std::string text = "0.2";
  for (auto _ : state) benchmark::DoNotOptimize(ParseParameter(text));
}
BENCHMARK(BM_ParseParameter);

// Into a label kept from one to the next, as the dispatch forms its labels.
void BM_FormatReading(benchmark::State& state) {
  Real reading = 35.8574L;
  std::string label;
  for (auto _ : state) {
    benchmark::DoNotOptimize(reading);
    FormatReadingInto(label, reading, '.');
    benchmark::DoNotOptimize(label);
  }
}
BENCHMARK(BM_FormatReading);

}  // namespace
}  // namespace twoport

BENCHMARK_MAIN();
