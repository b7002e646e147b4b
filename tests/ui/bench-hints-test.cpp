// What the bench tells beside its meters: the switches drawn on the
// schematic name themselves in a tooltip, and a slider's value shows as a
// tooltip while it is dragged or reached with the keyboard.
#include <memory>

#include <QCheckBox>
#include <QTest>
#include <QToolTip>

#include "tests/ui/ui-test-support.h"
#include "ui/bench/Unit3.h"
#include "ui/bench/track-bar.h"

class BenchHintsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UsePointSeparator(); }

  void init() { QVERIFY(ShowBenchWindow(window_)); }
  void cleanup() { window_.reset(); }

  void switchesOnTheSchematicHaveTooltips() {
    const struct {
      const char* box;
      const char* tip;
    } cases[] = {{"kzcheck", "Короткое замыкание Rн"}, {"hhcheck", "Нагрузка"}, {"c0check", "Ключ C0"}};
    for (const auto& c : cases) {
      QCOMPARE(Child<QCheckBox>(window_.get(), c.box)->toolTip(), QString::fromUtf8(c.tip));
    }
  }

  void sliderValueShowsWhileDragged() {
    auto* track = Child<TrackBar>(window_.get(), "U1track");
    const QPoint handle = HandleRect(*track).center();
    QTest::mousePress(track, Qt::LeftButton, {}, handle);
    QTest::mouseMove(track, handle + QPoint(0, 40));
    QVERIFY(track->value() > 0);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("%1 В").arg(track->value()));
    QTest::mouseRelease(track, Qt::LeftButton, {}, handle + QPoint(0, 40));
  }

  // A fast drag moves the tooltip, a window of its own, at most once an
  // interval: the steps between show when it ends, the last at the release.
  // QTest's moves run no timer, so the steps below come within one interval.
  void sliderValueFollowsAFastDragAtItsOwnPace() {
    auto* track = Child<TrackBar>(window_.get(), "U1track");
    const QPoint handle = HandleRect(*track).center();
    const QString first = QStringLiteral("%1 В");
    QTest::mousePress(track, Qt::LeftButton, {}, handle);
    QTest::mouseMove(track, handle + QPoint(0, 1));
    const int shown = track->value();
    QVERIFY(shown > 0);
    QCOMPARE(QToolTip::text(), first.arg(shown));
    for (int dy = 2; dy <= 20; ++dy) QTest::mouseMove(track, handle + QPoint(0, dy));
    QVERIFY(track->value() > shown);
    QCOMPARE(QToolTip::text(), first.arg(shown));  // not moved at every step
    QTRY_COMPARE(QToolTip::text(), first.arg(track->value()));
    for (int dy = 21; dy <= 30; ++dy) QTest::mouseMove(track, handle + QPoint(0, dy));
    QTest::mouseRelease(track, Qt::LeftButton, {}, handle + QPoint(0, 30));
    QCOMPARE(QToolTip::text(), first.arg(track->value()));  // where the drag ended
  }

  void sliderValueShowsWhenTabbedTo() {
    auto* track = Child<TrackBar>(window_.get(), "rntrack");
    track->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("%1 Ом").arg(track->value()));
    QTest::keyClick(track, Qt::Key_Down);
    QCOMPARE(QToolTip::text(), QStringLiteral("%1 Ом").arg(track->value()));
  }

 private:
  std::unique_ptr<TForm3> window_;
};

QTEST_MAIN(BenchHintsTest)
#include "bench-hints-test.moc"
