// Copying and comparing the few bytes of a label or a field text, inline:
// for texts of up to 16 bytes a call to memcpy or memcmp costs more than the
// work itself, and a dispatch does this nine times. Two overlapping loads of
// a fixed width cover every length from that width to twice it, never
// touching a byte outside the `size` given.
//
//   CopyBytes(to, "35,86", 5)            // to[0..4] = "35,86"; to[5] is left alone
//   SameBytes("0,2", "0.2", 3)  -> false
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace twoport {

namespace few_bytes_detail {

template <typename Word>
inline void CopyOverlapping(char* to, const char* from, std::size_t size) {
  Word head, tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + size - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + size - sizeof tail, &tail, sizeof tail);
}

template <typename Word>
inline bool SameOverlapping(const char* a, const char* b, std::size_t size) {
  Word a_head, a_tail, b_head, b_tail;
  std::memcpy(&a_head, a, sizeof a_head);
  std::memcpy(&b_head, b, sizeof b_head);
  std::memcpy(&a_tail, a + size - sizeof a_tail, sizeof a_tail);
  std::memcpy(&b_tail, b + size - sizeof b_tail, sizeof b_tail);
  return ((a_head ^ b_head) | (a_tail ^ b_tail)) == 0;
}

}  // namespace few_bytes_detail

// `to` and `from` do not overlap.
inline void CopyBytes(char* to, const char* from, std::size_t size) {
  using namespace few_bytes_detail;
  if (size > 16) {
    std::memcpy(to, from, size);
  } else if (size >= 8) {
    CopyOverlapping<std::uint64_t>(to, from, size);
  } else if (size >= 4) {
    CopyOverlapping<std::uint32_t>(to, from, size);
  } else if (size >= 2) {
    CopyOverlapping<std::uint16_t>(to, from, size);
  } else if (size == 1) {
    to[0] = from[0];
  }
}

inline bool SameBytes(const char* a, const char* b, std::size_t size) {
  using namespace few_bytes_detail;
  if (size > 16) return std::memcmp(a, b, size) == 0;
  if (size >= 8) return SameOverlapping<std::uint64_t>(a, b, size);
  if (size >= 4) return SameOverlapping<std::uint32_t>(a, b, size);
  if (size >= 2) return SameOverlapping<std::uint16_t>(a, b, size);
  return size == 0 || a[0] == b[0];
}

}  // namespace twoport
