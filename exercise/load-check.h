// Table 5: the check under load. For a row under load, U2 is the real
// reference and I2 is in phase with it (Rн is a resistance); from side 1
// U1 = A·U2 + B·I2, I1 = C·U2 + D·I2; fed from side 2, A and D swap. With C0
// the line current adds jb0·U1. P = Re(U1·conj I1); η = U2·I2/P with the
// measured P. Each calculated reading beside its meter.
//   the default bench at Rн = 100 Ω, coefficients from the four tests
//     -> U1, I1, P within about 1 % of V1, A1, W
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "exercise/coefficients.h"
#include "exercise/derived-value.h"
#include "exercise/protocol-record.h"

namespace twoport {

inline constexpr char kZeroPower[] = TWOPORT_TRANSLATABLE("twoport::Derivation", "P равна нулю");
inline constexpr char kZeroMeasured[] = TWOPORT_TRANSLATABLE("twoport::Derivation", "показание равно нулю");

// A calculated reading beside the meter. difference_percent is
// δ = (calculated − measured)/measured·100.
struct CheckedReading {
  Known<double> measured;
  Known<double> calculated;
  Known<double> difference_percent;
  std::string label{};  // the meter's label as the bench showed it: "282,35"
};

struct LoadCheck {
  std::size_t row = 0;  // index into the records
  Connection connection = Connection::kDirect;
  std::int32_t rheostat = 0;  // Rн, Ω
  CheckedReading U1, I1, P;
  char separator = '.';      // the labels'
  Known<double> efficiency;  // 0..1
};

// record: the row at index; same_elements: whether its fields are the newest
// record's (the calculated readings are unknown with kOtherElements if not).
LoadCheck LoadCheckOf(std::size_t index, const ProtocolRecord& record, bool same_elements, const Known<Abcd>& measured);

}  // namespace twoport
