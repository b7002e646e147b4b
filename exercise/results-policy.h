// Who computes the derived tables, as the teacher sets it in the variant,
// and how near a student's value must come to count as right.
//
//   results = shown    the program computes and shows every table (the default)
//   results = check    the student fills the derived cells; «Проверить» marks them
//   results = hidden   the student fills them; no mark until the teacher's check
//
//   tolerance = 1 %, 1°   a modulus within 1 % of the reference's, an angle within 1°
//
//   ResultsPolicyOf("check")              -> kCheck        ResultsPolicyOf("all") -> nothing
//   ResultsPolicyName(ResultsPolicy::kHidden) -> "hidden"
//   ToleranceOf("2 %, 0.5°")              -> {2, 0.5}      ToleranceOf("2 %") -> nothing
//   ToleranceText({1, 1})                 -> "1 %, 1°"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace twoport {

enum class ResultsPolicy { kShown, kCheck, kHidden };

std::optional<ResultsPolicy> ResultsPolicyOf(std::string_view name);
std::string_view ResultsPolicyName(ResultsPolicy policy);

// The bounds a teacher may set: a check that takes 60 % or 90° as right
// would take nearly anything.
inline constexpr double kMaxModulusTolerancePercent = 50;
inline constexpr double kMaxAngleToleranceDegrees = 45;

struct Tolerance {
  double modulus_percent = 1;  // relative, of the reference's modulus
  double angle_degrees = 1;    // absolute

  bool operator==(const Tolerance&) const = default;
};

// "M %, A°" with "." as the decimal separator, blanks anywhere; M in
// (0, kMaxModulusTolerancePercent], A in (0, kMaxAngleToleranceDegrees].
// Nothing for any other text.
std::optional<Tolerance> ToleranceOf(std::string_view text);
// The form ToleranceOf reads, each number to 4 significant digits (as the
// derived values are written): ToleranceOf(ToleranceText(t)) == t for the
// tolerances it takes that have no more digits.
std::string ToleranceText(const Tolerance& tolerance);

}  // namespace twoport
