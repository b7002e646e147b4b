// Debian's emscripten (3.1.6) ships a libc++ without std::to_chars for
// floating point, which the derivation's number texts use. The one form
// they call, general with a precision, from the C library's printf: under
// emscripten the C locale never changes, so its radix is always ".".
// Included before every source of the web build; gone once the toolchain's
// library has its own (then __cpp_lib_to_chars is defined).
#pragma once

#include <charconv>
#include <cstdio>
#include <system_error>

#if defined(__EMSCRIPTEN__) && !defined(__cpp_lib_to_chars)
namespace std {
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
  if (format != chars_format::general) return {last, errc::value_too_large};
  const int n = std::snprintf(first, static_cast<size_t>(last - first), "%.*g", precision, value);
  if (n < 0 || n >= last - first) return {last, errc::value_too_large};
  return {first + n, errc()};
}
}  // namespace std
#endif
