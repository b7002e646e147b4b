// The application shell: the about window and the ways the program ends.
#include <clocale>
#include <memory>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "tests/ui/ui-test-support.h"
#include "ui/bench/Unit1.h"
#include "ui/bench/Unit3.h"
#include "version.h"

// Drives the bench window as a user would, through its buttons, actions and window system close,
// and checks the about window and the exit status. Each test gets its own window from init, and
// cleanup destroys it. Where a modal dialog or the application's own event loop would hold the
// test up, the steps to take inside are queued on a zero timer first.
class ShellTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UsePointSeparator(); }

  void init() { QVERIFY(ShowBenchWindow(window_)); }

  void cleanup() { window_.reset(); }

  // Shown twice in a row: each time a new dialog, modal to the bench while
  // it lives, its Close button focused, destroyed when closed — through its
  // frame the first time, by Escape the second.
  void aboutWindow() {
    // The reading is taken before the dialog opens and compared after it closes, so a change made
    // to the bench by the about window shows up.
    QTest::mouseClick(Child(window_.get(), "Button1"), Qt::LeftButton);
    const QString reading = Child<QLabel>(window_.get(), "Label7")->text();
    for (int use = 0; use < 2; ++use) {
      // QPointer turns null when the dialog is destroyed, which tells destruction from mere
      // hiding.
      QPointer<TForm1> shown;
      bool modal = false, closed_by_key = false;
      QString focused;
      bool clear = true;
      QAccessible::Role role = QAccessible::NoRole;
      QString title;
      QSize size;
      QStringList lines;
      QList<QPoint> places;
      QColor background;
      // Queued before the command because it has to run while the dialog is open. It only records
      // what it sees: a failed QVERIFY here would leave the lambda, not the test. With no Form1 it
      // returns early, and modal, still false, fails the test below.
      QTimer::singleShot(0, this, [&] {
        shown = Form1;
        if (shown == nullptr) return;
        modal = shown->isVisible() && shown->windowModality() == Qt::WindowModal &&
                QApplication::activeModalWidget() == shown;
        role = QAccessible::queryAccessibleInterface(shown)->role();
        if (QWidget* focus = shown->focusWidget()) focused = focus->objectName();
        title = shown->windowTitle();
        size = shown->size();
        background = shown->palette().color(QPalette::Window);
        for (const char* name : {"Label1", "Label2", "Label3"}) {
          auto* label = Child<QLabel>(shown, name);
          lines << label->text();
          places << label->pos();
          // The button stands clear of every line and inside the window.
          const QRect button = Child<QPushButton>(shown, "closeButton")->geometry();
          clear = clear && !button.intersects(label->geometry()) && shown->rect().contains(button);
        }
        if (use == 0) {
          shown->windowHandle()->close();  // the frame's close box
        } else {
          QTest::keyClick(shown, Qt::Key_Escape);
          // The key may already have destroyed the dialog, so the null test comes before the call.
          closed_by_key = shown == nullptr || !shown->isVisible();
        }
      });
      TriggerNow(Child<QAction>(window_.get(), "N5"));

      QVERIFY(modal);
      QCOMPARE(role, QAccessible::Dialog);
      QCOMPARE(focused, QStringLiteral("closeButton"));
      QVERIFY(clear);
      // Only the second pass sends the key; in the first the flag keeps its initial false.
      QCOMPARE(closed_by_key, use == 1);
      QVERIFY(shown == nullptr);
      QVERIFY(Form1 == nullptr);
      QCOMPARE(title, QStringLiteral("Об авторах"));
      QCOMPARE(size, QSize(426, 223));
      QCOMPARE(background, QColor(Qt::white));
      QCOMPARE(lines,
               QStringList({"Программа «Исследование четырехполюсника»",
                            "Лабораторная работа по теоретическим основам электротехники",
                            QStringLiteral("Версия программы: %1 alpha").arg(QLatin1String(twoport::kVersion))}));
      QCOMPARE(places, QList<QPoint>({{48, 48}, {48, 80}, {48, 120}}));
      QCOMPARE(Child<QLabel>(window_.get(), "Label7")->text(), reading);
      QVERIFY(!Child(window_.get(), "Shape1")->isHidden());
    }
  }

  // The command returns before the window opens: a modal window's loop would
  // otherwise hold up whoever triggered it, an assistive tool among them.
  void aboutCommandReturnsBeforeTheWindowOpens() {
    bool opened_after = false;
    Child<QAction>(window_.get(), "N5")->trigger();
    // Sampled right after trigger() returns, before the event loop runs again, but checked only
    // once the dialog has been seen and told to close.
    const bool opened_inside = Form1 != nullptr;
    QTimer::singleShot(0, this, [&] {
      opened_after = Form1 != nullptr && Form1->isVisible();
      if (Form1 != nullptr) Form1->close();
    });
    QTRY_VERIFY(opened_after);
    QVERIFY(!opened_inside);
    QTRY_VERIFY(Form1 == nullptr);
  }

  void programEndsWithStatusZero_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("power_on");
    QTest::newRow("Выход") << "N3" << false;
    QTest::newRow("Выход while the power is on") << "N3" << true;
    QTest::newRow("the close box") << "close box" << false;
  }

  void programEndsWithStatusZero() {
    QFETCH(QString, way);
    QFETCH(bool, power_on);
    if (power_on) QTest::mouseClick(Child(window_.get(), "Button1"), Qt::LeftButton);
    TForm3* window = window_.get();
    // Queued because exec() blocks, and a quit requested before it starts would have no effect.
    QTimer::singleShot(0, this, [window, way] {
      if (way == QStringLiteral("N3")) {
        Child<QAction>(window, "N3")->trigger();
      } else {
        window->windowHandle()->close();
      }
    });
    // If the program does not end within five seconds, the loop exits with 1, so the test fails
    // instead of hanging.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
    watchdog.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    // The window object outlives the event loop, as window_ owns it until cleanup, so it can still
    // be asked.
    QVERIFY(!window_->isVisible());
  }

 private:
  std::unique_ptr<TForm3> window_;
};

QTEST_MAIN(ShellTest)
#include "shell-test.moc"
