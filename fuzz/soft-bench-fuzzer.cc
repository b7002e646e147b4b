// The bench model in the software 80-bit type against the model as built
// (the x87's long double on x86), on the same input: a bench event, the
// reading of each parameter text and the label of a value must come out
// the same, to the byte, the errors and their messages included.
//
// The input is the recalculation fuzzer's (recalculation-input.h). Its
// field texts are also read alone under both separators, every value read
// is formatted as a reading, and so are the input's first ten bytes taken
// as an x87 value, made canonical as the reading fuzzer does.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz/fuzz-check.h"
#include "fuzz/recalculation-input.h"
#include "fuzz/twin-run.h"

TWOPORT_TWIN_RUN_DECLARATIONS(twoport_soft)

namespace twoport::fuzz {
namespace {

std::string Show(const twin_run::BenchRun& run) {
  std::string shown = run.outcome + ", power " + std::to_string(run.poweron) + ", lamps " +
                      std::to_string(run.lamps[0]) + std::to_string(run.lamps[1]) + ", labels";
  for (const std::string& label : run.labels) shown += " " + Quote(label);
  return shown;
}

void CheckFormat(long double value, char separator) {
  if (!std::isfinite(value)) return;  // a Real is finite
  const std::string native = RunFormat(value, separator);
  const std::string soft = twoport_soft::fuzz::RunFormat(value, separator);
  Expect(native == soft, [&] {
    return "reading " + Hex(value) + " with '" + separator + "': x87 " + Quote(native) + ", software " + Quote(soft);
  });
}

void CheckParse(const std::string& text, char separator) {
  const twin_run::ParseRun native = RunParse(text, separator);
  const twin_run::ParseRun soft = twoport_soft::fuzz::RunParse(text, separator);
  auto shown = [](const twin_run::ParseRun& run) {
    long double value = 0;
    std::memcpy(&value, run.bits.data(), run.bits.size());
    return run.error.empty() ? Hex(value) : Quote(run.error);
  };
  Expect(native == soft, [&] {
    return "text " + Quote(text) + " with '" + separator + "': x87 " + shown(native) + ", software " + shown(soft);
  });
  if (native.error.empty()) {
    long double value = 0;
    std::memcpy(&value, native.bits.data(), native.bits.size());
    CheckFormat(value, separator);
  }
}

// The first ten bytes as an x87 value; the encodings the FPU never
// produces (unnormals, pseudo-denormals) made canonical.
long double LeadingValue(const std::uint8_t* data) {
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
  std::memcpy(&significand, data, sizeof significand);
  std::memcpy(&sign_exponent, data + sizeof significand, sizeof sign_exponent);
  constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  significand = (sign_exponent & 0x7fff) == 0 ? significand & ~kIntegerBit : significand | kIntegerBit;
  long double value = 0;
  std::memcpy(&value, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<char*>(&value) + sizeof significand, &sign_exponent, sizeof sign_exponent);
  return value;
}

}  // namespace
}  // namespace twoport::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace twoport::fuzz;
  const std::optional<twin_run::BenchRun> native = RunBench(data, size);
  const std::optional<twin_run::BenchRun> soft = twoport_soft::fuzz::RunBench(data, size);
  Check(native.has_value() == soft.has_value(), "one build decoded the input, the other did not");
  if (!native) return 0;
  Expect(*native == *soft, [&] { return "the bench event: x87 " + Show(*native) + "; software " + Show(*soft); });
  const std::optional<BenchInput> input = DecodeBenchInput(data, size);
  for (const std::optional<std::string>& text : input->fields) {
    if (!text) continue;
    CheckParse(*text, ',');
    CheckParse(*text, '.');
  }
  if (size >= 10) {
    CheckFormat(LeadingValue(data), ',');
    CheckFormat(LeadingValue(data), '.');
  }
  return 0;
}
