// The language twoport-readings speaks, chosen by the rule the window
// follows (ui/common/translations.h): English where English comes first
// among the user's UI languages, Russian otherwise and under the C locale.
//
// The UI languages are LANGUAGE's list (a:b:c), or the messages' locale
// alone when LANGUAGE is empty; the messages' locale is the first of LC_ALL,
// LC_MESSAGES and LANG that is set, and when it is C or POSIX (C.UTF-8
// too) LANGUAGE is not read, as gettext does.
//   LANG=en_US.UTF-8                    -> English
//   LANG=ru_RU.UTF-8 LANGUAGE=en:ru     -> English
//   LANG=de_DE.UTF-8 LANGUAGE=de:en     -> English    (German is not spoken: the next)
//   LANG=en_US.UTF-8 LANGUAGE=ru:en     -> Russian
//   LC_ALL=C LANGUAGE=en, nothing set   -> Russian
//
// Russian is the source of every text; the English comes from the .ts files
// of the program, made into a table at build time (cmake/text-catalogue.cmake)
// and put in force through the model's translator (bench/translation.h).
#pragma once

#include <vector>

namespace twoport {

enum class ReadingsLanguage { kRussian, kEnglish };

// The language for the environment `variable` reads (std::getenv in the
// program; nullptr for a variable that is not set).
ReadingsLanguage LanguageOfEnvironment(const char* (*variable)(const char* name));

// Puts the translation of the language of the process's environment in
// force: the English table under English, none (the Russian sources) else.
void InstallReadingsLanguage();

// One text of the table: its context and Russian source as the code names
// them, and the English.
struct CatalogueEntry {
  const char* context;
  const char* source;
  const char* translation;
};
// Made at build time from translations/readings_en.ts and protocol_en.ts.
const std::vector<CatalogueEntry>& EnglishCatalogue();

}  // namespace twoport
