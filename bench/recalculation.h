// One recalculation of the bench as values: what it read, the phasors of the
// state it found, the label texts it wrote and how it ended. Any window can
// observe these (RecalculationObserver); the label texts are one view of
// them, and nothing needs to read a label back or run the model again.
//
// With the initial fields "26", "0,2", "44", "90", the load closed, 100 V:
//   inputs.elements    -> R1 26, L1 0.2, R2 44, C1 90
//   phasors.U1         -> 100 + j0 (U1 is the reference)
//   phasors.I1         -> 0.837… − j0.871… (lagging: negative imaginary part)
//   labels             -> "100", "1,21", "35,86", "0,36", "83,71"
//   error              -> nothing
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <optional>
#include <string>

namespace twoport {

// What the bench's controls are, named by the model. The window keeps its
// own object names (r1in, hhcheck, U1track, Label7, Shape1) on its widgets.
enum class Field { kR1, kL1, kR2, kC1 };                    // the fields "R1", "L1", "R", "C1"
enum class Switch { kShortCircuit, kLoad, kC0, kReverse };  // kReverse: the reverse-connection box
enum class Slider { kVoltage, kRheostat };
enum class Reading { kU1, kI1, kU2, kI2, kP };  // in the order they are written
enum class Lamp { kOn, kOff };                  // green, red

inline constexpr std::size_t kFieldCount = 4;
inline constexpr std::size_t kSwitchCount = 4;
inline constexpr std::size_t kSliderCount = 2;
inline constexpr std::size_t kReadingCount = 5;

template <typename Enum>
constexpr std::size_t Index(Enum e) {
  return static_cast<std::size_t>(e);
}

enum class Connection { kDirect, kReverse };

// The two-port's elements as parsed: R1 and R2 in Ω, L1 in H, C1 in µF.
struct Elements {
  long double R1 = 0, L1 = 0, R2 = 0, C1 = 0;
};

// What a recalculation read, in its own order. After a fault the inputs
// hold what was read before it; the rest keep these defaults.
struct RecalculationInputs {
  Connection connection = Connection::kDirect;
  char separator = '.';                        // the one the texts were read and written with
  std::array<std::string, kFieldCount> texts;  // as typed, in Field order
  std::optional<Elements> elements;            // once all four texts are numbers
  bool short_circuit = false, load = false, c0 = false;
  std::optional<std::int32_t> rheostat;  // not read under a short circuit
  // Where the rheostat's slider stands, for a protocol row: the position
  // read, or under a short circuit the one read after the readings were
  // written. Nothing before the load rule or after a failed recalculation.
  std::optional<std::int32_t> rheostat_position;
  std::optional<std::int32_t> voltage;  // not read with the source off
  bool power_on = false;
};

// What stopped a failed recalculation, by the error's class (bench/errors.h).
enum class ErrorKind { kConvert, kInvalidOp, kZeroDivide, kOverflow, kOther };

using Phasor = std::complex<long double>;

// The complex voltages (V) and currents (A) of one state, U1 on the
// positive real axis, a lagging current with a negative imaginary part.
// I1 is the line current (ammeter A1), Iin the two-port's own input
// current, I1 = Iin + IC0. U2 is what V2 reads: Rн·I2 with the load closed,
// the voltage across R2 with it open. All zero with the source off.
struct Phasors {
  Phasor U1, I1, Iin, IC0, UR1, UL1, UR2, IR2, UC1, U2, I2;
};

struct Recalculation {
  RecalculationInputs inputs;
  Phasors phasors;                                // of a successful recalculation only
  std::array<std::string, kReadingCount> labels;  // written, in Reading order; after a fault the earlier ones
  std::size_t labels_written = 0;
  std::optional<std::string> error;          // the error box text of the fault that stopped it
  ErrorKind error_kind = ErrorKind::kOther;  // with an error only
  // With an error: the field it came from, a text that is not a number or
  // C1 whose reactance could not be formed; nothing for a later fault.
  std::optional<Field> error_field;

  bool succeeded() const { return !error.has_value(); }
};

class Bench;

// Told of every recalculation, once, after it succeeded or failed and
// before its error leaves the event operation. Must not throw. Watches one
// bench at a time (Bench::AddObserver); whichever of the two goes first, the
// other is let go.
class RecalculationObserver {
 public:
  virtual void Recalculated(const Recalculation& recalculation) noexcept = 0;

  // The bench watched, or nothing (never added, removed, or gone).
  Bench* observed() const { return observed_; }

 protected:
  RecalculationObserver() = default;
  RecalculationObserver(const RecalculationObserver&) = delete;
  RecalculationObserver& operator=(const RecalculationObserver&) = delete;
  ~RecalculationObserver() { StopObserving(); }

  // Leaves the bench watched, if any (defined with Bench).
  void StopObserving() noexcept;

 private:
  friend class Bench;
  Bench* observed_ = nullptr;
};

}  // namespace twoport
