// The application shell: the about window and the ways the program ends.
#include <clocale>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "tests/ui/ui-test-support.h"
#include "ui/shell/Unit1.h"
#include "ui/bench/Unit3.h"
#include "version.h"

class ShellTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UsePointSeparator(); }

  void init() {
    QVERIFY(ShowBenchWindow(window_));
  }

  void cleanup() { window_.reset(); }

  // Shown twice in a row: each time a new window, modal while it lives,
  // untouched by Escape and Enter, destroyed when closed through its frame.
  void aboutWindow() {
    QTest::mouseClick(Child(window_.get(), "Button1"), Qt::LeftButton);
    const QString reading = Child<QLabel>(window_.get(), "Label7")->text();
    for (int use = 0; use < 2; ++use) {
      QPointer<TForm1> shown;
      bool modal = false, survived_keys = false;
      QString title;
      QSize size;
      QStringList lines;
      QList<QPoint> places;
      QColor background;
      QTimer::singleShot(0, this, [&] {
        shown = Form1;
        if (shown == nullptr) return;
        modal = shown->isVisible() && shown->windowModality() == Qt::ApplicationModal &&
                QApplication::activeModalWidget() == shown;
        title = shown->windowTitle();
        size = shown->size();
        background = shown->palette().color(QPalette::Window);
        for (const char* name : {"Label1", "Label2", "Label3"}) {
          auto* label = Child<QLabel>(shown, name);
          lines << label->text();
          places << label->pos();
        }
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(shown, key);
        QTimer::singleShot(50, this, [&] {
          survived_keys = shown != nullptr && shown->isVisible();
          if (shown != nullptr) shown->windowHandle()->close();  // the frame's close box
        });
      });
      Child<QAction>(window_.get(), "N5")->trigger();

      QVERIFY(modal);
      QVERIFY(survived_keys);
      QVERIFY(shown == nullptr);
      QVERIFY(Form1 == nullptr);
      QCOMPARE(title, QStringLiteral("Об авторах"));
      QCOMPARE(size, QSize(426, 223));
      QCOMPARE(background, QColor(Qt::white));
      QCOMPARE(lines, QStringList({"Программа «Исследование четырехполюсника»",
                                   "Лабораторная работа по теоретическим основам электротехники",
                                   QStringLiteral("Версия программы: %1 alpha")
                                       .arg(QLatin1String(twoport::kVersion))}));
      QCOMPARE(places, QList<QPoint>({{48, 48}, {48, 80}, {48, 120}}));
      QCOMPARE(Child<QLabel>(window_.get(), "Label7")->text(), reading);
      QVERIFY(!Child(window_.get(), "Shape1")->isHidden());
    }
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
    QTimer::singleShot(0, this, [window, way] {
      if (way == QStringLiteral("N3")) {
        Child<QAction>(window, "N3")->trigger();
      } else {
        window->windowHandle()->close();
      }
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
    watchdog.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window_->isVisible());
  }

 private:
  std::unique_ptr<TForm3> window_;
};

QTEST_MAIN(ShellTest)
#include "shell-test.moc"
