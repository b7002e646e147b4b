// The texts the bench model shows a person (the derivation's reasons, the
// protocol's test names and messages), translated by whoever hosts the model.
//
// The model stays free of Qt: it asks an installed translator, and without
// one every text is its Russian source, so the command-line tools print
// exactly what they always printed. The windows install a translator that
// asks Qt's translation system; lupdate knows Translated as an alias of
// translate and TWOPORT_TRANSLATABLE as one of QT_TRANSLATE_NOOP.
//
//   Translated("twoport::Derivation", "нет данных")
//     -> "нет данных" (no translator), "no data" (the windows, in English)
//
// A text with numbers inside is translated as its pattern first and formatted
// after, so that one entry serves every value.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace twoport {

// Gives the translation of source in context; both are UTF-8 and never null.
using TextTranslator = std::string (*)(const char* context, const char* source);

// Puts a translator in force for the whole program; nullptr takes it away.
// Safe to call while other threads translate.
void InstallTextTranslator(TextTranslator translator);

// The translation of source in context by the translator in force, or source
// itself when none is.
std::string Translated(const char* context, const char* source);

// The pattern with %1 … %9 replaced by the arguments, first to ninth; a
// marker without its argument, and any other %, stays as it is.
//   Substituted("строка %1, столбец %2", {"3", "7"}) -> "строка 3, столбец 7"
//   Substituted("%2 of %1", {"a", "b"})              -> "b of a"
std::string Substituted(std::string_view pattern, std::initializer_list<std::string_view> arguments);

}  // namespace twoport

// Marks a text in a table for translation without translating it; the table
// keeps its Russian source and Translated(context, source) turns it into the
// user's language where it is shown.
#define TWOPORT_TRANSLATABLE(context, source) source
