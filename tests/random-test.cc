// The project's own pseudo-random numbers: the published splitmix64
// sequence, and a drawing without the bias of a plain remainder.
#include "bench/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace twoport {
namespace {

TEST(RandomTest, SplitMixGivesThePublishedSequence) {
  // The first outputs of splitmix64 from the seed 0.
  constexpr std::uint64_t kSeedZero[] = {0xe220a8397b1dcdaf, 0x6e789e6aa1b965f4, 0x06c45d188009454f,
                                         0xf88bb8a8724c81ec};
  SplitMixGenerator random(0);
  for (std::uint64_t expected : kSeedZero) EXPECT_EQ(random.Next(), expected);
}

// With n = 3·2^62 a plain remainder x % n maps both [0, 2^62) and
// [3·2^62, 2^64) onto [0, 2^62): half the draws would land there instead of
// a third.
TEST(RandomTest, DrawBelowIsUnbiasedWhereARemainderIsNot) {
  constexpr std::uint64_t kThird = std::uint64_t{1} << 62;
  constexpr std::uint64_t kN = 3 * kThird;
  constexpr int kDraws = 30000;
  SplitMixGenerator random(12345);
  int low = 0;
  for (int i = 0; i < kDraws; ++i) {
    const std::uint64_t x = DrawBelow(random, kN);
    ASSERT_LT(x, kN);
    if (x < kThird) ++low;
  }
  // A third is 10000; the standard deviation is about 82.
  EXPECT_GT(low, 9500);
  EXPECT_LT(low, 10500);
}

struct BetweenCase {
  std::int64_t lowest, highest;
};

TEST(RandomTest, DrawBetweenGivesEveryValueOfTheRangeAndNothingElse) {
  const BetweenCase cases[] = {{10, 60}, {0, 0}, {-3, 3}, {0, 36}};
  for (const BetweenCase& row : cases) {
    SCOPED_TRACE(std::to_string(row.lowest) + ".." + std::to_string(row.highest));
    SplitMixGenerator random(7);
    std::set<std::int64_t> seen;
    for (int i = 0; i < 2000; ++i) {
      const std::int64_t v = DrawBetween(random, row.lowest, row.highest);
      ASSERT_GE(v, row.lowest);
      ASSERT_LE(v, row.highest);
      seen.insert(v);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(row.highest - row.lowest + 1));
  }
}

}  // namespace
}  // namespace twoport
