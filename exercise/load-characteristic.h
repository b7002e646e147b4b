// The load characteristic of the two-port: what the rows under load of one
// connection measured, beside what the coefficients predict over the whole
// rheostat.
//
// Measured: every row under load (load closed, short circuit open) with the
// source on, without C0 (C0 adds its current to I1 and the curves would not
// hold for it) and with the newest record's element values, read with
// ParseParameter(label, record.separator):
//   (I2, U2), (I2, I1) and (Rн, η = U2·I2/P); η only where P is not zero.
// Predicted: at the U1 of the newest of those rows, for Rн from 0 to
// kMaxSliderPosition Ω in steps of kLoadCurveStep Ω (the rheostat's range),
// from the coefficients A, B, C, D derived from the four tests and, apart,
// from the exact ones of the element values. Fed from side 1
//   U2 = U1/(A + B/Rн), I2 = U2/Rн, I1 = C·U2 + D·I2, P = Re(U1·conj I1);
// fed from side 2 A and D swap. At Rн = 0: U2 = 0, I2 = U1/B.
// η = U2·I2/P (0 at Rн = 0).
//
// Example: elements 26 Ω, 0,2 H, 44 Ω, 90 µF (A 1.591 + j1.427,
// B 76.51 + j6.505 Ω, C 0.02273 S, D 1 − j0.8042), direct, U1 = 100 V:
//   PredictLoadPoint(abcd, kDirect, 100, 100) -> U2 35.86 V, I2 0.3586 A,
//                                                I1 1.208 A, η 0.1536
//   PredictLoadPoint(abcd, kDirect, 100, 0)   -> U2 0, I2 1.302 A, η 0
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "exercise/derivation-tables.h"
#include "exercise/derivation.h"
#include "exercise/protocol-record.h"

namespace twoport {

inline constexpr std::int32_t kLoadCurveStep = 1;  // Ω between two predicted points

// One row under load as measured.
struct MeasuredLoadPoint {
  std::size_t row = 0;                           // index into the records
  std::int32_t rheostat = 0;                     // Rн, Ω
  double U1 = 0, I1 = 0, U2 = 0, I2 = 0, P = 0;  // V, A, W
  Known<double> efficiency;                      // U2·I2/P; unknown with kZeroPower
};

// One point of a predicted curve.
struct PredictedLoadPoint {
  double rheostat = 0;                   // Rн, Ω
  double U2 = 0, I2 = 0, I1 = 0, P = 0;  // V, A, W: moduli
  double efficiency = 0;                 // U2·I2/P
};

struct LoadCurve {
  Known<std::vector<PredictedLoadPoint>> points;  // Rн ascending; the reason when not predicted
};

struct LoadCharacteristic {
  Connection connection = Connection::kDirect;
  std::vector<MeasuredLoadPoint> measured;  // in record order
  double U1 = 0;                            // V, of the newest measured row: the curves' source voltage
  LoadCurve from_tests;                     // from the coefficients of the four tests
  LoadCurve from_elements;                  // from the element values
};

// Why a curve is missing.
inline constexpr char kNoLoadRows[] = TWOPORT_TRANSLATABLE("twoport::Derivation", "нет строк под нагрузкой без C0");
inline constexpr char kElementsHidden[] = TWOPORT_TRANSLATABLE("twoport::Derivation", "параметры элементов скрыты");

// The point at Rн (Ω, >= 0) fed at U1 (V) through `abcd`. Fed from side 2
// (kReverse) A and D swap. Unknown P (zero) gives η = 0.
PredictedLoadPoint PredictLoadPoint(const Abcd& abcd, Connection connection, double u1, double rheostat);

// The characteristic of both connections, direct first, from the rows
// under load of `derivation` (Derive(records)). Never throws; rows
// whose texts do not read are left out. A curve is unknown with kNoLoadRows
// without measured rows, else with the coefficients' reason ("A неизвестно: …").
// A hidden variant (kHidden) has no curve from the element values: unknown
// with kElementsHidden, as it would tell them.
std::array<LoadCharacteristic, 2> LoadCharacteristics(std::span<const ProtocolRecord> records,
                                                      const Derivation& derivation,
                                                      ElementColumns elements = ElementColumns::kShown);

}  // namespace twoport
