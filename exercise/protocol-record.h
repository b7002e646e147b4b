// One row of the measurement protocol: the bench's state at one successful
// recalculation, as the student saw it, and a note.
//
// The test a row belongs to follows from its switches and connection and is
// never stored:
//   direct,  load open                        -> 1хх
//   direct,  load closed, short circuit closed -> 1кз
//   reverse, load open                        -> 2хх
//   reverse, load closed, short circuit closed -> 2кз
//   load closed, short circuit open           -> under load at Rн = rheostat Ω
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bench/circuit-constants.h"
#include "bench/memory-bench.h"
#include "bench/recalculation.h"

namespace twoport {

struct ProtocolRecord {
  Connection connection = Connection::kDirect;
  bool c0 = false;
  bool load = false;
  bool short_circuit = false;
  std::int32_t voltage = 0;  // slider positions 0..180
  std::int32_t rheostat = 0;
  bool power_on = true;
  char separator = '.';                           // '.' or ','
  std::array<std::string, kFieldCount> fields;    // R1, L1, R, C1 as typed
  std::array<std::string, kReadingCount> labels;  // U1, I1, U2, I2, P as shown
  std::string note;

  bool operator==(const ProtocolRecord&) const = default;
};

enum class TestKind { k1xx, k1kz, k2xx, k2kz, kUnderLoad };

TestKind TestOf(const ProtocolRecord& record);

// The character of a test's input: φ > 0 inductive (L), φ < 0 capacitive (C).
enum class Reactance { kInductive, kCapacitive };

// The signs of φ the student set by hand, one a test in the order 1хх, 1кз,
// 2хх, 2кз (kFourTests); nothing where none was set. They count only where
// the C0 test cannot tell the sign (InputImpedanceOf).
//   HandSigns{Reactance::kInductive, {}, {}, {}} -> 1хх taken as inductive
using HandSigns = std::array<std::optional<Reactance>, 4>;

// "1хх", "1кз", "2хх", "2кз"; "под нагрузкой" for kUnderLoad (UTF-8). The
// name in the command line's machine output: never translated.
std::string_view TestKindName(TestKind test);

// The name as a person reads it: TestKindName in the translation in force
// (bench/translation.h); "1OC", "1SC", "2OC", "2SC", "under load" in English.
std::string TestKindText(TestKind test);

// TestKindText, or "Rн = 100 Ом" under load ("RL = 100 Ω" in English).
std::string TestName(const ProtocolRecord& record);

// The measurement table's texts of a row: the connection, "прямое" or
// "обратное" (translated: "direct", "reverse"); Rн, "∞" with the load open,
// "0" under a short circuit, else the rheostat's position ("100").
std::string ConnectionName(Connection connection);
std::string LoadResistanceText(const ProtocolRecord& record);

// The row of a successful recalculation, with an empty note. The rheostat
// is where its slider stood, under a short circuit too
// (inputs.rheostat_position). With the source off the voltage was not read
// and the row holds 0, the voltage the meters saw. Precondition:
// recalculation.succeeded().
//   RecordOf(RunState({.load = true, .short_circuit = true, .voltage = 100, .rheostat = 120}))
//     -> direct, load 1, short 1, voltage 100, rheostat 120, labels "100", "1,67", "0", "1,3", "120,9"
ProtocolRecord RecordOf(const Recalculation& recalculation);

// Why the last recalculation cannot become a row of a protocol that holds
// `rows` rows already, the first reason in this order: nothing recalculated
// yet (`last` null), the recalculation stopped by an error, the source off,
// the source on at 0 V (a row of zeros would take a test's place), the
// protocol full (kMaxProtocolRows, exercise/protocol-file.h). Nothing
// when it can; RecordRefusalText words the reason.
//   RecordRefusalOf(nullptr, 0)                                 -> kNothingYet
//   RecordRefusalOf(&RunState({.power_on = false}), 0)          -> kSourceOff
//   RecordRefusalOf(&RunState({.voltage = 0}), 0)               -> kZeroVoltage
//   RecordRefusalOf(&RunState({.voltage = 100}), 3)             -> nothing
enum class RecordRefusal { kNothingYet, kFailed, kSourceOff, kZeroVoltage, kFull };
std::optional<RecordRefusal> RecordRefusalOf(const Recalculation* last, std::size_t rows);

// The refusal as the student reads it, for the window, the page and the
// command line alike, in the translation in force (context ProtocolBook);
// `error_box_text` is the failed recalculation's box text.
//   kSourceOff -> "Источник выключен: показания не записаны. Включите источник кнопкой ON"
//   kFailed, "Floating point division by zero."
//     -> "Последний пересчёт остановлен ошибкой «Floating point division by zero.»: показания не записаны. …"
//   kFull      -> "В протоколе уже 100000 строк: больше в один файл не входит"
std::string RecordRefusalText(RecordRefusal refusal, std::string_view error_box_text = {});

// The bench state that gives the row's readings again, with its separator:
// for a row RecordOf made, RunState(StateOf(row)).labels == row.labels.
BenchState StateOf(const ProtocolRecord& record);

}  // namespace twoport
