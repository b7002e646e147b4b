// Element sets for a group of students, each with its key, drawn the same
// on every machine: SplitMixGenerator and DrawBetween (bench/random.h), the
// values in this order for each attempt: R1, L1, R, C1.
//
//   DrawVariants(3, 1, 100, ',')
//     -> three sets, the first R1 "13", L1 "0,25", R "29", C1 "90" (the seed's
//        first draw, 54, 0,3, 86, 200, has A 2,03 % off and is drawn again); each with
//        the readings of 1хх, 1кз, 2хх, 2кз without C0 at 100 V and A, B, C, D
//   DrawVariants(1, 1, 0, ',') -> throws VariantsError: at 0 V no C0 test
//        tells a sign
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "exercise/derivation.h"
#include "tools/readings-options.h"

namespace twoport {

// The ranges where the exercise works, in steps: lowest, highest, step, and
// the decimals of a step's unit (L1 in hundredths of a henry).
struct ElementRange {
  std::int64_t lowest, highest, step;
  int decimals;
};
inline constexpr std::array<ElementRange, kFieldCount> kVariantRanges = {{
    {10, 60, 1, 0},   // R1, Ω
    {5, 50, 1, 2},    // L1, 0,05..0,50 H
    {20, 100, 1, 0},  // R, Ω
    {20, 200, 5, 0},  // C1, µF
}};
// A set whose C0 test leaves some sign unknown, or whose coefficients
// derived from the readings at 100 V (rounded to hundredths, as the meters
// show them) stray more than kMaxDeviationPercent from the exact ones, is
// drawn again, this many times at most for one variant. An ill-conditioned
// set (R1 12, L1 0,47, R 32, C1 20: B 15 % off) would fail an honest student.
inline constexpr int kMaxDrawsPerVariant = 1000;
inline constexpr double kMaxDeviationPercent = 2;
// The voltage the conditioning is judged at: the exercise's.
inline constexpr std::int32_t kConditionVoltage = 100;

class VariantsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Variant {
  std::size_t n = 0;                                               // from 1
  std::array<std::string, kFieldCount> fields;                     // R1, L1, R, C1 as a student types them
  std::array<std::array<std::string, kReadingCount>, 4> readings;  // the tests without C0, kFourTests order
  Abcd exact;
  Abcd measured;  // derived from the readings of the eight rows (with C0 too)
  // The largest |measured − exact|/|exact| of A, B, C, D in %, the readings
  // taken at kConditionVoltage whatever `voltage` the sheet shows.
  double worst_percent = 0;
};

// The largest deviation in % of A, B, C, D derived from the key's eight
// rows at kConditionVoltage; nothing when some sign or coefficient cannot
// be derived there.
//   WorstDeviation({"26", "0.2", "44", "90"}) -> about 0.3
//   WorstDeviation({"12", "0.47", "32", "20"}) -> about 15
std::optional<double> WorstDeviation(const std::array<std::string, kFieldCount>& fields, char separator = '.');

// `units` of 10^-decimals with the separator, trailing zeros dropped:
//   ElementText(5, 2, ',') -> "0,05"   ElementText(50, 2, ',') -> "0,5"   ElementText(37, 0, ',') -> "37"
std::string ElementText(std::int64_t units, int decimals, char separator);

// Draws `count` sets from `seed`, the readings at `voltage`, the texts with
// `separator`. Throws VariantsError when kMaxDrawsPerVariant draws in a row
// give no set whose four signs are all known at `voltage` and whose worst
// deviation is within kMaxDeviationPercent.
std::vector<Variant> DrawVariants(std::int32_t count, std::uint64_t seed, std::int32_t voltage, char separator);

// The variant numbered `n` of these element texts (with `separator`), as
// DrawVariants gives a drawn one; nothing when the bench cannot give the
// readings or a coefficient is not derived.
std::optional<Variant> VariantOfFields(const std::array<std::string, kFieldCount>& fields, std::size_t n,
                                       std::int32_t voltage, char separator);

// text: a heading with the seed and U1, then a block a variant:
//         Вариант 1: R1 = 13 Ом, L1 = 0,25 Гн, R = 29 Ом, C1 = 90 мкФ
//           1хх: U1 = 100 В, I1 = 1,12 А, U2 = 32,57 В, I2 = 0 А, P = 52,98 Вт
//           …
//           A = 1,448 + j2,707 (по показаниям 1,448 + j2,721)
//           …
//           наибольшее отклонение A, B, C, D по показаниям при 100 В: 0,4453 %
// csv:  n,R1,L1,R,C1,1хх_U1,…,2кз_P,A_re,A_im,…,D_im,A_measured_re,…,D_measured_im,worst_percent
//       one row a variant, the exact coefficients at full precision, the
//       measured ones and the worst deviation with 4 digits, with the separator;
// json: {"seed": 1, "u1": 100, "c0": false, "variants": [{"n": 1, "elements": {"R1": "13", …},
//        "tests": [{"test": "1хх", "U1": "100", …}, …], "exact": {"A": {"re": …, "im": …}, …},
//        "measured": {…} (4 digits), "worst_percent": 1.91}, …]}. The exact coefficients are formed in
//        real arithmetic, so every compiler and library prints the same sheet.
void WriteVariants(const std::vector<Variant>& variants, std::uint64_t seed, std::int32_t voltage, char separator,
                   OutputFormat format, std::ostream& out);

}  // namespace twoport
