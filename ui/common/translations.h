// The program's language: English where English comes first among the
// user's UI languages, Russian, the language of the sources, otherwise.
//
//   uiLanguages "en-US", "en"          -> English
//   uiLanguages "de-DE", "en", "ru"    -> English (before Russian)
//   uiLanguages "ru-RU", "en-US"       -> Russian
//   uiLanguages "de-DE" only           -> Russian
//   the C locale ("C", or LANGUAGE=en under LC_ALL=C, which gettext ignores
//   too)                               -> Russian, as the program always was
//
// The language decides the program's texts, the bench model's texts and
// Qt's own (qtbase: the fields' context menus, the standard buttons), so that
// a Russian window has a Russian context menu. It never decides the decimal
// separator, which follows LC_NUMERIC alone (bench/decimal-separator.h).
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

enum class UiLanguage { kRussian, kEnglish };

// The language for a list of UI languages in the user's order (BCP 47 names,
// as QLocale::uiLanguages gives them), by the rule above.
UiLanguage LanguageFor(const QStringList& ui_languages);
// The same for a locale: its UI languages, and Russian for the C locale
// whatever they say.
UiLanguage LanguageFor(const QLocale& locale);

// Installs the translations of the language for QLocale::system(): for
// PrepareApplication, before any window is built.
void InstallTranslations();
// The same for a locale chosen by the caller (tests). Takes away the
// translations installed before, so that it may be called again; texts
// already shown keep their language.
void InstallTranslations(const QLocale& locale);

// The language installed last; Russian before any installation.
UiLanguage InstalledLanguage();

// The name Qt's and the program's translation files carry for a language:
// "ru", "en".
QString LanguageCode(UiLanguage language);
