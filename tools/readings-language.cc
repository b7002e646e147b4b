/*
 * Picks Russian or English from the environment and installs the matching translator.
 * InstallReadingsLanguage asks LanguageOfEnvironment, then passes either EnglishText or a null
 * pointer to InstallTextTranslator. EnglishText looks a text up by its context and Russian source,
 * and a pair with no entry comes back in Russian.
 */
#include "tools/readings-language.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>

#include "bench/translation.h"

namespace twoport {

namespace {

// "en_US.UTF-8" -> "en", "ru" -> "ru", "C.UTF-8" -> "C".
std::string_view LanguagePart(std::string_view name) { return name.substr(0, name.find_first_of("_.@")); }

// The table is built on the first call and kept. The zero byte between context and source keeps
// apart pairs that would otherwise join into one key, such as "ab" with "c" and "a" with "bc".
std::string EnglishText(const char* context, const char* source) {
  static const std::unordered_map<std::string, const char*> table = [] {
    std::unordered_map<std::string, const char*> entries;
    for (const CatalogueEntry& entry : EnglishCatalogue())
      entries.emplace(std::string(entry.context) + '\0' + entry.source, entry.translation);
    return entries;
  }();
  const auto found = table.find(std::string(context) + '\0' + source);
  return found == table.end() ? std::string(source) : std::string(found->second);
}

// std::getenv returns char*, so its address does not fit the parameter of LanguageOfEnvironment;
// this wrapper's does.
const char* Environment(const char* name) { return std::getenv(name); }

}  // namespace

ReadingsLanguage LanguageOfEnvironment(const char* (*variable)(const char* name)) {
  const auto value = [variable](const char* name) -> std::string_view {
    const char* text = variable(name);
    return text == nullptr ? std::string_view() : std::string_view(text);
  };
  std::string_view messages;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (messages = value(name); !messages.empty()) break;
  if (messages.empty() || LanguagePart(messages) == "C" || messages == "POSIX") return ReadingsLanguage::kRussian;
  std::string_view languages = value("LANGUAGE");
  if (languages.empty()) languages = messages;
  // For "de:en" the first name, "de", matches neither language; three characters are dropped and
  // "en" gives English. The last name has no colon after it, so min stops remove_prefix at the
  // end.
  while (!languages.empty()) {
    const std::string_view name = languages.substr(0, languages.find(':'));
    const std::string_view language = LanguagePart(name);
    if (language == "en") return ReadingsLanguage::kEnglish;
    if (language == "ru" || language == "C") return ReadingsLanguage::kRussian;
    languages.remove_prefix(std::min(languages.size(), name.size() + 1));
  }
  return ReadingsLanguage::kRussian;
}

void InstallReadingsLanguage() {
  InstallTextTranslator(LanguageOfEnvironment(&Environment) == ReadingsLanguage::kEnglish ? &EnglishText : nullptr);
}

}  // namespace twoport
