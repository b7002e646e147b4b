// The bench window's client area, pixel by pixel, against the pictures
// under tests/ui/reference/: every control's place and size, every caption,
// the schematic, the switch boxes over it, the lamps and the readings as the
// student sees them, in a few states reached with the mouse and the keys,
// in Russian (bench-<state>.png) and in English (bench-en-<state>.png).
//
// A mismatch leaves bench-layout-<state>.actual.png and
// bench-layout-<state>.difference.png (the differing pixels red over a pale
// copy of the reference) in the test's working folder, prints their paths
// and fails with the count and the bounding box of the differing pixels.
//
// After a change of the window's look that is meant, rewrite the references
// and look at them before committing:
//   TWOPORT_UPDATE_REFERENCE=1 build/<folder>/tests/ui/bench-layout-test
//
// The pictures are of the offscreen platform (forced below), the Fusion
// style with its own palette, Tahoma from fonts-wine at 11 px and a device
// pixel ratio of 1; the text cursor does not blink, the mouse rests on an
// empty spot. Without Tahoma the test is skipped.
#include <array>
#include <iterator>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRgb>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include "tests/ui/ui-test-support.h"
#include "ui/bench/Unit3.h"
#include "ui/bench/track-bar.h"
#include "ui/common/bench-font.h"
#include "ui/common/translations.h"

namespace {

const char kUpdateVariable[] = "TWOPORT_UPDATE_REFERENCE";
const char kStyle[] = "Fusion";
// An empty spot of the client area, below the readings and left of the
// buttons: the mouse rests there, so no control shows it hovered.
constexpr QPoint kRestingMouse(300, 540);
// The differing pixels in the difference picture; the equal ones are a pale
// grey copy of the reference, so that the red shows where it lies.
constexpr QRgb kDifferenceInk = qRgb(255, 0, 0);

QWidget* W(TForm3& window, const char* name) { return Child(&window, name); }
TrackBar* Track(TForm3& window, const char* name) { return Child<TrackBar>(&window, name); }

void Click(TForm3& window, const char* name, QPoint at) {
  QTest::mouseClick(W(window, name), Qt::LeftButton, Qt::NoModifier, at);
}

// The student's way to a slider position: a click on the thumb for the
// focus, End, then Page Up (2 a step) back to the value.
void SetByKeys(TForm3& window, const char* name, int value) {
  TrackBar* track = Track(window, name);
  QTest::mouseClick(track, Qt::LeftButton, Qt::NoModifier, HandleRect(*track).center());
  QTest::keyClick(track, Qt::Key_End);
  while (track->value() > value) QTest::keyClick(track, Qt::Key_PageUp);
}

void Initial(TForm3&) {}

// The picture of the README: the load closed, ON, the voltage at 100.
void InUse(TForm3& window) {
  Click(window, "hhcheck", QPoint(8, 12));
  Click(window, "Button1", QPoint(37, 12));
  SetByKeys(window, "U1track", 100);
}

// Three boxes checked, both sliders moved, long readings, and R1 being
// retyped: the text cursor stands after "30" in the focused field.
void ReversedWhileTyping(TForm3& window) {
  // On its caption, which is shorter in English: the box answers to its
  // square and its text only.
  Click(window, "obratnoecheck", QPoint(60, 8));
  Click(window, "c0check", QPoint(8, 12));
  Click(window, "hhcheck", QPoint(8, 12));
  Click(window, "Button1", QPoint(37, 12));
  SetByKeys(window, "U1track", 180);
  SetByKeys(window, "rntrack", 40);
  auto* r1 = Child<QLineEdit>(&window, "r1in");
  Click(window, "r1in", QPoint(20, 10));
  r1->selectAll();
  QTest::keyClicks(r1, QStringLiteral("30"));
}

// The red lamp and the short-circuit box.
void SwitchedOff(TForm3& window) {
  Click(window, "kzcheck", QPoint(8, 12));
  Click(window, "Button1", QPoint(37, 12));
  Click(window, "Button2", QPoint(37, 12));
}

struct State {
  const char* name;  // also the reference's file name
  void (*drive)(TForm3&);
  std::array<const char*, 5> readings;  // the state reached, before any pixel
};

const State kStates[] = {
    {"initial", Initial, {"0", "0", "0", "0", "0"}},
    {"in-use", InUse, {"100", "1.21", "35.86", "0.36", "83.71"}},
    {"reversed-while-typing", ReversedWhileTyping, {"180", "4.74", "60.35", "1.51", "579.68"}},
    {"switched-off", SwitchedOff, {"0", "0", "0", "0", "0"}},
};

const char* const kReadingLabels[] = {"Label7", "Label11", "Label12", "Label13", "Label14"};

// The language's part of a picture's name: "" for Russian, "en-" for English.
QString LanguagePrefix(bool english) { return english ? QStringLiteral("en-") : QString(); }

QString ReferencePath(const char* state, bool english) {
  return QStringLiteral(TWOPORT_LAYOUT_REFERENCE_DIR "/bench-%1%2.png")
      .arg(LanguagePrefix(english), QLatin1String(state));
}

QString OutputPath(const char* state, bool english, const char* kind) {
  return QDir::current().absoluteFilePath(QStringLiteral("bench-layout-%1%2.%3.png")
                                              .arg(LanguagePrefix(english), QLatin1String(state), QLatin1String(kind)));
}

struct Difference {
  int count = 0;
  QRect box;  // of the differing pixels
  QImage picture;
};

Difference Compare(const QImage& actual, const QImage& reference) {
  Difference difference;
  difference.picture = QImage(actual.size(), QImage::Format_RGB32);
  for (int y = 0; y < actual.height(); ++y) {
    const auto* seen = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
    const auto* wanted = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(difference.picture.scanLine(y));
    for (int x = 0; x < actual.width(); ++x) {
      if (seen[x] == wanted[x]) {
        const int grey = 192 + qGray(wanted[x]) / 4;
        out[x] = qRgb(grey, grey, grey);
      } else {
        out[x] = kDifferenceInk;
        ++difference.count;
        difference.box |= QRect(x, y, 1, 1);
      }
    }
  }
  return difference;
}

QString Describe(const QRect& box) {
  return QStringLiteral("x %1..%2, y %3..%4 (%5x%6)")
      .arg(box.left())
      .arg(box.right())
      .arg(box.top())
      .arg(box.bottom())
      .arg(box.width())
      .arg(box.height());
}

}  // namespace

class BenchLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma")) && !QFile::exists(QString::fromLatin1(kWineTahomaPath))) {
      QSKIP("neither fontconfig nor fonts-wine has Tahoma here: the references are drawn with it");
    }
    UsePointSeparator();
    QStyle* style = QStyleFactory::create(QString::fromLatin1(kStyle));
    QVERIFY(style != nullptr);
    QApplication::setStyle(style);  // the application owns it
    // The style's own colours, not a desktop theme's.
    QApplication::setPalette(style->standardPalette());
    // A steady text cursor: shown for as long as the field has the focus.
    QApplication::setCursorFlashTime(0);
  }

  void cleanup() { window_.reset(); }

  void matchesReference_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("english");
    for (int i = 0; i < int(std::size(kStates)); ++i) {
      QTest::newRow(kStates[i].name) << i << false;
      QTest::addRow("%s, English", kStates[i].name) << i << true;
    }
  }

  void matchesReference() {
    QFETCH(int, state);
    QFETCH(bool, english);
    const State& look = kStates[state];
    // The places and sizes are the same in both languages; the texts differ.
    InstallTranslations(english ? QLocale(QLocale::English, QLocale::UnitedStates)
                                : QLocale(QLocale::Russian, QLocale::Russia));
    QVERIFY(ShowBenchWindow(window_));
    QCOMPARE(QFontInfo(window_->font()).family(), QStringLiteral("Tahoma"));
    look.drive(*window_);
    QWidget* client = window_->centralWidget();
    QTest::mouseMove(client, kRestingMouse);
    QStringList readings, wanted;
    for (std::size_t i = 0; i < std::size(kReadingLabels); ++i) {
      readings << Child<QLabel>(window_.get(), kReadingLabels[i])->text();
      wanted << QString::fromLatin1(look.readings[i]);
    }
    QCOMPARE(readings, wanted);

    const QPixmap grabbed = client->grab();
    QCOMPARE(grabbed.devicePixelRatio(), 1.0);
    const QImage actual = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    const QString reference_path = ReferencePath(look.name, english);

    if (qEnvironmentVariableIntValue(kUpdateVariable) == 1) {
      QVERIFY2(actual.save(reference_path), qPrintable(reference_path));
      QSKIP(qPrintable(QStringLiteral("%1=1: rewrote %2").arg(QLatin1String(kUpdateVariable), reference_path)));
    }

    const QString actual_path = OutputPath(look.name, english, "actual");
    const QString difference_path = OutputPath(look.name, english, "difference");
    QFile::remove(actual_path);
    QFile::remove(difference_path);
    QImage reference;
    if (!reference.load(reference_path)) {
      actual.save(actual_path);
      QFAIL(qPrintable(QStringLiteral("no reference %1; the window as drawn: %2 (%3=1 writes the references)")
                           .arg(reference_path, actual_path, QLatin1String(kUpdateVariable))));
    }
    reference = reference.convertToFormat(QImage::Format_RGB32);
    if (reference.size() != actual.size()) {
      actual.save(actual_path);
      QFAIL(qPrintable(QStringLiteral("the client area is %1x%2, the reference %3x%4; actual: %5")
                           .arg(actual.width())
                           .arg(actual.height())
                           .arg(reference.width())
                           .arg(reference.height())
                           .arg(actual_path)));
    }
    const Difference difference = Compare(actual, reference);
    if (difference.count != 0) {
      actual.save(actual_path);
      difference.picture.save(difference_path);
      QFAIL(qPrintable(QStringLiteral("%1 pixels differ from %2 within %3\n   actual: %4\n   difference: %5")
                           .arg(difference.count)
                           .arg(reference_path, Describe(difference.box), actual_path, difference_path)));
    }
  }

 private:
  std::unique_ptr<TForm3> window_;
};

int main(int argc, char* argv[]) {
  // The references are of this platform, whatever display the run has.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  for (const char* scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"}) qunsetenv(scaling);
  QApplication application(argc, argv);
  BenchLayoutTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "bench-layout-test.moc"
