// The phasor diagram window beside the real bench window: built on first
// use, following every recalculation while shown, marked after a fault,
// saving SVG and PNG or saying why not, heard through its accessible
// description, remembering its place.
#include <cmath>
#include <memory>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "bench/parse-parameter.h"
#include "tests/ui/phasor-diagram-test-support.h"
#include "tests/ui/ui-test-support.h"
#include "ui/bench/Unit3.h"
#include "ui/bench/track-bar.h"
#include "ui/common/translations.h"
#include "ui/diagram/phasor-diagram.h"
#include "ui/protocol/protocol-book.h"

namespace pd = phasor_diagram;

namespace {

// The order is the table's row order: Cell() takes a name's position here as its row. rowsAndPhi1
// expects the same order from pd::Rows, with IC0 at 3 and UC1 at 8. A phasor added or moved in one
// place has to be moved in the other.
const QStringList kNames = {"U1", "I1", "Iin", "IC0", "UR1", "UL1", "UR2", "IR2", "UC1", "U2", "I2"};
// Used as column numbers of the table's model, so the order has to stay that of its columns: name,
// modulus, angle, Re, Im.
enum Column { kName, kModulus, kAngle, kRe, kIm };
const char kStaleText[] = "Диаграмма не текущая: последний пересчёт завершился ошибкой";

// Pixels of a clear blue: the voltages' ink, which a drawing that is not
// current gives up for grey (the red of its banner is no blue).
int BluePixels(const QImage& image) {
  // Saturation runs from 0 to 255 and hue in degrees. Pure blue (0, 0, 255) has saturation 255 and
  // hue 240 and counts; a pale tint such as (200, 200, 255) has saturation 55 and does not. Grey
  // has saturation 0, and red lies near hue 0, so neither can add to the count.
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor colour(image.pixel(x, y));
      if (colour.hsvSaturation() > 85 && colour.hsvHue() >= 180 && colour.hsvHue() <= 250) ++count;
    }
  }
  return count;
}

// The text has to come without its unit and with a decimal point, which UsePointSeparator() in
// initTestCase arranges for the cells and the meters alike.
long double Parse(const QString& text) { return twoport::ParseParameter(text.toStdString(), '.'); }

}  // namespace

// Each test starts with a new bench window and without stored diagram settings. The diagram is not
// held by the class but looked up from the bench at each use, so the tests also see whether it
// exists, is reused or has been built anew.
class PhasorDiagramTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Moves the standard writable locations to test folders, away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    UsePointSeparator();
    // The language as the program picks it from the environment: under C
    // and under ru_RU, the Russian these texts are written in.
    InstallTranslations();
    // When this fails QTest runs none of the test functions, so a wrong language is told once here
    // and not by every Russian text compared below.
    QCOMPARE(InstalledLanguage(), UiLanguage::kRussian);
  }

  void init() {
    // Runs before every data row too. The settings go before the window is built, so a place or
    // form stored by an earlier run cannot reach this one.
    ClearSettings();
    QVERIFY(ShowBenchWindow(bench_));
  }

  void cleanup() {
    // The bench goes first, so that anything its windows store on their way out is removed by the
    // line after it.
    bench_.reset();
    ClearSettings();
  }

  // The pure pieces, on values worked by hand.
  void scaleSteps_data() {
    // The steps are 1, 2 and 5 times a power of ten, and the expected one is the smallest that is
    // not below the value. So 20 stays 20, 21 goes up to 50, and 51 passes the end of its decade
    // to 100.
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("step");
    QTest::newRow("0 has none") << 0.0 << 0.0;
    QTest::newRow("0.37 -> 0.5") << 0.37 << 0.5;
    QTest::newRow("a step is its own") << 20.0 << 20.0;
    QTest::newRow("21 -> 50") << 21.0 << 50.0;
    QTest::newRow("51 -> 100") << 51.0 << 100.0;
    QTest::newRow("1.5 -> 2") << 1.5 << 2.0;
    QTest::newRow("3e-7 -> 5e-7") << 3e-7 << 5e-7;
    QTest::newRow("7e12 -> 1e13") << 7e12 << 1e13;
  }

  void scaleSteps() {
    QFETCH(double, value);
    QFETCH(double, step);
    const long double got = pd::ScaleStepAtLeast(value);
    // The limit is relative because a double such as 5e-7 differs from the long double of the same
    // decimal in its last bits. For the step 0 the limit is 0 as well, so the result must be
    // exactly 0.
    QVERIFY2(std::abs(got - step) <= step * 1e-15L, qPrintable(QString::number(double(got), 'g', 17)));
  }

  void rowsAndPhi1() {
    // All phasors start at zero; those not set below, such as IC0, serve as the zero-length case,
    // which has a modulus of 0 but a dash in place of an angle.
    twoport::Phasors p{};
    p.U1 = {100, 0};
    p.I1 = {3, -4};  // 5 A, lagging by atan(4/3) = 53.130°
    p.UC1 = {0, -0.5};
    for (const char separator : {',', '.'}) {
      const auto rows = pd::Rows(p, separator);
      // Expected texts are written with a comma and turned to the separator under test: "-53,13"
      // is compared as "-53.13" in the second pass.
      const auto d = [separator](const char* text) {
        return QString::fromUtf8(text).replace(QLatin1Char(','), QLatin1Char(separator));
      };
      QCOMPARE(rows[0].modulus, QStringLiteral("100 В"));
      QCOMPARE(rows[0].angle, QStringLiteral("0"));
      QCOMPARE(rows[1].modulus, QStringLiteral("5 А"));
      QCOMPARE(rows[1].angle, d("-53,13"));
      QCOMPARE(rows[1].re, QStringLiteral("3"));
      QCOMPARE(rows[1].im, QStringLiteral("-4"));
      QCOMPARE(rows[8].name, QStringLiteral("UC1"));
      QCOMPARE(rows[8].modulus, d("0,5 В"));
      QCOMPARE(rows[8].angle, QStringLiteral("-90"));
      QCOMPARE(rows[3].name, QStringLiteral("IC0"));
      QCOMPARE(rows[3].modulus, QStringLiteral("0 А"));
      QCOMPARE(rows[3].angle, QStringLiteral("—"));
      QVERIFY(rows[0].voltage && !rows[1].voltage);
    }
    // φ1 is the angle from I1 to U1: 0 − (−53.13°) = +53.13°, positive when the current lags. With
    // I1 = 3 + 4j below, the same difference is −53.13°.
    QVERIFY(std::abs(*pd::Phi1Degrees(p) - 53.130102354155978703L) < 1e-12L);
    p.I1 = {3, 4};
    QVERIFY(*pd::Phi1Degrees(p) < 0);  // leading
    p.I1 = {};
    // A current of zero length has no direction, so there is no φ1 at all; a caller has to test
    // the optional before reading it.
    QVERIFY(!pd::Phi1Degrees(p).has_value());
  }

  // Built by its command only, one window however often it is asked for;
  // Ctrl+D reaches it from a field and types nothing there.
  void builtOnFirstUseByItsShortcut() {
    QVERIFY(Diagram() == nullptr);
    auto* command = Child<QAction>(bench_.get(), "phasorDiagramCommand");
    QCOMPARE(command->text(), QStringLiteral("Векторная диаграмма…"));
    QVERIFY(bench_->WorkMenu()->actions().contains(command));
    // The command itself is one of the actions counted, hence 1. With two actions on one key Qt
    // finds the shortcut ambiguous and triggers neither.
    int same_keys = 0;
    for (const QAction* action : bench_->findChildren<QAction*>()) {
      if (action->shortcut() == command->shortcut()) ++same_keys;
    }
    QCOMPARE(same_keys, 1);
    auto* field = Child<QLineEdit>(bench_.get(), "r1in");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_D, Qt::ControlModifier);
    pd::Window* diagram = Diagram();
    QVERIFY(diagram != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(diagram));
    QCOMPARE(diagram->windowTitle(), QStringLiteral("Векторная диаграмма"));
    QVERIFY(!diagram->isModal());
    // 26 is the field's text in a new bench; a D that reached the field would have changed it.
    QCOMPARE(field->text(), QStringLiteral("26"));
    // Escape only hides the window. The same pointer is used again after the second trigger, and
    // the bench still has one pd::Window among its children.
    QTest::keyClick(diagram, Qt::Key_Escape);
    QVERIFY(!diagram->isVisible());
    command->trigger();
    QCOMPARE(bench_->findChildren<pd::Window*>().size(), 1);
    QVERIFY(diagram->isVisible());
  }

  void saysWhatToDoBeforeAnyRecalculation() {
    Open();
    QVERIFY(Description().contains(QStringLiteral("включите источник")));
    QVERIFY(Child<QLabel>(Diagram(), "phasorStatus")->isVisible());
    // An empty cell means that nothing has been calculated yet, unlike the "0 В" which
    // saysTheSourceIsOff expects after a recalculation without voltage.
    QCOMPARE(Cell("U1", kModulus), QString());
  }

  // Every step of a drag of the voltage thumb reaches the table and the
  // description, with U1 the slider's value and |I1| the ammeter's reading
  // to its hundredth.
  void followsADrag() {
    Open();
    QTest::mouseClick(Child(bench_.get(), "hhcheck"), Qt::LeftButton);
    QTest::mouseClick(Child(bench_.get(), "Button1"), Qt::LeftButton);
    auto* track = Child<TrackBar>(bench_.get(), "U1track");
    auto* ammeter = Child<QLabel>(bench_.get(), "Label11");
    // The press has to land on the thumb for the moves after it to drag it, so the start is the
    // middle of the handle's rectangle.
    QPoint at = HandleRect(*track).center();
    QTest::mousePress(track, Qt::LeftButton, Qt::NoModifier, at);
    QString previous = Cell("U1", kModulus);
    for (int step = 0; step < 6; ++step) {
      // Twelve pixels a step are enough to change the whole-volt value each time, which the check
      // against the previous text relies on.
      at += QPoint(0, 12);
      QTest::mouseMove(track, at);
      const QString u1 = Cell("U1", kModulus);
      // The expected voltage is read from the slider and not worked out from pixels, so the test
      // does not depend on the track's length or range.
      QCOMPARE(u1, QString::number(track->value()) + QStringLiteral(" В"));
      QVERIFY2(u1 != previous, qPrintable(u1));
      previous = u1;
      // Cuts the space and the unit letter: "5 А" becomes "5".
      const long double i1 = Parse(Cell("I1", kModulus).chopped(2));
      const long double reading = Parse(ammeter->text());
      // 0.005 is half the ammeter's last digit, and the relative part leaves room for the rounding
      // of the table's cell. At a reading of 2 A the two may differ by 0.005 + 0.001 = 0.006 A.
      QVERIFY2(std::abs(i1 - reading) <= 0.005L + 5e-4L * reading,
               qPrintable(Cell("I1", kModulus) + QStringLiteral(" / ") + ammeter->text()));
      QVERIFY(Description().contains(QStringLiteral("U1: ") + u1));
    }
    QTest::mouseRelease(track, Qt::LeftButton, Qt::NoModifier, at);
  }

  // The table and the description take each recalculation at once; the
  // views hear of the changed cells, and the drawing is painted, at most
  // once an interval, with whatever came meanwhile. QTest runs no timer
  // between the two steps, so the second comes within the interval.
  void paintsAtTheScreensPace() {
    Open();
    PowerOn(100);
    auto* track = Child<TrackBar>(bench_.get(), "U1track");
    QSignalSpy told(Child<QTableView>(Diagram(), "phasorTable")->model(), &QAbstractItemModel::dataChanged);
    track->setValue(101);  // told at once or waiting: an interval runs now
    // The number of signals so far is the baseline; what the first change has caused must not be
    // taken for news of the second.
    const qsizetype heard = told.count();
    track->setValue(102);
    // Cell() asks the model itself, so it sees the new value before dataChanged has told the views
    // of it.
    QCOMPARE(Cell("U1", kModulus), QStringLiteral("102 В"));
    QVERIFY(Description().contains(QStringLiteral("U1: 102 В")));
    QCOMPARE(told.count(), heard);
    // Lets the event loop run, which gives the interval's timer its chance to send what waited.
    QTRY_VERIFY(told.count() > heard);
    const int u1 = int(kNames.indexOf(QStringLiteral("U1")));
    bool u1_told = false;
    // Looks only at signals after the baseline, for one whose rectangle covers the modulus of U1.
    // Row 0 and column 1 have to lie between its two corners, so a signal for other cells alone
    // would not pass.
    for (qsizetype i = heard; i < told.count(); ++i) {
      const auto from = told.at(i).at(0).value<QModelIndex>();
      const auto to = told.at(i).at(1).value<QModelIndex>();
      u1_told = u1_told || (from.row() <= u1 && u1 <= to.row() && from.column() <= kModulus && kModulus <= to.column());
    }
    QVERIFY(u1_told);
  }

  // A fault keeps the last table and drawing, marked and greyed; the next
  // good recalculation takes the mark away.
  void markedNotCurrentAfterAFault() {
    Open();
    PowerOn(100);
    const QStringList before = Cells();
    // Shows that a current drawing does have blue pixels; without it the zero expected after the
    // fault would prove nothing.
    QVERIFY(BluePixels(Diagram()->Image()) > 0);
    RecordedErrors errors;
    // With C1 = 0 the recalculation ends in an error. The edit and the click on c0check together
    // must report it exactly once.
    Child<QLineEdit>(bench_.get(), "c1in")->setText(QStringLiteral("0"));
    QTest::mouseClick(Child(bench_.get(), "c0check"), Qt::LeftButton);
    QCOMPARE(int(errors.texts.size()), 1);
    // All 55 cells, 11 phasors by 5 columns, have to be as they were: a failed recalculation may
    // not leave the table half updated.
    QCOMPARE(Cells(), before);
    auto* status = Child<QLabel>(Diagram(), "phasorStatus");
    QVERIFY(status->isVisible());
    QCOMPARE(status->text(), QString::fromUtf8(kStaleText));
    QVERIFY(Description().startsWith(QString::fromUtf8(kStaleText)));
    QCOMPARE(BluePixels(Diagram()->Image()), 0);

    Child<QLineEdit>(bench_.get(), "c1in")->setText(QStringLiteral("90"));
    // Moving the slider brings a recalculation with the restored C1. The error count stays at 1,
    // so leaving the failed state reports nothing new.
    Child<TrackBar>(bench_.get(), "U1track")->setValue(101);
    QCOMPARE(int(errors.texts.size()), 1);
    QVERIFY(!status->isVisible());
    QVERIFY(!Description().contains(QString::fromUtf8(kStaleText)));
    QCOMPARE(Cell("U1", kModulus), QStringLiteral("101 В"));
    QVERIFY(BluePixels(Diagram()->Image()) > 0);
  }

  void saysTheSourceIsOff() {
    Open();
    // A voltage first, so that the zeros below are the result of switching off and not the state
    // the window opened in.
    PowerOn(60);
    QTest::mouseClick(Child(bench_.get(), "Button2"), Qt::LeftButton);
    QVERIFY(Description().startsWith(QStringLiteral("Источник выключен")));
    QCOMPARE(Cell("U1", kModulus), QStringLiteral("0 В"));
    QCOMPARE(Cell("I2", kModulus), QStringLiteral("0 А"));
    QCOMPARE(BluePixels(Diagram()->Image()), 0);
  }

  // Closed, it listens to nothing; shown again, it has the bench's last state.
  void closedItFollowsNothing() {
    Open();
    PowerOn(50);
    auto* drawing = Child<pd::Drawing>(Diagram(), "phasorDrawing");
    Diagram()->close();
    // Read after closing, so that a change made by the closing itself would not count. The pointer
    // to the drawing stays good because closing keeps the window.
    const QString hidden = drawing->accessibleDescription();
    Child<TrackBar>(bench_.get(), "U1track")->setValue(70);
    QCOMPARE(drawing->accessibleDescription(), hidden);
    Open();
    // Nothing is recalculated between showing the window and this reading, so the 70 V can only
    // come from its catching up as it is shown.
    QCOMPARE(Cell("U1", kModulus), QStringLiteral("70 В"));
  }

  // Each form, each connection: the SVG reads back in Qt SVG and its drawing
  // names every phasor (an arrow's label, a shared label, or the list of
  // those of zero length).
  void svgReadsBack_data() {
    QTest::addColumn<bool>("topographic");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<bool>("c0");
    // Four rows of the eight combinations, chosen so that any two of the three switches still meet
    // in all four of their pairings.
    QTest::newRow("from the origin, direct") << false << false << false;
    QTest::newRow("from the origin, reverse, C0") << false << true << true;
    QTest::newRow("topographic, direct, C0") << true << false << true;
    QTest::newRow("topographic, reverse") << true << true << false;
  }

  void svgReadsBack() {
    QFETCH(bool, topographic);
    QFETCH(bool, reverse);
    QFETCH(bool, c0);
    Open();
    Child<QRadioButton>(Diagram(), topographic ? "topographic" : "fromOrigin")->click();
    // Without a point the click would go to the widget's centre, and a Qt check box answers only
    // on its box and label, which may end before that.
    if (reverse) QTest::mouseClick(Child(bench_.get(), "obratnoecheck"), Qt::LeftButton, {}, QPoint(8, 8));
    if (c0) QTest::mouseClick(Child(bench_.get(), "c0check"), Qt::LeftButton);
    PowerOn(120);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("diagram.svg"));
    const std::optional<QString> error = Diagram()->SaveSvg(path);
    // The optional holds the reason for a failure and is empty on success. value_or is used
    // because the message may be evaluated even when the check passes, when there is no text to
    // take.
    QVERIFY2(!error, qPrintable(error.value_or(QString())));
    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox(), QRect(QPoint(), Child(Diagram(), "phasorDrawing")->size()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList texts = SvgTexts(file.readAll());
    const QString joined = texts.join(QStringLiteral(" | "));
    for (const QString& name : kNames) {
      // The name has to stand alone between spaces, commas, bars, equals signs or the ends of the
      // text, so a longer name that contains it does not count. In "UR1, UL1 | U2" each of the
      // three is found.
      const QRegularExpression word(QStringLiteral("(^|[ ,|=])") + name + QStringLiteral("($|[ ,|=])"));
      QVERIFY2(joined.contains(word), qPrintable(name + QStringLiteral(" not in: ") + joined));
    }
    QVERIFY2(joined.contains(QStringLiteral("1 дел. = ")), qPrintable(joined));
    QVERIFY2(joined.contains(QStringLiteral("φ1 = ")), qPrintable(joined));
  }

  // The PNG is the drawing at its size, which follows the window's.
  void pngHasTheDrawingsSize_data() {
    QTest::addColumn<QSize>("window");
    // A default QSize is not valid, so this row skips the resizing and takes the window as it
    // opened.
    QTest::newRow("as placed") << QSize();
    QTest::newRow("larger") << QSize(1100, 760);
    QTest::newRow("small") << QSize(560, 380);
  }

  void pngHasTheDrawingsSize() {
    QFETCH(QSize, window);
    Open();
    PowerOn(100);
    auto* drawing = Child(Diagram(), "phasorDrawing");
    const QSize was = drawing->size();
    if (window.isValid()) {
      Diagram()->resize(window);
      QTRY_COMPARE(Diagram()->size(), window);
      // 860 only tells the two rows apart: 1100 has to widen the drawing and 560 to narrow it. The
      // window therefore has to open at a width between them.
      QVERIFY(window.width() > 860 ? drawing->width() > was.width() : drawing->width() < was.width());
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("diagram.png"));
    const std::optional<QString> error = Diagram()->SavePng(path);
    QVERIFY2(!error, qPrintable(error.value_or(QString())));
    const QImage image(path);
    QCOMPARE(image.size(), drawing->size());
    QVERIFY(BluePixels(image) > 0);
  }

  // A save that cannot be made says why in a box and leaves nothing behind.
  void failedSaveSaysWhyAndLeavesNothing_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("svg");
    QTest::newRow("SVG in a folder that is a file") << "file/diagram.svg" << true;
    QTest::newRow("PNG in a folder that is a file") << "file/diagram.png" << false;
    QTest::newRow("SVG in a missing folder") << "missing/diagram.svg" << true;
    QTest::newRow("PNG onto a folder") << "folder" << false;
  }

  void failedSaveSaysWhyAndLeavesNothing() {
    QFETCH(QString, where);
    QFETCH(bool, svg);
    Open();
    PowerOn(100);
    QTemporaryDir scratch;
    QFile regular(scratch.filePath(QStringLiteral("file")));
    QVERIFY(regular.open(QIODevice::WriteOnly));
    regular.write("not a folder");
    regular.close();
    QVERIFY(QDir(scratch.path()).mkdir(QStringLiteral("folder")));
    // Taken once "file" and "folder" exist, and with hidden entries, so that a temporary file left
    // by a failed save would show up in the second listing.
    const QStringList before = QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const QString path = scratch.filePath(where);

    QString box_text;
    // SaveReporting does not return while its box is open, so the answer is queued beforehand and
    // runs inside the box's own event loop. Without a box the text stays empty and the check on
    // its beginning fails.
    QTimer::singleShot(0, this, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        box_text = box->text();
        box->accept();
      }
    });
    Diagram()->SaveReporting(svg ? pd::Window::Format::kSvg : pd::Window::Format::kPng, path);
    QVERIFY2(box_text.startsWith(QStringLiteral("Не удалось сохранить «") + QDir::toNativeSeparators(path) +
                                 QStringLiteral("»: ")),
             qPrintable(box_text));
    // The fixed words around the path take 22 + 3 = 25 characters, so a length over path + 26
    // leaves at least two for the reason.
    QVERIFY2(box_text.size() > path.size() + 26, qPrintable(box_text));  // a reason follows
    QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    QVERIFY(regular.open(QIODevice::ReadOnly));
    QCOMPARE(regular.readAll(), QByteArray("not a folder"));
    QVERIFY(QDir(scratch.filePath(QStringLiteral("folder"))).isEmpty());
  }

  // A failed SVG or PNG save names its cause as a failed protocol save
  // does, through the same error path: the same reason after the path.
  void failedSaveSaysWhatAProtocolSaveSays_data() {
    // The data function runs before the scratch folder exists, so %1 stands for the folder's path
    // in both columns until the test fills it in.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("why");
    QTest::newRow("under a regular file") << "%1/file/diagram"
                                          << "«%1/file» — файл, а не папка";
    // On Linux /dev/full refuses every write as a disk without space does, which gives this error
    // without filling a real one.
    QTest::newRow("a full disk") << "/dev/full"
                                 << "запись прервалась: на диске нет места";
  }

  void failedSaveSaysWhatAProtocolSaveSays() {
    QFETCH(QString, where);
    QFETCH(QString, why);
    Open();
    PowerOn(100);
    QTemporaryDir scratch;
    QFile regular(scratch.filePath(QStringLiteral("file")));
    QVERIFY(regular.open(QIODevice::WriteOnly));
    regular.close();
    // replace() and not arg(), because "/dev/full" has no %1 and arg() would warn about that.
    const QString path = QString(where).replace(QStringLiteral("%1"), scratch.path());
    why.replace(QStringLiteral("%1"), scratch.path());

    ProtocolBook book(scratch.filePath(QStringLiteral("recovery")));
    QString protocol;
    try {
      // Supplies the text for comparison. If the save did not throw, protocol would stay empty and
      // the next check would fail.
      book.Save(path);
    } catch (const ProtocolError& error) {
      protocol = QString::fromStdString(twoport::ErrorBoxText(error));
    }
    QCOMPARE(protocol,
             QStringLiteral("Протокол не сохранён в «%1»: %2. Строки остались в окне, прежний файл не изменён.")
                 .arg(path, why));
    RecordedErrors errors;
    Diagram()->SaveReporting(pd::Window::Format::kSvg, path);
    Diagram()->SaveReporting(pd::Window::Format::kPng, path);
    // Giving arg() both texts at once fills them in a single pass, so a percent sign in the path
    // cannot be taken for a place to fill.
    const std::string diagram = QStringLiteral("Не удалось сохранить «%1»: %2.").arg(path, why).toStdString();
    QCOMPARE(errors.texts, (std::vector<std::string>{diagram, diagram}));
  }

  // What a screen reader hears: the drawing's description through
  // QAccessible, the table line by line; the form chosen by its accessible
  // action.
  void heardThroughAccessibility() {
    Open();
    PowerOn(100);
    QAccessibleInterface* drawing = QAccessible::queryAccessibleInterface(Child(Diagram(), "phasorDrawing"));
    QVERIFY(drawing != nullptr);
    QCOMPARE(drawing->text(QAccessible::Name), QStringLiteral("Векторная диаграмма"));
    QCOMPARE(drawing->role(), QAccessible::Graphic);
    const QString heard = drawing->text(QAccessible::Description);
    for (const QString& name : kNames) {
      QString line = name + QStringLiteral(": ") + Cell(name, kModulus);
      // A phasor of zero length has no angle to read out, so that part is left out: "IC0: 0 А, Re
      // 0, Im 0", but "UC1: 0.5 В, угол -90°, Re 0, Im -0.5".
      if (Cell(name, kAngle) != QStringLiteral("—"))
        line += QStringLiteral(", угол ") + Cell(name, kAngle) + QStringLiteral("°");
      line += QStringLiteral(", Re ") + Cell(name, kRe) + QStringLiteral(", Im ") + Cell(name, kIm);
      // Split into lines first, so that the expected text has to be a whole line and not part of a
      // longer one.
      QVERIFY2(heard.split(QLatin1Char('\n')).contains(line), qPrintable(line + QStringLiteral("\nin\n") + heard));
    }
    QVERIFY(heard.contains(QStringLiteral("φ1 = ")));
    QVERIFY(heard.contains(QStringLiteral("отстаёт")));

    QAccessibleInterface* topographic = QAccessible::queryAccessibleInterface(Child(Diagram(), "topographic"));
    QVERIFY(topographic->actionInterface() != nullptr);
    topographic->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(Child<QRadioButton>(Diagram(), "topographic")->isChecked());
    QVERIFY(drawing->text(QAccessible::Description).contains(QStringLiteral("топографическая")));

    // Each row of the table is named by its phasor.
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(Child(Diagram(), "phasorTable"))->tableInterface();
    QVERIFY(table != nullptr);
    for (int r = 0; r < table->rowCount(); ++r) {
      // Asked from column 1, as a reader moving along the row would be. value(0) gives null for an
      // empty list, which the next line catches.
      QAccessibleInterface* header = table->cellAt(r, 1)->tableCellInterface()->rowHeaderCells().value(0);
      QVERIFY(header != nullptr);
      // Hands the header's interface to Qt's accessibility cache, which then manages its lifetime.
      QAccessible::registerAccessibleInterface(header);
      QCOMPARE(header->text(QAccessible::Name), table->cellAt(r, 0)->text(QAccessible::Name));
      QVERIFY(!header->text(QAccessible::Name).isEmpty());
    }
  }

  // Ctrl+C, also from the table, whose own copy would take one cell.
  void copiesTheImageAndTheText() {
    Open();
    PowerOn(100);
    // Emptied first, so that an image left by an earlier copy cannot pass for this one.
    QGuiApplication::clipboard()->clear();
    auto* table = Child<QTableView>(Diagram(), "phasorTable");
    table->setFocus();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied != nullptr && copied->hasImage());
    QCOMPARE(qvariant_cast<QImage>(copied->imageData()).size(), Child(Diagram(), "phasorDrawing")->size());
    // The text beside the image is the full accessible description, so pasting into a text editor
    // gives all the phasors.
    QCOMPARE(copied->text(), Description());
  }

  // The place, the size and the form come back in a new bench.
  void remembersItsGeometryAndForm() {
    Open();
    const QRect placed(90, 70, 700, 520);
    Diagram()->setGeometry(placed);
    QTRY_COMPARE(Diagram()->geometry(), placed);
    Child<QRadioButton>(Diagram(), "topographic")->click();
    Diagram()->close();
    // The whole bench goes, and the diagram with it, so only the stored settings can carry the
    // place and the form over. They survive because ClearSettings() runs around the test and not
    // within it.
    bench_.reset();
    QVERIFY(ShowBenchWindow(bench_));
    Open();
    QCOMPARE(Diagram()->geometry(), placed);
    QVERIFY(Child<QRadioButton>(Diagram(), "topographic")->isChecked());
  }

 private:
  static void ClearSettings() {
    // Removing the group's name removes every key under it and leaves the program's other settings
    // alone.
    QSettings settings(QCoreApplication::applicationName(), QCoreApplication::applicationName());
    settings.remove(QStringLiteral("phasorDiagram"));
  }

  // Null until the diagram has first been opened, so Description(), Cell() and Cells() need Open()
  // before them.
  pd::Window* Diagram() const { return DiagramOf(*bench_); }
  void Open() { OpenDiagram(*bench_); }
  // The :: is needed: this member hides the free function of the same name.
  void PowerOn(int voltage) { ::PowerOn(*bench_, voltage); }

  QString Description() const { return Child(Diagram(), "phasorDrawing")->accessibleDescription(); }

  QString Cell(const QString& name, Column column) const {
    const QAbstractItemModel* model = Child<QTableView>(Diagram(), "phasorTable")->model();
    const int row = int(kNames.indexOf(name));
    return model->index(row, column).data().toString();
  }

  QStringList Cells() const {
    QStringList cells;
    for (const QString& name : kNames) {
      for (Column c : {kName, kModulus, kAngle, kRe, kIm}) cells << Cell(name, c);
    }
    return cells;
  }

  // The diagram is among the bench's children, so resetting this pointer destroys both, and
  // pointers taken from Diagram() end with it.
  std::unique_ptr<TForm3> bench_;
};

QTEST_MAIN(PhasorDiagramTest)
#include "phasor-diagram-test.moc"
