#include "ui/common/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <string>
#include <vector>

#include "bench/translation.h"

namespace {

// Where the build puts the program's compiled .ts files, "<area>_<code>.qm".
const QString kProgramTranslations = QStringLiteral(":/twoport-bench/translations");
// Qt's translation of its own widgets (Debian qt6-translations-l10n).
const QString kQtCatalogue = QStringLiteral("qtbase");

UiLanguage installed_language = UiLanguage::kRussian;
std::vector<std::unique_ptr<QTranslator>> installed;

std::string TranslateBenchText(const char* context, const char* source) {
  return QCoreApplication::translate(context, source).toStdString();
}

QLocale LocaleOf(UiLanguage language) {
  return QLocale(language == UiLanguage::kEnglish ? QLocale::English : QLocale::Russian);
}

void Install(std::unique_ptr<QTranslator> translator) {
  QCoreApplication::installTranslator(translator.get());
  installed.push_back(std::move(translator));
}

// Every area's file for the language; the areas are whatever the build
// embedded, so that a new .ts file needs no change here.
void InstallProgramTranslations(UiLanguage language) {
  const QString suffix = QLatin1Char('_') + LanguageCode(language) + QStringLiteral(".qm");
  const QStringList files = QDir(kProgramTranslations).entryList({QLatin1Char('*') + suffix});
  for (const QString& file : files) {
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(LocaleOf(language), file.chopped(suffix.size()), QStringLiteral("_"), kProgramTranslations))
      Install(std::move(translator));
  }
}

void InstallQtTranslations(UiLanguage language) {
  auto translator = std::make_unique<QTranslator>();
  // Qt's texts are English in its sources; a missing catalogue leaves them so.
  if (translator->load(LocaleOf(language), kQtCatalogue, QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    Install(std::move(translator));
}

}  // namespace

UiLanguage LanguageFor(const QStringList& ui_languages) {
  for (const QString& name : ui_languages) {
    const QLocale::Language language = QLocale(name).language();
    if (language == QLocale::English) return UiLanguage::kEnglish;
    // QLocale takes a name it does not know for C: only "C" itself is C.
    if (language == QLocale::Russian || name == QLatin1String("C")) return UiLanguage::kRussian;
  }
  return UiLanguage::kRussian;
}

UiLanguage LanguageFor(const QLocale& locale) {
  // Under C gettext reads no LANGUAGE either; Qt would.
  if (locale.language() == QLocale::C) return UiLanguage::kRussian;
  return LanguageFor(locale.uiLanguages());
}

void InstallTranslations() { InstallTranslations(QLocale::system()); }

void InstallTranslations(const QLocale& locale) {
  // The resource lives in a library of its own; this keeps the linker from
  // leaving it out of the program.
  Q_INIT_RESOURCE(twoport_translations);
  for (const auto& translator : installed) QCoreApplication::removeTranslator(translator.get());
  installed.clear();

  installed_language = LanguageFor(locale);
  if (installed_language != UiLanguage::kRussian) InstallProgramTranslations(installed_language);
  InstallQtTranslations(installed_language);
  twoport::InstallTextTranslator(installed_language == UiLanguage::kRussian ? nullptr : &TranslateBenchText);
}

UiLanguage InstalledLanguage() { return installed_language; }

QString LanguageCode(UiLanguage language) {
  return language == UiLanguage::kEnglish ? QStringLiteral("en") : QStringLiteral("ru");
}
