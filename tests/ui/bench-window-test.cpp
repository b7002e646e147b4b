// The bench window on real widgets: its initial state, its controls
// reaching their handlers and the labels, and errors reaching the student.
// How it looks, places and sizes included, is compared with reference
// pictures in bench-layout-test.
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "bench/decimal-separator.h"
#include "bench/memory-bench.h"
#include "tests/ui/ui-test-support.h"
#include "ui/bench/Unit1.h"
#include "ui/bench/Unit3.h"
#include "ui/bench/error-hint.h"
#include "ui/bench/track-bar.h"
#include "ui/common/bench-font.h"
#include "ui/common/translations.h"

using twoport::Field;
using twoport::Index;
using twoport::Reading;
using twoport::Slider;
using twoport::Switch;

namespace {

// The order is a contract: U1, I1, U2, I2, P. Readings() collects the texts in this order, and
// both ModelReadings() and the literal lists in the tests are compared with it position by
// position.
const char* const kReadingLabels[] = {"Label7", "Label11", "Label12", "Label13", "Label14"};

// Counts the events of one type that reach `watched` while it lives.
class EventCounter : public QObject {
 public:
  // The counter is held by reference, so the int must outlive this object; the test declares it
  // first for that reason. Qt drops a destroyed object from the filters of what it watched, so no
  // removal is needed.
  EventCounter(QObject* watched, QEvent::Type type, int& count) : type_(type), count_(count) {
    watched->installEventFilter(this);
  }
  // Returning false lets the event travel on to the watched widget, so counting does not change
  // how it behaves.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) ++count_;
    return false;
  }

 private:
  QEvent::Type type_;
  int& count_;
};
// Written into the labels before an action: a label that still shows it afterwards was not written
// by a handler. It is no number, so it cannot be mistaken for a reading.
const char kSentinel[] = "-";

// The action a held press repeats, read through QAbstractSlider's protected
// accessor: SliderNoAction once nothing will step on.
struct SliderPeek : QAbstractSlider {
  // A protected member may be named through the derived class only, hence
  // &SliderPeek::repeatAction. The pointer it yields is still one to a member of QAbstractSlider,
  // so it can be applied to any slider without casting the object to SliderPeek.
  static SliderAction RepeatActionOf(const QAbstractSlider& slider) { return (slider.*&SliderPeek::repeatAction)(); }
};
QAbstractSlider::SliderAction RepeatActionOf(const QAbstractSlider& slider) {
  return SliderPeek::RepeatActionOf(slider);
}

// How a check box is changed.
enum class By { kMouse, kSpace, kAccessibleToggle };
// Begins with the closing quote, so an expected message is an opening quote, the field's text and
// this tail: "'abc" + kConvertTail gives 'abc' is not a valid floating point value.
const QString kConvertTail = QStringLiteral("' is not a valid floating point value.");

// The bench model itself, set as the window is: what the labels must show.
QStringList ModelReadings(const std::array<std::string, 4>& fields, bool hh, int voltage, int rheostat) {
  // The positions go in as voltage, then rheostat, and the fields as R1, L1, R, C1, the order
  // SetFields() uses. Only the load switch is set here; the others stay as a new model has them,
  // so this suits tests that leave the other three boxes unticked. Button1Click() then switches
  // the source on and calculates, and the texts come back in the order of kReadingLabels.
  twoport::MemoryBench model;
  model.field_text = fields;
  model.checked[Index(Switch::kLoad)] = hh;
  model.position = {voltage, rheostat};
  model.Button1Click();
  QStringList texts;
  for (const std::string& text : model.text) texts << QString::fromStdString(text);
  return texts;
}

// Sets LC_ALL for the test and puts the environment and the C locale back.
class LocaleGuard {
 public:
  LocaleGuard() {
    // The value is copied because a later setenv may invalidate the pointer getenv returned. The
    // optional keeps "was not set" apart from "was set to an empty string", which the destructor
    // has to restore differently.
    if (const char* value = std::getenv("LC_ALL")) saved_ = value;
  }
  // Restoring belongs in a destructor because QSKIP and a failed QCOMPARE return from the middle
  // of the test function. The separator goes back to the point along with the locale, since the
  // tests that run afterwards write their fields as "0.2".
  ~LocaleGuard() {
    if (saved_) {
      setenv("LC_ALL", saved_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
    std::setlocale(LC_ALL, "C");
    twoport::SetDecimalSeparator('.');
  }

 private:
  std::optional<std::string> saved_;
};

}  // namespace

// QTest runs the private slots in the order they are declared, and calls init() and cleanup()
// around each data row as well, so a row starts with a window of its own. A slot ending in _data
// only supplies the rows for its namesake. The helpers stand in the plain private section because
// a slot there would be run as a test.
class BenchWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    UsePointSeparator();
    // The language as the program picks it from the environment: under C
    // and under ru_RU, the Russian these texts are written in.
    InstallTranslations();
    // The titles, tool tips, hints and accessible names below are compared as Russian literals. If
    // another language were installed they would fail one after another; a failure here stops the
    // run before the first test.
    QCOMPARE(InstalledLanguage(), UiLanguage::kRussian);
  }

  // QVERIFY in init() keeps the test function from running when the window did not come up, so the
  // tests can use window_ without checking it for null.
  void init() { QVERIFY(ShowBenchWindow(window_)); }

  // Destroying the window drops its positions, ticks, field texts and source flag, so nothing a
  // row has changed leaks into the next one.
  void cleanup() { window_.reset(); }

  void initialState() {
    QCOMPARE(Readings(), QStringList(5, QStringLiteral("0")));
    // isHidden() asks for the lamp's own state, not whether it can be seen on the screen at the
    // moment, so the answer does not depend on the state of the window around it.
    QVERIFY(W("Shape1")->isHidden());
    QVERIFY(W("Shape2")->isHidden());
    QCOMPARE(window_->bench().poweron(), 0);
    QCOMPARE(Track("U1track")->value(), 0);
    QCOMPARE(Track("rntrack")->value(), 100);
    for (const char* name : {"kzcheck", "hhcheck", "c0check", "obratnoecheck"}) {
      QVERIFY2(!Child<QCheckBox>(window_.get(), name)->isChecked(), name);
    }
    QCOMPARE(FieldTexts(), QStringList({"26", "0.2", "44", "90"}));
    // Other tests build on this starting focus: tabOrder() counts its Tabs from kzcheck, and the
    // Space row of checkBoxes() sends the key to whatever has the focus.
    QCOMPARE(QApplication::focusWidget(), W("kzcheck"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Исследование четырехполюсника"));
    QCOMPARE(W("U1track")->toolTip(), QStringLiteral("Напряжение ЛАТР"));
    QCOMPARE(W("rntrack")->toolTip(), QStringLiteral("Rнагр"));
  }

  void textsAreTahoma11px() {
    // Without the font the checks would only measure the substitute, so the test is skipped rather
    // than failed. Either source is enough: a family already known to the font database, or the
    // file at the Wine path.
    if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma")) && !QFile::exists(QString::fromLatin1(kWineTahomaPath))) {
      QSKIP("neither fontconfig nor fonts-wine has Tahoma here");
    }
    for (const char* name : {"Label15", "Label7", "r1in", "obratnoecheck", "Button1"}) {
      // QFontInfo describes the font that was really matched. The widget's QFont would merely
      // repeat what was asked for, even with a substitute on the screen.
      const QFontInfo face(W(name)->font());
      QCOMPARE(face.family(), QStringLiteral("Tahoma"));
      QCOMPARE(face.pixelSize(), 11);
    }
  }

  // Fixed places: a smaller window hides what lies beyond its edge, a
  // larger one leaves the extra space empty; no scroll bars either way.
  void resizingMovesNoControl_data() {
    QTest::addColumn<QSize>("size");
    // At 500 by 300 both controls checked lie outside the window, rntrack starting at x = 800 and
    // Button2 at x = 711, y = 440; at 1200 by 900 both fit. Their geometry must be the same in the
    // two cases.
    QTest::newRow("smaller than the client area") << QSize(500, 300);
    QTest::newRow("larger") << QSize(1200, 900);
  }

  void resizingMovesNoControl() {
    QFETCH(QSize, size);
    window_->resize(size);
    // The window system may apply a new size some time after the call, so the comparison is
    // repeated until it holds or times out. The checks below need the final size.
    QTRY_COMPARE(window_->size(), size);
    QCOMPARE(W("rntrack")->geometry(), QRect(800, 40, 45, 217));
    QCOMPARE(W("Button2")->geometry(), QRect(711, 440, 75, 25));
    // The client area takes the whole width, so nothing such as a scroll bar stands beside it. The
    // loop below then looks through the descendants at any depth for scrolling widgets.
    QCOMPARE(window_->centralWidget()->width(), size.width());
    for (const QWidget* child : window_->findChildren<QWidget*>()) {
      QVERIFY2(qobject_cast<const QAbstractScrollArea*>(child) == nullptr &&
                   qobject_cast<const QScrollBar*>(child) == nullptr,
               qPrintable(child->objectName()));
    }
  }

  void writtenReadingResizesItsLabel() {
    auto* label = Child<QLabel>(window_.get(), "Label14");
    const int narrow = label->width();
    // The width was taken while the label showed its starting "0", so the longer text must widen
    // it. No events are processed between the write and the checks: the new size has to be in
    // place when WriteText() returns.
    window_->WriteText(Reading::kP, "12345678901234.3");
    QCOMPARE(label->text(), QStringLiteral("12345678901234.3"));
    QVERIFY(label->width() > narrow);
    QCOMPARE(label->size(), label->sizeHint());
  }

  // The label's size comes from a cache keyed by the text's shape; each text
  // must still get the size a fresh label gives it. Tahoma kerns "7." and
  // ".4", so "17.4" and "10.5" (one shape but for the kerning) differ by a
  // pixel; the texts follow each other so that a key that forgot the
  // kerning would hand one's size to the other.
  void everyReadingTakesTheSizeOfItsText() {
    auto* label = Child<QLabel>(window_.get(), "Label13");
    QLabel fresh;
    // The comparison label has no parent and would otherwise take the application's font, whose
    // sizes say nothing about this label.
    fresh.setFont(label->font());
    // The long texts are followed by short ones down to "0", so the label has to shrink as well as
    // grow. A size that was only ever enlarged would fail at "1E15".
    for (const char* text : {"10.5", "17.4", "11.5", "14.7", "7.47", "-7", "-1", "0.01", "0.74", "1234567890123.47",
                             "9999999999999.99", "1E15", "4E16", "100", "0"}) {
      window_->WriteText(Reading::kI2, text);
      fresh.setText(QString::fromLatin1(text));
      QCOMPARE(label->text(), QString::fromLatin1(text));
      QVERIFY2(label->size() == fresh.sizeHint(), qPrintable(QStringLiteral("%1: %2 px wide, a fresh label %3")
                                                                 .arg(QLatin1String(text))
                                                                 .arg(label->width())
                                                                 .arg(fresh.sizeHint().width())));
    }
  }

  // A new reading repaints its label and lays nothing out: no layout request
  // reaches the client area, which a label sized by adjustSize sends at
  // every text.
  void writingAReadingLaysOutNothing() {
    QWidget* client = window_->centralWidget();
    window_->WriteText(Reading::kU1, "100");
    // Showing the window and writing the first text may leave requests in the queue. They are
    // delivered here, before the counter is installed, so that they are not charged to the four
    // writes being measured.
    QCoreApplication::processEvents();
    int requests = 0;
    EventCounter counter(client, QEvent::LayoutRequest, requests);
    for (const char* text : {"101", "102", "117", "104"}) window_->WriteText(Reading::kU1, text);
    // Layout requests are posted, not sent, so a count taken right after the writes would be 0
    // whatever they did. The text check that follows makes sure the writes did reach the label.
    QCoreApplication::processEvents();
    QCOMPARE(Child<QLabel>(window_.get(), "Label7")->text(), QStringLiteral("104"));
    QCOMPARE(requests, 0);
  }

  void tabOrder() {
    // The walk starts from kzcheck, which has the focus in a new window, so the list begins with
    // its successor. Twelve Tabs for twelve controls lead back to kzcheck, and that last entry
    // proves the ring is closed.
    const QStringList expected = {"hhcheck", "obratnoecheck", "U1track", "rntrack", "r1in",    "l1in",
                                  "rin",     "c1in",          "c0check", "Button1", "Button2", "kzcheck"};
    QStringList order;
    for (int i = 0; i < expected.size(); ++i) {
      // Each Tab goes to the widget focused at that moment, as from a real keyboard. Sending them
      // all to one widget would not follow the chain.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, expected);
  }

  void sliderKeys_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    // Positions grow downwards and to the right, so Down and Right add 1 while Up and Left take 1
    // away. A page is 2, as in 5 to 7 or 100 to 102, and the range is 0 to 180. The rows at the
    // ends check that a step there stays in range.
    QTest::newRow("U1track Down raises") << "U1track" << 0 << int(Qt::Key_Down) << 1;
    QTest::newRow("U1track Up lowers") << "U1track" << 5 << int(Qt::Key_Up) << 4;
    QTest::newRow("U1track Right raises") << "U1track" << 5 << int(Qt::Key_Right) << 6;
    QTest::newRow("U1track Left lowers") << "U1track" << 5 << int(Qt::Key_Left) << 4;
    QTest::newRow("U1track Page Down") << "U1track" << 5 << int(Qt::Key_PageDown) << 7;
    QTest::newRow("U1track Page Up") << "U1track" << 5 << int(Qt::Key_PageUp) << 3;
    QTest::newRow("U1track Home") << "U1track" << 50 << int(Qt::Key_Home) << 0;
    QTest::newRow("U1track End") << "U1track" << 50 << int(Qt::Key_End) << 180;
    QTest::newRow("U1track Up at 0") << "U1track" << 0 << int(Qt::Key_Up) << 0;
    QTest::newRow("rntrack Down at 180") << "rntrack" << 180 << int(Qt::Key_Down) << 180;
    QTest::newRow("rntrack Page Down") << "rntrack" << 100 << int(Qt::Key_PageDown) << 102;
    QTest::newRow("rntrack Home") << "rntrack" << 100 << int(Qt::Key_Home) << 0;
  }

  // The handler runs on the key and reads the new position: with the load
  // closed and the source on, the labels show the model's readings for it.
  void sliderKeys() {
    QFETCH(QString, name);
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, expected);
    QTest::mouseClick(W("hhcheck"), Qt::LeftButton);
    QTest::mouseClick(W("Button1"), Qt::LeftButton);
    TrackBar* track = Track(name.toLatin1().constData());
    // The position is set before the sentinels are written, because setting it runs the handler
    // too and would fill the labels. After that only the key can replace them. In the row "Up at
    // 0" the value does not move, yet the readings must still be rewritten, which the release of
    // the key does.
    track->setValue(start);
    SetReadings(kSentinel);
    QTest::keyClick(track, Qt::Key(key));
    QCOMPARE(track->value(), expected);
    // Both positions are read back from the window, so one comparison serves the rows of either
    // slider: the one not under test contributes its starting position.
    const int voltage = Track("U1track")->value();
    const int rheostat = Track("rntrack")->value();
    QCOMPARE(Readings(), ModelReadings({"26", "0.2", "44", "90"}, true, voltage, rheostat));
  }

  // A bad field makes every handler run visible as one report.
  void sliderReportsPerKey_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("reports");
    // keyClick sends a press and a release. Down from 0 moves to 1 and reports, then the release
    // reports again, which makes 2. End at 180 has nowhere to go, so the release is left, 1. A
    // letter is no slider key, and not even its release reports.
    QTest::newRow("Down from 0: the step and the release") << 0 << int(Qt::Key_Down) << 2;
    QTest::newRow("Page Down from 100") << 100 << int(Qt::Key_PageDown) << 2;
    QTest::newRow("End at 180: the release only") << 180 << int(Qt::Key_End) << 1;
    QTest::newRow("Up at 0: the release only") << 0 << int(Qt::Key_Up) << 1;
    QTest::newRow("a letter: nothing") << 50 << int(Qt::Key_A) << 0;
  }

  void sliderReportsPerKey() {
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, reports);
    TrackBar* track = Track("U1track");
    // The slider is moved while the field is still good and before the recorder exists. The other
    // way round, the report of setValue() would count as an error of the key.
    track->setValue(start);
    Field("r1in")->setText(QStringLiteral("x"));
    RecordedErrors errors;
    QTest::keyClick(track, Qt::Key(key));
    QCOMPARE(int(errors.texts.size()), reports);
  }

  // A held key repeats its step; its release reports once, at the end.
  void heldKeyReportsOnceAtTheEnd() {
    TrackBar* track = Track("U1track");
    Field("r1in")->setText(QStringLiteral("x"));
    RecordedErrors errors;
    // The events are built by hand because keyClick cannot mark a press or a release as
    // auto-repeat, and that flag is what this test is about. sendEvent delivers at once, so an
    // event on the stack is enough.
    const auto send = [track](QEvent::Type type, bool repeat) {
      QKeyEvent event(type, Qt::Key_Down, Qt::NoModifier, QString(), repeat);
      QApplication::sendEvent(track, &event);
    };
    // Three presses, the first and two repeats, move 0 to 1, 2 and 3 with one report each. The two
    // repeat releases between them must add nothing, or the count would already be 5. The real
    // release adds the fourth report and leaves the position at 3.
    send(QEvent::KeyPress, false);
    send(QEvent::KeyRelease, true);
    send(QEvent::KeyPress, true);
    send(QEvent::KeyRelease, true);
    send(QEvent::KeyPress, true);
    QCOMPARE(int(errors.texts.size()), 3);
    send(QEvent::KeyRelease, false);
    QCOMPARE(track->value(), 3);
    QCOMPARE(int(errors.texts.size()), 4);
  }

  // Dragging the voltage thumb down raises the voltage; every step reports,
  // and the release once more.
  void sliderDrag() {
    TrackBar* track = Track("U1track");
    QTest::mouseClick(W("hhcheck"), Qt::LeftButton);
    QTest::mouseClick(W("Button1"), Qt::LeftButton);
    // The spy is made after the two clicks, so it hears nothing but the drag.
    QSignalSpy reports(track, &TrackBar::positionReported);
    QPoint at = HandleRect(*track).center();
    QTest::mousePress(track, Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(track->isSliderDown());
    // Five moves of 12 pixels, 60 in all. Each is far enough to change the position, so each must
    // report once.
    for (int step = 0; step < 5; ++step) {
      at += QPoint(0, 12);
      QTest::mouseMove(track, at);
    }
    // Taken before the release so that the two parts can be told apart: the press adds nothing,
    // five moves give 5, and the release makes it 6.
    const auto moved = reports.count();
    QVERIFY(track->value() > 0);
    QCOMPARE(moved, 5);
    QTest::mouseRelease(track, Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(!track->isSliderDown());
    QCOMPARE(reports.count(), moved + 1);
    QCOMPARE(Readings(), ModelReadings({"26", "0.2", "44", "90"}, true, track->value(), 100));
  }

  void channelClick_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("below");
    QTest::addColumn<int>("expected");
    QTest::newRow("U1track below the thumb") << "U1track" << 0 << true << 2;
    QTest::newRow("rntrack below the thumb") << "rntrack" << 100 << true << 102;
    QTest::newRow("rntrack above the thumb") << "rntrack" << 100 << false << 98;
  }

  void channelClick() {
    QFETCH(QString, name);
    QFETCH(int, start);
    QFETCH(bool, below);
    QFETCH(int, expected);
    TrackBar* track = Track(name.toLatin1().constData());
    track->setValue(start);
    QSignalSpy reports(track, &TrackBar::positionReported);
    // The thumb's place depends on the position, so it has to be measured after setValue(). The
    // click lands 15 pixels past the thumb's edge, on the channel, and moves by one page of 2:
    // from 100 to 102 below it, or to 98 above it.
    const QRect handle = HandleRect(*track);
    const QPoint at(handle.center().x(), below ? handle.bottom() + 15 : handle.top() - 15);
    QTest::mouseClick(track, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(track->value(), expected);
    QCOMPARE(reports.count(), 2);  // the step, then the release
  }

  // A channel click held while an error box is up must not go on stepping.
  void cancelModeStopsAHeldChannelClick() {
    TrackBar* track = Track("rntrack");
    QSignalSpy reports(track, &TrackBar::positionReported);
    const QRect handle = HandleRect(*track);
    const QPoint below(handle.center().x(), handle.bottom() + 15);
    // Press without release, the state a mouse button is in when an error box comes up. The slider
    // starts at 100, so the first page step gives 102.
    QTest::mousePress(track, Qt::LeftButton, Qt::NoModifier, below);
    QCOMPARE(track->value(), 102);
    QVERIFY(RepeatActionOf(*track) != QAbstractSlider::SliderNoAction);  // held: it would step on
    track->CancelMode();
    QCOMPARE(RepeatActionOf(*track), QAbstractSlider::SliderNoAction);  // the timer of further steps is off
    // The late release finds the press already cancelled. The position stays, and the count stays
    // at 1, whereas an ordinary channel click ends with 2 reports.
    QTest::mouseRelease(track, Qt::LeftButton, Qt::NoModifier, below);
    QCOMPARE(track->value(), 102);
    QCOMPARE(reports.count(), 1);
  }

  void checkBoxes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<By>("by");
    QTest::addColumn<QPoint>("at");
    // The point is where the mouse clicks inside the box's widget; (8, 12) is near its left edge,
    // and (120, 8) in the obratnoecheck row is on the caption, which must toggle as well. Rows
    // that use no mouse pass an empty point.
    QTest::newRow("kzcheck by mouse") << "kzcheck" << By::kMouse << QPoint(8, 12);
    QTest::newRow("hhcheck by mouse") << "hhcheck" << By::kMouse << QPoint(8, 12);
    QTest::newRow("c0check by mouse") << "c0check" << By::kMouse << QPoint(8, 12);
    QTest::newRow("obratnoecheck on its caption") << "obratnoecheck" << By::kMouse << QPoint(120, 8);
    QTest::newRow("kzcheck by Space right after start") << "kzcheck" << By::kSpace << QPoint();
    // An assistive tool's Toggle changes the box without a click.
    for (const char* name : {"kzcheck", "hhcheck", "c0check", "obratnoecheck"}) {
      QTest::addRow("%s by the accessible Toggle", name) << name << By::kAccessibleToggle << QPoint();
    }
  }

  // With the source off, the handler writes "0" five times.
  void checkBoxes() {
    QFETCH(QString, name);
    QFETCH(By, by);
    QFETCH(QPoint, at);
    auto* box = Child<QCheckBox>(window_.get(), name.toLatin1().constData());
    SetReadings(kSentinel);
    if (by == By::kSpace) {
      // Sent to the focused widget and not to the box, so the row also shows that the keyboard
      // works in a new window without a click first. It passes for kzcheck because that is where
      // the focus starts.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    } else if (by == By::kMouse) {
      QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, at);
    } else {
      // Both pointers are checked because a widget without an accessible interface, or without
      // actions, would otherwise crash the run instead of failing this row.
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
      QVERIFY(face != nullptr && face->actionInterface() != nullptr);
      face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    }
    QVERIFY(box->isChecked());
    QCOMPARE(Readings(), QStringList(5, QStringLiteral("0")));
    // A second change, by mouse whatever the first one was, has to take the tick away again, so
    // the first one left the box in an ordinary state.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    QVERIFY(!box->isChecked());
  }

  void clickingTheSchematicElsewhereDoesNothing() {
    SetReadings(kSentinel);
    // If this click ran a handler, the source being off, the sentinels would turn into "0".
    QTest::mouseClick(W("Image1"), Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
    QCOMPARE(Readings(), QStringList(5, QString::fromLatin1(kSentinel)));
  }

  void powerButtons_data() {
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<bool>("green");
    QTest::addColumn<bool>("red");
    QTest::addColumn<int>("flag");
    // Only the last press counts: the lamps and the flag of "ON then OFF" equal those of a single
    // OFF, and a repeated ON changes nothing.
    QTest::newRow("ON") << QStringList{"Button1"} << true << false << 1;
    QTest::newRow("OFF") << QStringList{"Button2"} << false << true << 0;
    QTest::newRow("ON twice") << QStringList{"Button1", "Button1"} << true << false << 1;
    QTest::newRow("ON then OFF") << QStringList{"Button1", "Button2"} << false << true << 0;
    QTest::newRow("OFF then ON") << QStringList{"Button2", "Button1"} << true << false << 1;
  }

  void powerButtons() {
    QFETCH(QStringList, presses);
    QFETCH(bool, green);
    QFETCH(bool, red);
    QFETCH(int, flag);
    for (const QString& button : presses) {
      // The sentinels are renewed before each press, so each one has to recalculate by itself. A
      // second ON that was skipped because the source is on already would leave them standing.
      SetReadings(kSentinel);
      QTest::mouseClick(W(button.toLatin1().constData()), Qt::LeftButton);
      QCOMPARE(Readings(), QStringList(5, QStringLiteral("0")));  // voltage 0
    }
    QCOMPARE(!W("Shape1")->isHidden(), green);
    QCOMPARE(!W("Shape2")->isHidden(), red);
    QCOMPARE(int(window_->bench().poweron()), flag);
  }

  void buttonsAreNotDefault() {
    for (const char* name : {"Button1", "Button2"}) {
      auto* button = Child<QPushButton>(window_.get(), name);
      QVERIFY2(!button->isDefault() && !button->autoDefault(), name);
      QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(0, 128, 0));
    }
    SetReadings(kSentinel);
    // Return typed in a field must not press a button. Either button would replace the sentinels,
    // as powerButtons() shows, so their survival proves that none was pressed.
    QTest::keyClick(W("r1in"), Qt::Key_Return);
    QCOMPARE(Readings(), QStringList(5, QString::fromLatin1(kSentinel)));
  }

  // The load box, ON, then the voltage slider down to 100.
  void roadOfOneEvent() {
    QTest::mouseClick(W("hhcheck"), Qt::LeftButton, Qt::NoModifier, QPoint(8, 12));
    QCOMPARE(Readings(), QStringList(5, QStringLiteral("0")));
    QTest::mouseClick(W("Button1"), Qt::LeftButton);
    QCOMPARE(Readings(), QStringList(5, QStringLiteral("0")));
    QVERIFY(!W("Shape1")->isHidden());
    QVERIFY(W("Shape2")->isHidden());
    TrackBar* track = Track("U1track");
    QTest::keyClick(track, Qt::Key_End);
    // End goes to 180 and 40 pages of 2 take off 80, which leaves 100. Every step recalculates on
    // the way, so the readings below are the last of a long series and nothing of the earlier ones
    // may remain.
    for (int i = 0; i < 40; ++i) QTest::keyClick(track, Qt::Key_PageUp);
    QCOMPARE(track->value(), 100);
    // The numbers are written out instead of coming from ModelReadings(), so a calculation that is
    // wrong in the window and the model alike is caught too.
    QCOMPARE(Readings(), QStringList({"100", "1.21", "35.86", "0.36", "83.71"}));
    QCOMPARE(Accessible("Label11", QAccessible::Name), QStringLiteral("I1, А: 1.21"));
  }

  // The same road as a screen reader takes it: the boxes' Toggle and the
  // button's Press actions, the slider's value through its value interface.
  void roadOfOneEventThroughAccessibility() {
    // A QVERIFY2 in here returns from the lambda alone: the test is marked as failed but goes on.
    // Checking the action's name first gives a clear message where doAction would not say whether
    // it knew the name.
    const auto act = [this](const char* name, const QString& action) {
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(W(name));
      QVERIFY2(face != nullptr && face->actionInterface() != nullptr, name);
      QVERIFY2(face->actionInterface()->actionNames().contains(action), name);
      face->actionInterface()->doAction(action);
    };
    act("Button1", QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(!W("Shape1")->isHidden());  // the press is animated
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(W("U1track"));
    QVERIFY(slider != nullptr && slider->valueInterface() != nullptr);
    slider->valueInterface()->setCurrentValue(100);
    QCOMPARE(Track("U1track")->value(), 100);
    // The load box is not ticked yet, so I2 is 0 while the source already drives I1 and P.
    QCOMPARE(Readings(), QStringList({"100", "1.06", "46.77", "0", "79.15"}));
    // Each toggle alone must recalculate.
    const struct {
      const char* box;
      QStringList readings;
    } toggles[] = {
        {"hhcheck", {"100", "1.21", "35.86", "0.36", "83.71"}},
        {"kzcheck", {"100", "1.67", "0", "1.3", "120.9"}},
        {"c0check", {"100", "1.47", "0", "1.3", "120.9"}},
        {"obratnoecheck", {"100", "2.98", "0", "1.3", "222.2"}},
    };
    for (const auto& toggle : toggles) {
      act(toggle.box, QAccessibleActionInterface::toggleAction());
      QVERIFY2(Child<QCheckBox>(window_.get(), toggle.box)->isChecked(), toggle.box);
      QCOMPARE(Readings(), toggle.readings);
    }
    QCOMPARE(Accessible("Label12", QAccessible::Name), QStringLiteral("U2, В: 0"));
  }

  void typingChangesNoReading() {
    QTest::mouseClick(W("hhcheck"), Qt::LeftButton);
    QTest::mouseClick(W("Button1"), Qt::LeftButton);
    Track("U1track")->setValue(100);
    const QStringList before = Readings();
    QLineEdit* r1 = Field("r1in");
    // With the old text selected the typing replaces "26"; without this the digits would be added
    // to it.
    r1->selectAll();
    QTest::keyClicks(r1, QStringLiteral("30"));
    QCOMPARE(r1->text(), QStringLiteral("30"));
    QCOMPARE(Readings(), before);
    // The field is read when a handler runs, so the next press picks up the 30. The last check
    // shows that 30 gives other readings than 26; otherwise the unchanged labels above would prove
    // nothing.
    QTest::mouseClick(W("Button1"), Qt::LeftButton);
    QCOMPARE(Readings(), ModelReadings({"30", "0.2", "44", "90"}, true, 100, 100));
    QVERIFY(Readings() != before);
  }

  void errorsReachTheReporter_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("box");
    // The fields are R1, L1, R, C1. Here two of them are bad, and the message about R1 shows that
    // the text is converted before the zero capacitance comes to a division.
    QTest::newRow("R1 not a number and C1 zero: R1 is named")
        << QStringList{"x", "0.2", "44", "0"} << "'x" + kConvertTail;
    QTest::newRow("L1 written with a comma under a point")
        << QStringList{"26", "0,2", "44", "90"} << "'0,2" + kConvertTail;
    // An empty text gives two quotes side by side: '' is not a valid floating point value.
    QTest::newRow("R empty") << QStringList{"26", "0.2", "", "90"} << "'" + kConvertTail;
    QTest::newRow("blanks kept as typed") << QStringList{" 2 6", "0.2", "44", "90"} << "' 2 6" + kConvertTail;
    QTest::newRow("markup stays text") << QStringList{"26", "<b>1</b>&amp;", "44", "90"}
                                       << "'<b>1</b>&amp;" + kConvertTail;
    // "0" is a valid number, so this one passes the conversion and fails in the calculation, with
    // a message that names no text.
    QTest::newRow("C1 zero") << QStringList{"26", "0.2", "44", "0"}
                             << QStringLiteral("Floating point division by zero.");
  }

  // ON sets the flag and the lamps before the failing recalculation; the
  // readings keep their texts; the window stays in use.
  void errorsReachTheReporter() {
    QFETCH(QStringList, fields);
    QFETCH(QString, box);
    // Editing a field starts no calculation, so the bad texts can be put in without an error. The
    // sentinels are written last, just before the press.
    SetFields(fields);
    SetReadings(kSentinel);
    {
      // While the recorder lives, messages are collected in its texts and no box opens, so the
      // click returns at once. The tests of the real box below therefore click without one.
      RecordedErrors errors;
      QTest::mouseClick(W("Button1"), Qt::LeftButton);
      QCOMPARE(int(errors.texts.size()), 1);
      QCOMPARE(QString::fromStdString(errors.texts[0]), box);
      QCOMPARE(Readings(), QStringList(5, QString::fromLatin1(kSentinel)));
      QVERIFY(!W("Shape1")->isHidden());
      QCOMPARE(int(window_->bench().poweron()), 1);

      // Putting good texts back reports nothing by itself. OFF then succeeds, the number of errors
      // stays at 1, and the sentinels give way to zeros.
      SetFields({"26", "0.2", "44", "90"});
      QTest::mouseClick(W("Button2"), Qt::LeftButton);
      QCOMPARE(int(errors.texts.size()), 1);
      QCOMPARE(Readings(), QStringList(5, QStringLiteral("0")));
    }
  }

  // The input impedance is so small that I1 reaches 2^63 hundredths: U1 is
  // written, the fault comes with I1, the rest keep their texts.
  void errorWhileWritingTheReadings() {
    // 2^63 hundredths is about 9.2e16 A, so at 100 V the impedance has to be below roughly
    // 1.08e-15 ohm; an R of 1e-15 with R1 and L1 at zero is just small enough. U1 is still an
    // ordinary 100.
    SetFields({"0", "0", "1e-15", "90"});
    // The source is still off here, so moving the slider to 100 does not meet the fault; the press
    // of ON does, with the recorder in place.
    Track("U1track")->setValue(100);
    SetReadings(kSentinel);
    RecordedErrors errors;
    QTest::mouseClick(W("Button1"), Qt::LeftButton);
    QCOMPARE(int(errors.texts.size()), 1);
    QCOMPARE(errors.texts[0], std::string("Invalid floating point operation."));
    QCOMPARE(Readings(), QStringList({"100", "-", "-", "-", "-"}));
  }

  void realErrorBox_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("head");
    QTest::addColumn<bool>("whole");
    // "head" is what the message starts with, and "whole" tells whether nothing but the tail
    // follows it. The long text is expected to be shortened, so its row gives just the quote and
    // the first ten characters.
    QTest::newRow("markup fixture") << "<b>1</b>&amp;"
                                    << "'<b>1</b>&amp;" << true;
    QTest::newRow("10,000 characters") << QString(10000, u'x') << "'xxxxxxxxxx" << false;
  }

  // The box's second line names the field and shows a number as it must be
  // written; its first line stays the error's own text.
  void realErrorBoxHint() {
    Field("l1in")->setText(QStringLiteral("abc"));
    QString text, hint;
    // The click below does not return until the box is closed. The timer has to be started before
    // it: it fires inside the box's own event loop, reads the texts and presses OK, and then the
    // click returns and the results can be compared.
    QTimer::singleShot(0, this, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        text = box->text();
        hint = box->informativeText();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
      }
    });
    QTest::mouseClick(W("Button1"), Qt::LeftButton);
    QCOMPARE(text, "'abc" + kConvertTail);
    QCOMPARE(hint, QStringLiteral("Поле L1: введите число, например 0.2."));
  }

  // The box itself: plain text, stop icon, the title, one OK button, modal,
  // owned by the active window, on the screen; OK closes it and the window
  // goes on working.
  void realErrorBox() {
    QFETCH(QString, text);
    QFETCH(QString, head);
    QFETCH(bool, whole);
    Field("l1in")->setText(text);
    // The text must come back unaltered, markup and all 10,000 characters included, so any
    // shortening seen below is the box's doing. Field::kL1 finds the enumeration although this
    // class has a method called Field, because a name before :: is not looked up among functions.
    QCOMPARE(QString::fromStdString(window_->ReadText(Field::kL1)), text);

    // The lambda only notes what it sees, and the checks follow once the box is gone. A failing
    // QVERIFY inside it would return before OK is pressed and leave the run waiting on the box.
    // The defaults are failing values, so a timer that found no box cannot pass.
    struct Seen {
      bool found = false;
      QString text, title;
      Qt::TextFormat format = Qt::AutoText;
      QMessageBox::Icon icon = QMessageBox::NoIcon;
      QList<QAbstractButton*>::size_type buttons = 0;
      bool ok = false, modal = false, fits = false;
      QWidget* owner = nullptr;
    } seen;
    QTimer::singleShot(0, this, [&seen] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen.found = true;
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.format = box->textFormat();
        seen.icon = box->icon();
        seen.buttons = box->buttons().size();
        seen.ok = box->button(QMessageBox::Ok) != nullptr;
        seen.modal = box->windowModality() == Qt::ApplicationModal;
        seen.owner = box->parentWidget();
        seen.fits = box->screen()->availableGeometry().contains(box->frameGeometry());
        if (seen.ok) {
          QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
          return;
        }
      }
      // Reached when the modal window is not a message box or has no OK button. Closing it lets
      // the click return, so the test fails on its checks instead of hanging.
      if (modal != nullptr) modal->close();
    });
    QTest::mouseClick(W("Button1"), Qt::LeftButton);

    QVERIFY(seen.found);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    if (whole) {
      QCOMPARE(seen.text, head + kConvertTail);
    } else {
      // The start and the end of a text too long to show, in short lines.
      QVERIFY(seen.text.startsWith(head));
      // The line breaks are taken out first because one may fall inside the stretch compared here.
      QVERIFY(QString(seen.text).remove(u'\n').endsWith(QStringLiteral("xxxxxxxxxx") + kConvertTail));
      QVERIFY(seen.text.contains(u'…'));
    }
    QCOMPARE(seen.format, Qt::PlainText);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.title, QStringLiteral("Исследование четырехполюсника"));
    QCOMPARE(int(seen.buttons), 1);
    QVERIFY(seen.ok);
    QVERIFY(seen.modal);
    QCOMPARE(seen.owner, static_cast<QWidget*>(window_.get()));
    QVERIFY(seen.fits);

    // With the field mended, OFF must work without a message, so the box has left the window
    // usable. The recorder is created only now, as it would have kept the real box from opening.
    Field("l1in")->setText(QStringLiteral("0.2"));
    RecordedErrors errors;
    QTest::mouseClick(W("Button2"), Qt::LeftButton);
    QVERIFY(errors.texts.empty());
    QVERIFY(!W("Shape2")->isHidden());
  }

  void boxEndsMouseModes_data() {
    QTest::addColumn<bool>("drag");
    QTest::newRow("a slider being dragged") << true;
    QTest::newRow("a widget holding the mouse") << false;
  }

  void boxEndsMouseModes() {
    QFETCH(bool, drag);
    TrackBar* track = Track("U1track");
    Field("l1in")->setText(QStringLiteral("x"));
    // dragging and grabbed start as true, the bad outcome, so the test cannot pass unless the
    // timer has really looked while the box was up.
    bool found = false, dragging = true, grabbed = true;
    QTimer::singleShot(0, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      found = box != nullptr;
      dragging = track->isSliderDown();
      grabbed = QWidget::mouseGrabber() != nullptr;
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    QPoint at = HandleRect(*track).center();
    if (drag) {
      QTest::mousePress(track, Qt::LeftButton, Qt::NoModifier, at);
      QVERIFY(track->isSliderDown());
      QTest::mouseMove(track, at + QPoint(0, 20));  // a step, a report, the box
    } else {
      // Any widget holding the mouse will do. The button is then pressed by click(), which needs
      // no mouse events and so leaves the grab in place until the box opens.
      W("Image1")->grabMouse();
      QCOMPARE(QWidget::mouseGrabber(), W("Image1"));
      Child<QPushButton>(window_.get(), "Button1")->click();
    }
    QVERIFY(found);
    QVERIFY(!dragging);
    QVERIFY(!grabbed);
    if (drag) {
      RecordedErrors errors;
      // The button comes up after the box has closed. The field is still bad, so a release that
      // counted as the end of a drag would report and be recorded here.
      QTest::mouseRelease(track, Qt::LeftButton, Qt::NoModifier, at + QPoint(0, 20));
      QVERIFY(errors.texts.empty());  // the drag had already ended
    }
  }

  // A key on a slider with a bad field: one box for the step and one for
  // the release, and the focus goes to the field the boxes name.
  void oneBoxPerFailingRunThenFocusReturns() {
    TrackBar* track = Track("U1track");
    track->setFocus();
    Field("l1in")->setText(QStringLiteral("x"));
    int boxes = 0;
    // A repeating timer, since two boxes are expected one after the other; a single shot would
    // close the first and leave the second open for ever.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&boxes] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ++boxes;
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
      }
    });
    closer.start(10);
    // The press moves 0 to 1 and opens the first box, the release opens the second. The call
    // returns when both have been closed, so the count is final when the timer is stopped.
    QTest::keyClick(track, Qt::Key_Down);
    closer.stop();
    QCOMPARE(boxes, 2);
    QCOMPARE(track->value(), 1);
    // The window becomes active again some time after the box closes, so the focus is waited for.
    QTRY_COMPARE(QApplication::focusWidget(), W("l1in"));
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window_.get()));
  }

  void localeChangeReadsTheSeparatorAgain_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<char>("before");
    QTest::addColumn<char>("after");
    QTest::newRow("to a comma locale") << "ru_RU.UTF-8" << '.' << ',';
    QTest::newRow("back to C") << "C" << ',' << '.';
  }

  void localeChangeReadsTheSeparatorAgain() {
    QFETCH(QString, locale);
    QFETCH(char, before);
    QFETCH(char, after);
    const QByteArray name = locale.toLatin1();
    // Created before the first change, so that the skip below also leaves through its destructor.
    LocaleGuard guard;
    if (std::setlocale(LC_ALL, name.constData()) == nullptr) {
      QSKIP(qPrintable(QStringLiteral("locale %1 is not installed").arg(locale)));
    }
    // The call above was only a trial whether the locale is installed. Back under C, with the name
    // in LC_ALL alone, the new separator has to be read afresh by the window when the event comes.
    std::setlocale(LC_ALL, "C");
    setenv("LC_ALL", name.constData(), 1);
    // Starts from the opposite separator. With ',' before "back to C", an event that was ignored
    // would leave ',' and fail the comparison.
    twoport::SetDecimalSeparator(before);

    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(window_.get(), &change);
    QCOMPARE(twoport::DecimalSeparator(), after);

    // Both directions follow: L1 is read and I1 written with the new one.
    const QString sep(QLatin1Char{after});
    // For the comma row this is "0,2", and I1 must read "1,21". Under a point the same text would
    // be refused, as errorsReachTheReporter() shows, so the empty error list proves that reading
    // uses the new separator.
    Field("l1in")->setText("0" + sep + "2");
    QTest::mouseClick(W("hhcheck"), Qt::LeftButton);
    Track("U1track")->setValue(100);
    RecordedErrors errors;
    QTest::mouseClick(W("Button1"), Qt::LeftButton);
    QVERIFY(errors.texts.empty());
    QCOMPARE(Readings().at(1), "1" + sep + "21");
  }

  // Every kind of fault under both separators: the hint is built from the
  // failed recalculation alone.
  void errorHints_data() {
    // The separator decides both what is valid and how the example is written: "0,2" is good under
    // a comma and a fault under a point. The three extreme values fail at different places: 1e5000
    // is refused as a number, while 1E-4940 and 1E4000 are read and fail later in the calculation.
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("hint");
    QTest::newRow("R1 not a number, comma")
        << QStringList{"abc", "0,2", "44", "90"} << ',' << "Поле R1: введите число, например 0,2.";
    QTest::newRow("L1 with a comma under a point")
        << QStringList{"26", "0,2", "44", "90"} << '.' << "Поле L1: введите число, например 0.2.";
    QTest::newRow("R empty, comma") << QStringList{"26", "0,2", "", "90"} << ','
                                    << "Поле R: введите число, например 0,2.";
    QTest::newRow("C1 out of range, point")
        << QStringList{"26", "0.2", "44", "1e5000"} << '.' << "Поле C1: введите число, например 0.2.";
    QTest::newRow("C1 zero") << QStringList{"26", "0,2", "44", "0"} << ','
                             << "Ёмкость C1 равна нулю: задайте C1 больше нуля.";
    QTest::newRow("C1 so small its reactance overflows")
        << QStringList{"26", "0.2", "44", "1E-4940"} << '.' << "Ёмкость C1 слишком мала: задайте C1 больше.";
    QTest::newRow("R1 too large") << QStringList{"1E4000", "0.2", "44", "90"} << '.'
                                  << "Так бывает, когда R1, L1 или R слишком велики или ёмкость C1 слишком мала.";
    QTest::newRow("a zero input impedance")
        << QStringList{"0", "0", "1E-15", "90"} << '.'
        << "Так бывает при нулевом или почти нулевом входном сопротивлении (R1 = 0, L1 = 0, R близко к нулю) "
           "или при слишком больших значениях R1, L1, R.";
  }

  void errorHints() {
    QFETCH(QStringList, fields);
    QFETCH(char, separator);
    QFETCH(QString, hint);
    // No window is involved: the model gets the fields, the closed load and 100 V, and switching
    // the source on starts the calculation that must fail.
    twoport::BenchState state{.load = true, .voltage = 100, .separator = separator};
    state.fields = {fields[0].toStdString(), fields[1].toStdString(), fields[2].toStdString(), fields[3].toStdString()};
    twoport::MemoryBench bench(state);
    QVERIFY_THROWS_EXCEPTION(twoport::Exception, bench.SwitchSource());
    // The hint is made after the exception has left SwitchSource(), so the model has to keep the
    // record of a recalculation that failed, not just of one that finished.
    QCOMPARE(ErrorHint(bench.last_recalculation()), hint);
  }

  void noHintForASuccess() {
    // A new model with its own field texts calculates without a fault, and the hint is then an
    // empty string, which means that there is nothing to show.
    twoport::MemoryBench bench;
    bench.Button1Click();
    QCOMPARE(ErrorHint(bench.last_recalculation()), QString());
  }

  // After a failed recalculation the texts stay, greyed, and their
  // descriptions say they are not current, until one succeeds again.
  void staleReadings_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("shown");
    // At the bad field nothing is written at all, so the whole list is the earlier one. In the
    // second row U1 comes out as 100 again because the slider has not moved, which is why both
    // rows expect the same texts.
    QTest::newRow("a bad field") << QStringList{"abc", "0.2", "44", "90"}
                                 << QStringList{"100", "1.21", "35.86", "0.36", "83.71"};
    // U1 is written anew, I1 cannot be shown: all five are marked.
    QTest::newRow("a partial write") << QStringList{"0", "0", "1e-15", "90"}
                                     << QStringList{"100", "1.21", "35.86", "0.36", "83.71"};
  }

  void staleReadings() {
    QFETCH(QStringList, fields);
    QFETCH(QStringList, shown);
    const QStringList worked{"100", "1.21", "35.86", "0.36", "83.71"};
    QTest::mouseClick(W("hhcheck"), Qt::LeftButton, Qt::NoModifier, QPoint(8, 12));
    QTest::mouseClick(W("Button1"), Qt::LeftButton);
    Track("U1track")->setValue(100);
    QCOMPARE(Readings(), worked);
    // True only if all five labels agree in three ways: enabled or greyed, the accessible disabled
    // state, and the words in the description. A mixture is false for either argument, so
    // current(true) and current(false) both catch a label that was left out.
    const auto current = [this](bool expected) {
      for (const char* name : kReadingLabels) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(W(name));
        if (W(name)->isEnabled() != expected || face->state().disabled == expected) return false;
        if (face->text(QAccessible::Description).contains(QStringLiteral("не текущее")) == expected) return false;
      }
      return true;
    };
    QVERIFY(current(true));

    // A reference for the greyed value below: it shows that the measurement finds nearly black
    // text while the reading is current.
    QVERIFY2(DarkestInk("Label11") < 40, "a current reading is black");

    SetFields(fields);
    RecordedErrors errors;
    QTest::mouseClick(W("Button1"), Qt::LeftButton);
    QCOMPARE(int(errors.texts.size()), 1);
    QCOMPARE(Readings(), shown);
    QVERIFY(current(false));
    // Greyed, and still to be read against the window's grey.
    const int ink = DarkestInk("Label11");
    QVERIFY2(ink > 90 && ink < 150, qPrintable(QString::number(ink)));
    Track("U1track")->setValue(90);  // a drag step fails again: still marked
    QVERIFY(current(false));

    SetFields({"26", "0.2", "44", "90"});
    // The position was 90, so this is a real change and recalculates; setting the value it already
    // had would not. The field edit on its own does not clear the marks. This run succeeds, so the
    // errors stay at 2: the press and the step to 90.
    Track("U1track")->setValue(100);
    QCOMPARE(Readings(), worked);
    QVERIFY(current(true));
    QCOMPARE(int(errors.texts.size()), 2);
  }

  // Once the box is closed the keyboard is in the field it names, not on
  // the button that started the recalculation; a fault of no field leaves
  // the focus where it was.
  void focusGoesToTheFieldTheBoxNames_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("focused");
    QTest::newRow("R1 not a number") << QStringList{"abc", "0.2", "44", "90"} << "r1in";
    QTest::newRow("L1 empty") << QStringList{"26", "", "44", "90"} << "l1in";
    QTest::newRow("R2 not a number") << QStringList{"26", "0.2", "4,4", "90"} << "rin";
    QTest::newRow("C1 zero") << QStringList{"26", "0.2", "44", "0"} << "c1in";
    // The texts are valid numbers and the fault belongs to no single field, so the focus stays on
    // the button, where the mouse click had put it.
    QTest::newRow("zero input impedance") << QStringList{"0", "0", "0", "90"} << "Button1";
  }

  void focusGoesToTheFieldTheBoxNames() {
    QFETCH(QStringList, fields);
    QFETCH(QString, focused);
    SetFields(fields);
    QString hint;
    QTimer::singleShot(0, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      hint = box->informativeText();
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(W("Button1"), Qt::LeftButton);
    // Filled in by the timer, so an empty hint means that the box never appeared or carried no
    // second line.
    QVERIFY(!hint.isEmpty());
    // The activation is waited for first: while another window is active, focusWidget() does not
    // tell where the focus in this one is.
    QTRY_COMPARE(QApplication::activeWindow(), window_.get());
    QTRY_COMPARE(QApplication::focusWidget(), W(focused.toLatin1().constData()));
  }

  // An assistive tool's actions reach the window under the error box, as a
  // mouse cannot: they must change nothing and run nothing, and the menu
  // commands wait, until the box is closed.
  void errorBoxBlocksAssistiveActions() {
    QTest::mouseClick(W("hhcheck"), Qt::LeftButton, Qt::NoModifier, QPoint(8, 12));
    // "0" makes the press of ON fail with a division by zero, which opens the box the rest happens
    // under. The spy is made after the click on hhcheck, whose own recalculation must not be
    // counted.
    Field("c1in")->setText(QStringLiteral("0"));
    QSignalSpy recalculations(window_.get(), &TForm3::recalculated);
    // Missing interfaces are passed over without a check, because a macro returning early from
    // inside the box's event loop could leave the box open.
    const auto act = [](QWidget* widget, const QString& action) {
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
      if (face != nullptr && face->actionInterface() != nullptr) face->actionInterface()->doAction(action);
    };
    const auto press_menu_item = [&](const char* menu_name, int index) {
      QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(W(menu_name));
      if (menu != nullptr && menu->child(index) != nullptr && menu->child(index)->actionInterface() != nullptr) {
        menu->child(index)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      }
    };
    int boxes_inside = 0, stray_modals = 0;
    // Both start as true, so the checks fail if the lambda never got as far as looking.
    bool about_inside = true, diagram_inside = true;
    // Anything modal that opens over the box is a fault; closing it keeps a
    // failing run from waiting for ever.
    QTimer sweeper;
    QTimer::singleShot(0, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      // Connected only once the box is known, as it is the one modal window to be left alone. The
      // timer and the counter belong to the test function and so outlive this lambda.
      connect(&sweeper, &QTimer::timeout, this, [&stray_modals, box] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != box) {
          ++stray_modals;
          modal->close();
        }
      });
      sweeper.start(50);
      act(W("Button1"), QAccessibleActionInterface::pressAction());
      act(W("obratnoecheck"), QAccessibleActionInterface::toggleAction());
      act(W("hhcheck"), QAccessibleActionInterface::toggleAction());
      QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(W("U1track"));
      // If this took effect the slider would leave 0, and a recalculation would be counted
      // besides. Likewise the two edits of r1in would change its "26".
      slider->valueInterface()->setCurrentValue(100);
      QAccessibleInterface* r1 = QAccessible::queryAccessibleInterface(W("r1in"));
      r1->setText(QAccessible::Value, QStringLiteral("5"));
      r1->editableTextInterface()->insertText(0, QStringLiteral("9"));
      press_menu_item("N2", 0);        // "Об авторах"
      press_menu_item("workMenu", 0);  // "Векторная диаграмма…"
      // The press is animated: the click comes when the button is up again;
      // then whatever a command posted runs.
      QTRY_VERIFY(!qobject_cast<QAbstractButton*>(W("Button1"))->isDown());
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
      // The box itself is one, so a count of 2 would mean that an action inside it had failed and
      // opened another.
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible()) ++boxes_inside;
      }
      about_inside = Form1 != nullptr;
      diagram_inside = false;
      // Any other visible top-level window counts as the diagram, since the bench window and
      // message boxes are left out.
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != window_.get() && widget->isVisible() && qobject_cast<QMessageBox*>(widget) == nullptr) {
          diagram_inside = true;
        }
      }
      // Stopped before OK is pressed, because the sweeper compares with the box's address, which
      // must not be used once the box has gone.
      sweeper.stop();
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(W("Button1"), Qt::LeftButton);
    QCOMPARE(stray_modals, 0);
    QCOMPARE(boxes_inside, 1);
    QVERIFY(!about_inside);
    QVERIFY(!diagram_inside);
    QCOMPARE(recalculations.count(), 1);  // the ON that failed, nothing inside its box
    // It was ticked before the box opened, so a toggle that got through would have cleared it;
    // obratnoecheck below would have gained a tick instead.
    QVERIFY(Child<QCheckBox>(window_.get(), "hhcheck")->isChecked());
    QVERIFY(!Child<QCheckBox>(window_.get(), "obratnoecheck")->isChecked());
    QCOMPARE(Track("U1track")->value(), 0);
    QCOMPARE(Field("r1in")->text(), QStringLiteral("26"));
    // The commands are back once the box has gone.
    QVERIFY(Child<QAction>(window_.get(), "N5")->isEnabled());
    for (QAction* command : window_->WorkMenu()->actions()) QVERIFY(command->isEnabled() || command->isSeparator());
  }

  void lampsReadAsTheSourceState_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("lit");
    QTest::addColumn<QString>("text");
    QTest::newRow("ON") << "Button1"
                        << "Shape1"
                        << "Источник включён";
    QTest::newRow("OFF") << "Button2"
                         << "Shape2"
                         << "Источник выключен";
  }

  void lampsReadAsTheSourceState() {
    QFETCH(QString, button);
    QFETCH(QString, lit);
    QFETCH(QString, text);
    QTest::mouseClick(W(button.toLatin1().constData()), Qt::LeftButton);
    QAccessibleInterface* lamp = QAccessible::queryAccessibleInterface(W(lit.toLatin1().constData()));
    QCOMPARE(lamp->role(), QAccessible::StaticText);
    QCOMPARE(lamp->text(QAccessible::Name), text);
    // Checks the lamp that is lit. An accessible object still marked invisible would not be read
    // out although the lamp is on the screen.
    QVERIFY(!lamp->state().invisible);
  }

  void aReadingCanBeSelectedWithTheMouse() {
    Track("U1track")->setValue(100);
    QTest::mouseClick(W("Button1"), Qt::LeftButton);
    auto* label = Child<QLabel>(window_.get(), "Label7");
    QCOMPARE(label->text(), QStringLiteral("100"));
    // A double click selects the word under it, and the middle of the label lies within "100", so
    // the whole reading is taken.
    QTest::mouseDClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
    QCOMPARE(label->selectedText(), QStringLiteral("100"));
    // Once the mouse has left it, it is a plain label again: a selectable
    // one lays out a document at every drag step. (QTest's mouse sends no
    // leave event of its own.)
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(label, &leave);
    QCOMPARE(label->textInteractionFlags(), Qt::TextInteractionFlags(Qt::NoTextInteraction));
  }

  void ctrlQCloses() {
    QTest::keyClick(window_.get(), Qt::Key_Q, Qt::ControlModifier);
    // window_ still owns the window, so closing it may hide but not delete it: this line and
    // cleanup() both use the pointer afterwards.
    QTRY_VERIFY(!window_->isVisible());
  }

  void aboutWindowOpensOverTheBench() {
    // Starts far outside the limit, so the test fails if the timer finds no Form1. N5Click()
    // returns when that window has been closed, which is why the timer is started first.
    QPoint offset(10000, 10000);
    QTimer::singleShot(0, this, [&] {
      if (Form1 == nullptr) return;
      offset = Form1->frameGeometry().center() - window_->frameGeometry().center();
      Form1->close();
    });
    window_->N5Click();
    // The two centres may differ by 40 pixels in all, across and down together; (15, 20) passes
    // with 35, (30, 20) does not.
    QVERIFY2(offset.manhattanLength() <= 40, qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
  }

  void accessibleNames_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("U1track") << "U1track"
                             << "Напряжение ЛАТР";
    QTest::newRow("rntrack") << "rntrack"
                             << "Сопротивление нагрузки Rн";
    QTest::newRow("c0check") << "c0check"
                             << "Ключ C0";
    QTest::newRow("kzcheck") << "kzcheck"
                             << "Короткое замыкание Rн";
    QTest::newRow("hhcheck") << "hhcheck"
                             << "Нагрузка";
    QTest::newRow("obratnoecheck") << "obratnoecheck"
                                   << "Обратное включение";
    QTest::newRow("r1in") << "r1in"
                          << "R1, Ом";
    QTest::newRow("l1in") << "l1in"
                          << "L1, Гн";
    QTest::newRow("rin") << "rin"
                         << "R2, Ом";
    QTest::newRow("c1in") << "c1in"
                          << "C1, мкФ";
    QTest::newRow("Label7") << "Label7"
                            << "U1, В: 0";
    QTest::newRow("Label11") << "Label11"
                             << "I1, А: 0";
    QTest::newRow("Label12") << "Label12"
                             << "U2, В: 0";
    QTest::newRow("Label13") << "Label13"
                             << "I2, А: 0";
    QTest::newRow("Label14") << "Label14"
                             << "P, Вт: 0";
    QTest::newRow("Shape1") << "Shape1"
                            << "Источник включён";
    QTest::newRow("Shape2") << "Shape2"
                            << "Источник выключен";
    QTest::newRow("Button1") << "Button1"
                             << "Включить источник";
    QTest::newRow("Button2") << "Button2"
                             << "Выключить источник";
    QTest::newRow("Image1") << "Image1"
                            << "Схема стенда";
  }

  void accessibleNames() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    const QByteArray object = control.toLatin1();
    QCOMPARE(Accessible(object.constData(), QAccessible::Name), name);
    // The wording of the description is left open, but it must exist for each control.
    QVERIFY(!Accessible(object.constData(), QAccessible::Description).isEmpty());
  }

 private:
  // The lookups below go by object name in the current window, so their results are good only
  // until cleanup() destroys it.
  QWidget* W(const char* name) { return Child(window_.get(), name); }
  TrackBar* Track(const char* name) { return Child<TrackBar>(window_.get(), name); }
  QLineEdit* Field(const char* name) { return Child<QLineEdit>(window_.get(), name); }

  QStringList Readings() {
    QStringList texts;
    for (const char* name : kReadingLabels) texts << Child<QLabel>(window_.get(), name)->text();
    return texts;
  }

  // Goes through WriteText(), the call that also fits the label to its text, rather than setting
  // the labels directly, so they stay in a state the window itself could have produced.
  void SetReadings(const char* text) {
    for (Reading reading : {Reading::kU1, Reading::kI1, Reading::kU2, Reading::kI2, Reading::kP}) {
      window_->WriteText(reading, text);
    }
  }

  QStringList FieldTexts() {
    QStringList texts;
    for (const char* name : {"r1in", "l1in", "rin", "c1in"}) texts << Field(name)->text();
    return texts;
  }

  // The list runs R1, L1, R, C1 and needs at least four texts, since at() does not accept an index
  // past the end. Setting the texts does not recalculate; a test has to press a button or move a
  // slider afterwards.
  void SetFields(const QStringList& texts) {
    const char* const names[] = {"r1in", "l1in", "rin", "c1in"};
    for (int i = 0; i < 4; ++i) Field(names[i])->setText(texts.at(i));
  }

  // The darkest grey level the label draws its text in.
  int DarkestInk(const char* name) {
    // grab() paints the label into a picture, background included, and the minimum over its pixels
    // is the core of the letters, not their softened edges. With nothing darker to be found the
    // result stays at 255.
    const QImage image = W(name)->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
    }
    return darkest;
  }

  // A widget without an accessible interface gives an empty string, which fails the comparison or
  // the isEmpty() check instead of crashing.
  QString Accessible(const char* name, QAccessible::Text text) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(W(name));
    return face != nullptr ? face->text(text) : QString();
  }

  // Filled by init() and emptied by cleanup(), so it is set throughout each test function.
  std::unique_ptr<TForm3> window_;
};

// The macro creates the application object that widgets need and then runs the slots. The moc file
// has to be included after it because the class with Q_OBJECT is defined in this source and not in
// a header.
QTEST_MAIN(BenchWindowTest)
#include "bench-window-test.moc"
