// Writing and reading a protocol of 10,000 rows, each the bench's own row of
// one of a handful of states, every fifth with a note that must be quoted.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/memory-bench.h"
#include "exercise/protocol-file.h"

namespace twoport {
namespace {

constexpr std::size_t kRows = 10000;
constexpr std::size_t kNoteEvery = 5;

// Runs each row's state through RunState and RecordOf here, before the timed loop of either
// benchmark, so the cost of the bench model stays out of both figures. The five states and the
// note step of 5 have the same period, so the notes fall on rows 0, 5, 10 and so on, 2,000 in all,
// each a row of the first state.
std::vector<ProtocolRecord> Protocol() {
  const BenchState states[] = {
      {.voltage = 100, .separator = ','},
      {.load = true, .short_circuit = true, .voltage = 100, .separator = ','},
      {.c0 = true, .reverse = true, .voltage = 100, .separator = ','},
      {.load = true, .short_circuit = true, .c0 = true, .reverse = true, .voltage = 100, .separator = ','},
      {.load = true, .voltage = 120, .rheostat = 35, .separator = ','},
  };
  std::vector<ProtocolRecord> records;
  records.reserve(kRows);
  for (std::size_t i = 0; i < kRows; ++i) {
    const BenchState& state = states[i % std::size(states)];
    ProtocolRecord record = RecordOf(RunState(state));
    if (i % kNoteEvery == 0) record.note = "опыт повторён, \"C0\" снят\nвторая строка заметки";
    records.push_back(std::move(record));
  }
  return records;
}

void BM_WriteProtocol(benchmark::State& state) {
  const std::vector<ProtocolRecord> records = Protocol();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = WriteProtocol(records);
    // The records do not change between passes, so the last size holds for every pass in the byte
    // rate below.
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_WriteProtocol)->Unit(benchmark::kMillisecond);

void BM_ReadProtocol(benchmark::State& state) {
  const std::string text = WriteProtocol(Protocol());
  for (auto _ : state) {
    // The rows are destroyed at the end of each pass, so the time covers freeing them as well as
    // parsing.
    const std::vector<ProtocolRecord> records = ReadProtocol(text);
    benchmark::DoNotOptimize(records.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_ReadProtocol)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace twoport

BENCHMARK_MAIN();
