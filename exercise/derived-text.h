// The number texts of the derived tables: real and complex values with
// their units, the same on the window, the PDF and the command line.
#pragma once

#include <string>
#include <string_view>

#include "bench/translation.h"
#include "exercise/derived-value.h"

namespace twoport {

inline constexpr int kDerivedDigits = 4;  // significant digits of derived values

// Texts: 4 significant digits (kDerivedDigits), the separator given, ASCII
// '-' for minus: FormatGeneral's text (bench/format-general.h), the one rule
// of every number the program shows — fixed while all digits shown are
// significant, else "E" without plus sign or leading zeros; the dropped digit
// 5 or more rounds up, as the readings do; -0 as "0"; NaN and infinities as "—".
//   FormatNumber(82.7519, ',')            -> "82,75"
//   FormatNumber(82.7519, ',', "Ом")      -> "82,75 Ом"
//   FormatNumber(-0.0, '.')               -> "0"
//   FormatNumber(123456, '.')             -> "1.235E5"
//   FormatNumber(0.000031415, ',')        -> "3,142E-5"
//   FormatNumber(12.125, ',')             -> "12,13"
std::string FormatNumber(double v, char separator, std::string_view unit = {});

// modulus∠angle°, the angle in degrees in (−180, 180]. In both forms a
// part below 1e-12 of the modulus is double rounding and shows as 0.
//   FormatPolar({57.32, 59.68}, ',', "Ом") -> "82,75∠46,16° Ом"
//   FormatPolar({0, 0}, ',')               -> "0∠0°"
std::string FormatPolar(Complex z, char separator, std::string_view unit = {});

// Re + jIm, or Re - jIm for a negative imaginary part.
//   FormatRectangular({57.32, 59.68}, ',', "Ом") -> "57,32 + j59,68 Ом"
//   FormatRectangular({1, -0.80422}, '.')       -> "1 - j0.8042"
std::string FormatRectangular(Complex z, char separator, std::string_view unit = {});

// A Known<double> as FormatNumber, or "неизвестно".
inline constexpr char kUnknownText[] = TWOPORT_TRANSLATABLE("twoport::Derivation", "неизвестно");
std::string FormatKnown(const Known<double>& v, char separator, std::string_view unit = {});

// Units, as shown (UTF-8); each translated where a text is formed ("Ом" -> "Ω").
inline constexpr char kOhm[] = TWOPORT_TRANSLATABLE("twoport::Unit", "Ом");
inline constexpr char kSiemens[] = TWOPORT_TRANSLATABLE("twoport::Unit", "См");
inline constexpr char kHenry[] = TWOPORT_TRANSLATABLE("twoport::Unit", "Гн");
inline constexpr char kMicrofarad[] = TWOPORT_TRANSLATABLE("twoport::Unit", "мкФ");
inline constexpr char kVolt[] = TWOPORT_TRANSLATABLE("twoport::Unit", "В");
inline constexpr char kAmpere[] = TWOPORT_TRANSLATABLE("twoport::Unit", "А");
inline constexpr char kWatt[] = TWOPORT_TRANSLATABLE("twoport::Unit", "Вт");
inline constexpr char kNeper[] = TWOPORT_TRANSLATABLE("twoport::Unit", "Нп");
inline constexpr char kDecibel[] = TWOPORT_TRANSLATABLE("twoport::Unit", "дБ");
inline constexpr char kRadian[] = TWOPORT_TRANSLATABLE("twoport::Unit", "рад");
inline constexpr char kDegree[] = "°";
inline constexpr char kPercent[] = "%";

}  // namespace twoport
