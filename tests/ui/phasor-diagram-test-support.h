// Helpers of the phasor diagram's tests: the window opened from the bench's
// command, the bench put in a state, the texts the drawing writes.
#pragma once

#include <QAction>
#include <QByteArray>
#include <QStringList>
#include <QTest>
#include <QXmlStreamReader>

#include "tests/ui/ui-test-support.h"
#include "ui/bench/Unit3.h"
#include "ui/bench/track-bar.h"
#include "ui/diagram/phasor-diagram.h"

inline phasor_diagram::Window* DiagramOf(TForm3& bench) { return bench.findChild<phasor_diagram::Window*>(); }

// Opens the diagram by its command and waits until it is on the screen.
inline void OpenDiagram(TForm3& bench) {
  Child<QAction>(&bench, "phasorDiagramCommand")->trigger();
  QVERIFY(DiagramOf(bench) != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(DiagramOf(bench)));
}

// The load closed, ON, the voltage slider at `voltage`.
inline void PowerOn(TForm3& bench, int voltage) {
  QTest::mouseClick(Child(&bench, "hhcheck"), Qt::LeftButton);
  QTest::mouseClick(Child(&bench, "Button1"), Qt::LeftButton);
  Child<TrackBar>(&bench, "U1track")->setValue(voltage);
}

// The texts of every <text> element: what the drawing itself writes, not
// its title or description.
inline QStringList SvgTexts(const QByteArray& svg) {
  QStringList texts;
  QXmlStreamReader reader(svg);
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QStringLiteral("text")) {
      texts << reader.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    }
  }
  return texts;
}
