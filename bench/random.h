// Pseudo-random numbers that are the same on every machine and compiler: a
// seed names one sequence for good (the variants of a group, the label table
// that compares builds). The standard engines are specified, but their
// distributions are not, so the drawing is ours too.
//
//   SplitMixGenerator random(0);
//   random.Next()                 -> 0xe220a8397b1dcdaf, then 0x6e789e6aa1b965f4
//   DrawBelow(random, 6)          -> one of 0..5, each equally likely
//   DrawBetween(random, 10, 60)   -> one of 10..60, both included
#pragma once

#include <cassert>
#include <cstdint>

namespace twoport {

// splitmix64 (Steele, Lea, Flood 2014): a 64-bit counter stepped by the
// golden ratio, each state mixed into the output.
class SplitMixGenerator {
 public:
  explicit SplitMixGenerator(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
  }

 private:
  std::uint64_t state_;
};

// 0..n-1, each equally likely. The 2^64 mod n smallest outputs are drawn
// again: the rest are a whole number of runs of n, so the remainder is
// unbiased. Fewer than half the outputs are ever rejected.
// Precondition: n >= 1.
inline std::uint64_t DrawBelow(SplitMixGenerator& random, std::uint64_t n) {
  assert(n >= 1);
  const std::uint64_t rejected = (0 - n) % n;  // 2^64 mod n, in unsigned arithmetic
  for (;;) {
    const std::uint64_t x = random.Next();
    if (x >= rejected) return x % n;
  }
}

// lowest..highest, both included, each equally likely.
// Precondition: lowest <= highest, highest - lowest < 2^63 - 1.
inline std::int64_t DrawBetween(SplitMixGenerator& random, std::int64_t lowest, std::int64_t highest) {
  assert(lowest <= highest);
  const auto span = static_cast<std::uint64_t>(highest - lowest) + 1;
  return lowest + static_cast<std::int64_t>(DrawBelow(random, span));
}

}  // namespace twoport
