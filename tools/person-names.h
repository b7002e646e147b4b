// Names and groups as people type them, compared as a teacher means them:
// the same name in another Unicode form, with other blanks or with е for ё
// is the same person.
//
//   NameKey("  Семёнова   Анна ")  == NameKey("Семенова Анна")     (also in NFD, "е\u0308")
//   GroupKey("эт-21")               == GroupKey("ЭТ-21")
//   NameKey("Иванов")               != NameKey("Ивaнов")            (a Latin "a")
//   CodePointDifference("Ивaнов", "Иванов")
//     -> "с 3-го знака: U+0061 вместо U+0430"
#pragma once

#include <string>
#include <string_view>

namespace twoport {

// The name in Unicode NFC, blanks at both ends dropped, every run of inner
// blanks one space, ё and Ё as е and Е. A text that is not UTF-8 is its
// own key.
std::string NameKey(std::string_view name);

// NameKey with the letters' case folded (Unicode case folding).
std::string GroupKey(std::string_view group);

// Where two texts that should be one differ, as code points, after what
// they have in common at both ends: "с 3-го знака: U+0061 вместо U+0430";
// "с 7-го знака: U+0020 U+0020 вместо U+0020". Empty when they are equal.
std::string CodePointDifference(std::string_view given, std::string_view expected);

// How many code points differ between the two, counted as
// CodePointDifference shows them (the longer of the two middles).
std::size_t CodePointDistance(std::string_view a, std::string_view b);

}  // namespace twoport
