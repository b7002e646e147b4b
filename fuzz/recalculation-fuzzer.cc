// One event on a bench in a fuzzed state (format: recalculation-input.h).
//
// The outcome must be five reading texts or exactly one of the four bench
// errors, and the labels must show how far the recalculation got: preset to
// sentinels, none may change before the output stage, and an error there
// leaves a prefix of new texts. Which error comes first is checked where it
// can be told without the circuit model: a bad field (the first in reading
// order), an overflowing XL1 and a zero C1.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "bench/circuit-constants.h"
#include "bench/decimal-separator.h"
#include "bench/errors.h"
#include "bench/memory-bench.h"
#include "bench/parse-parameter.h"
#include "fuzz/fuzz-check.h"
#include "fuzz/recalculation-input.h"

namespace twoport::fuzz {
namespace {

constexpr std::array<const char*, 5> kSentinels = {"<U1 unset>", "<I1 unset>", "<U2 unset>", "<I2 unset>", "<P unset>"};
constexpr std::array<const char*, 5> kReadingNames = {"U1", "I1", "U2", "I2", "P"};

enum class Outcome { kReadings, kConvertError, kInvalidOp, kZeroDivide, kOverflow };

const char* Name(Outcome outcome) {
  switch (outcome) {
    case Outcome::kReadings:
      return "readings";
    case Outcome::kConvertError:
      return "EConvertError";
    case Outcome::kInvalidOp:
      return "EInvalidOp";
    case Outcome::kZeroDivide:
      return "EZeroDivide";
    case Outcome::kOverflow:
      return "EOverflow";
  }
  return "?";
}

struct Result {
  Outcome outcome = Outcome::kReadings;
  std::string message;
  std::array<std::string, 5> labels;
  std::uint8_t poweron = 0;
  std::array<bool, 2> lamps{};

  bool operator==(const Result&) const = default;
};

Result RunOnce(const BenchInput& input) {
  MemoryBench bench(BenchState{.separator = input.separator});
  if (input.switched_on) {
    // The window's initial state always recalculates cleanly.
    try {
      bench.Button1Click();
    } catch (...) {
      Fail("ON on the window's initial state failed");
    }
  }
  bench.SetControls(StateOf(input));
  for (std::size_t i = 0; i < kSentinels.size(); ++i) bench.text[i] = kSentinels[i];

  Result result;
  try {
    Run(input.event, bench.bench());
  } catch (const EConvertError& error) {
    result.outcome = Outcome::kConvertError;
    result.message = error.Message();
  } catch (const EInvalidOp& error) {
    result.outcome = Outcome::kInvalidOp;
    result.message = error.Message();
  } catch (const EZeroDivide& error) {
    result.outcome = Outcome::kZeroDivide;
    result.message = error.Message();
  } catch (const EOverflow& error) {
    result.outcome = Outcome::kOverflow;
    result.message = error.Message();
  } catch (const Exception& error) {
    Fail("an error of no bench class: " + Quote(error.Message()));
  } catch (...) {
    Fail("something that is not a bench error escaped");
  }
  result.labels = bench.text;
  result.poweron = bench.poweron();
  result.lamps = bench.lamp_visible;
  return result;
}

// What can be foreseen without the circuit model: the first failing step
// among the four field reads.
struct Foreseen {
  std::optional<Outcome> error;
  std::string message;
};

Foreseen Foresee(const BenchInput& input) {
  SetDecimalSeparator(input.separator);
  const std::array<std::string, 4> initial = InitialFieldTexts();
  std::array<long double, 4> value{};
  for (std::size_t i = 0; i < value.size(); ++i) {
    const std::string text = input.fields[i] ? *input.fields[i] : initial[i];
    try {
      value[i] = ParseParameter(text);
    } catch (const EConvertError& error) {
      return {Outcome::kConvertError, error.Message()};
    }
    if (i == Index(Field::kL1) && std::isinf(value[i] * kAngularFrequency)) return {Outcome::kOverflow, {}};
  }
  const long double c1 = value[Index(Field::kC1)];
  if (c1 == 0) return {Outcome::kZeroDivide, {}};
  if (std::isinf(c1 * kAngularFrequency) || std::isinf(kMicrofaradScale / (c1 * kAngularFrequency)))
    return {Outcome::kOverflow, {}};
  return {};
}

void CheckOne(const BenchInput& input) {
  const Result result = RunOnce(input);
  const std::string outcome =
      std::string(Name(result.outcome)) + (result.message.empty() ? "" : " " + Quote(result.message));

  // The flag and the lamps are set before the recalculation, whatever it gives.
  bool on = input.switched_on;
  if (input.event == Event::Button1Click) on = true;
  if (input.event == Event::Button2Click) on = false;
  Check(result.poweron == (on ? 1 : 0), "power flag " + std::to_string(result.poweron) + " after " + outcome);
  const bool pressed = on || input.event == Event::Button2Click;
  const std::array<bool, 2> lamps = {on, pressed && !on};
  Check(result.lamps == lamps, "lamps wrong after " + outcome);

  std::size_t written = 0;
  while (written < kSentinels.size() && result.labels[written] != kSentinels[written]) ++written;
  for (std::size_t i = written; i < kSentinels.size(); ++i)
    Check(result.labels[i] == kSentinels[i],
          std::string("label ") + kReadingNames[i] + " written after an unwritten one, outcome " + outcome);
  if (result.outcome == Outcome::kReadings)
    Check(written == kSentinels.size(), "readings without all five labels written");
  if (result.outcome == Outcome::kConvertError || result.outcome == Outcome::kZeroDivide)
    Check(written == 0, outcome + " after " + std::to_string(written) + " labels were written");

  const Foreseen foreseen = Foresee(input);
  if (foreseen.error) {
    Check(result.outcome == *foreseen.error, std::string("expected ") + Name(*foreseen.error) + ", got " + outcome);
    Check(result.message == foreseen.message || foreseen.message.empty(),
          "expected the message " + Quote(foreseen.message) + ", got " + outcome);
  } else {
    Check(result.outcome != Outcome::kConvertError, "every field reads, yet " + outcome);
  }

  SetDecimalSeparator(input.separator);
  const std::string voltage = on ? std::to_string(input.position[Index(Slider::kVoltage)]) : "0";
  for (std::size_t i = 0; i < written; ++i) {
    const std::string& text = result.labels[i];
    const std::string where = std::string("label ") + kReadingNames[i] + " " + Quote(text) + ", outcome " + outcome;
    if (i == 0) Check(text == voltage, where + ", expected the voltage " + voltage);
    if (!on) Check(text == "0", where + ": the source is off");
    // Magnitudes and the voltage across the rheostat; only P may be negative.
    if (i < 4) Check(text[0] != '-', where + ": negative");
    try {
      ParseParameter(text);
    } catch (const Exception& error) {
      Fail(where + ": does not read back: " + error.Message());
    }
  }

  Check(RunOnce(input) == result, "the same state and event gave a different outcome the second time");
}

}  // namespace
}  // namespace twoport::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<twoport::fuzz::BenchInput> input = twoport::fuzz::DecodeBenchInput(data, size);
  if (input) twoport::fuzz::CheckOne(*input);
  return 0;
}
