// The phasor diagram under English: no Cyrillic letter in any text of the
// window, its table, what a screen reader hears, the drawing and the SVG it
// saves, the save dialog and the box of a failed save, in every state the
// diagram can be in; and English mnemonics that do not clash.
#include <algorithm>
#include <memory>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "tests/ui/phasor-diagram-test-support.h"
#include "tests/ui/ui-test-support.h"
#include "tests/ui/visible-texts.h"
#include "ui/bench/Unit3.h"
#include "ui/common/translations.h"
#include "ui/diagram/phasor-diagram.h"

namespace pd = phasor_diagram;

namespace {

// The states of the diagram: each shows other texts.
enum class State {
  kNothingYet,
  kFailedFirst,
  kDirectFromOrigin,
  kReverseTopographicC0,
  kZeroVoltage,
  kStale,
  kSourceOff,
  kSourceOffStale,
};

}  // namespace

Q_DECLARE_METATYPE(State)

class PhasorDiagramEnglishTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    UsePointSeparator();
    // Chosen here, whatever the environment: the English of a user whose
    // first UI language is English.
    InstallTranslations(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QCOMPARE(InstalledLanguage(), UiLanguage::kEnglish);
  }

  void init() {
    ClearSettings();
    QVERIFY(ShowBenchWindow(bench_));
  }

  void cleanup() {
    bench_.reset();
    ClearSettings();
  }

  void theCommandIsEnglish() {
    const auto* command = Child<QAction>(bench_.get(), "phasorDiagramCommand");
    QCOMPARE(command->text(), QStringLiteral("Phasor diagram…"));
    OpenDiagram(*bench_);
    QCOMPARE(DiagramOf(*bench_)->windowTitle(), QStringLiteral("Phasor diagram"));
  }

  // A negative angle or part with the minus sign of the protocol's tables.
  void numbersHaveTheMinusSign() {
    OpenDiagram(*bench_);
    Reach(State::kDirectFromOrigin);
    const QString description = Child(DiagramOf(*bench_), "phasorDrawing")->accessibleDescription();
    QVERIFY2(description.contains(QString::fromUtf8("−46.16")), qPrintable(description));
    QVERIFY2(!description.contains(QStringLiteral("-4")), qPrintable(description));
  }

  // In each state: the window's texts, what is heard and what the drawing
  // writes into its SVG hold no Cyrillic, and the state's own English text
  // is there (so that the texts are translated, not missing).
  void noCyrillicInAnyState_data() {
    QTest::addColumn<State>("state");
    QTest::addColumn<QString>("heard");  // in the drawing's accessible description
    QTest::addColumn<QString>("drawn");  // among the SVG's texts
    QTest::newRow("before any recalculation")
        << State::kNothingYet
        << "The diagram appears after a recalculation: switch the source on with the ON button on the bench."
        << "The diagram appears";
    QTest::newRow("a fault before any drawing")
        << State::kFailedFirst
        << "The last recalculation failed and there is no diagram yet: correct the parameters on the bench."
        << "The last recalculation failed";
    QTest::newRow("direct, from the origin")
        << State::kDirectFromOrigin << "φ1 = 46.16°: the current I1 lags the voltage U1."
        << "voltages: 1 div. = 20 V";
    QTest::newRow("reverse, topographic, C0")
        << State::kReverseTopographicC0
        << "Reverse connection, fed from the C1 side, topographic diagram of the voltages."
        << "currents: 1 div. = ";
    QTest::newRow("the autotransformer at 0 V") << State::kZeroVoltage << "All voltages and currents are zero."
                                                << "The autotransformer voltage is zero";
    QTest::newRow("not current after a fault")
        << State::kStale << "The diagram is not current: the last recalculation failed."
        << "The diagram is not current";
    QTest::newRow("the source off") << State::kSourceOff << "The source is off."
                                    << "The source is off";
    QTest::newRow("the source off, then a fault")
        << State::kSourceOffStale << "The source is off; the diagram is not current: the last recalculation failed."
        << "The source is off";
  }

  void noCyrillicInAnyState() {
    QFETCH(State, state);
    QFETCH(QString, heard);
    QFETCH(QString, drawn);
    OpenDiagram(*bench_);
    Reach(state);
    pd::Window& diagram = *DiagramOf(*bench_);

    const QList<VisibleText> texts = VisibleTexts(diagram);
    QVERIFY2(CyrillicTexts(texts).isEmpty(), qPrintable(CyrillicTexts(texts)));
    const QString description = Child(&diagram, "phasorDrawing")->accessibleDescription();
    QVERIFY2(description.split(QLatin1Char('\n')).contains(heard), qPrintable(description));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("diagram.svg"));
    const std::optional<QString> error = diagram.SaveSvg(path);
    QVERIFY2(!error, qPrintable(error.value_or(QString())));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    // The whole file: the drawing's texts, its title and its description.
    QStringList cyrillic;
    for (const QString& line : QString::fromUtf8(svg).split(QLatin1Char('\n'))) {
      if (HasCyrillic(line)) cyrillic << line.trimmed();
    }
    QVERIFY2(cyrillic.isEmpty(), qPrintable(cyrillic.join(QLatin1Char('\n'))));
    const QString whole = QString::fromUtf8(svg);
    QVERIFY(whole.contains(QStringLiteral("<title>Phasor diagram</title>")));
    const QString joined = SvgTexts(svg).join(QStringLiteral(" | "));
    QVERIFY2(joined.contains(drawn), qPrintable(joined));
  }

  // The table in English: its heads, the units after the numbers, the
  // meanings in the tool tips.
  void theTableIsEnglish() {
    OpenDiagram(*bench_);
    PowerOn(*bench_, 100);
    const QAbstractItemModel* model = Child<QTableView>(DiagramOf(*bench_), "phasorTable")->model();
    QStringList heads;
    for (int column = 0; column < model->columnCount(); ++column)
      heads << model->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(heads, (QStringList{"Phasor", "Magnitude", "Angle, °", "Re", "Im"}));
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("100 V"));
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("1.208 A"));
    QCOMPARE(model->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("U1 — source voltage, voltmeter V1"));
  }

  // Alt and a letter: each letter once in the window's menu bar and radio
  // buttons, and once in the menu File.
  void mnemonicsDoNotClash() {
    OpenDiagram(*bench_);
    pd::Window& diagram = *DiagramOf(*bench_);
    const auto mnemonic = [](const QString& text) {
      const qsizetype at = text.indexOf(QLatin1Char('&'));
      return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
    };
    const auto distinct = [&](const QStringList& texts) {
      QString letters;
      for (const QString& text : texts) {
        const QChar letter = mnemonic(text);
        if (letter.isNull() || letters.contains(letter)) return false;
        letters += letter;
      }
      return true;
    };
    QStringList window_level;
    for (const QAction* menu : diagram.menuBar()->actions()) window_level << menu->text();
    for (const QRadioButton* button : diagram.findChildren<QRadioButton*>()) window_level << button->text();
    QVERIFY2(distinct(window_level), qPrintable(window_level.join(QStringLiteral(", "))));
    QStringList file;
    for (const QAction* action : diagram.menuBar()->actions().constFirst()->menu()->actions()) {
      if (!action->isSeparator()) file << action->text();
    }
    QCOMPARE(file.size(), 4);
    QVERIFY2(distinct(file), qPrintable(file.join(QStringLiteral(", "))));
  }

  // The dialogs of saving: their titles, filters and the file name offered.
  void theSaveDialogIsEnglish_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    QTest::newRow("SVG") << "saveSvg"
                         << "Save the diagram as SVG"
                         << "SVG image (*.svg)"
                         << "phasor-diagram.svg";
    QTest::newRow("PNG") << "savePng"
                         << "Save the diagram as PNG"
                         << "PNG image (*.png)"
                         << "phasor-diagram.png";
  }

  void theSaveDialogIsEnglish() {
    QFETCH(QString, action);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(QString, name);
    OpenDiagram(*bench_);
    QString seen_title, seen_name;
    QStringList seen_filters;
    bool asked = false;
    QTimer::singleShot(0, this, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      asked = true;
      seen_title = dialog->windowTitle();
      seen_filters = dialog->nameFilters();
      if (const auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) seen_name = field->text();
      dialog->reject();
    });
    TriggerNow(DiagramOf(*bench_)->findChild<QAction*>(action));
    QVERIFY(asked);
    QCOMPARE(seen_title, title);
    QCOMPARE(seen_filters, QStringList{filter});
    QCOMPARE(seen_name, name);
  }

  // The box of a failed save: its title and text, the reason included.
  void aFailedSaveSaysWhyInEnglish() {
    OpenDiagram(*bench_);
    PowerOn(*bench_, 100);
    // A short path: the error box breaks a run of more than 60 characters into lines.
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/d-XXXXXX"));
    const QString path = scratch.filePath(QStringLiteral("missing/diagram.svg"));
    QList<VisibleText> texts;
    QString box_text;
    QTimer::singleShot(0, this, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        box_text = box->text();
        texts = VisibleTexts(*box);
        box->accept();
      }
    });
    DiagramOf(*bench_)->SaveReporting(pd::Window::Format::kSvg, path);
    QVERIFY2(box_text.startsWith(QStringLiteral("Could not save “") + QDir::toNativeSeparators(path) +
                                 QStringLiteral("”: ")),
             qPrintable(box_text));
    // The program's error box, as for every other error.
    QVERIFY(ContainsText(texts, QStringLiteral("Two-Port Network Study")));
    QVERIFY2(CyrillicTexts(texts).isEmpty(), qPrintable(CyrillicTexts(texts)));
  }

 private:
  static void ClearSettings() {
    QSettings settings(QCoreApplication::applicationName(), QCoreApplication::applicationName());
    settings.remove(QStringLiteral("phasorDiagram"));
  }

  void Reach(State state) {
    RecordedErrors errors;  // the faults' boxes are the bench's, not shown here
    const auto fault = [this] {
      Child<QLineEdit>(bench_.get(), "c1in")->setText(QStringLiteral("0"));
      QTest::mouseClick(Child(bench_.get(), "c0check"), Qt::LeftButton);
    };
    switch (state) {
      case State::kNothingYet:
        break;
      case State::kFailedFirst:
        Child<QLineEdit>(bench_.get(), "c1in")->setText(QStringLiteral("0"));
        PowerOn(*bench_, 100);
        break;
      case State::kDirectFromOrigin:
        PowerOn(*bench_, 100);
        break;
      case State::kReverseTopographicC0:
        Child<QRadioButton>(DiagramOf(*bench_), "topographic")->click();
        QTest::mouseClick(Child(bench_.get(), "obratnoecheck"), Qt::LeftButton, {}, QPoint(8, 8));
        QTest::mouseClick(Child(bench_.get(), "c0check"), Qt::LeftButton);
        PowerOn(*bench_, 120);
        break;
      case State::kZeroVoltage:
        PowerOn(*bench_, 0);
        break;
      case State::kStale:
        PowerOn(*bench_, 100);
        fault();
        break;
      case State::kSourceOff:
        PowerOn(*bench_, 60);
        QTest::mouseClick(Child(bench_.get(), "Button2"), Qt::LeftButton);
        break;
      case State::kSourceOffStale:
        PowerOn(*bench_, 60);
        QTest::mouseClick(Child(bench_.get(), "Button2"), Qt::LeftButton);
        fault();
        break;
    }
  }

  std::unique_ptr<TForm3> bench_;
};

QTEST_MAIN(PhasorDiagramEnglishTest)
#include "phasor-diagram-english-test.moc"
