/*
 * Exercises extended-precision arithmetic at the edges of its range: invalid operations, division
 * by zero and overflow must throw, while underflow passes quietly. OutcomeOf runs an operation and
 * turns what it throws, or its normal return, into an Outcome that the tables can compare.
 * Narrowing to double and rounding to a 64-bit integer are checked at ties and at the last values
 * that fit. The error classes are then checked for their messages, their box texts and, at compile
 * time, for which handlers catch them.
 */
#include "bench/checked-arithmetic.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <type_traits>

#include "bench/errors.h"
#include "tests/test-support.h"

namespace twoport {
namespace {

// The ends of the 80-bit range, whatever long double is (it may be wider).
constexpr long double kLargest = 0x1.fffffffffffffffep16383L;
// Below this value the exponent can go no lower, so results become subnormal and lose significant
// bits.
constexpr long double kSmallestNormal = 0x1p-16382L;
// The lowest bit of a subnormal, 63 places under the smallest normal: -16382 - 63 = -16445. Its
// reciprocal, 2^16445, is beyond the largest value.
constexpr long double kSmallestSubnormal = 0x1p-16445L;

enum class Outcome { kValue, kInvalidOp, kZeroDivide, kOverflow };

// Used in failure messages only. The switch has no default, so a compiler that warns about
// unhandled enumerators can point out a new Outcome missing here.
const char* Name(Outcome outcome) {
  switch (outcome) {
    case Outcome::kValue:
      return "a value";
    case Outcome::kInvalidOp:
      return "EInvalidOp";
    case Outcome::kZeroDivide:
      return "EZeroDivide";
    case Outcome::kOverflow:
      return "EOverflow";
  }
  return "?";
}

// Each error is caught by its own type, because a handler for their common base EMathError could
// not tell them apart. Anything else thrown passes through and fails the test. The operation's
// result is dropped.
Outcome OutcomeOf(const std::function<void()>& operation) {
  try {
    operation();
    return Outcome::kValue;
  } catch (const EInvalidOp&) {
    return Outcome::kInvalidOp;
  } catch (const EZeroDivide&) {
    return Outcome::kZeroDivide;
  } catch (const EOverflow&) {
    return Outcome::kOverflow;
  }
}

// The operation is stored as a callable so that it runs, and throws, inside OutcomeOf and not
// while the table is being built.
struct OperationCase {
  const char* name;
  std::function<Real()> operation;
  Outcome outcome;
};

TEST(CheckedArithmeticTest, EachFaultGivesItsError) {
  const Real zero = Opaque(0.0L), negative_zero = Opaque(-0.0L), one = Opaque(1.0L);
  const Real largest = Opaque(kLargest), smallest_normal = Opaque(kSmallestNormal);
  // A zero divisor alone does not decide the error: 1 / 0 is a division by zero, 0 / 0 an invalid
  // operation, whatever the signs of the zeros. Sqrt accepts -0 because it is not less than zero.
  // The lambdas hold references to the locals above, so the table must not outlive them.
  const OperationCase cases[] = {
      {"1 / 0", [&] { return one / zero; }, Outcome::kZeroDivide},
      {"-1 / -0", [&] { return -one / negative_zero; }, Outcome::kZeroDivide},
      {"0 / 0", [&] { return zero / zero; }, Outcome::kInvalidOp},
      {"-0 / 0", [&] { return negative_zero / zero; }, Outcome::kInvalidOp},
      {"sqrt(-1)", [&] { return Sqrt(-one); }, Outcome::kInvalidOp},
      {"sqrt(-0)", [&] { return Sqrt(negative_zero); }, Outcome::kValue},
      {"max * 2", [&] { return largest * Real(2); }, Outcome::kOverflow},
      {"max + max", [&] { return largest + largest; }, Outcome::kOverflow},
      {"-max - max", [&] { return -largest - largest; }, Outcome::kOverflow},
      {"1 / smallest subnormal", [&] { return one / Real(Opaque(kSmallestSubnormal)); }, Outcome::kOverflow},
      {"max / 0.5", [&] { return largest / Real(0.5L); }, Outcome::kOverflow},
      {"smallest normal / 4 underflows quietly", [&] { return smallest_normal / Real(4); }, Outcome::kValue},
      {"smallest normal squared is zero", [&] { return smallest_normal * smallest_normal; }, Outcome::kValue},
      {"max - max", [&] { return largest - largest; }, Outcome::kValue},
  };
  for (const OperationCase& row : cases) {
    SCOPED_TRACE(row.name);
    const Outcome got = OutcomeOf([&] { row.operation(); });
    EXPECT_EQ(got, row.outcome) << "got " << Name(got) << ", expected " << Name(row.outcome);
  }
}

TEST(CheckedArithmeticTest, UnderflowGivesSubnormalsAndZero) {
  const Real smallest_normal = Opaque(kSmallestNormal);
  // 2^-16382 / 4 = 2^-16384 is still a subnormal and exact. The squared value below it, 2^-32764,
  // lies far under the smallest subnormal and becomes zero.
  EXPECT_EQ(Hex((smallest_normal / Real(4)).value()), Hex(0x1p-16384L));
  EXPECT_EQ((smallest_normal * smallest_normal).value(), 0.0L);
}

TEST(CheckedArithmeticTest, NarrowingToDouble) {
  // 2^1024 is one full step of 2^971 above DBL_MAX, so it cannot round back into range. Overflow
  // is judged after rounding: the value further down exceeds DBL_MAX by about 2^969, less than
  // half a step, and is accepted.
  EXPECT_EQ(OutcomeOf([] { NarrowToDouble(Opaque(0x1p1024L)); }), Outcome::kOverflow);
  EXPECT_EQ(OutcomeOf([] { NarrowToDouble(Opaque(-0x1p1024L)); }), Outcome::kOverflow);
  // Just above DBL_MAX but rounding to it: no overflow.
  EXPECT_EQ(NarrowToDouble(Opaque(static_cast<long double>(DBL_MAX) * (1 + 0x1p-55L))), DBL_MAX);
  // Less than half of the smallest double subnormal, 2^-1074, so it rounds to zero without an
  // error.
  EXPECT_EQ(NarrowToDouble(Opaque(0x1p-1080L)), 0.0);
  EXPECT_EQ(NarrowToDouble(Opaque(0x1p-1074L)), 0x1p-1074);
  // Ties to even at the 53rd bit.
  EXPECT_EQ(NarrowToDouble(Opaque(1 + 0x1p-53L)), 1.0);
  // Halfway between 1 + 2^-52 and 1 + 2^-51. The second has the even last bit, so this tie goes up
  // where the one above goes down.
  EXPECT_EQ(NarrowToDouble(Opaque(1 + 0x3p-53L)), 1 + 0x1p-51);
}

TEST(CheckedArithmeticTest, RoundingToInt64) {
  struct Row {
    long double x;
    std::int64_t rounded;
  };
  // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4. The same holds at the lower end,
  // where -2^63 + 0.5 falls to INT64_MIN and -2^63 + 1.5 rises to -2^63 + 2.
  const Row rows[] = {{2.5L, 2},
                      {3.5L, 4},
                      {-2.5L, -2},
                      {-0.5L, 0},
                      {0.5000000001L, 1},
                      {-0x1p63L, INT64_MIN},
                      {0x1p63L - 1, INT64_MAX},
                      {-0x1p63L + 0.5L, INT64_MIN},
                      {-0x1p63L + 1.5L, -0x7ffffffffffffffe}};
  for (const Row& row : rows) {
    SCOPED_TRACE(Hex(row.x));
    EXPECT_EQ(RoundToInt64(Opaque(row.x)), row.rounded);
  }
  // Results that do not fit are an invalid operation, not an overflow. The range is judged after
  // rounding, so 2^63 - 0.5 is refused although it is itself below 2^63.
  EXPECT_EQ(OutcomeOf([] { RoundToInt64(Opaque(0x1p63L)); }), Outcome::kInvalidOp);
  EXPECT_EQ(OutcomeOf([] { RoundToInt64(Opaque(0x1p63L - 0.5L)); }), Outcome::kInvalidOp);  // a tie to 2^63
  EXPECT_EQ(OutcomeOf([] { RoundToInt64(Opaque(-0x1p63L - 1)); }), Outcome::kInvalidOp);
  EXPECT_EQ(OutcomeOf([] { RoundToInt64(Opaque(kLargest)); }), Outcome::kInvalidOp);
}

TEST(ErrorsTest, MessagesAndBoxTexts) {
  EXPECT_EQ(EInvalidOp().Message(), "Invalid floating point operation");
  EXPECT_EQ(EZeroDivide().Message(), "Floating point division by zero");
  EXPECT_EQ(EOverflow().Message(), "Floating point overflow");
  // The rejected text is quoted unchanged, blanks included, and an empty one leaves just the two
  // quotes.
  EXPECT_EQ(EConvertError(" 0.2 ").Message(), "' 0.2 ' is not a valid floating point value");
  EXPECT_EQ(EConvertError("").Message(), "'' is not a valid floating point value");

  struct Row {
    const char* message;
    const char* box;
  };
  // A full stop is added depending on the last character. The rows sit close around the boundary:
  // "." (0x2E) stays as it is, while "/" (0x2F), the next code, gets one. Blanks, control
  // characters and an empty message stay unchanged. "Ключ" ends in a byte above 0x7F, which is
  // negative where char is signed, and must still get its stop.
  const Row rows[] = {{"Floating point overflow", "Floating point overflow."},
                      {"", ""},
                      {"Done.", "Done."},
                      {"Done!", "Done!"},
                      {"trailing blank ", "trailing blank "},
                      {"slash/", "slash/."},
                      {"digit 0", "digit 0."},
                      {"control\x01", "control\x01"},
                      {"Ключ", "Ключ."}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    EXPECT_EQ(ErrorBoxText(Exception(row.message)), row.box);
  }
}

// A handler of Base catches Derived: Base is a public, unambiguous base
// (is_base_of alone would also hold for a private one).
template <typename Base, typename Derived>
constexpr bool kCaughtAs = std::is_base_of_v<Base, Derived>&& std::is_convertible_v<const Derived*, const Base*>;

// One handler for every arithmetic fault, another for a text that is not a
// number, and one for all of them.
static_assert(kCaughtAs<EMathError, EInvalidOp>);
static_assert(kCaughtAs<EMathError, EZeroDivide>);
static_assert(kCaughtAs<EMathError, EOverflow>);
static_assert(kCaughtAs<Exception, EMathError>);
static_assert(kCaughtAs<Exception, EConvertError>);
// An unreadable number must slip past a handler meant for arithmetic faults, so the relation is
// ruled out altogether, even as a private base.
static_assert(!std::is_base_of_v<EMathError, EConvertError>);
// Code that knows only the standard library's base class can still catch these errors.
static_assert(kCaughtAs<std::exception, Exception>);

}  // namespace
}  // namespace twoport
