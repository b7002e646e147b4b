/*
 * Converts the two result settings, the policy name and the tolerance, between text and values.
 * Reading is strict: text that does not fit gives nothing, not a default, so the caller decides
 * what a bad setting means. Each writer produces the form its reader takes.
 */
#include "exercise/results-policy.h"

#include <cmath>

#include "exercise/derived-text.h"
#include "exercise/plain-text.h"

namespace twoport {
namespace {

constexpr std::string_view kPercentSign = "%";
constexpr std::string_view kDegreeSign = "°";

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  // Drops spaces and tabs even between digits, so "1 0 %" reads as 10 %.
  for (const char c : text)
    if (c != ' ' && c != '\t') out += c;
  return out;
}

// A plain decimal with ".", nothing before or after it, no exponent.
std::optional<double> Decimal(std::string_view text) {
  // Requiring a leading digit turns away signs, ".5" and words such as "inf" before the number is
  // parsed.
  if (text.empty() || !(text.front() >= '0' && text.front() <= '9') ||
      text.find_first_of("eE") != std::string_view::npos)
    return std::nullopt;
  const std::optional<double> value = CNotationDouble(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<ResultsPolicy> ResultsPolicyOf(std::string_view name) {
  // Searches through ResultsPolicyName, so each spelling is written once. The match is exact, case
  // included, and a new policy must join this list to be readable.
  for (const ResultsPolicy policy : {ResultsPolicy::kShown, ResultsPolicy::kCheck, ResultsPolicy::kHidden})
    if (ResultsPolicyName(policy) == name) return policy;
  return std::nullopt;
}

std::string_view ResultsPolicyName(ResultsPolicy policy) {
  switch (policy) {
    case ResultsPolicy::kCheck:
      return "check";
    case ResultsPolicy::kHidden:
      return "hidden";
    case ResultsPolicy::kShown:
      break;
  }
  return "shown";
}

std::optional<Tolerance> ToleranceOf(std::string_view text) {
  const std::string bare = WithoutBlanks(text);
  const std::size_t percent = bare.find(kPercentSign);
  // With "%" as the last character, substr starts at the end and gives an empty string, not an
  // exception.
  if (percent == std::string::npos || bare.substr(percent + 1, 1) != "," || !bare.ends_with(kDegreeSign))
    return std::nullopt;
  const auto modulus = Decimal(std::string_view(bare).substr(0, percent));
  // Lengths are in bytes, and "°" takes two in UTF-8. For "2%,0.5°" percent is 1 and the size 8,
  // so the angle starts at 3 and is 8 - 1 - 2 - 2 = 3 long: "0.5".
  const auto angle =
      Decimal(std::string_view(bare).substr(percent + 2, bare.size() - percent - 2 - kDegreeSign.size()));
  if (!modulus || !angle || !(*modulus > 0) || *modulus > kMaxModulusTolerancePercent || !(*angle > 0) ||
      *angle > kMaxAngleToleranceDegrees)
    return std::nullopt;
  return Tolerance{*modulus, *angle};
}

std::string ToleranceText(const Tolerance& tolerance) {
  // The separator is fixed to "." because ToleranceOf takes no other, whatever the protocol rows
  // use.
  return FormatNumber(tolerance.modulus_percent, '.') + " %, " + FormatNumber(tolerance.angle_degrees, '.') + "°";
}

}  // namespace twoport
