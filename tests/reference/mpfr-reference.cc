#include "tests/reference/mpfr-reference.h"

#include <gmp.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace twoport::reference {

namespace {

constexpr char kBlank = ' ';
// Exponent digits are read only while the exponent is below this.
constexpr std::int64_t kExponentDigitLimit = 500;
constexpr unsigned long kAngularFrequency = 314;
constexpr unsigned long kMicrofaradScale = 1000000;
constexpr unsigned long kOpenCircuitResistance = 100000;
// XC0 = 10^5 / 314, rounded once.
constexpr unsigned long kXC0Numerator = 100000;
constexpr int kReadingDigits = 15;
// Digits formed before cutting to the reading's 15: the scaled value lies in
// [10^17, 10^18).
constexpr int kFormedDigits = 18;
constexpr int kFixedLowestExponent = -3;
constexpr int kFixedHighestExponent = 15;

[[noreturn]] void Raise(FaultKind kind, std::string message) { throw Fault{kind, std::move(message)}; }
[[noreturn]] void RaiseInvalidOp() { Raise(FaultKind::kInvalidOp, kInvalidOpMessage); }
[[noreturn]] void RaiseZeroDivide() { Raise(FaultKind::kZeroDivide, kZeroDivideMessage); }
[[noreturn]] void RaiseOverflow() { Raise(FaultKind::kOverflow, kOverflowMessage); }

// An exact GMP integer.
class Integer {
 public:
  Integer() { mpz_init(value_); }
  ~Integer() { mpz_clear(value_); }
  Integer(const Integer&) = delete;
  Integer& operator=(const Integer&) = delete;
  mpz_ptr get() { return value_; }
  std::string Decimal() const {
    std::string text(mpz_sizeinbase(value_, 10) + 2, '\0');
    mpz_get_str(text.data(), 10, value_);
    text.resize(std::strlen(text.c_str()));
    return text;
  }

 private:
  mpz_t value_;
};

// A result just rounded to 64 bits under the extended range becomes the
// extended result: subnormals lose their low bits here, once. Callers form
// the ternary value before the call: the order in which arguments are
// evaluated is unspecified.
Extended Finish(Extended result, int ternary) {
  ternary = mpfr_check_range(result.get(), ternary, MPFR_RNDN);
  mpfr_subnormalize(result.get(), ternary, MPFR_RNDN);
  if (mpfr_inf_p(result.get())) RaiseOverflow();
  return result;
}

Extended FromUnsigned(unsigned long value) {
  Extended result;
  mpfr_set_ui(result.get(), value, MPFR_RNDN);  // exact for the bench's constants
  return result;
}

bool IsZero(const Extended& x) { return mpfr_zero_p(x.get()) != 0; }

// An integer-valued extended number as exact decimal digits, no sign.
std::string IntegerDigits(const Extended& x) {
  Integer integer;
  mpfr_get_z(integer.get(), x.get(), MPFR_RNDN);
  mpz_abs(integer.get(), integer.get());
  return integer.Decimal();
}

// x narrowed to binary64, to nearest with ties to even, subnormals included.
double NarrowToDouble(const Extended& x) {
  mpfr_t narrowed;
  mpfr_init2(narrowed, kDoublePrecision);
  int ternary = mpfr_set(narrowed, x.get(), MPFR_RNDN);
  {
    RangeGuard double_range(kDoubleEmin, kDoubleEmax);
    ternary = mpfr_check_range(narrowed, ternary, MPFR_RNDN);
    mpfr_subnormalize(narrowed, ternary, MPFR_RNDN);
  }
  const bool overflowed = mpfr_inf_p(narrowed) != 0;
  const double result = mpfr_get_d(narrowed, MPFR_RNDN);
  mpfr_clear(narrowed);
  if (overflowed) RaiseOverflow();
  return result;
}

// 10^|k| exactly, in a variable wide enough to hold it: 5^|k| needs fewer
// than 2.33 |k| bits.
void ExactPowerOfTen(mpfr_t power, long k) {
  const unsigned long magnitude = static_cast<unsigned long>(std::labs(k));
  mpfr_init2(power, static_cast<mpfr_prec_t>(3 * magnitude + 64));
  mpfr_ui_pow_ui(power, 10, magnitude, MPFR_RNDN);
}

// m * 10^k rounded once to 64 bits (m / 10^-k for negative k). Runs under
// the widest exponent range, as the power itself may lie beyond the
// extended one; the result, near 10^17, lies well inside it.
Extended ScaledOnce(const Extended& m, long k) {
  RangeGuard wide(mpfr_get_emin_min(), mpfr_get_emax_max());
  mpfr_t power;
  ExactPowerOfTen(power, k);
  Extended scaled;
  if (k >= 0) {
    mpfr_mul(scaled.get(), m.get(), power, MPFR_RNDN);
  } else {
    mpfr_div(scaled.get(), m.get(), power, MPFR_RNDN);
  }
  mpfr_clear(power);
  return scaled;
}

// floor(log10 m) for m > 0, a first guess at the decade; may be one off
// where log10 rounds across an integer.
long DecadeGuess(const Extended& m) {
  RangeGuard wide(mpfr_get_emin_min(), mpfr_get_emax_max());
  mpfr_t logarithm;
  mpfr_init2(logarithm, kExtendedPrecision);
  mpfr_log10(logarithm, m.get(), MPFR_RNDD);
  const long decade = mpfr_get_si(logarithm, MPFR_RNDD);
  mpfr_clear(logarithm);
  return decade;
}

// Adds one to a string of decimal digits; false when it carries out.
bool Increment(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return true;
    }
    digits[i] = '0';
  }
  return false;
}

}  // namespace

RangeGuard::RangeGuard(mpfr_exp_t emin, mpfr_exp_t emax) : saved_emin_(mpfr_get_emin()), saved_emax_(mpfr_get_emax()) {
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
}

RangeGuard::~RangeGuard() {
  mpfr_set_emin(saved_emin_);
  mpfr_set_emax(saved_emax_);
}

Extended::Extended() {
  mpfr_init2(value_, kExtendedPrecision);
  mpfr_set_zero(value_, 1);
}

Extended::Extended(long double exact) {
  mpfr_init2(value_, kExtendedPrecision);
  mpfr_set_ld(value_, exact, MPFR_RNDN);
}

Extended::Extended(const Extended& other) {
  mpfr_init2(value_, kExtendedPrecision);
  mpfr_set(value_, other.value_, MPFR_RNDN);
}

Extended& Extended::operator=(const Extended& other) {
  mpfr_set(value_, other.value_, MPFR_RNDN);
  return *this;
}

Extended::~Extended() { mpfr_clear(value_); }

long double Extended::ToLongDouble() const { return mpfr_get_ld(value_, MPFR_RNDN); }

Extended operator+(const Extended& a, const Extended& b) {
  ExtendedRange range;
  Extended result;
  const int ternary = mpfr_add(result.get(), a.get(), b.get(), MPFR_RNDN);
  return Finish(result, ternary);
}

Extended operator-(const Extended& a, const Extended& b) {
  ExtendedRange range;
  Extended result;
  const int ternary = mpfr_sub(result.get(), a.get(), b.get(), MPFR_RNDN);
  return Finish(result, ternary);
}

Extended operator*(const Extended& a, const Extended& b) {
  ExtendedRange range;
  Extended result;
  const int ternary = mpfr_mul(result.get(), a.get(), b.get(), MPFR_RNDN);
  return Finish(result, ternary);
}

Extended operator/(const Extended& a, const Extended& b) {
  if (IsZero(b)) {
    if (IsZero(a)) RaiseInvalidOp();
    RaiseZeroDivide();
  }
  ExtendedRange range;
  Extended result;
  const int ternary = mpfr_div(result.get(), a.get(), b.get(), MPFR_RNDN);
  return Finish(result, ternary);
}

Extended operator-(const Extended& a) {
  Extended result;
  mpfr_neg(result.get(), a.get(), MPFR_RNDN);
  return result;
}

Extended SquareRoot(const Extended& a) {
  if (mpfr_sgn(a.get()) < 0) RaiseInvalidOp();
  ExtendedRange range;
  Extended result;
  const int ternary = mpfr_sqrt(result.get(), a.get(), MPFR_RNDN);
  return Finish(result, ternary);
}

Extended NearestExtended(const char* decimal) {
  ExtendedRange range;
  Extended result;
  char* end = nullptr;
  int ternary = mpfr_strtofr(result.get(), decimal, &end, 10, MPFR_RNDN);
  ternary = mpfr_check_range(result.get(), ternary, MPFR_RNDN);
  mpfr_subnormalize(result.get(), ternary, MPFR_RNDN);
  return result;
}

std::string ConvertMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid floating point value";
}

std::optional<ScannedNumber> ScanParameter(std::string_view text, char separator) {
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t at = 0;
  const auto next = [&]() { return at < text.size() ? text[at] : '\0'; };
  ScannedNumber number;

  while (next() == kBlank) ++at;
  if (next() == '+' || next() == '-') number.negative = text[at++] == '-';

  std::int64_t fraction_digits = 0;
  bool mantissa_seen = false;
  for (; is_digit(next()); ++at) {
    number.digits += text[at];
    mantissa_seen = true;
  }
  if (at < text.size() && text[at] == separator) {
    ++at;
    mantissa_seen = true;
    for (; is_digit(next()); ++at) {
      number.digits += text[at];
      ++fraction_digits;
    }
  }
  if (!mantissa_seen) return std::nullopt;

  std::int64_t exponent = 0;
  bool exponent_negative = false;
  if (next() == 'E' || next() == 'e') {
    ++at;
    if (next() == '+' || next() == '-') exponent_negative = text[at++] == '-';
    for (; exponent < kExponentDigitLimit && is_digit(next()); ++at) exponent = exponent * 10 + (text[at] - '0');
  }
  while (next() == kBlank) ++at;
  if (at != text.size()) return std::nullopt;
  number.power = (exponent_negative ? -exponent : exponent) - fraction_digits;
  return number;
}

Extended ReferenceParse(std::string_view text, char separator) {
  const auto reject = [&]() -> Extended { Raise(FaultKind::kConvertError, ConvertMessage(text)); };
  const std::optional<ScannedNumber> number = ScanParameter(text, separator);
  if (!number) return reject();

  // The digits form one extended integer, each step rounded; it can
  // overflow only for thousands of digits, and the text is then rejected.
  Extended accumulated;
  try {
    for (char digit : number->digits) accumulated = accumulated * FromUnsigned(10) + FromUnsigned(digit - '0');
  } catch (const Fault&) {
    return reject();
  }
  // That integer times 10^power, rounded once.
  const std::string decimal = IntegerDigits(accumulated) + "e" + std::to_string(number->power);
  Extended value = NearestExtended(decimal.c_str());
  if (mpfr_inf_p(value.get())) return reject();
  return number->negative ? -value : value;
}

double ReferenceRoundToHundredths(double x) {
  const double hundredth = NarrowToDouble(FromUnsigned(1) / (FromUnsigned(10) * FromUnsigned(10)));
  const Extended quotient = Extended(x) / Extended(hundredth);

  Extended rounded;
  mpfr_rint(rounded.get(), quotient.get(), MPFR_RNDN);  // ties to even; exact in 64 bits
  // The signed 64-bit range: [-2^63, 2^63).
  if (mpfr_cmp_si_2exp(rounded.get(), -1, 63) < 0 || mpfr_cmp_si_2exp(rounded.get(), 1, 63) >= 0) RaiseInvalidOp();
  // Through a true integer, which has no negative zero.
  Integer count;
  mpfr_get_z(count.get(), rounded.get(), MPFR_RNDN);
  Extended count_value;
  mpfr_set_z(count_value.get(), count.get(), MPFR_RNDN);
  return NarrowToDouble(count_value * Extended(hundredth));
}

std::string ReferenceFormatGeneral(long double v, char separator) {
  if (v == 0) return "0";
  Extended magnitude(v);
  mpfr_abs(magnitude.get(), magnitude.get(), MPFR_RNDN);

  // k such that |v| * 10^k, rounded once, lies in [10^17, 10^18).
  const Extended low = FromUnsigned(100000000000000000UL);
  const Extended end = FromUnsigned(1000000000000000000UL);
  long k = kFormedDigits - 1 - DecadeGuess(magnitude);
  Extended scaled = ScaledOnce(magnitude, k);
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (mpfr_cmp(scaled.get(), end.get()) >= 0) {
      --k;
    } else if (mpfr_cmp(scaled.get(), low.get()) < 0) {
      ++k;
    } else {
      break;
    }
    scaled = ScaledOnce(magnitude, k);
  }
  mpfr_rint(scaled.get(), scaled.get(), MPFR_RNDN);  // ties to even

  std::string digits = IntegerDigits(scaled);
  // |v| = 0.d1d2... * 10^exponent.
  long exponent = static_cast<long>(digits.size()) - k;
  if (static_cast<int>(digits.size()) > kReadingDigits) {
    const bool round_up = digits[kReadingDigits] >= '5';
    digits.resize(kReadingDigits);
    if (round_up && !Increment(digits)) {
      digits = "1";
      ++exponent;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const long count = static_cast<long>(digits.size());

  std::string text = v < 0 ? "-" : "";
  if (exponent >= kFixedLowestExponent && exponent <= kFixedHighestExponent) {
    if (exponent > 0) {
      text += digits.substr(0, static_cast<std::size_t>(std::min(count, exponent)));
      if (count < exponent) text += std::string(static_cast<std::size_t>(exponent - count), '0');
      if (count > exponent) text += separator + digits.substr(static_cast<std::size_t>(exponent));
    } else {
      text += "0";
      text += separator;
      text += std::string(static_cast<std::size_t>(-exponent), '0') + digits;
    }
  } else {
    text += digits[0];
    if (count > 1) text += separator + digits.substr(1);
    text += "E" + std::to_string(exponent - 1);  // to_string writes "-" and no "+"
  }
  return text;
}

std::string ReferenceFormatReading(const Extended& reading, char separator) {
  return ReferenceFormatGeneral(ReferenceRoundToHundredths(NarrowToDouble(reading)), separator);
}

namespace {

using ModelResult = ReferenceImpedances;

// R2 in parallel with C1 and the load, after R1 and L1.
ModelResult DirectStep(const Extended& R1, const Extended& XL1, const Extended& R2, const Extended& XC1,
                       const Extended& Rn) {
  const Extended D = XC1 * XC1 + (R2 + Rn) * (R2 + Rn);
  const Extended Rm = (XC1 * XC1 * R2 + R2 * Rn * (R2 + Rn)) / D;
  const Extended Xm = -R2 * R2 * XC1 / D;
  const Extended Rin = R1 + Rm;
  const Extended Xin = XL1 + Xm;
  const Extended Zb = SquareRoot(Rn * Rn + XC1 * XC1);
  return {Rin, Xin, Rm, Xm, Zb};
}

// R2 in parallel with L1, R1 and the load, after C1.
ModelResult ReverseStep(const Extended& R1, const Extended& XL1, const Extended& R2, const Extended& XC1,
                        const Extended& Rn) {
  const Extended D = XL1 * XL1 + (R1 + R2 + Rn) * (R1 + R2 + Rn);
  // R2 * ((R1 + Rn) * (R1 + R2 + Rn) + XL1^2) multiplied out; every square
  // is x * x taken before its product.
  const Extended numerator = R1 * (R2 * R2) + (R1 * R1) * R2 + FromUnsigned(2) * R1 * R2 * Rn + (R2 * R2) * Rn +
                             R2 * (Rn * Rn) + R2 * (XL1 * XL1);
  const Extended Rm = numerator / D;
  const Extended Xm = R2 * R2 * XL1 / D;
  const Extended& Rin = Rm;
  const Extended Xin = Xm - XC1;
  const Extended Zb = SquareRoot((R1 + Rn) * (R1 + Rn) + XL1 * XL1);
  return {Rin, Xin, Rm, Xm, Zb};
}

}  // namespace

ReferenceImpedances ReferenceModelStep(bool reverse, const Extended& R1, const Extended& XL1, const Extended& R2,
                                       const Extended& XC1, const Extended& Rn) {
  return reverse ? ReverseStep(R1, XL1, R2, XC1, Rn) : DirectStep(R1, XL1, R2, XC1, Rn);
}

Outcome ReferenceRecalculate(const BenchInputs& in, char separator, const std::array<std::string, 5>& old_labels) {
  Outcome outcome{old_labels, std::nullopt};
  try {
    const Extended R1 = ReferenceParse(in.fields[0], separator);
    const Extended XL1 = ReferenceParse(in.fields[1], separator) * FromUnsigned(kAngularFrequency);
    const Extended R2 = ReferenceParse(in.fields[2], separator);
    const Extended C1 = ReferenceParse(in.fields[3], separator);
    const Extended XC1 = FromUnsigned(kMicrofaradScale) / (C1 * FromUnsigned(kAngularFrequency));

    Extended Rn = in.short_circuit ? Extended() : Extended(in.rheostat);
    if (!in.load) Rn = FromUnsigned(kOpenCircuitResistance);

    const ModelResult z = ReferenceModelStep(in.reverse, R1, XL1, R2, XC1, Rn);
    const Extended Zin = SquareRoot(z.Rin * z.Rin + z.Xin * z.Xin);
    const Extended G = z.Rin / (Zin * Zin);
    const Extended B = z.Xin / (Zin * Zin);

    const Extended U = in.power_on ? Extended(in.voltage) : Extended();
    const Extended XC0 = FromUnsigned(kXC0Numerator) / FromUnsigned(kAngularFrequency);
    const Extended IC0 = in.c0 ? -U / XC0 : Extended();

    const Extended Ia = U * G;
    const Extended UB = U * B;
    const Extended Ir = UB + IC0;
    const Extended I1 = SquareRoot(Ia * Ia + Ir * Ir);
    // The voltage across R2 follows the two-port's own input current: C0,
    // across the source, adds to the ammeter's current only.
    const Extended I = SquareRoot(Ia * Ia + UB * UB);
    const Extended Zm = SquareRoot(z.Rm * z.Rm + z.Xm * z.Xm);
    const Extended Um = I * Zm;
    const Extended I2 = Um / z.Zb;
    const Extended P = U * Ia;
    const Extended U2 = in.load ? I2 * Rn : Um;

    const std::array<const Extended*, 5> readings = {&U, &I1, &U2, &I2, &P};
    for (std::size_t i = 0; i < readings.size(); ++i) {
      outcome.labels[i] = ReferenceFormatReading(*readings[i], separator);
      ++outcome.written;
    }
  } catch (const Fault& fault) {
    outcome.fault = fault;
  }
  return outcome;
}

}  // namespace twoport::reference
