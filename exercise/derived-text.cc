#include "exercise/derived-text.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>

namespace twoport {

std::string FormatNumber(double v, char separator, std::string_view unit) {
  std::string text;
  if (!std::isfinite(v)) {
    text = "—";
  } else {
    if (v == 0) v = 0;  // -0 reads as 0
    // to_chars, not printf: the C locale's radix must not leak in.
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, kDerivedDigits);
    assert(ec == std::errc());
    const std::string_view raw(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = raw.find('e');
    text = raw.substr(0, e);
    std::replace(text.begin(), text.end(), '.', separator);
    if (e != std::string_view::npos) {
      // "e+05" -> "E5", "e-05" -> "E-5", as the meters write exponents.
      std::string_view exponent = raw.substr(e + 1);
      const bool negative = exponent.front() == '-';
      exponent.remove_prefix(1);
      while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
      text += negative ? "E-" : "E";
      text += exponent;
    }
  }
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
  const double floor = std::abs(z) * kRoundingNoise;
  return {std::abs(z.real()) < floor ? 0 : z.real(), std::abs(z.imag()) < floor ? 0 : z.imag()};
}

}  // namespace

std::string FormatPolar(Complex z, char separator, std::string_view unit) {
  if (!Finite(z)) return FormatNumber(NAN, separator, unit);
  z = WithoutNoise(z);
  const double modulus = std::abs(z);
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
  const bool negative = z.imag() < 0;
  return FormatNumber(z.real(), separator) + (negative ? " - j" : " + j") +
         FormatNumber(std::abs(z.imag()), separator, unit);
}

std::string FormatKnown(const Known<double>& v, char separator, std::string_view unit) {
  return v.known() ? FormatNumber(*v.value, separator, unit) : DerivationText(kUnknownText);
}

}  // namespace twoport
