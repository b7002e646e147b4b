// The bench window in the languages, on the program as it is built
// (BenchProgram): under English no text a person sees or hears holds a
// Cyrillic letter, in the bench window in each of its states, its menus, the
// about window, the real error box with its hint and the windows the menu
// Lab opens; each place has its English text, so the texts are translated,
// not lost. Under ru_RU the bench window shows the texts it shows under C,
// the Russian of the sources.
//
// Nothing is allowed for: the units and symbols (Ω, µF, °) are not Cyrillic,
// Rн is RL in English and the schematic's own Rн is a picture, not a text.
// The four error texts are the same in both languages.
#include <memory>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "tests/ui/ui-test-support.h"
#include "tests/ui/visible-texts.h"
#include "ui/app/start-up.h"
#include "ui/bench/Unit1.h"
#include "ui/bench/Unit3.h"
#include "ui/bench/track-bar.h"
#include "ui/common/translations.h"
#include "version.h"

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kRussian(QLocale::Russian, QLocale::Russia);

// The states of the bench window that show other texts.
enum class State { kInitial, kInUse, kStale, kSwitchedOff };

void Click(TForm3& window, const char* name) {
  QTest::mouseClick(Child(&window, name), Qt::LeftButton, Qt::NoModifier, QPoint(8, 12));
}

void SetFields(TForm3& window, const QStringList& texts) {
  const char* const names[] = {"r1in", "l1in", "rin", "c1in"};
  for (int i = 0; i < 4; ++i) Child<QLineEdit>(&window, names[i])->setText(texts[i]);
}

// The load closed, ON, 100 V: the worked readings.
void PowerOn(TForm3& window) {
  Click(window, "hhcheck");
  Click(window, "Button1");
  Child<TrackBar>(&window, "U1track")->setValue(100);
}

void Reach(TForm3& window, State state) {
  switch (state) {
    case State::kInitial:
      break;
    case State::kInUse:
      PowerOn(window);
      break;
    case State::kStale: {
      PowerOn(window);
      RecordedErrors errors;  // the box is another test's
      SetFields(window, {"26", "0.2", "44", "0"});
      Child<TrackBar>(&window, "U1track")->setValue(90);
      break;
    }
    case State::kSwitchedOff:
      PowerOn(window);
      Click(window, "Button2");
      break;
  }
}

QStringList Lines(const QList<VisibleText>& texts) {
  QStringList lines;
  for (const VisibleText& found : texts) lines << found.where + QStringLiteral(": ") + found.text;
  return lines;
}

QString Missing(const QList<VisibleText>& texts, const QStringList& wanted) {
  QStringList missing;
  for (const QString& text : wanted) {
    if (!HasText(texts, text)) missing << text;
  }
  return missing.join(QStringLiteral(" | "));
}

// A label lies wholly inside its window.
bool Inside(const QLabel& label) { return label.parentWidget()->rect().contains(label.geometry()); }

}  // namespace

Q_DECLARE_METATYPE(State)

class BenchEnglishTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UsePointSeparator(); }

  // English unless a test says otherwise.
  void init() { InstallTranslations(kEnglish); }

  void cleanup() {
    program_.reset();
    InstallTranslations(kEnglish);
  }

  void benchWindowIsEnglish_data() {
    QTest::addColumn<State>("state");
    QTest::addColumn<QStringList>("english");  // texts that must be there, whole
    QTest::newRow("initial") << State::kInitial
                             << QStringList{"Two-Port Network Study",
                                            "Autotr.",
                                            "RL",
                                            "reverse connection",
                                            "two-port parameters",
                                            "File",
                                            "Quit",
                                            "Lab",
                                            "Phasor diagram…",
                                            "Help",
                                            "About the authors",
                                            "Autotransformer voltage",
                                            "R2",
                                            "Load resistance RL",
                                            "Short circuit of RL",
                                            "R1, Ω",
                                            "C1, µF",
                                            "U1, V: 0",
                                            "P, W: 0",
                                            "Reading of the voltmeter V1, the input voltage",
                                            "Bench schematic",
                                            "Switch the source on"};
    QTest::newRow("in use") << State::kInUse
                            << QStringList{"U1, V: 100",
                                           "I1, A: 1.21",
                                           "U2, V: 35.86",
                                           "I2, A: 0.36",
                                           "P, W: 83.71",
                                           "Source on",
                                           "Green lamp: lit while the source is on"};
    QTest::newRow("stale after a fault")
        << State::kStale
        << QStringList{"U1, V: 100",
                       "Reading of the voltmeter V1, the input voltage. Not current: the last recalculation failed.",
                       "Reading of the wattmeter W, the active power. Not current: the last recalculation failed."};
    QTest::newRow("switched off") << State::kSwitchedOff
                                  << QStringList{"Source off", "Red lamp: lit after the source has been switched off",
                                                 "U1, V: 0"};
  }

  void benchWindowIsEnglish() {
    QFETCH(State, state);
    QFETCH(QStringList, english);
    TForm3& window = Open();
    Reach(window, state);
    const QList<VisibleText> texts = VisibleTexts(window);
    QVERIFY2(CyrillicTexts(texts).isEmpty(), qPrintable(CyrillicTexts(texts)));
    const QString missing = Missing(texts, english);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
  }

  // The captions keep their places and sizes to their texts: each English
  // one must stay clear of its neighbours and within what it names.
  void englishCaptionsFit() {
    TForm3& window = Open();
    const auto geometry = [&](const char* name) { return Child(&window, name)->geometry(); };
    // Over the voltage slider, no wider than it.
    QVERIFY(geometry("Label15").right() <= geometry("U1track").right());
    // Over the rheostat slider, within the window.
    QVERIFY(geometry("Label18").right() < TForm3::kClientWidth);
    // Above the fields, no further right than the last one.
    QVERIFY(geometry("papametr").right() <= geometry("c1in").right());
    auto* reverse = Child<QCheckBox>(&window, "obratnoecheck");
    QVERIFY2(reverse->sizeHint().width() <= reverse->width(), qPrintable(QString::number(reverse->sizeHint().width())));
    QVERIFY(window.menuBar()->sizeHint().width() <= window.width());
  }

  void aboutWindowIsEnglish() {
    TForm3& window = Open();
    QList<VisibleText> texts;
    QStringList lines;
    bool inside = true;
    QTimer::singleShot(0, this, [&] {
      if (Form1 == nullptr) return;
      texts = VisibleTexts(*Form1);
      for (const char* name : {"Label1", "Label2", "Label3"}) {
        const auto* label = Child<QLabel>(Form1, name);
        lines << label->text();
        inside = inside && Inside(*label);
      }
      Form1->close();
    });
    TriggerNow(Child<QAction>(&window, "N5"));
    QCOMPARE(Form1, nullptr);
    QVERIFY2(CyrillicTexts(texts).isEmpty(), qPrintable(CyrillicTexts(texts)));
    QVERIFY(HasText(texts, QStringLiteral("About the authors")));
    QCOMPARE(lines, (QStringList{QStringLiteral("The program “Two-Port Network Study”"),
                                 QStringLiteral("A laboratory exercise in electric circuit theory"),
                                 QStringLiteral("Program version: ") + QLatin1String(twoport::kVersion) +
                                     QStringLiteral(" alpha")}));
    QVERIFY(inside);
  }

  // The box the student sees: the error's own text as in Russian, the hint
  // and the title in English.
  void errorBoxIsEnglish_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    QTest::newRow("R1 not a number") << QStringList{"abc", "0.2", "44", "90"}
                                     << "'abc' is not a valid floating point value."
                                     << "Field R1: enter a number, for example 0.2.";
    QTest::newRow("R empty") << QStringList{"26", "0.2", "", "90"} << "'' is not a valid floating point value."
                             << "Field R2: enter a number, for example 0.2.";
    QTest::newRow("C1 zero") << QStringList{"26", "0.2", "44", "0"} << "Floating point division by zero."
                             << "The capacitance C1 is zero: set C1 above zero.";
    QTest::newRow("C1 so small its reactance overflows")
        << QStringList{"26", "0.2", "44", "1E-4940"} << "Floating point overflow."
        << "The capacitance C1 is too small: set C1 larger.";
    QTest::newRow("R1 too large") << QStringList{"1E4000", "0.2", "44", "90"} << "Floating point overflow."
                                  << "This happens when R1, L1 or R2 is too large or the capacitance C1 too small.";
    QTest::newRow("a zero input impedance")
        << QStringList{"0", "0", "1E-15", "90"} << "Invalid floating point operation."
        << "This happens when the input impedance is zero or nearly zero (R1 = 0, L1 = 0, R2 close to zero) "
           "or when R1, L1, R2 are too large.";
  }

  void errorBoxIsEnglish() {
    QFETCH(QStringList, fields);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    TForm3& window = Open();
    Click(window, "hhcheck");
    Child<TrackBar>(&window, "U1track")->setValue(100);
    SetFields(window, fields);
    QList<VisibleText> texts;
    QString seen_text, seen_hint, title;
    QTimer::singleShot(0, this, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts = VisibleTexts(*box);
        seen_text = box->text();
        seen_hint = box->informativeText();
        title = box->windowTitle();
        box->accept();
      }
    });
    Click(window, "Button1");
    QCOMPARE(seen_text, text);
    QCOMPARE(seen_hint, hint);
    QCOMPARE(title, QStringLiteral("Two-Port Network Study"));
    QVERIFY2(CyrillicTexts(texts).isEmpty(), qPrintable(CyrillicTexts(texts)));
  }

  // Every command of the menu Lab, run from the bench in use: each window
  // it opens holds no Cyrillic either.
  void windowsOfTheLabMenuAreEnglish() {
    TForm3& window = Open();
    PowerOn(window);
    QStringList titles;
    for (QAction* command : window.WorkMenu()->actions()) {
      if (!command->isSeparator()) command->trigger();
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top == &window || !top->isVisible() || qobject_cast<QMenu*>(top) != nullptr) continue;
      titles << top->windowTitle();
      const QList<VisibleText> texts = VisibleTexts(*top);
      QVERIFY2(CyrillicTexts(texts).isEmpty(), qPrintable(CyrillicTexts(texts)));
    }
    titles.sort();
    QCOMPARE(titles, (QStringList{"Laboratory procedure", "Measurement protocol[*]", "Phasor diagram"}));
  }

  // The same window, the same states: under ru_RU every text is the one
  // under C, the Russian the window has always shown; English built after
  // them in the same run leaves none of it.
  void russianIsTheSource_data() {
    QTest::addColumn<State>("state");
    QTest::addColumn<QStringList>("russian");  // as the window has always shown them
    QTest::newRow("initial") << State::kInitial
                             << QStringList{"Исследование четырехполюсника",
                                            "ЛАТР",
                                            "Rн",
                                            "обратное включение",
                                            "параметры четырехполюсника",
                                            "Файл",
                                            "Выход",
                                            "Работа",
                                            "Информация",
                                            "Об авторах",
                                            "Напряжение ЛАТР",
                                            "Rнагр",
                                            "U1, В: 0",
                                            "Схема стенда"};
    QTest::newRow("stale after a fault")
        << State::kStale
        << QStringList{"U1, В: 100",
                       "Показание вольтметра V1, напряжение на входе Показание не текущее: последний пересчёт "
                       "завершился ошибкой."};
    QTest::newRow("switched off") << State::kSwitchedOff << QStringList{"Источник выключен"};
  }

  void russianIsTheSource() {
    QFETCH(State, state);
    QFETCH(QStringList, russian);
    const auto texts_under = [&](const QLocale& locale) {
      program_.reset();
      InstallTranslations(locale);
      TForm3& window = Open();
      Reach(window, state);
      return VisibleTexts(window);
    };
    const QList<VisibleText> under_c = texts_under(QLocale::c());
    const QList<VisibleText> under_ru = texts_under(kRussian);
    const QList<VisibleText> under_en = texts_under(kEnglish);
    QCOMPARE(Lines(under_ru), Lines(under_c));
    const QString missing = Missing(under_ru, russian);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));

    QVERIFY2(CyrillicTexts(under_en).isEmpty(), qPrintable(CyrillicTexts(under_en)));
  }

 private:
  // A fresh start each time: nothing typed in one test comes back in the next.
  TForm3& Open() {
    program_.reset();
    VariantCommands::Forget();
    program_ = std::make_unique<BenchProgram>();
    program_->window.show();
    if (!QTest::qWaitForWindowActive(&program_->window)) qFatal("the bench window never became active");
    return program_->window;
  }

  std::unique_ptr<BenchProgram> program_;
};

TWOPORT_PROGRAM_TEST_MAIN(BenchEnglishTest)

#include "bench-english-test.moc"
