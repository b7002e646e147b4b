// The bench model's translation hook: patterns filled after translating, a
// translator put in and taken away.
#include "bench/translation.h"

#include <string>

#include <gtest/gtest.h>

#include "exercise/protocol-record.h"

namespace twoport {
namespace {

TEST(TranslationTest, SubstitutedFillsTheMarkers) {
  const struct {
    const char* pattern;
    std::initializer_list<std::string_view> arguments;
    const char* text;
  } cases[] = {
      {"строка %1, столбец %2", {"3", "7"}, "строка 3, столбец 7"},
      {"%2 of %1", {"a", "b"}, "b of a"},
      {"%1 and %1", {"x"}, "x and x"},
      {"no markers", {"x"}, "no markers"},
      {"%1 %2", {"only one"}, "only one %2"},  // a marker without its argument stays
      {"100 % and %0 and %", {"x"}, "100 % and %0 and %"},
      {"%1", {"%2"}, "%2"},  // an argument is not read again
      {"%9", {"1", "2", "3", "4", "5", "6", "7", "8", "nine"}, "nine"},
      {"«%1»", {"Ω"}, "«Ω»"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Substituted(c.pattern, c.arguments), c.text);
  }
}

std::string Shouting(const char* context, const char* source) { return std::string(context) + ":" + source + "!"; }

TEST(TranslationTest, TheInstalledTranslatorTranslatesUntilTakenAway) {
  EXPECT_EQ(Translated("twoport::TestKind", "1хх"), "1хх");
  EXPECT_EQ(TestKindText(TestKind::k1kz), "1кз");
  InstallTextTranslator(&Shouting);
  EXPECT_EQ(Translated("twoport::TestKind", "1хх"), "twoport::TestKind:1хх!");
  // The shown name is translated; the name of the machine output never is.
  EXPECT_EQ(TestKindText(TestKind::k1kz), "twoport::TestKind:1кз!");
  EXPECT_EQ(TestKindName(TestKind::k1kz), "1кз");
  InstallTextTranslator(nullptr);
  EXPECT_EQ(Translated("twoport::TestKind", "1хх"), "1хх");
  EXPECT_EQ(TestKindText(TestKind::k1kz), "1кз");
}

}  // namespace
}  // namespace twoport
