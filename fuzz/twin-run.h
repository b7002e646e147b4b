// One input run through the bench model, its outcome in plain standard
// types, so that two builds of the model in one program can be compared:
// twin-run.cc is compiled once with the model as built (namespace twoport)
// and once more with the software 80-bit type, its namespace renamed to
// twoport_soft (fuzz/CMakeLists.txt), and soft-bench-fuzzer.cc calls both.
//
//   twoport::fuzz::RunBench(data, size) == twoport_soft::fuzz::RunBench(data, size)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace twin_run {

// The error's class and message, or "readings"; the labels, the power flag
// and the lamps after the event.
struct BenchRun {
  std::string outcome;
  std::array<std::string, 5> labels;
  int poweron = 0;
  std::array<bool, 2> lamps{};
  bool operator==(const BenchRun&) const = default;
};

// A parameter text read: the value's ten bytes, or the error's message.
struct ParseRun {
  std::array<unsigned char, 10> bits{};
  std::string error;
  bool operator==(const ParseRun&) const = default;
};

}  // namespace twin_run

// The same declarations in the namespace of either build.
#define TWOPORT_TWIN_RUN_DECLARATIONS(name)                                                   \
  namespace name::fuzz {                                                                      \
  /* The recalculation fuzzer's input (recalculation-input.h); nothing if it is too short. */ \
  std::optional<twin_run::BenchRun> RunBench(const std::uint8_t* data, std::size_t size);     \
  twin_run::ParseRun RunParse(std::string_view text, char separator);                         \
  /* FormatReading of a finite value, or the error's class. */                                \
  std::string RunFormat(long double value, char separator);                                   \
  }

TWOPORT_TWIN_RUN_DECLARATIONS(twoport)
