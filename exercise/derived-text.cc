/*
 * Each real number passes through FormatNumber, which alone puts in the dash for a non-finite
 * value. The complex forms check finiteness, drop rounding noise, then join two such numbers, with
 * the unit once at the end.
 */
#include "exercise/derived-text.h"

#include <cmath>

#include "bench/format-general.h"

namespace twoport {

std::string FormatNumber(double v, char separator, std::string_view unit) {
  std::string text = std::isfinite(v) ? FormatGeneral(v, kDerivedDigits, separator) : "—";
  if (!unit.empty()) {
    text += ' ';
    text += unit;
  }
  return text;
}

// A part this much smaller than the modulus is the rounding of double
// arithmetic (AD − BC comes out as 1 + j2,2E-16), not a result: it shows as 0.
namespace {

constexpr double kRoundingNoise = 1e-12;

Complex WithoutNoise(Complex z) {
  // The comparison is strict, so at z = 0, where the floor is 0 too, z comes back as it is.
  const double floor = std::abs(z) * kRoundingNoise;
  return {std::abs(z.real()) < floor ? 0 : z.real(), std::abs(z.imag()) < floor ? 0 : z.imag()};
}

}  // namespace

std::string FormatPolar(Complex z, char separator, std::string_view unit) {
  if (!Finite(z)) return FormatNumber(NAN, separator, unit);
  z = WithoutNoise(z);
  const double modulus = std::abs(z);
  // std::arg of a signed zero can be π, so a zero modulus gets angle 0 explicitly.
  double angle = modulus == 0 ? 0 : std::arg(z) * kDegreesPerRadian;
  if (angle == -180) angle = 180;
  std::string text = FormatNumber(modulus, separator) + "∠" + FormatNumber(angle, separator) + kDegree;
  if (!unit.empty()) {
    text += ' ';
    text += unit;
  }
  return text;
}

std::string FormatRectangular(Complex z, char separator, std::string_view unit) {
  if (!Finite(z)) return FormatNumber(NAN, separator, unit);
  z = WithoutNoise(z);
  // Read after the noise is gone: 1 − j2E-16 prints as "1 + j0", not with a minus.
  const bool negative = z.imag() < 0;
  return FormatNumber(z.real(), separator) + (negative ? " - j" : " + j") +
         FormatNumber(std::abs(z.imag()), separator, unit);
}

std::string FormatKnown(const Known<double>& v, char separator, std::string_view unit) {
  return v.known() ? FormatNumber(*v.value, separator, unit) : DerivationText(kUnknownText);
}

}  // namespace twoport
