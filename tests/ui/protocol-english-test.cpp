// The protocol window under English: no Cyrillic letter in any text of the
// window, its menus, tool bar, tabs, tables, tool tips and what a screen
// reader hears, in its messages, its help page and its PDF report; each
// place holds its English text, so the texts are translated, not lost. The
// protocol file is the same in both languages and opens in either.
//
// Units and symbols are no exception to be allowed: Ω, µF, °, ∠ and the
// like are not Cyrillic, and every unit has its English symbol. Only the
// student's own data could hold Cyrillic (a note, a file name), and these
// tests give none.
#include <memory>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "exercise/protocol-file.h"
#include "tests/ui/protocol-test-support.h"
#include "tests/ui/ui-test-support.h"
#include "tests/ui/visible-texts.h"
#include "ui/bench/Unit3.h"
#include "ui/common/procedure-help.h"
#include "ui/common/translations.h"
#include "ui/protocol/protocol-book.h"
#include "ui/protocol/protocol-models.h"
#include "ui/protocol/protocol-window.h"

using twoport::ProtocolRecord;

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedKingdom);
const QLocale kRussian(QLocale::Russian, QLocale::Russia);

// An unreadable file and an empty one both give an empty array, so a caller has to compare the
// result with content that is not empty.
QByteArray Raw(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opened without text mode, so the "\r\n" in the tests' lines reaches the disk as written. A write
// cut short counts as failure too.
bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Russian for as long as it lives, English again after.
class RussianWhileAlive {
 public:
  RussianWhileAlive() { InstallTranslations(kRussian); }
  // A failed QCOMPARE returns from the test at once, and the destructor still brings English back
  // for the tests after it.
  ~RussianWhileAlive() { InstallTranslations(kEnglish); }
  // Not copyable, since the end of a copy would switch to English while the first object still
  // stands for Russian.
  RussianWhileAlive(const RussianWhileAlive&) = delete;
  RussianWhileAlive& operator=(const RussianWhileAlive&) = delete;
};

// Answers the next message box with the button of that text, keeping the
// box's texts and its buttons'.
class BoxAnswer : public QObject {
 public:
  // Has to be made before the command that shows the box: the box blocks its caller, and only a
  // timer already running can fire in the box's event loop. It looks every 10 ms until a message
  // box is the active modal window and passes over any other.
  explicit BoxAnswer(QString button) : button_(std::move(button)) {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      // Stopped before the answer, so one object answers one box; a second box would stay open.
      timer_.stop();
      // The texts are taken while the box is still open, before a click ends it.
      texts = VisibleTexts(*box);
      text = box->text() + QLatin1Char(' ') + box->informativeText();
      for (QAbstractButton* b : box->buttons()) {
        if (b->text() == button_) {
          b->click();
          return;
        }
      }
      // No button has that text: the box is dismissed anyway, so that the test goes on to its
      // checks and does not hang in the box.
      box->reject();
    });
    timer_.start();
  }
  // The box's main and informative texts joined by one space. In replaceQuestionIsEnglish this
  // makes one string of "… are not saved to a file." and "Save them before you start a new
  // protocol?".
  QString text;
  QList<VisibleText> texts;

 private:
  QString button_;
  QTimer timer_;
};

// The protocols the window is walked in: each shows other texts.
enum class Protocol { kEmpty, kFourTestsAndLoad, kMarkedReverseLoadSavedFailedCopy };

}  // namespace

// Lets QTest's data table carry the enum through addColumn and QFETCH. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Protocol)

class ProtocolEnglishTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The expected texts write decimals with a point, as in "L1 = 0.2 H", so the separator is set
    // before any window is made.
    UsePointSeparator();
    QStandardPaths::setTestModeEnabled(true);
    // Chosen here, whatever the environment.
    InstallTranslations(kEnglish);
    QCOMPARE(InstalledLanguage(), UiLanguage::kEnglish);
  }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // The book keeps its data in a folder made for this one row, so a recovery copy left by an
    // earlier row cannot bring its records into the next.
    book_ = std::make_unique<ProtocolBook>(dir_->filePath(QStringLiteral("data")));
    QVERIFY(ShowBenchWindow(window_));
    // Built on the window and the book, so both have to exist by now. The test never deletes it
    // and may use it only until cleanup().
    commands_ = new ProtocolCommands(*window_, *window_->WorkMenu(), window_->bench(), *book_);
  }

  void cleanup() {
    // The reverse of init(): the window goes while the book its commands were given still exists,
    // and the folder goes last, once nothing writes to it.
    window_.reset();
    book_.reset();
    dir_.reset();
  }

  void everyTextOfTheWindowIsEnglish_data() {
    QTest::addColumn<Protocol>("protocol");
    // Each entry is looked for as a part of some text, so " Ω" or " dB" with its leading space
    // finds a unit that follows a number.
    QTest::addColumn<QStringList>("english");  // texts that must be there
    // The [*] is Qt's place for the mark of unsaved changes. windowTitle() returns it as set, so
    // it belongs to the expected text.
    QTest::newRow("empty") << Protocol::kEmpty
                           << QStringList{"Measurement protocol[*]",
                                          "Table 1. Measurements",
                                          "Table 2. Input impedances",
                                          "Check Z1OC/Z2OC = Z1SC/Z2SC",
                                          "A, B, C, D",
                                          "Record readings",
                                          "Export report (PDF)…",
                                          "Laboratory procedure",
                                          "unknown",
                                          "test 1OC not recorded",
                                          "test 2SC not recorded",
                                          "The protocol is not saved to a file",
                                          "RL, Ω",
                                          "C1, µF"};
    // "RL = 40 Ω" comes from the load row that the test adds after kFourTests, and "Row 5: 2OC"
    // from the fifth record. Changing the order or the values of the settings changes these texts.
    QTest::newRow("the four tests and a row under load") << Protocol::kFourTestsAndLoad
                                                         << QStringList{"1OC",
                                                                        "1SC",
                                                                        "2OC",
                                                                        "2SC",
                                                                        "RL = 40 Ω",
                                                                        "direct",
                                                                        "reverse",
                                                                        "yes",
                                                                        "no",
                                                                        "Z1OC/Z2OC",
                                                                        "A, B, C, D parameters",
                                                                        "Check 2SC: |A| = I1/I2",
                                                                        "T-equivalent: C1",
                                                                        "π-equivalent: series branch B",
                                                                        "Zc1 = √(Z1OC·Z1SC)",
                                                                        "U1 calculated",
                                                                        " Ω",
                                                                        " µF",
                                                                        " S",
                                                                        " Np",
                                                                        " dB",
                                                                        " rad",
                                                                        "Undo: recording of readings",
                                                                        "γ = α + jβ",
                                                                        "α",
                                                                        "β",
                                                                        "inductive",
                                                                        "R2, Ω",
                                                                        " − j",
                                                                        "×10⁻⁵ S",
                                                                        "Row 5: 2OC"};
    // The first two texts need a row whose elements differ from the latest ones, the third the 70
    // Ω load in reverse connection, and the rest a saved file with a later row and a recovery copy
    // that cannot be written.
    QTest::newRow("a row of other elements, reverse under load, saved, a failed copy")
        << Protocol::kMarkedReverseLoadSavedFailedCopy
        << QStringList{"other element values",
                       "other element values: the row is not used in the calculation",
                       "RL = 70 Ω, reverse connection",
                       "File ",
                       " (unsaved changes)",
                       "Warning: the backup copy “",
                       "was not written: a folder is in its place"};
  }

  void everyTextOfTheWindowIsEnglish() {
    QFETCH(Protocol, protocol);
    QFETCH(QStringList, english);
    ProtocolWindow* window = commands_->window();
    if (protocol == Protocol::kFourTestsAndLoad) {
      std::vector<BenchSetting> settings(kFourTests.begin(), kFourTests.end());
      settings.push_back({"under load", true, false, false, false, 100, 40});
      RecordRows(settings);
    } else if (protocol == Protocol::kMarkedReverseLoadSavedFailedCopy) {
      RecordRows({kFourTests[0]});
      // R1 changes between two records, so the row recorded before no longer has the elements of
      // the latest one and gets its mark.
      Child<QLineEdit>(window_.get(), "r1in")->setText(QStringLiteral("30"));
      RecordRows({kFourTests[2]});
      QVERIFY(window->SaveFile(dir_->filePath(QStringLiteral("saved.csv"))));
      // The order matters. The flush makes sure that the copy exists as a file, the removal frees
      // its path, and only then can a folder be made there. Every later attempt to write the copy
      // then fails.
      QVERIFY(book_->FlushRecovery());
      QVERIFY(QFile::remove(book_->recovery_path()));
      QVERIFY(QDir().mkpath(book_->recovery_path()));  // a folder where the copy goes
      {
        RecordedErrors errors;  // the failed copy is said at once, in English
        // Recorded after the save, so the window also has unsaved changes to tell of. Its copy is
        // what runs into the folder.
        RecordRows({{"reverse under load", true, false, true, true, 100, 70}});
        // The copy need not be written within RecordRows(), so the check waits for the error to
        // arrive, and it must be a single one.
        QTRY_COMPARE(errors.texts.size(), std::size_t(1));
        QVERIFY2(QString::fromStdString(errors.texts[0])
                     .startsWith(QStringLiteral("The readings were recorded in the protocol")),
                 errors.texts[0].c_str());
      }
      // The folder is still in the way, so a second attempt fails as well and the window's notice
      // has to stay up.
      QVERIFY(!book_->FlushRecovery());
      QTRY_VERIFY(!window->notice()->isHidden());
    }
    commands_->ShowWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Each tab shown once, as the student would look at it.
    QList<VisibleText> texts;
    for (int tab = 0; tab < window->tabs()->count(); ++tab) {
      // A tab shows its content only while it is the current one, so the texts are collected after
      // each switch and checked together.
      window->tabs()->setCurrentIndex(tab);
      texts += VisibleTexts(*window);
    }

    const QString cyrillic = CyrillicTexts(texts);
    QVERIFY2(cyrillic.isEmpty(), qPrintable(cyrillic));
    for (const QString& part : english) QVERIFY2(ContainsText(texts, part), qPrintable(part));
    // Numbers as English texts write them: no E-notation, no hyphen for minus.
    static const QRegularExpression machine_number(QStringLiteral("\\dE-?\\d|(^|[ =∠])-\\d| - j"));
    for (const VisibleText& text : texts) QVERIFY2(!machine_number.match(text.text).hasMatch(), qPrintable(text.text));
  }

  // The boxes of refused and failed commands, as the error box shows them.
  void messagesAreEnglish_data() {
    // The text is also the key that messagesAreEnglish() compares to choose its steps. A row whose
    // text matches no branch ends in QFAIL and does not pass unnoticed.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("box");  // %1 the path, %2 the file in its way
    QTest::newRow("nothing to record")
        << "record before any recalculation"
        << "No readings yet: set up the circuit of a test, switch the source on with ON, then record the readings.";
    QTest::newRow("source off") << "record with the source off"
                                << "The source is off: the readings were not recorded. Switch the source on with ON.";
    QTest::newRow("a failed recalculation")
        << "record after C1 = 0"
        << "The last recalculation was stopped by the error “Floating point division by zero.”: the readings were "
           "not recorded. Correct the values and recalculate, then record the readings.";
    QTest::newRow("a connection that is neither")
        << "open a sideways connection"
        << "The file “%1” was not opened: line 2, column 2 (connection): expected direct or reverse, found "
           "“sideways”. The protocol in the window is unchanged.";
    // The header is put in here because it is a constant; the path for %1 is known only once the
    // test has its folder.
    QTest::newRow("an empty file")
        << "open an empty file"
        << QStringLiteral(
               "The file “%1” was not opened: line 1: expected the header “%3”, found an empty file. "
               "The protocol in the window is unchanged.")
               .replace(QStringLiteral("%3"), QString::fromLatin1(twoport::kProtocolHeader));
    QTest::newRow("no such file") << "open a missing file"
                                  << "The file “%1” was not opened: there is no such file. The protocol in the window "
                                     "is unchanged.";
    QTest::newRow("save under a file")
        << "save under a file"
        << "The protocol was not saved to “%1”: “%2” is a file, not a folder. The rows stay in the window, the file "
           "there before is unchanged.";
    QTest::newRow("report under a file") << "report under a file"
                                         << "The report was not written to “%1”: “%2” is a file, not a folder.";
  }

  void messagesAreEnglish() {
    QFETCH(QString, situation);
    QFETCH(QString, box);
    ProtocolWindow* protocol = commands_->window();
    const QString plain = dir_->filePath(QStringLiteral("plain"));
    // A regular file that the save and the report use as if it were a folder, so their paths below
    // it cannot be created.
    QVERIFY(Write(plain, "text"));
    const QString under_plain = dir_->filePath(QStringLiteral("plain/protocol.csv"));
    const QString bad = dir_->filePath(QStringLiteral("bad.csv"));
    QString path;
    RecordedErrors errors;
    if (situation == QStringLiteral("record before any recalculation")) {
      PressRecord(*window_);
    } else if (situation == QStringLiteral("record with the source off")) {
      SetBench(*window_, kFourTests[0]);
      // The bench is set up and on before it is switched off, so there has been a recalculation
      // and the message differs from the one for "No readings yet".
      Child<QPushButton>(window_.get(), "Button2")->click();
      PressRecord(*window_);
    } else if (situation == QStringLiteral("record after C1 = 0")) {
      // Set before the bench is switched on, so that the recalculation fails. The bench reports
      // that in a box of its own, which is cleared to leave only the answer to recording.
      Child<QLineEdit>(window_.get(), "c1in")->setText(QStringLiteral("0"));
      SetBench(*window_, kFourTests[0]);
      errors.texts.clear();  // the bench's own box
      PressRecord(*window_);
    } else if (situation == QStringLiteral("open a sideways connection")) {
      // Apart from the word "sideways" the row is an ordinary one, so the message has to be about
      // the connection.
      QVERIFY(Write(bad, QByteArray(twoport::kProtocolHeader) +
                             "\r\n1,sideways,0,0,0,100,100,1,.,26,0.2,44,90,100,1.06,46.77,0,79.15,\r\n"));
      // The path is kept while it is passed on, because the expected message names the same file.
      protocol->OpenFile(path = bad);
    } else if (situation == QStringLiteral("open an empty file")) {
      QVERIFY(Write(bad, {}));
      protocol->OpenFile(path = bad);
    } else if (situation == QStringLiteral("open a missing file")) {
      protocol->OpenFile(path = dir_->filePath(QStringLiteral("missing.csv")));
    } else if (situation == QStringLiteral("save under a file")) {
      RecordRows({kFourTests[0]});
      errors.texts.clear();
      protocol->SaveFile(path = under_plain);
    } else if (situation == QStringLiteral("report under a file")) {
      RecordRows({kFourTests[0]});
      errors.texts.clear();
      protocol->ExportPdf(path = dir_->filePath(QStringLiteral("plain/report.pdf")));
    } else {
      QFAIL(qPrintable(situation));
    }
    QCOMPARE(errors.texts.size(), std::size_t(1));
    // For the save under a file, “%1” becomes the path ending in plain/protocol.csv and “%2” the
    // one ending in plain. Rows without a %2 are not changed by the second replacement.
    QCOMPARE(QString::fromStdString(errors.texts[0]),
             box.replace(QStringLiteral("%1"), path).replace(QStringLiteral("%2"), plain));
  }

  // Replacing unsaved rows asks in English, with English buttons.
  void replaceQuestionIsEnglish() {
    RecordRows({kFourTests[0]});
    ProtocolWindow* protocol = commands_->window();
    // Waits for the question before the command asks it; TriggerNow() comes back only once the box
    // has been answered.
    BoxAnswer box(QStringLiteral("Cancel"));
    TriggerNow(Child<QAction>(protocol, "newProtocol"));
    QCOMPARE(box.text, QStringLiteral("The protocol’s rows (1) are not saved to a file. Save them before you start a "
                                      "new protocol?"));
    // Cancel has to leave the record in place; an emptied book would mean that the answer had been
    // ignored.
    QCOMPARE(book_->records().size(), std::size_t(1));  // cancelled
    const QString cyrillic = CyrillicTexts(box.texts);
    QVERIFY2(cyrillic.isEmpty(), qPrintable(cyrillic));
    for (const char* button : {"Save…", "Don’t save", "Cancel", "Measurement protocol"}) {
      QVERIFY2(HasText(box.texts, QString::fromUtf8(button)), button);
    }
  }

  void helpPageIsEnglish() {
    QTest::keyClick(window_.get(), Qt::Key_F1);
    ProcedureHelp* help = commands_->help_window();
    QTRY_VERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("Laboratory procedure"));
    QList<VisibleText> texts = VisibleTexts(*help);
    // The whole document and its title are added by hand, so the search for Cyrillic also covers
    // what lies below the visible part of the page.
    const QString page = help->browser()->toPlainText();
    texts.push_back({QStringLiteral("the page"), page});
    texts.push_back({QStringLiteral("the page's title"), help->browser()->documentTitle()});
    const QString cyrillic = CyrillicTexts(texts);
    QVERIFY2(cyrillic.isEmpty(), qPrintable(cyrillic));
    // The last parts are names and states that the protocol window shows itself. The first test
    // looks for the same words there, so the page and the window cannot drift apart.
    for (const char* part :
         {"open-circuit", "short-circuit", "autotransformer", "load rheostat", "reverse connection",
          "A, B, C, D parameters", "T- and π-equivalent circuits", "b0 < 2·|b|", "A = √(Z1OC / (Z2OC − Z2SC))",
          "B = A·Z2SC", "Zc1 = √(Z1OC·Z1SC)", "γ = ln(√(AD) + √(BC)) = α + jβ",
          "the fields R1 (Ω), L1 (H), R2 (Ω) and C1 (µF)", "Record readings", "unknown", "test 2SC not recorded"}) {
      QVERIFY2(page.contains(QString::fromUtf8(part)), part);
    }
  }

  // The PDF's text, read back by pdftotext.
  void pdfReportIsEnglish() {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Without the tool the PDF's text cannot be read back, so the test is reported as skipped and
    // not as passed.
    if (pdftotext.isEmpty()) QSKIP("poppler-utils is not installed");
    std::vector<BenchSetting> settings(kFourTests.begin(), kFourTests.end());
    settings.push_back({"under load", true, false, false, false, 100, 40});
    RecordRows(settings);
    Child<QLineEdit>(window_.get(), "r1in")->setText(QStringLiteral("30"));
    // This record has R1 = 30 Ω, and the report takes its element values from the last one. 1SC
    // was recorded only before the change, hence the remark about it. The count is 8 rows of
    // kFourTests + 1 under load + 1 here = 10.
    RecordRows({kFourTests[0]});  // the rows before now of other elements, with a note
    const QString pdf = dir_->filePath(QStringLiteral("report.pdf"));
    RecordedErrors errors;
    commands_->window()->ExportPdf(pdf);
    // Checked first, so that a failed export is told as such and not as a fault in reading the
    // PDF.
    QCOMPARE(errors.texts.size(), std::size_t(0));

    QProcess text;
    // The "-" sends the text to standard output, where it is read without another file.
    text.start(pdftotext, {pdf, QStringLiteral("-")});
    // Also false when the process could not be started, so the exit code below is read only after
    // a real run.
    QVERIFY(text.waitForFinished(30000));
    QCOMPARE(text.exitCode(), 0);
    const QString report = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(!HasCyrillic(report), qPrintable(report));
    for (const char* part :
         {"Two-Port Network Study", "Measurement protocol of", "Rows: 10.",
          "Element values (the last record): R1 = 30 Ω, L1 = 0.2 H, R2 = 44 Ω, C1 = 90 µF.", "Table 1. Measurements",
          "Table 2. Input impedances", "Check Z1OC/Z2OC = Z1SC/Z2SC", "Z1OC/Z2OC = Z1SC/Z2SC",
          "Table 3. A, B, C, D parameters", "Table 4. Derived parameters", "Table 5. Check under load", "1OC", "2SC",
          "RL = 40 Ω", "other element values", "test 1SC recorded only with other element values", "γ = α + jβ"}) {
      QVERIFY2(report.contains(QString::fromUtf8(part)),
               qPrintable(QString::fromUtf8(part) + QStringLiteral(" not in:\n") + report));
    }
    // The date as English writes it, ISO.
    QVERIFY2(
        report.contains(QStringLiteral("Measurement protocol of %1.").arg(QDate::currentDate().toString(Qt::ISODate))),
        qPrintable(report));
    QVERIFY2(!QRegularExpression(QStringLiteral("\\dE-?\\d| - j")).match(report).hasMatch(), qPrintable(report));
  }

  // A protocol saved in English opens in Russian and one saved in Russian
  // opens in English: the file has no language.
  void theFileIsTheSameInEitherLanguage() {
    std::vector<BenchSetting> settings(kFourTests.begin(), kFourTests.end());
    settings.push_back({"under load", true, false, false, true, 100, 40});
    const std::vector<ProtocolRecord> rows = RecordRows(settings);
    book_->SetNote(1, "C0 closed");
    // Taken after the note is set, so the comparisons below also prove that the note survives
    // saving and opening.
    const std::vector<ProtocolRecord> recorded = book_->records();
    const QString english = dir_->filePath(QStringLiteral("english.csv"));
    const QString russian = dir_->filePath(QStringLiteral("russian.csv"));
    QVERIFY(commands_->window()->SaveFile(english));
    const QByteArray bytes = Raw(english);
    // The window's save has to write just what WriteProtocol() gives: no byte-order mark, no other
    // line ends and nothing that depends on the language.
    QCOMPARE(bytes, QByteArray::fromStdString(twoport::WriteProtocol(recorded)));
    QVERIFY(bytes.startsWith(QByteArray(twoport::kProtocolHeader) + "\r\n1,direct,0,0,0,100,"));
    // The first field counts rows from 1, so the ninth row is records()[8], the reverse connection
    // with the 40 Ω load.
    QVERIFY(bytes.contains("\r\n9,reverse,0,1,0,100,40,1,"));
    QVERIFY2(!HasCyrillic(QString::fromUtf8(bytes)), bytes.constData());

    {
      // The block ends Russian before the second half. From here to its closing brace every text
      // is made in Russian, while the records compared hold none.
      RussianWhileAlive russian_language;
      ProtocolBook book(QString{});
      book.Open(english);
      QCOMPARE(book.records(), recorded);
      // The names are made from the record when they are shown. The same record 8 reads "Rн = 40
      // Ом" here and "RL = 40 Ω" in the second half.
      QCOMPARE(MeasurementText(book.records()[0], 0, MeasurementColumn::kTest), QStringLiteral("1хх"));
      QCOMPARE(MeasurementText(book.records()[8], 8, MeasurementColumn::kTest), QStringLiteral("Rн = 40 Ом"));
      QCOMPARE(MeasurementText(book.records()[8], 8, MeasurementColumn::kConnection), QStringLiteral("обратное"));
      book.Save(russian);
      // Opened and saved again under Russian, the file has the same bytes, which is stronger than
      // equal records.
      QCOMPARE(Raw(russian), bytes);
    }

    // A new book, so the records can only come from the file saved under Russian.
    ProtocolBook book(QString{});
    book.Open(russian);
    QCOMPARE(book.records(), recorded);
    QCOMPARE(MeasurementText(book.records()[6], 6, MeasurementColumn::kTest), QStringLiteral("2SC"));
    QCOMPARE(MeasurementText(book.records()[8], 8, MeasurementColumn::kTest), QStringLiteral("RL = 40 Ω"));
    QCOMPARE(MeasurementText(book.records()[8], 8, MeasurementColumn::kConnection), QStringLiteral("reverse"));
  }

 private:
  std::vector<ProtocolRecord> RecordRows(const std::vector<BenchSetting>& settings) {
    // The :: reaches the free function, which this member of the same name would otherwise hide.
    return ::RecordRows(*window_, settings);
  }

  // Members are destroyed from the last to the first, so this order gives window, book, folder
  // even where cleanup() has not run, the same as it does.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<ProtocolBook> book_;
  std::unique_ptr<TForm3> window_;
  // Set anew by each init(). Between cleanup() and the next init() it points to nothing that may
  // be used.
  ProtocolCommands* commands_ = nullptr;
};

QTEST_MAIN(ProtocolEnglishTest)
#include "protocol-english-test.moc"
