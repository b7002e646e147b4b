// The inline copy and comparison of short texts, at every length around
// their word widths: each must touch exactly the bytes it is given.
#include "bench/few-bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace twoport {
namespace {

constexpr std::size_t kLongest = 40;  // past the 16 handled inline

TEST(FewBytesTest, CopiesExactlyTheBytesGiven) {
  const std::string from = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
  for (std::size_t size = 0; size <= kLongest; ++size) {
    SCOPED_TRACE(size);
    std::array<char, kLongest + 2> to;
    to.fill('#');
    CopyBytes(to.data() + 1, from.data(), size);
    EXPECT_EQ(to[0], '#');
    EXPECT_EQ(std::string(to.data() + 1, size), from.substr(0, size));
    EXPECT_EQ(to[size + 1], '#');
  }
}

TEST(FewBytesTest, ADifferenceAnywhereIsSeen) {
  const std::string a = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
  for (std::size_t size = 0; size <= kLongest; ++size) {
    SCOPED_TRACE(size);
    EXPECT_TRUE(SameBytes(a.data(), std::string(a).data(), size));
    for (std::size_t at = 0; at < size; ++at) {
      std::string b = a;
      b[at] = '?';
      EXPECT_FALSE(SameBytes(a.data(), b.data(), size)) << "at " << at;
      // A difference just past the size given is no difference.
      EXPECT_TRUE(SameBytes(a.data(), b.data(), at));
    }
  }
  EXPECT_FALSE(SameBytes("0,2", "0.2", 3));
}

}  // namespace
}  // namespace twoport
