// A derived quantity: a value, or nothing and the reason it is not known, in
// Russian for the student (in the translation in force, bench/translation.h,
// when the windows derive it); and the derivation's constants in double.
//
// A quantity built from an unknown one takes the first unknown input's
// reason as it is, so a reason never nests:
//   Apply(f, Known<double>::Of(2), Known<double>::Unknown("опыт 1хх не записан"))
//     -> unknown, "опыт 1хх не записан"
//   Apply([](double x) { return 1 / x; }, Known<double>::Of(0)) -> unknown, kNotFinite
//   Compare(Of(1.01), Of(1.0)).difference_percent -> 1 (%, signed for reals)
#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "bench/circuit-constants.h"
#include "bench/translation.h"

namespace twoport {

using Complex = std::complex<double>;

// The circuit's constants in the double arithmetic of the derivation
// (4-digit results, not the meters' 80-bit path), derived from the bench's.
inline constexpr double kDerivationOmega = kAngularFrequency;  // rad/s
inline constexpr double kFaradsPerMicrofarad = 1 / static_cast<double>(kMicrofaradScale);
// b0 = ωC0, S: 0.00314 with C0 = 10 µF.
// The product first, then the quotient: 3140/10^6 is rounded once.
inline constexpr double kC0Susceptance =
    kDerivationOmega * static_cast<double>(kC0Microfarads) / static_cast<double>(kMicrofaradScale);
static_assert(kDerivationOmega == static_cast<long double>(kAngularFrequency));
static_assert(1 / kFaradsPerMicrofarad == kMicrofaradScale);
// b0 and the bench's XC0 are one capacitor: b0·XC0 = 1 to double precision.
static_assert(kC0Susceptance * kXC0 > 1 - 0x1p-52L && kC0Susceptance * kXC0 < 1 + 0x1p-52L);

// Readings are shown rounded to hundredths: each is within this of the true value.
inline constexpr double kReadingHalfStep = 0.005;
inline constexpr double kDecibelsPerNeper = 8.685889638065035;  // 20 / ln 10
inline constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

// A value or the reason it is not known. Exactly one of the two is set:
// a value with an empty reason, or no value with a non-empty reason.
template <class T>
struct Known {
  std::optional<T> value;
  std::string reason;

  bool known() const { return value.has_value(); }
  static Known Of(T v) { return Known{std::move(v), {}}; }
  static Known Unknown(std::string why) { return Known{std::nullopt, std::move(why)}; }
};

// A derived value beside the value it should be. For real values the
// difference is signed, (measured − exact)/|exact|·100; for complex ones it is
// |measured − exact|/|exact|·100.
template <class T>
struct Compared {
  Known<T> measured;
  Known<T> exact;
  Known<double> difference_percent;
};

// Reasons that belong to no one step, verbatim as the command line gives them.
inline constexpr char kZeroExact[] = TWOPORT_TRANSLATABLE("twoport::Derivation", "точное значение равно нулю");
inline constexpr char kNotFinite[] = TWOPORT_TRANSLATABLE("twoport::Derivation", "значение не конечно");

// A text marked with the context "twoport::Derivation", in the translation in force.
std::string DerivationText(const char* marked);

inline bool Finite(double v) { return std::isfinite(v); }
inline bool Finite(Complex z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

template <class T>
Known<T> FiniteOrUnknown(T v) {
  if (!Finite(v)) return Known<T>::Unknown(DerivationText(kNotFinite));
  return Known<T>::Of(v);
}

// "<name> неизвестно: <reason>": the first step out of the table of input
// impedances names the impedance; later steps pass the reason on as it is.
std::string Because(std::string_view name, const std::string& reason);

// The first reason among the inputs, or none when all are known.
template <class... Ts>
std::optional<std::string> FirstReason(const Known<Ts>&... inputs) {
  std::optional<std::string> reason;
  ((reason || inputs.known() ? void() : void(reason = inputs.reason)), ...);
  return reason;
}

// Applies f to the values of known inputs; the first unknown input's reason
// otherwise; kNotFinite for a result that is not finite.
template <class F, class... Ts>
auto Apply(F f, const Known<Ts>&... inputs) -> Known<decltype(f(*inputs.value...))> {
  using R = decltype(f(*inputs.value...));
  if (auto reason = FirstReason(inputs...)) return Known<R>::Unknown(*reason);
  return FiniteOrUnknown(f(*inputs.value...));
}

// (measured − exact)/|exact| for reals (signed), |measured − exact|/|exact| for complex.
inline double RelativeDifference(double measured, double exact) { return (measured - exact) / std::abs(exact); }
inline double RelativeDifference(Complex measured, Complex exact) {
  return std::abs(measured - exact) / std::abs(exact);
}

template <class T>
Compared<T> Compare(Known<T> measured, Known<T> exact) {
  Compared<T> c{std::move(measured), std::move(exact), {}};
  if (!c.measured.known()) {
    c.difference_percent = Known<double>::Unknown(c.measured.reason);
  } else if (!c.exact.known()) {
    c.difference_percent = Known<double>::Unknown(c.exact.reason);
  } else if (std::abs(*c.exact.value) == 0) {
    c.difference_percent = Known<double>::Unknown(DerivationText(kZeroExact));
  } else {
    c.difference_percent = FiniteOrUnknown(RelativeDifference(*c.measured.value, *c.exact.value) * 100);
  }
  return c;
}

}  // namespace twoport
