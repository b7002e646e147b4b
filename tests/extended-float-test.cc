// Extended80 against the x87 itself: every operation on edge tables and on
// random operands over the whole exponent range must give the x87's bits.
//   TWOPORT_SOFT_REAL_CASES=100000000 TWOPORT_SOFT_REAL_SEED=7 build/dev/tests/extended_float_tests
// Only where long double is the x87 format; elsewhere the suite skips.
#include "bench/extended-float.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace twoport {
namespace {

#if LDBL_MANT_DIG == 64

template <typename T>
T Opaque(T value) {
  asm volatile("" : "+m"(value));
  return value;
}

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// The bits of an x87 value, as Extended80 holds them.
Extended80 Bits(long double x) {
  std::uint64_t significand;
  std::uint16_t sign_field;
  std::memcpy(&significand, &x, sizeof significand);
  std::memcpy(&sign_field, reinterpret_cast<const char*>(&x) + 8, sizeof sign_field);
  return Extended80::FromFields((sign_field & 0x8000) != 0, sign_field & 0x7FFF, significand);
}

long double Native(Extended80 x) {
  long double value = 0;
  const std::uint64_t significand = x.significand();
  const std::uint16_t sign_field = static_cast<std::uint16_t>((x.negative() ? 0x8000 : 0) | x.field());
  std::memcpy(&value, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &sign_field, sizeof sign_field);
  return value;
}

std::string Show(Extended80 x) {
  char text[96];
  std::snprintf(text, sizeof text, "%s field %04x significand %016" PRIx64 " (%La)", x.negative() ? "-" : "+",
                x.field(), x.significand(), Native(x));
  return text;
}

// NaNs agree in being NaNs; everything else bit for bit.
bool Same(Extended80 soft, long double native) {
  const Extended80 expected = Bits(native);
  if (expected.IsNaN()) return soft.IsNaN();
  return soft.SameBits(expected);
}

enum class Operation { kAdd, kSubtract, kMultiply, kDivide, kSqrt };
const char* const kOperationNames[] = {"+", "-", "*", "/", "sqrt"};

long double NativeResult(Operation op, long double a, long double b) {
  a = Opaque(a);
  b = Opaque(b);
  switch (op) {
    case Operation::kAdd:
      return Opaque(a + b);
    case Operation::kSubtract:
      return Opaque(a - b);
    case Operation::kMultiply:
      return Opaque(a * b);
    case Operation::kDivide:
      return Opaque(a / b);
    case Operation::kSqrt:
      return Opaque(std::sqrt(a));
  }
  return 0;
}

Extended80 SoftResult(Operation op, Extended80 a, Extended80 b) {
  switch (op) {
    case Operation::kAdd:
      return a + b;
    case Operation::kSubtract:
      return a - b;
    case Operation::kMultiply:
      return a * b;
    case Operation::kDivide:
      return a / b;
    case Operation::kSqrt:
      return Sqrt(a);
  }
  return 0;
}

// Every operation, the comparisons and the conversions of one pair; the
// number of disagreements, each reported.
int CompareAll(long double a, long double b) {
  const Extended80 sa = Bits(a), sb = Bits(b);
  int failures = 0;
  auto fail = [&](const std::string& what, const std::string& soft, const std::string& native) {
    if (++failures <= 3)
      ADD_FAILURE() << what << "\n  a = " << Show(sa) << "\n  b = " << Show(sb) << "\n  soft   " << soft
                    << "\n  native " << native;
  };
  for (int i = 0; i < 5; ++i) {
    const auto op = static_cast<Operation>(i);
    const long double native = NativeResult(op, a, b);
    const Extended80 soft = SoftResult(op, sa, sb);
    if (!Same(soft, native)) fail(kOperationNames[i], Show(soft), Show(Bits(native)));
  }
  const long double oa = Opaque(a), ob = Opaque(b);
  if ((sa < sb) != (oa < ob) || (sa == sb) != (oa == ob) || (sa > sb) != (oa > ob) || (sa <= sb) != (oa <= ob))
    fail("comparison", "", "");
  const double narrowed = Opaque(static_cast<double>(oa));
  const double soft_narrowed = sa.ToDouble();
  if (std::bit_cast<std::uint64_t>(narrowed) != std::bit_cast<std::uint64_t>(soft_narrowed) &&
      !(std::isnan(narrowed) && std::isnan(soft_narrowed))) {
    char text[2][64];
    std::snprintf(text[0], sizeof text[0], "%a", soft_narrowed);
    std::snprintf(text[1], sizeof text[1], "%a", narrowed);
    fail("to double", text[0], text[1]);
  }
  if (!sa.IsNaN() && !sa.IsInfinite() && std::fabs(oa) <= 0x1p63L) {
    const long long native_integer = std::llrint(oa);
    if (sa.RoundToInteger() != native_integer)
      fail("to integer", std::to_string(sa.RoundToInteger()), std::to_string(native_integer));
  }
  if (!Extended80(narrowed).SameBits(Bits(static_cast<long double>(narrowed))) && !std::isnan(narrowed))
    fail("from double", Show(Extended80(narrowed)), Show(Bits(static_cast<long double>(narrowed))));
  if (!std::isnan(oa) && !std::isinf(oa) && oa != 0 && sa.BinaryExponent() != std::ilogb(oa))
    fail("binary exponent", std::to_string(sa.BinaryExponent()), std::to_string(std::ilogb(oa)));
  return failures;
}

constexpr long double kMax = LDBL_MAX;
constexpr long double kMinNormal = LDBL_MIN;
constexpr long double kMinSubnormal = 0x1p-16445L;
constexpr long double kLargestSubnormal = 0x0.fffffffffffffffep-16382L;

struct Pair {
  long double a, b;
};

// Each pair runs through every operation: the rows name what they are there for.
const Pair kEdges[] = {
    // Ties at the last bit of the sum: to even down, to even up, with a bit beyond.
    {1, 0x1p-64L},
    {1, 0x3p-64L},
    {0x1.0000000000000002p0L, 0x1p-64L},
    {1, 0x1.0000001p-64L},
    {1, -0x1p-65L},
    {1, -0x1p-64L},
    {1, -0x1.8p-64L},
    {-1, 0x1p-130L},
    {1, 0x1p-16445L},
    // Ties in products and quotients.
    {0x1.0000000000000002p0L, 0x1.0000000000000002p0L},
    {0x1.8000000000000002p0L, 0x1.fffffffffffffffep0L},
    {0xffffffffp0L, 0x100000001p0L},
    {0x1.fffffffffffffffep0L, 0x1.fffffffffffffffep0L},
    {1, 3},
    {2, 3},
    {10, 3},
    {1, 10},
    {0x1.0000000000000002p0L, 0x1.fffffffffffffffep0L},
    {7, 0x1.fffffffffffffffep-1L},
    // Cancellation, exact and to a few bits.
    {1.5L, -1.5L},
    {0x1.0000000000000002p0L, -1},
    {1, -0x1.fffffffffffffffep-1L},
    {-2, 2},
    {kMax, -kMax},
    {0x1.23456789abcdef0p100L, -0x1.23456789abcdef2p100L},
    {kMinNormal, -kLargestSubnormal},
    // Exact halves and powers of two.
    {0.5L, 0.5L},
    {3, 0.5L},
    {0x1p-16382L, 0.25L},
    {0x1p16383L, 0.5L},
    {0.25L, 4},
    // The underflow boundary and the subnormals.
    {kMinNormal, 0.5L},
    {kMinNormal, 0x1.fffffffffffffffep-1L},
    {kMinNormal, 0x1.0000000000000002p-1L},
    {kMinSubnormal, 0.5L},
    {kMinSubnormal, 0.75L},
    {kMinSubnormal, 1.5L},
    {kMinSubnormal, 2.5L},
    {kMinSubnormal, kMinSubnormal},
    {kLargestSubnormal, kMinSubnormal},
    {kLargestSubnormal, 2},
    {kMinNormal, 3},
    {kMinNormal, 0x1.8p-1L},
    {kLargestSubnormal, 0x1.0000000000000002p0L},
    {0x1p-8000L, 0x1p-8445L},
    {0x1.8p-8000L, 0x1p-8446L},
    {0x1p-8000L, 0x1p8000L},
    {1, kMax},
    {0x1.fffffffffffffffep-8223L, 0x1.fffffffffffffffep-8223L},
    // Overflow and the largest finite value.
    {kMax, kMax},
    {kMax, 2},
    {kMax, 0.5L},
    {kMax, 0x1p16319L},
    {-kMax, 0x1p16319L},
    {kMax, 1},
    {0x1p16383L, 2},
    {0x1p16383L, 0x1p16383L},
    {kMax, 0x1.0000000000000002p0L},
    {kMax, 0x1p-16445L},
    // Zeros, signed, and infinities.
    {0, 0},
    {-0.0L, 0},
    {-0.0L, -0.0L},
    {0, 5},
    {-0.0L, -5},
    {5, 0},
    {HUGE_VALL, 1},
    {HUGE_VALL, -HUGE_VALL},
    {HUGE_VALL, 0},
    {-HUGE_VALL, HUGE_VALL},
    // Square roots: perfect squares, the largest, the least, odd exponents.
    {4, 1},
    {2, 1},
    {0x1.fffffffffffffffep0L, 1},
    {0x1p-16445L, 1},
    {0x1p-16444L, 1},
    {0xfffffffe00000001p0L, 1},
    // Conversions: to double at its ties, overflow and subnormals; to integers at their ties.
    {0x1.00000000000008p0L, 1},
    {0x1.00000000000018p0L, 1},
    {0x1.00000000000008000000000002p0L, 1},
    {0x1.fffffffffffff8p1023L, 1},
    {0x1.fffffffffffff7fep1023L, 1},
    {0x1p1024L, 1},
    {0x1p-1075L, 1},
    {0x1.0000000000000002p-1075L, 1},
    {0x1.8p-1074L, 1},
    {0x1.8p-1075L, 1},
    {0x1p-1076L, 1},
    {0x1p-1022L, 1},
    {0x1.ffffffffffffffp-1023L, 1},
    {0x1.fffffffffffffp-1023L, 1},
    {2.5L, 1},
    {3.5L, 1},
    {-2.5L, 1},
    {0.5L, 1},
    {0x1.fffffffffffffffep-2L, 1},
    {-0x1p63L, 1},
    {0x1p63L - 0.5L, 1},
    {0x1p62L + 0.5L, 1},
    {1e18L, 1},
    {-0.5L, 1},
};

TEST(ExtendedFloatTest, EdgeTablesGiveTheX87Bits) {
  for (const Pair& p : kEdges) {
    for (const Pair& q : {p, Pair{p.b, p.a}, Pair{-p.a, p.b}, Pair{p.a, -p.b}}) {
      SCOPED_TRACE(::testing::Message() << std::hexfloat << q.a << " , " << q.b);
      CompareAll(q.a, q.b);
    }
  }
}

// Operands over the whole exponent range: a quarter drawn anywhere, half
// near each other (the sums that round, cancel or align), the rest at the
// ends of the range (underflow and overflow). Significands with long runs
// of zeros or ones reach the ties.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : engine_(seed) {}

  long double Significand(int field) {
    std::uint64_t s = engine_();
    switch (engine_() % 4) {
      case 0:
        s &= ~0ULL << (engine_() % 64);
        break;  // trailing zeros
      case 1:
        s |= (1ULL << (engine_() % 64)) - 1;
        break;  // trailing ones
      case 2:
        s = (s & 0xF000000000000000ULL) | (engine_() % 16);
        break;  // sparse
      default:
        break;
    }
    if (field != 0)
      s |= 1ULL << 63;
    else
      s &= ~(1ULL << 63);
    return Native(Extended80::FromFields(engine_() % 2 == 1, static_cast<std::uint16_t>(field), s));
  }
  int Field(int near = -1) {
    switch (near >= 0 ? 4 : engine_() % 4) {
      case 0:
        return static_cast<int>(engine_() % 32767);
      case 1:
        return static_cast<int>(engine_() % 80);  // subnormals and the underflow boundary
      case 2:
        return 32766 - static_cast<int>(engine_() % 80);  // the overflow boundary
      case 3:
        return 16383 - 40 + static_cast<int>(engine_() % 80);
      default:
        return std::clamp(near - 70 + static_cast<int>(engine_() % 141), 0, 32766);
    }
  }
  Pair Next() {
    const int fa = Field();
    int fb;
    switch (engine_() % 4) {
      case 0:
        fb = Field();
        break;
      case 1:
        fb = Field(fa);
        break;  // near: sums
      case 2:
        fb = std::clamp(2 * 16383 - fa - 70 + static_cast<int>(engine_() % 141), 0, 32766);
        break;  // products near 1
      default:
        fb = std::clamp(fa - 70 + static_cast<int>(engine_() % 141), 0, 32766);
        break;  // quotients near 1
    }
    return {Significand(fa), Significand(fb)};
  }

 private:
  std::mt19937_64 engine_;
};

TEST(ExtendedFloatTest, RandomOperandsGiveTheX87Bits) {
  const std::uint64_t cases = FromEnvironment("TWOPORT_SOFT_REAL_CASES", 1000000);
  const std::uint64_t seed = FromEnvironment("TWOPORT_SOFT_REAL_SEED", 20);
  Draw draw(seed);
  std::uint64_t failures = 0;
  for (std::uint64_t i = 0; i < cases && failures < 10; ++i) {
    const Pair p = draw.Next();
    failures += CompareAll(p.a, p.b);
  }
  EXPECT_EQ(failures, 0u) << "seed " << seed;
}

TEST(ExtendedFloatTest, IntegersAndLongDoublesConvertExactly) {
  const long long integers[] = {0, 1, -1, 10, 1'000'000'000'000'000'000, INT64_MAX, INT64_MIN, (1LL << 53) + 1};
  for (long long n : integers) {
    EXPECT_TRUE(Extended80(n).SameBits(Bits(static_cast<long double>(n)))) << n;
  }
  EXPECT_TRUE(Extended80(UINT64_MAX).SameBits(Bits(static_cast<long double>(UINT64_MAX))));
  for (const Pair& p : kEdges) {
    EXPECT_TRUE(Extended80(p.a).SameBits(Bits(p.a))) << std::hexfloat << p.a;
    const long double back = Extended80(p.a).ToLongDouble();
    EXPECT_EQ(std::memcmp(&back, &p.a, 10), 0) << std::hexfloat << p.a;
  }
}

// The constant path, by exact scaling, gives what the hardware holds.
TEST(ExtendedFloatTest, ConstantsAreTheX87Values) {
  constexpr Extended80 kConstants[] = {
      1e27L, 0x9.f3c54ca30eacd74p+5L, -0x1p63L, 0x1p63L - 0.5L, 1e-5L, 0x1p-16445L, LDBL_MAX, LDBL_MIN};
  const long double natives[] = {
      1e27L, 0x9.f3c54ca30eacd74p+5L, -0x1p63L, 0x1p63L - 0.5L, 1e-5L, 0x1p-16445L, LDBL_MAX, LDBL_MIN};
  for (std::size_t i = 0; i < std::size(natives); ++i) {
    EXPECT_TRUE(kConstants[i].SameBits(Bits(natives[i])))
        << Show(kConstants[i]) << " vs " << std::hexfloat << natives[i];
  }
}

#else

TEST(ExtendedFloatTest, NeedsTheX87ToCompareWith) { GTEST_SKIP() << "long double is not the x87 format here"; }

#endif

}  // namespace
}  // namespace twoport
