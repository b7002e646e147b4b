// What a screen reader is given by the bench without a key: notifications
// once per settle, the keyboard back after a dialog, message boxes as
// alerts, and the typed entry of the two sliders.
#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/ui/ui-test-support.h"
#include "ui/bench/Unit3.h"
#include "ui/bench/track-bar.h"
#include "ui/common/announcer.h"
#include "ui/common/modal-state.h"

namespace {

// The notifications shown so far, in order, and the status bar's name.
QStringList Notices(QWidget* window) {
  QStringList said;
  for (QWidget* notice : window->findChildren<QWidget*>(QStringLiteral("announcement"))) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(notice);
    if (face != nullptr && face->role() == QAccessible::Notification && notice->isVisible())
      said << face->text(QAccessible::Name);
  }
  return said;
}

}  // namespace

class HeardTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UsePointSeparator(); }

  void init() { QVERIFY(ShowBenchWindow(window_)); }
  void cleanup() { window_.reset(); }

  // ON at 0 V changes no reading and is said; the steps of a slider are said
  // once, with the readings where it stopped; a text said at once comes
  // after the readings still waiting.
  void announcementsOncePerSettle() {
    Child<QPushButton>(window_.get(), "Button1")->click();
    QTRY_COMPARE(Notices(window_.get()),
                 QStringList{QStringLiteral("Источник включён. U1, В: 0; I1, А: 0; U2, В: 0; I2, А: 0; P, Вт: 0")});
    auto* announcer = window_->findChild<Announcer*>();
    QCOMPARE(QAccessible::queryAccessibleInterface(announcer)->role(), QAccessible::StatusBar);

    auto* track = Child<TrackBar>(window_.get(), "U1track");
    track->setFocus();
    for (int i = 0; i < 5; ++i) QTest::keyClick(track, Qt::Key_PageDown);
    QCOMPARE(Notices(window_.get()).size(), 1);  // nothing before it settles
    QTRY_COMPARE(Notices(window_.get()).size(), 2);
    QVERIFY2(Notices(window_.get())
                 .back()
                 .startsWith(QStringLiteral("U1, В: 10; I1, А: 0.11; U2, В: 4.68; I2, А: 0; P, Вт: 0.79")),
             qPrintable(Notices(window_.get()).back()));
    QTest::qWait(Announcer::kSettleMilliseconds + 200);
    QCOMPARE(Notices(window_.get()).size(), 2);

    QTest::keyClick(track, Qt::Key_Down);
    window_->Announce(QStringLiteral("Записана строка 1"));
    const QStringList said = Notices(window_.get());
    QCOMPARE(said.size(), 4);
    QVERIFY2(said[2].startsWith(QStringLiteral("U1, В: 11;")), qPrintable(said[2]));
    QCOMPARE(said[3], QStringLiteral("Записана строка 1"));
    QCOMPARE(QAccessible::queryAccessibleInterface(announcer)->text(QAccessible::Name), said[3]);
  }

  // A dialog of the bench window closes: the window is active again and a
  // control of it has the keyboard.
  void keyboardComesBackAfterADialog() {
    auto* field = Child<QLineEdit>(window_.get(), "l1in");
    field->setFocus();
    for (int kind = 0; kind < 2; ++kind) {
      bool shown = false;
      QTimer::singleShot(50, this, [&] {
        for (QDialog* open : window_->findChildren<QDialog*>()) {
          if (!open->isVisible()) continue;
          shown = true;
          open->accept();
        }
      });
      if (kind == 0) {
        QDialog dialog(window_.get());
        dialog.exec();
      } else {
        QMessageBox box(QMessageBox::Question, QStringLiteral("?"), QStringLiteral("?"), QMessageBox::Ok,
                        window_.get());
        box.exec();
      }
      QVERIFY(shown);
      QCOMPARE(QApplication::activeWindow(), window_.get());
      QCOMPARE(QApplication::focusWidget(), field);
    }
  }

  void messageBoxIsAModalAlert() {
    ExposeModalState();
    QAccessible::Role role = QAccessible::NoRole;
    bool modal = false;
    QTimer::singleShot(0, this, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (box == nullptr) return;
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
      role = face->role();
      modal = face->state().modal;
      static_cast<QDialog*>(box)->accept();
    });
    QMessageBox box(QMessageBox::Critical, QStringLiteral("x"), QStringLiteral("x"), QMessageBox::Ok, window_.get());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    QCOMPARE(role, QAccessible::AlertMessage);
    QVERIFY(modal);
  }

  // The typed entry: from the menu, and from a digit on a focused slider,
  // which is the entry's first digit; Escape changes nothing.
  void slidersTakeATypedNumber() {
    const struct {
      const char* track;
      const char* command;  // empty: a digit on the slider
      const char* keys;
      bool accept;
      int value;
    } cases[] = {
        {"U1track", "setVoltage", "120", true, 120},
        {"rntrack", "setRheostat", "35", true, 35},
        {"U1track", "", "75", true, 75},  // the 7 opens it
        {"rntrack", "", "9", false, 35},  // Escape
    };
    for (const auto& c : cases) {
      auto* track = Child<TrackBar>(window_.get(), c.track);
      const QString keys = QString::fromLatin1(c.keys);
      QString label;
      QTimer::singleShot(50, this, [&] {
        auto* entry = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (entry == nullptr) return;
        label = entry->labelText();
        auto* edit = entry->findChild<QLineEdit*>();
        if (*c.command != '\0') {
          edit->selectAll();
          QTest::keyClicks(edit, keys);
        } else {
          QTest::keyClicks(edit, keys.mid(1));
        }
        QTest::keyClick(edit, c.accept ? Qt::Key_Return : Qt::Key_Escape);
      });
      if (*c.command != '\0') {
        TriggerNow(Child<QAction>(window_.get(), c.command));
      } else {
        track->setFocus();
        QTest::keyClick(track, keys.at(0).toLatin1());
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr && !label.isEmpty());
      }
      QVERIFY2(!label.isEmpty(), c.keys);
      QCOMPARE(track->value(), c.value);
    }
    // The bench read it as after a key: with the source on, the readings.
    Child<QPushButton>(window_.get(), "Button1")->click();
    QCOMPARE(Child<QLabel>(window_.get(), "Label7")->text(), QStringLiteral("75"));
  }

 private:
  std::unique_ptr<TForm3> window_;
};

QTEST_MAIN(HeardTest)
#include "heard-test.moc"
