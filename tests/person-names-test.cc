// Names as people type them: the keys they are compared by, and the code
// points shown where two differ.
#include "tools/person-names.h"

#include <gtest/gtest.h>

namespace twoport {
namespace {

TEST(PersonNamesTest, OneNameInEveryWayItIsTyped) {
  const struct {
    const char* typed;
    const char* sheet;
    bool same;
  } cases[] = {
      {"Семе\xCC\x88нова Анна", "Семёнова Анна", true},  // NFD: е and a combining diaeresis
      {"  Семёнова   Анна ", "Семёнова Анна", true},
      {"Семенова\tАнна", "Семёнова Анна", true},
      {"СЕМЁНОВА Анна", "Семёнова Анна", false},  // a name's case is the person's own
      {"Ивaнов", "Иванов", false},                // a Latin a
      {"Иванов", "Иванов\xC2\xA0", true},         // a no-break space at the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(NameKey(c.typed) == NameKey(c.sheet), c.same);
  }
  EXPECT_EQ(GroupKey("эт-21"), GroupKey("ЭТ-21"));
  EXPECT_EQ(GroupKey(" Эт-21"), GroupKey("ЭТ-21"));
  EXPECT_NE(GroupKey("ЭТ-22"), GroupKey("ЭТ-21"));
  EXPECT_EQ(NameKey("\xFF\xFE"), "\xFF\xFE") << "a text that is not UTF-8 is its own key";
}

TEST(PersonNamesTest, TheDifferenceIsShownCodePointByCodePoint) {
  EXPECT_EQ(CodePointDifference("Ивaнов", "Иванов"), "с 3-го знака: U+0061 вместо U+0430");
  EXPECT_EQ(CodePointDifference("Семе\xCC\x88нова", "Семёнова"), "с 4-го знака: U+0435 U+0308 вместо U+0451");
  EXPECT_EQ(CodePointDifference("Иванов  Иван", "Иванов Иван"), "с 8-го знака: U+0020 вместо ничего");
  EXPECT_EQ(CodePointDifference("Иванов", "Иванов"), "");
  EXPECT_EQ(CodePointDistance(NameKey("Ивaнов"), NameKey("Иванов")), 1u);
  EXPECT_EQ(CodePointDistance(NameKey("Петров"), NameKey("Сидоров")), 4u);
}

}  // namespace
}  // namespace twoport
