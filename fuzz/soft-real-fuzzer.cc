// Extended80 against the x87's long double, operation by operation: every
// result must have the x87's bits (NaNs need only be NaNs: the x87 passes an
// operand's NaN on, the software type its default one), every comparison
// and conversion the same answer.
//
// The input is a run of steps of 21 bytes: an operation byte, then two
// operands of ten bytes each, an x87 value little-endian (eight bytes of
// significand with its integer bit, then sign and exponent), made canonical
// as the reading fuzzer does. Operation byte: bits 0..2 the operation (+, −,
// ×, ÷, square root, the comparisons, the conversions of the first operand,
// the second's significand as an integer); bit 7 takes the previous step's
// result as the first operand instead, so that chains of roundings and
// cancellations are reached.

#include <bit>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/extended-float.h"
#include "fuzz/fuzz-check.h"

#if LDBL_MANT_DIG != 64
#error "the software 80-bit type is compared with the x87's long double"
#endif

namespace twoport::fuzz {
namespace {

constexpr std::size_t kOperandBytes = 10;
constexpr std::size_t kStepBytes = 1 + 2 * kOperandBytes;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

long double Decode(const std::uint8_t* data) {
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
  std::memcpy(&significand, data, sizeof significand);
  std::memcpy(&sign_exponent, data + sizeof significand, sizeof sign_exponent);
  significand = (sign_exponent & 0x7fff) == 0 ? significand & ~kIntegerBit : significand | kIntegerBit;
  long double value = 0;
  std::memcpy(&value, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<char*>(&value) + sizeof significand, &sign_exponent, sizeof sign_exponent);
  return value;
}

std::string Show(long double x) {
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
  std::memcpy(&significand, &x, sizeof significand);
  std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&x) + sizeof significand, sizeof sign_exponent);
  char text[64];
  std::snprintf(text, sizeof text, "%04x:%016" PRIx64 " ", sign_exponent, significand);
  return text + Hex(x);
}

std::string Show(Extended80 x) { return Show(x.ToLongDouble()); }

void CheckSame(const char* what, long double a, long double b, long double native, Extended80 soft) {
  const long double soft_value = soft.ToLongDouble();
  const bool same = std::isnan(native) ? soft.IsNaN() : std::memcmp(&native, &soft_value, kOperandBytes) == 0;
  Expect(same, [&] {
    return std::string(what) + " of " + Show(a) + " and " + Show(b) + ": x87 " + Show(native) + ", software " +
           Show(soft);
  });
  // What Real's checks read: zero, infinity, NaN.
  Expect(soft.IsZero() == (native == 0) && soft.IsInfinite() == std::isinf(native) &&
             soft.IsNaN() == std::isnan(native) && soft.IsFinite() == std::isfinite(native),
         [&] { return std::string(what) + ": the class of " + Show(soft); });
}

void CheckConversions(long double a) {
  const Extended80 sa(a);
  auto where = [&](const char* what) { return [&a, what] { return "conversion of " + Show(a) + what; }; };
  const double narrowed = static_cast<double>(a), soft_narrowed = sa.ToDouble();
  Expect(std::isnan(narrowed) ? std::isnan(soft_narrowed)
                              : std::bit_cast<std::uint64_t>(narrowed) == std::bit_cast<std::uint64_t>(soft_narrowed),
         where(" to double"));
  if (!std::isnan(narrowed)) {
    const long double widened = narrowed, soft_widened = Extended80(narrowed).ToLongDouble();
    Expect(std::memcmp(&widened, &soft_widened, kOperandBytes) == 0, where(": its double back to 80 bits"));
  }
  if (std::isfinite(a) && std::fabs(a) <= 0x1p63L)
    Expect(sa.RoundToInteger() == std::llrint(a), where(" to an integer"));
  if (std::isfinite(a) && a != 0) Expect(sa.BinaryExponent() == std::ilogb(a), where(": its binary exponent"));
}

// The x87's result, computed where the compiler cannot fold or reorder it.
template <typename T>
T Opaque(T value) {
  asm volatile("" : "+m"(value));
  return value;
}

long double Step(std::uint8_t operation, long double a, long double b, const std::uint8_t* b_bytes) {
  const Extended80 sa(a), sb(b);
  switch (operation & 7) {
    case 0: {
      const long double r = Opaque(Opaque(a) + Opaque(b));
      CheckSame("sum", a, b, r, sa + sb);
      return r;
    }
    case 1: {
      const long double r = Opaque(Opaque(a) - Opaque(b));
      CheckSame("difference", a, b, r, sa - sb);
      return r;
    }
    case 2: {
      const long double r = Opaque(Opaque(a) * Opaque(b));
      CheckSame("product", a, b, r, sa * sb);
      return r;
    }
    case 3: {
      const long double r = Opaque(Opaque(a) / Opaque(b));
      CheckSame("quotient", a, b, r, sa / sb);
      return r;
    }
    case 4: {
      const long double r = Opaque(std::sqrt(Opaque(a)));
      CheckSame("square root", a, a, r, Sqrt(sa));
      return r;
    }
    case 5:
      Expect((sa < sb) == (a < b) && (sa <= sb) == (a <= b) && (sa == sb) == (a == b) && (sa > sb) == (a > b) &&
                 (sa >= sb) == (a >= b) && (sa != sb) == (a != b),
             [&] { return "comparison of " + Show(a) + " and " + Show(b); });
      {
        const long double negated = -a, soft_negated = (-sa).ToLongDouble();
        Expect(std::isnan(a) || std::memcmp(&negated, &soft_negated, kOperandBytes) == 0,
               [&] { return "negation of " + Show(a); });
      }
      return b;
    case 6:
      CheckConversions(a);
      return a;
    default: {
      std::int64_t n = 0;
      std::memcpy(&n, b_bytes, sizeof n);
      const long double exact = static_cast<long double>(n), soft = Extended80(n).ToLongDouble();
      Expect(std::memcmp(&exact, &soft, kOperandBytes) == 0, [&] { return "the integer " + std::to_string(n); });
      return exact;
    }
  }
}

}  // namespace
}  // namespace twoport::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace twoport::fuzz;
  long double previous = 0;
  for (std::size_t at = 0; at + kStepBytes <= size; at += kStepBytes) {
    const std::uint8_t operation = data[at];
    const long double a = (operation & 0x80) != 0 ? previous : Decode(data + at + 1);
    const long double b = Decode(data + at + 1 + kOperandBytes);
    previous = Step(operation, a, b, data + at + 1 + kOperandBytes);
  }
  return 0;
}
