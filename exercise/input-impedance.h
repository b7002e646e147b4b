// Table 2: the input impedance of each test from the meters of its row
// without C0, and the sign of φ from its row with C0 (the C0 test).
//
// On the default elements (26, 0,2, 44, 90) at 100 V:
//   1хх: z 94.34 Ω from "100" / "1,06" (ideally |70 + j62.8| = 94.04 Ω), type L
//   2хх: type C (ideally 44 − j35.39 Ω)
//   ImpedanceCheckOf(…) -> Z1хх/Z2хх and Z1кз/Z2кз within about 0.4 %
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>

#include "exercise/derived-value.h"
#include "exercise/protocol-record.h"
#include "exercise/row-selection.h"

namespace twoport {

inline constexpr char kC0ConditionFails[] =
    TWOPORT_TRANSLATABLE("twoport::Derivation", "условие b0 < 2|b| не выполнено: знак φ не определить");
inline constexpr char kAdmittancesAgree[] =
    TWOPORT_TRANSLATABLE("twoport::Derivation", "проводимости с C0 и без C0 совпадают в пределах округления");
inline constexpr char kZeroReading[] = TWOPORT_TRANSLATABLE("twoport::Derivation", "I1 или U1 равны нулю");

// One row of table 2: a test's input impedance from the meters U1, I1, P of
// its row without C0, with the sign of φ from the row with C0.
//   z = U1/I1, cos φ = P/(U1·I1) clamped to [−1, 1], |φ| = arccos(cos φ),
//   R = z·cos φ, |X| = z·sin|φ|; y = I1/U1, |b| = y·sin|φ|.
// The sign: y with C0 smaller -> L (φ > 0), larger -> C (φ < 0); unknown when
// there is no C0 row, b0 >= 2|b|, or |y − y0| is within the bound the
// readings' rounding gives (±kReadingHalfStep on each of U1, I1 of both rows).
// Where the sign is unknown so and the magnitudes are known, a sign set by
// hand gives it, marked sign_by_hand; where the C0 test tells the sign, a
// sign set by hand is not used: the measurement wins.
//   1кз of R1 30, L1 0,1, R 50, C1 50 at 100 V: y 1,63 and y0 1,62 agree,
//   by hand kInductive -> type L, phi = +abs_phi, sign_by_hand
struct InputImpedance {
  TestKind test = TestKind::k1xx;
  std::optional<std::size_t> row;     // index into the records: the row without C0
  std::optional<std::size_t> c0_row;  // the row with C0
  Known<double> z;                    // Ω
  Known<double> cos_phi;
  Known<double> abs_phi;        // degrees, 0..180
  Known<double> R;              // Ω
  Known<double> abs_X;          // Ω
  Known<double> admittance;     // I1/U1 without C0, S
  Known<double> admittance_c0;  // I1/U1 with C0, S
  Known<double> susceptance;    // |b|, S
  Known<double> power;          // P without C0, W
  Known<double> power_c0;       // P with C0, W: C0 takes no active power, so the same
  Known<Reactance> type;        // L or C; the reason when the sign is unknown
  Known<double> phi;            // degrees, signed: > 0 inductive
  Known<double> X;              // Ω, signed
  Known<Complex> Z;             // R + jX, Ω
  bool sign_by_hand = false;    // type, phi, X and Z follow the sign the student set
  std::string c0_reason;        // with sign_by_hand: why the C0 test could not tell
};

// elements: the newest record's; rows: the test's (SelectRows); by_hand:
// the sign the student set for this test, if any.
InputImpedance InputImpedanceOf(TestKind test, const TestRows& rows, std::span<const ProtocolRecord> records,
                                const Known<Elements>& elements, std::optional<Reactance> by_hand = std::nullopt);

// Whether any of `tests` takes its sign from the student's hand:
//   {1хх by hand} and {k1xx, k2xx, k2kz} -> "1хх"; none -> "".
// The names (TestKindText) joined with ", ".
std::string SetByHandAmong(const std::array<InputImpedance, 4>& impedances, std::initializer_list<TestKind> tests);

// The impedance of a test as an input of later quantities: Z, or unknown with
// "Z1хх неизвестно: <the reason>".
Known<Complex> InputOf(const InputImpedance& in);

// The check of the measurements: Z1хх/Z2хх = Z1кз/Z2кз.
// difference_percent = |open − short| / |short| · 100.
struct ImpedanceCheck {
  Known<Complex> open_ratio;   // Z1хх/Z2хх
  Known<Complex> short_ratio;  // Z1кз/Z2кз
  Known<double> difference_percent;
};

// impedances in kFourTests order.
ImpedanceCheck ImpedanceCheckOf(const std::array<InputImpedance, 4>& impedances);

}  // namespace twoport
