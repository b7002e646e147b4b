// The input format of the recalculation fuzzer, shared with its seeds' tool.
//
//   byte 0   bit 0..3: kzcheck, hhcheck, c0check, obratnoecheck checked
//            bit 4: the source was switched on (ON pressed) before the event
//            bit 5: the decimal separator is "," (else ".")
//   byte 1   the event, modulo the eight in kEvents
//   byte 2   U1track position, modulo 181
//   byte 3   rntrack position, modulo 181
//   then     up to four field texts r1in, l1in, rin, c1in, separated by a 0
//            byte; fields not given keep the window's initial texts.
//
//   "\x32\x00\x64\x64" "26\0" "0,2\0" "44\0" "0"
//     -> load closed, on, comma; ON pressed; 100 V, 100 Ω; C1 = 0
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "bench/circuit-constants.h"
#include "bench/memory-bench.h"

namespace twoport::fuzz {

enum class Event {
  Button1Click,
  Button2Click,
  c0checkClick,
  hhcheckClick,
  kzcheckClick,
  obratnoecheckClick,
  rntrackChange,
  U1trackChange,
};
inline constexpr std::size_t kEventCount = 8;
inline constexpr std::size_t kHeaderBytes = 4;
inline constexpr int kSliderPositions = kMaxSliderPosition + 1;

struct BenchInput {
  std::array<bool, 4> checked{};  // kzcheck, hhcheck, c0check, obratnoecheck
  bool switched_on = false;
  char separator = '.';
  Event event = Event::Button1Click;
  std::array<std::int32_t, 2> position{};            // U1track, rntrack
  std::array<std::optional<std::string>, 4> fields;  // r1in, l1in, rin, c1in
};

// Nothing if the input is shorter than its header.
inline std::optional<BenchInput> DecodeBenchInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes) return std::nullopt;
  BenchInput input;
  for (std::size_t box = 0; box < input.checked.size(); ++box) input.checked[box] = (data[0] >> box) & 1;
  input.switched_on = (data[0] >> 4) & 1;
  input.separator = ((data[0] >> 5) & 1) ? ',' : '.';
  input.event = static_cast<Event>(data[1] % kEventCount);
  input.position = {data[2] % kSliderPositions, data[3] % kSliderPositions};
  std::size_t field = 0;
  std::size_t start = kHeaderBytes;
  while (start <= size && field < input.fields.size()) {
    std::size_t end = start;
    while (end < size && data[end] != 0) ++end;
    if (start == size) break;  // no text left: the rest keep theirs
    input.fields[field++] = std::string(reinterpret_cast<const char*>(data + start), end - start);
    start = end + 1;
  }
  return input;
}

// The bench state the input describes, with its separator.
inline BenchState StateOf(const BenchInput& input) {
  return BenchState{
      .power_on = input.switched_on,
      .load = input.checked[Index(Switch::kLoad)],
      .short_circuit = input.checked[Index(Switch::kShortCircuit)],
      .c0 = input.checked[Index(Switch::kC0)],
      .reverse = input.checked[Index(Switch::kReverse)],
      .voltage = input.position[Index(Slider::kVoltage)],
      .rheostat = input.position[Index(Slider::kRheostat)],
      .fields = {input.fields[0], input.fields[1], input.fields[2], input.fields[3]},
      .separator = input.separator,
  };
}

inline void Run(Event event, Bench& bench) {
  switch (event) {
    case Event::Button1Click:
      bench.Button1Click();
      break;
    case Event::Button2Click:
      bench.Button2Click();
      break;
    case Event::c0checkClick:
      bench.c0checkClick();
      break;
    case Event::hhcheckClick:
      bench.hhcheckClick();
      break;
    case Event::kzcheckClick:
      bench.kzcheckClick();
      break;
    case Event::obratnoecheckClick:
      bench.obratnoecheckClick();
      break;
    case Event::rntrackChange:
      bench.rntrackChange();
      break;
    case Event::U1trackChange:
      bench.U1trackChange();
      break;
  }
}

}  // namespace twoport::fuzz
