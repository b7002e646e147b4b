/*
 * Builds comparison keys for names and groups, and describes where two texts differ. The keys go
 * through Decoded, Key and Encoded, which normalise the text, so different spellings can compare
 * equal. The difference functions go through Raw and MiddleOf instead and keep the typed code
 * points, because normalising first would hide the very difference to be shown. Two texts with
 * equal keys can therefore still have a non-empty CodePointDifference.
 */
#include "tools/person-names.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/translation.h"

namespace twoport {

namespace {

using CodePoints = std::vector<utf8proc_int32_t>;

// The code points of a UTF-8 text in NFC, folded when asked; nothing for a
// text that is not UTF-8.
bool Decoded(std::string_view text, bool fold, CodePoints& points) {
  utf8proc_uint8_t* mapped = nullptr;
  const int options = UTF8PROC_STABLE | UTF8PROC_COMPOSE | (fold ? UTF8PROC_CASEFOLD : 0);
  // utf8proc_map allocates the result and hands it over through mapped, so it has to be released
  // with free after the loop. On failure it returns a negative length, and Key then falls back to
  // the unchanged text.
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()),
                   &mapped, static_cast<utf8proc_option_t>(options));
  if (length < 0) return false;
  points.clear();
  for (utf8proc_ssize_t at = 0; at < length;) {
    utf8proc_int32_t point = 0;
    const utf8proc_ssize_t step = utf8proc_iterate(mapped + at, length - at, &point);
    if (step <= 0) break;
    points.push_back(point);
    at += step;
  }
  std::free(mapped);
  return true;
}

bool IsBlankPoint(utf8proc_int32_t point) { return point == '\t' || utf8proc_category(point) == UTF8PROC_CATEGORY_ZS; }

std::string Encoded(const CodePoints& points) {
  std::string text;
  for (const utf8proc_int32_t point : points) {
    utf8proc_uint8_t bytes[4];
    const utf8proc_ssize_t length = utf8proc_encode_char(point, bytes);
    text.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  }
  return text;
}

std::string Key(std::string_view text, bool fold) {
  CodePoints points;
  if (!Decoded(text, fold, points)) return std::string(text);
  CodePoints key;
  bool blank = false;
  for (utf8proc_int32_t point : points) {
    if (IsBlankPoint(point)) {
      // A blank is only remembered, and not even that while the key is empty, which drops leading
      // ones. The space is written when a later non-blank point arrives, so a run gives one space
      // and trailing blanks give none: "  А  Б " becomes "А Б".
      blank = !key.empty();
      continue;
    }
    if (blank) key.push_back(' ');
    blank = false;
    // Composition has already joined е and U+0308 into U+0451, so testing the single code point
    // covers both spellings.
    if (point == 0x0451) point = 0x0435;  // ё
    if (point == 0x0401) point = 0x0415;  // Ё
    key.push_back(point);
  }
  return Encoded(key);
}

// The code points as they stand (no form changed): what the person typed.
CodePoints Raw(std::string_view text) {
  CodePoints points;
  for (std::size_t at = 0; at < text.size();) {
    utf8proc_int32_t point = 0;
    const utf8proc_ssize_t step = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()) + at,
                                                   static_cast<utf8proc_ssize_t>(text.size() - at), &point);
    if (step <= 0) {
      // The added bits lift the byte above 0x10FFFF, apart from real code points: 0xFF becomes
      // 0x1100FF, and PointsText prints it as \xFF.
      points.push_back(static_cast<unsigned char>(text[at]) | 0x110000);  // a byte, not a code point
      ++at;
      continue;
    }
    points.push_back(point);
    at += static_cast<std::size_t>(step);
  }
  return points;
}

struct Middle {
  std::size_t prefix = 0;
  CodePoints a, b;
};

Middle MiddleOf(std::string_view a_text, std::string_view b_text) {
  const CodePoints a = Raw(a_text), b = Raw(b_text);
  std::size_t prefix = 0;
  while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) ++prefix;
  std::size_t suffix = 0;
  // The suffix may only use what the prefix left over, so the two never overlap. For "аа" against
  // "а" the prefix is 1 and the suffix 0, leaving one "а" and an empty middle.
  while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
         a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
    ++suffix;
  return {
      .prefix = prefix,
      .a = CodePoints(a.begin() + static_cast<std::ptrdiff_t>(prefix), a.end() - static_cast<std::ptrdiff_t>(suffix)),
      .b = CodePoints(b.begin() + static_cast<std::ptrdiff_t>(prefix), b.end() - static_cast<std::ptrdiff_t>(suffix))};
}

std::string PointsText(const CodePoints& points) {
  if (points.empty()) return Translated("twoport::Readings", "ничего");
  std::string text;
  for (const utf8proc_int32_t point : points) {
    char name[16];
    if (point > 0x10FFFF)
      std::snprintf(name, sizeof name, "\\x%02X", static_cast<unsigned>(point & 0xFF));
    else
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(point));
    text += (text.empty() ? "" : " ") + std::string(name);
  }
  return text;
}

}  // namespace

std::string NameKey(std::string_view name) { return Key(name, false); }

std::string GroupKey(std::string_view group) { return Key(group, true); }

std::string CodePointDifference(std::string_view given, std::string_view expected) {
  if (given == expected) return {};
  const Middle m = MiddleOf(given, expected);
  return Substituted(Translated("twoport::Readings", "с %1-го знака: %2 вместо %3"),
                     {std::to_string(m.prefix + 1), PointsText(m.a), PointsText(m.b)});
}

// This is not an edit distance: everything between the first and the last mismatch counts. "abcde"
// and "xbcdy" give 5, though two letters changed.
std::size_t CodePointDistance(std::string_view a, std::string_view b) {
  const Middle m = MiddleOf(a, b);
  return std::max(m.a.size(), m.b.size());
}

}  // namespace twoport
