// Small helpers shared by the bench tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "bench/decimal-separator.h"
#include "bench/errors.h"

namespace twoport {

// Hides a value from the optimiser, so the arithmetic under test runs at run
// time and not in the compiler's constant folding.
template <typename T>
T Opaque(T value) {
  asm volatile("" : "+m"(value));
  return value;
}

// "0xc.ccccccccccccccdp-6 (0.2000000000000000000108)" for failure messages.
inline std::string Hex(long double v) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%La (%.22Lg)", v, v);
  return buffer;
}

// Expects `action` to throw exactly Error with this message.
template <typename Error>
void ExpectThrowMessage(const std::function<void()>& action, const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "expected an error with message \"" << message << "\", nothing was thrown";
  } catch (const Exception& error) {
    EXPECT_NE(dynamic_cast<const Error*>(&error), nullptr) << "an error of another class: " << error.Message();
    EXPECT_EQ(error.Message(), message);
  }
}

// Puts a decimal separator in force for one test and restores the old one.
class SeparatorGuard {
 public:
  explicit SeparatorGuard(char separator) : saved_(DecimalSeparator()) { SetDecimalSeparator(separator); }
  ~SeparatorGuard() { SetDecimalSeparator(saved_); }
  SeparatorGuard(const SeparatorGuard&) = delete;
  SeparatorGuard& operator=(const SeparatorGuard&) = delete;

 private:
  char saved_;
};

}  // namespace twoport
