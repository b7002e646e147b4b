// One full dispatch: four field texts parsed, the model step, five readings
// formatted and written, on the in-memory window.
#include <benchmark/benchmark.h>

#include "bench/memory-bench.h"
#include "bench/decimal-separator.h"
#include "bench/format-reading.h"
#include "bench/parse-parameter.h"

namespace twoport {
namespace {

void BM_Dispatch(benchmark::State& state, bool reverse) {
  MemoryBench bench({.load = true, .reverse = reverse, .voltage = 100, .separator = '.'});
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

void BM_FormatReading(benchmark::State& state) {
  SetDecimalSeparator('.');
  Real reading = 35.8574L;
  for (auto _ : state) {
    benchmark::DoNotOptimize(reading);
    benchmark::DoNotOptimize(FormatReading(reading));
  }
}
BENCHMARK(BM_FormatReading);

}  // namespace
}  // namespace twoport

BENCHMARK_MAIN();
