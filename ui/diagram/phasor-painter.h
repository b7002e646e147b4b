// Paints the phasor diagram with QPainter: the banner, the title, the grid
// and axes, the arrows with their labels, φ1 and the scales. One function
// for the screen, the SVG and the PNG; where things go is the geometry's
// (diagram/phasor-geometry.h), what the texts say is phasor-texts.h's.
#pragma once

#include <utility>

#include <QFont>
#include <QHash>
#include <QRgb>
#include <QStaticText>
#include <QString>

#include "diagram/phasor-geometry.h"

class QPainter;
class QRect;

namespace phasor_diagram {

// The white paper of the diagram and its inks. Voltages blue and solid,
// currents vermilion and dashed: told apart in grey print and by the
// colour-blind as well. The table and the status line use them too.
inline constexpr QRgb kPaper = qRgb(255, 255, 255);
inline constexpr QRgb kVoltageInk = qRgb(0, 90, 170);
inline constexpr QRgb kCurrentInk = qRgb(200, 70, 0);
inline constexpr QRgb kStaleInk = qRgb(150, 150, 150);
inline constexpr QRgb kBannerInk = qRgb(160, 0, 0);

// Texts laid out once and kept between paints: a drag step repaints the
// same names, and laying text out costs more than drawing it.
class TextCache {
 public:
  const QStaticText& Get(const QString& text, const QFont& font, double wrap_width = -1);

 private:
  QFont font_;
  QHash<std::pair<QString, int>, QStaticText> texts_;
};

// Paints the diagram into `area`, on white, in the painter's font. The
// screen keeps a cache.
void Paint(QPainter& painter, const QRect& area, const Content& content, TextCache* cache = nullptr);

}  // namespace phasor_diagram
