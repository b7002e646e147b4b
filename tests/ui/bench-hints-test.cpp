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
