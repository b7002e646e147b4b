// The program's language: chosen from the UI languages (the C locale keeps
// Russian), the same for the program's texts, the bench model's and Qt's
// own; and the language a started program takes from its environment, run
// as a child with that environment.
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QTest>

#include "bench/translation.h"
#include "exercise/protocol-record.h"
#include "ui/common/translations.h"

namespace {

// The child's mode: installs the translations as the program does at its
// start and prints the language and Qt's own text for a field's Undo.
constexpr char kShowLanguage[] = "--show-language";

// The variables that choose a locale; the child gets only those of its row.
constexpr const char* kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LC_NUMERIC", "LANG"};

int ShowLanguage(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  InstallTranslations();
  std::printf("%s %s\n", qPrintable(LanguageCode(InstalledLanguage())),
              QCoreApplication::translate("QLineEdit", "&Undo").toUtf8().constData());
  return 0;
}

// The texts of a field's standard context menu, without their shortcuts.
QStringList ContextMenuTexts() {
  QLineEdit field;
  field.setText(QStringLiteral("26"));
  field.selectAll();
  const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
  }
  return texts;
}

}  // namespace

Q_DECLARE_METATYPE(UiLanguage)

class TranslationsTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { InstallTranslations(QLocale::c()); }

  void languageOfTheUiLanguages_data() {
    QTest::addColumn<QStringList>("ui_languages");
    QTest::addColumn<UiLanguage>("language");
    QTest::newRow("English alone") << QStringList{"en-US", "en-Latn-US", "en"} << UiLanguage::kEnglish;
    QTest::newRow("British English") << QStringList{"en-GB", "en"} << UiLanguage::kEnglish;
    QTest::newRow("German, then English") << QStringList{"de-DE", "en", "ru"} << UiLanguage::kEnglish;
    QTest::newRow("Russian, then English") << QStringList{"ru-RU", "en-US"} << UiLanguage::kRussian;
    QTest::newRow("Russian alone") << QStringList{"ru-RU", "ru-Cyrl-RU", "ru"} << UiLanguage::kRussian;
    QTest::newRow("German alone") << QStringList{"de-DE", "de"} << UiLanguage::kRussian;
    QTest::newRow("Ukrainian, then English") << QStringList{"uk-UA", "en"} << UiLanguage::kEnglish;
    QTest::newRow("C") << QStringList{"C"} << UiLanguage::kRussian;
    QTest::newRow("C before English") << QStringList{"C", "en"} << UiLanguage::kRussian;
    QTest::newRow("a name Qt does not know, then English") << QStringList{"xx-YY", "en"} << UiLanguage::kEnglish;
    QTest::newRow("none") << QStringList{} << UiLanguage::kRussian;
  }

  void languageOfTheUiLanguages() {
    QFETCH(QStringList, ui_languages);
    QFETCH(UiLanguage, language);
    QCOMPARE(LanguageFor(ui_languages), language);
  }

  void languageOfALocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<UiLanguage>("language");
    QTest::newRow("C") << QLocale::c() << UiLanguage::kRussian;
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << UiLanguage::kEnglish;
    QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << UiLanguage::kEnglish;
    QTest::newRow("ru_RU") << QLocale(QLocale::Russian, QLocale::Russia) << UiLanguage::kRussian;
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << UiLanguage::kRussian;
  }

  void languageOfALocale() {
    QFETCH(QLocale, locale);
    QFETCH(UiLanguage, language);
    QCOMPARE(LanguageFor(locale), language);
  }

  // One language for the windows' texts, the bench model's and Qt's own.
  void everyTranslationFollowsTheLanguage_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("window");            // a command of the protocol window
    QTest::addColumn<QString>("test");              // the model's name of a test
    QTest::addColumn<QString>("unit");              // a unit the model writes
    QTest::addColumn<QStringList>("context_menu");  // a field's first four commands
    const QStringList russian_menu{"&Отменить действие", "&Повторить действие", "&Вырезать", "&Копировать"};
    QTest::newRow("ru_RU") << QLocale(QLocale::Russian, QLocale::Russia) << "Новый протокол"
                           << "1хх"
                           << "Ом" << russian_menu;
    // The program is Russian under C, so are Qt's texts in it.
    QTest::newRow("C") << QLocale::c() << "Новый протокол"
                       << "1хх"
                       << "Ом" << russian_menu;
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "New protocol"
                           << "1OC"
                           << "Ω" << QStringList{"&Undo", "&Redo", "Cu&t", "&Copy"};
  }

  void everyTranslationFollowsTheLanguage() {
    QFETCH(QLocale, locale);
    QFETCH(QString, window);
    QFETCH(QString, test);
    QFETCH(QString, unit);
    QFETCH(QStringList, context_menu);
    InstallTranslations(locale);
    QCOMPARE(QCoreApplication::translate("ProtocolWindow", "Новый протокол"), window);
    QCOMPARE(QString::fromStdString(twoport::TestKindText(twoport::TestKind::k1xx)), test);
    QCOMPARE(QString::fromStdString(twoport::Translated("twoport::Unit", "Ом")), unit);
    QCOMPARE(ContextMenuTexts().mid(0, 4), context_menu);
  }

  // Installed again, a language replaces the one before whole.
  void aSecondInstallationReplacesTheFirst() {
    InstallTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
    InstallTranslations(QLocale(QLocale::Russian, QLocale::Russia));
    QCOMPARE(InstalledLanguage(), UiLanguage::kRussian);
    QCOMPARE(QCoreApplication::translate("ProtocolWindow", "Новый протокол"), QStringLiteral("Новый протокол"));
    QCOMPARE(twoport::TestKindText(twoport::TestKind::k2kz), std::string("2кз"));
    InstallTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(twoport::TestKindText(twoport::TestKind::k2kz), std::string("2SC"));
    QCOMPARE(ContextMenuTexts().value(0), QStringLiteral("&Undo"));
  }

  // The program as started: the language from the environment alone.
  void theEnvironmentChoosesTheLanguage_data() {
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("shown");  // the language code and Qt's Undo of a field
    const QString russian = QStringLiteral("ru &Отменить действие");
    const QString english = QStringLiteral("en &Undo");
    QTest::newRow("nothing set") << QStringList{} << russian;
    QTest::newRow("LANG=C") << QStringList{"LANG=C"} << russian;
    QTest::newRow("LANG=C.UTF-8") << QStringList{"LANG=C.UTF-8"} << russian;
    QTest::newRow("LANG=POSIX") << QStringList{"LANG=POSIX"} << russian;
    // gettext ignores LANGUAGE under C, and so does the program.
    QTest::newRow("LC_ALL=C, LANGUAGE=en") << QStringList{"LC_ALL=C", "LANGUAGE=en"} << russian;
    QTest::newRow("LC_ALL=ru_RU.UTF-8") << QStringList{"LC_ALL=ru_RU.UTF-8"} << russian;
    QTest::newRow("LANG=en_US.UTF-8") << QStringList{"LANG=en_US.UTF-8"} << english;
    QTest::newRow("LANG=en_GB.UTF-8") << QStringList{"LANG=en_GB.UTF-8"} << english;
    QTest::newRow("LANG=de_DE.UTF-8") << QStringList{"LANG=de_DE.UTF-8"} << russian;
    QTest::newRow("German, LANGUAGE=de:en") << QStringList{"LANG=de_DE.UTF-8", "LANGUAGE=de:en"} << english;
    QTest::newRow("Russian, LANGUAGE=en:ru") << QStringList{"LANG=ru_RU.UTF-8", "LANGUAGE=en:ru"} << english;
    QTest::newRow("English, LANGUAGE=ru:en") << QStringList{"LANG=en_US.UTF-8", "LANGUAGE=ru:en"} << russian;
    // The numbers' locale does not choose the language.
    QTest::newRow("English, LC_NUMERIC=ru_RU.UTF-8")
        << QStringList{"LANG=en_US.UTF-8", "LC_NUMERIC=ru_RU.UTF-8"} << english;
  }

  void theEnvironmentChoosesTheLanguage() {
    QFETCH(QStringList, environment);
    QFETCH(QString, shown);
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* name : kLocaleVariables) variables.remove(QString::fromLatin1(name));
    for (const QString& setting : environment) {
      variables.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    }
    QProcess child;
    child.setProcessEnvironment(variables);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kShowLanguage)});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), shown);
  }
};

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kShowLanguage) == 0) return ShowLanguage(argc, argv);
  QApplication application(argc, argv);
  TranslationsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "translations-test.moc"
