/*
 * Runs a fuzzed input through the bench, a text through the parameter parser or a value through
 * the reading formatter, and returns plain strings, numbers and bytes. The model's exceptions are
 * caught here and become part of the result, so two failures compare just as two sets of readings
 * do. RunParse and RunFormat set the decimal separator before they convert, while RunBench passes
 * it in the bench's state.
 */
#include "fuzz/twin-run.h"

#include <cstring>

#include "bench/decimal-separator.h"
#include "bench/errors.h"
#include "bench/format-reading.h"
#include "bench/memory-bench.h"
#include "bench/parse-parameter.h"
#include "fuzz/recalculation-input.h"

namespace twoport::fuzz {

namespace {

std::string ErrorOutcome(const char* name, const Exception& error) { return std::string(name) + " " + error.Message(); }

}  // namespace

std::optional<twin_run::BenchRun> RunBench(const std::uint8_t* data, std::size_t size) {
  const std::optional<BenchInput> input = DecodeBenchInput(data, size);
  if (!input) return std::nullopt;
  MemoryBench bench(BenchState{.separator = input->separator});
  twin_run::BenchRun run;
  try {
    if (input->switched_on) bench.Button1Click();
    bench.SetControls(StateOf(*input));
    Run(input->event, bench.bench());
    run.outcome = "readings";
  } catch (const EConvertError& error) {
    run.outcome = ErrorOutcome("EConvertError", error);
  } catch (const EInvalidOp& error) {
    run.outcome = ErrorOutcome("EInvalidOp", error);
  } catch (const EZeroDivide& error) {
    run.outcome = ErrorOutcome("EZeroDivide", error);
  } catch (const EOverflow& error) {
    run.outcome = ErrorOutcome("EOverflow", error);
  }
  // Copied after a failure too: labels written before the throw count in the comparison.
  run.labels = bench.text;
  run.poweron = bench.poweron();
  run.lamps = bench.lamp_visible;
  return run;
}

twin_run::ParseRun RunParse(std::string_view text, char separator) {
  SetDecimalSeparator(separator);
  twin_run::ParseRun run;
  try {
    const long double value = ParseParameter(text);
    // Ten bytes hold the whole 80-bit value; the padding behind them is unspecified and could make
    // equal values differ.
    std::memcpy(run.bits.data(), &value, run.bits.size());
  } catch (const EConvertError& error) {
    run.error = error.Message();
  }
  return run;
}

std::string RunFormat(long double value, char separator) {
  SetDecimalSeparator(separator);
  try {
    return FormatReading(Real(value));
  } catch (const EInvalidOp&) {
    return "EInvalidOp";
  } catch (const EOverflow&) {
    return "EOverflow";
  }
}

}  // namespace twoport::fuzz
