// What the fuzz targets share: a failed check prints what it saw and aborts,
// so libFuzzer records the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace twoport::fuzz {

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "check failed: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

inline void Check(bool condition, const std::string& what) {
  if (!condition) Fail(what);
}

// As Check, with the message made only on a failure, where making it would
// cost more than the check:  Expect(x == y, [&] { return Hex(x) + " != " + Hex(y); });
template <typename Message>
void Expect(bool condition, Message message) {
  if (!condition) Fail(message());
}

// Shows a text with its control bytes escaped, for the failure messages.
inline std::string Quote(std::string_view text) {
  std::string shown = "\"";
  for (const unsigned char c : text) {
    if (c >= 32 && c < 127 && c != '"' && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      shown += escape;
    }
  }
  return shown + "\"";
}

// "0xc.ccccccccccccccdp-6 (0.2000000000000000000108)"
inline std::string Hex(long double v) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%La (%.22Lg)", v, v);
  return buffer;
}

}  // namespace twoport::fuzz
