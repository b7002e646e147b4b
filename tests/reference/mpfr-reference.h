// A second, independent model of the bench's numbers, built on GNU MPFR.
//
// Every value is an MPFR number of 64-bit precision held inside the exponent
// range of the 80-bit extended format, subnormals included, so each MPFR
// operation followed by mpfr_subnormalize is the extended operation rounded
// to nearest with ties to even. Faults are found by looking at operands and
// results (0/0, x/0, the root of a negative number, an infinite result), not
// by the host's floating-point unit. Decimal texts are converted by MPFR
// itself and digits are produced by exact integer arithmetic (GMP), so no
// part of this model shares code or algorithms with bench/.
//
//   Fault("Floating point overflow")  for  ReferenceRecalculate on R1 = 1E2467
//   ReferenceParse("-,5", ',')        ->  -0.5
//   ReferenceFormatGeneral(1e15, '.') ->  "1E15"
#pragma once

#include <mpfr.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace twoport::reference {

// The exponent range of the 80-bit format in MPFR's convention
// (x = m * 2^e with 1/2 <= m < 1): the largest finite value lies below
// 2^16384, the smallest subnormal is 2^-16445 = 2^-1 * 2^-16444.
inline constexpr mpfr_prec_t kExtendedPrecision = 64;
inline constexpr mpfr_exp_t kExtendedEmax = 16384;
inline constexpr mpfr_exp_t kExtendedEmin = -16444;
// The same for binary64: below 2^1024, smallest subnormal 2^-1074.
inline constexpr mpfr_prec_t kDoublePrecision = 53;
inline constexpr mpfr_exp_t kDoubleEmax = 1024;
inline constexpr mpfr_exp_t kDoubleEmin = -1073;

enum class FaultKind { kConvertError, kInvalidOp, kZeroDivide, kOverflow };

// What the reference raises instead of the bench's error classes.
struct Fault {
  FaultKind kind;
  std::string message;
};

// Puts an exponent range in force for its lifetime.
class RangeGuard {
 public:
  RangeGuard(mpfr_exp_t emin, mpfr_exp_t emax);
  ~RangeGuard();
  RangeGuard(const RangeGuard&) = delete;
  RangeGuard& operator=(const RangeGuard&) = delete;

 private:
  mpfr_exp_t saved_emin_;
  mpfr_exp_t saved_emax_;
};

// Puts the extended exponent range in force for its lifetime.
class ExtendedRange : public RangeGuard {
 public:
  ExtendedRange() : RangeGuard(kExtendedEmin, kExtendedEmax) {}
};

// One extended value. Operations below throw Fault; underflow and inexact
// results are no faults.
class Extended {
 public:
  Extended();
  explicit Extended(long double exact);
  Extended(const Extended& other);
  Extended& operator=(const Extended& other);
  ~Extended();

  mpfr_ptr get() { return value_; }
  mpfr_srcptr get() const { return value_; }
  long double ToLongDouble() const;  // exact: the value is an extended one

 private:
  mpfr_t value_;
};

Extended operator+(const Extended& a, const Extended& b);
Extended operator-(const Extended& a, const Extended& b);
Extended operator*(const Extended& a, const Extended& b);
Extended operator/(const Extended& a, const Extended& b);
Extended operator-(const Extended& a);
Extended SquareRoot(const Extended& a);

// The extended value nearest to a decimal text that MPFR reads, such as
// "-1234e-27". Overflow gives an infinity, underflow a subnormal or zero.
Extended NearestExtended(const char* decimal);

// A field text read by the grammar alone: +-digits * 10^power, or nullopt
// when the text is not a number.
//   " -1,25E+3 " with "," -> {negative, "125", 1}
struct ScannedNumber {
  bool negative = false;
  std::string digits;  // whole and fraction digits together, maybe empty
  std::int64_t power = 0;
};
std::optional<ScannedNumber> ScanParameter(std::string_view text, char separator);

// The bench's number rules, written from their description:
// a field text -> extended value, or Fault(kConvertError).
Extended ReferenceParse(std::string_view text, char separator);
// x -> whole hundredths as a double (bits compared); Fault(kInvalidOp) from
// 2^63 hundredths on.
double ReferenceRoundToHundredths(double x);
// v -> text with 15 significant digits.
std::string ReferenceFormatGeneral(long double v, char separator);
// A reading -> its label text; Fault(kOverflow) beyond the double range.
std::string ReferenceFormatReading(const Extended& reading, char separator);

// The model step of either connection: the input impedance, the middle
// node's impedance and the load-side branch's magnitude.
struct ReferenceImpedances {
  Extended Rin, Xin, Rm, Xm, Zb;
};
ReferenceImpedances ReferenceModelStep(bool reverse, const Extended& R1, const Extended& XL1, const Extended& R2,
                                       const Extended& XC1, const Extended& Rn);

// The inputs a recalculation reads from the window.
struct BenchInputs {
  std::array<std::string, 4> fields;  // r1in, l1in, rin, c1in
  bool short_circuit = false;         // kzcheck
  bool load = false;                  // hhcheck
  bool c0 = false;                    // c0check
  bool reverse = false;               // obratnoecheck
  std::int32_t voltage = 0;           // U1track
  std::int32_t rheostat = 0;          // rntrack
  bool power_on = false;
};

// What a recalculation leaves: the labels (old texts where it stopped before
// writing them) and the fault that stopped it, if any.
struct Outcome {
  std::array<std::string, 5> labels;  // U1, I1, U2, I2, P
  std::optional<Fault> fault;
  int written = 0;  // labels written, in the order U1, I1, U2, I2, P
};

Outcome ReferenceRecalculate(const BenchInputs& inputs, char separator, const std::array<std::string, 5>& old_labels);

// Messages of the faults, as the error box shows them less its full stop.
std::string ConvertMessage(std::string_view text);
inline constexpr const char* kInvalidOpMessage = "Invalid floating point operation";
inline constexpr const char* kZeroDivideMessage = "Floating point division by zero";
inline constexpr const char* kOverflowMessage = "Floating point overflow";

}  // namespace twoport::reference
