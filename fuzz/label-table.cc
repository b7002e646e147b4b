// Prints the outcome of many pseudo-random bench events, one line each, so
// builds at different optimisation levels and with different compilers can
// be compared: every label text must come out the same.
//
//   twoport-label-table [states] [seed]   (defaults 5000 and 1)
//
// Each line: the state (separator, boxes, power, event, sliders, the four
// field texts), then the outcome and the five labels, separated by tabs.
// The generator is hand-written so that every build draws the same states.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/errors.h"
#include "bench/memory-bench.h"
#include "bench/random.h"
#include "fuzz/recalculation-input.h"

namespace twoport::fuzz {
namespace {

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : random_(seed) {}
  std::uint64_t Below(std::uint64_t n) { return DrawBelow(random_, n); }
  bool Chance(std::uint64_t one_in) { return Below(one_in) == 0; }

 private:
  SplitMixGenerator random_;
};

std::string Digits(Generator& random, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random.Below(10));
  return digits;
}

// A value of the size a student would type: R1 and R up to 200 Ω, L1 up
// to 2 H, C1 up to 500 µF, with up to three decimals.
std::string PlausibleText(Generator& random, std::size_t field, char separator) {
  constexpr std::uint64_t kWholeLimit[4] = {200, 2, 200, 500};
  std::string text = std::to_string(random.Below(kWholeLimit[field] + 1));
  if (!random.Chance(3)) text += separator + Digits(random, 1 + static_cast<int>(random.Below(3)));
  return text;
}

// Mostly plausible parameters, with now and then a zero, a sign, an
// exponent or a value large or small enough to reach the error paths.
std::string FieldText(Generator& random, std::size_t field, char separator) {
  if (!random.Chance(4)) return PlausibleText(random, field, separator);
  if (random.Chance(40)) return "0";
  if (random.Chance(80)) return std::string("1") + separator + "2" + separator;  // not a number
  std::string text;
  if (random.Chance(8)) text += '-';
  text += Digits(random, 1 + static_cast<int>(random.Below(4)));
  if (random.Chance(2)) text += separator + Digits(random, static_cast<int>(random.Below(7)));
  if (random.Chance(6)) {
    text += random.Chance(2) ? "E-" : "E";
    text += std::to_string(random.Below(random.Chance(4) ? 40 : 8));
  }
  return text;
}

void PrintOne(std::uint64_t index, Generator& random) {
  BenchInput input;
  input.separator = random.Chance(2) ? ',' : '.';
  for (bool& box : input.checked) box = random.Chance(2);
  input.switched_on = !random.Chance(8);
  input.event = static_cast<Event>(random.Below(kEventCount));
  for (std::int32_t& slider : input.position) slider = static_cast<std::int32_t>(random.Below(kSliderPositions));
  for (std::size_t i = 0; i < input.fields.size(); ++i)
    if (!random.Chance(3)) input.fields[i] = FieldText(random, i, input.separator);

  MemoryBench bench(BenchState{.separator = input.separator});
  if (input.switched_on) bench.Button1Click();
  bench.SetControls(StateOf(input));
  bench.text.fill("-");

  std::string outcome = "readings";
  try {
    Run(input.event, bench.bench());
  } catch (const Exception& error) {
    outcome = error.Message();
  }

  std::string line = std::to_string(index) + '\t' + input.separator + '\t';
  for (bool box : input.checked) line += box ? '1' : '0';
  line += input.switched_on ? "\ton\t" : "\toff\t";
  line += std::to_string(static_cast<int>(input.event)) + '\t' + std::to_string(input.position[0]) + '\t' +
          std::to_string(input.position[1]);
  for (const std::string& text : bench.field_text) line += '\t' + text;
  line += '\t' + outcome;
  for (const std::string& label : bench.text) line += '\t' + label;
  std::puts(line.c_str());
}

}  // namespace
}  // namespace twoport::fuzz

int main(int argc, char** argv) {
  const std::uint64_t states = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 5000;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  twoport::fuzz::Generator random(seed);
  for (std::uint64_t i = 0; i < states; ++i) twoport::fuzz::PrintOne(i, random);
  return 0;
}
