// What the files' readers ask of a text before they take it: valid UTF-8,
// no control characters where a person's name or a value stands, no blanks
// around it.
//
//   FirstInvalidUtf8("Иванов")        -> npos
//   FirstInvalidUtf8("ab\xC3")        -> 2 (a sequence cut short)
//   FirstInvalidUtf8("\xED\xA0\x80")  -> 0 (a surrogate)
//   HasControl("a\tb")                -> true
//   Trimmed(" \t26 ")                 -> "26"
//   CharacterCount("Ом")              -> 2
//   CutToCharacters("Иванов", 3)      -> "Ива"
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace twoport {

// The offset of the first byte that does not begin a valid UTF-8 sequence
// (no overlong forms, no surrogates, nothing past U+10FFFF), or npos.
std::size_t FirstInvalidUtf8(std::string_view text);

inline bool IsUtf8(std::string_view text) { return FirstInvalidUtf8(text) == std::string_view::npos; }

// A C0 control character or DEL.
inline bool IsControl(char byte) {
  const auto c = static_cast<unsigned char>(byte);
  return c < 0x20 || c == 0x7F;
}

bool HasControl(std::string_view text);

// A blank or a tab: what a spreadsheet or a hand pads a value with.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The text without the blanks and tabs around it.
std::string_view Trimmed(std::string_view text);

// The characters (code points) of a valid UTF-8 text: its bytes that do not
// continue a sequence.
std::size_t CharacterCount(std::string_view text);

// The first `most` characters of a valid UTF-8 text, never a sequence cut.
std::string_view CutToCharacters(std::string_view text, std::size_t most);

// A decimal in C notation — a sign, digits with one ".", an exponent — read
// whatever the process's locale (the windows set the user's, whose decimal
// mark may be ","); ±infinity for one beyond a double's range either way
// (1e4000, 1e-4000), nothing for any other text:
//   CNotationDouble("-1.5e3") -> -1500    CNotationDouble("1e4000") -> inf
//   CNotationDouble("1,5"), CNotationDouble(" 1"), CNotationDouble("inf") -> nothing
std::optional<double> CNotationDouble(std::string_view text);

}  // namespace twoport
