// The geometry of the phasor diagram, free of Qt: which arrows are drawn,
// the scales and the grid that fit them into a room, where each arrow's
// tip falls, and where its label goes. Plain numbers in the drawing's own
// pixels, y downwards; the painter (phasor-painter.h) only draws them.
//
//   a room 400 × 300 at (0, 0), one voltage U1 = 100 V:
//     cell 30 px, 10 V a division, origin (50, 150), grid (20, 0)–(380, 300),
//     the tip of U1 at (350, 150)
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "bench/recalculation.h"

namespace phasor_diagram {

inline constexpr std::size_t kPhasorCount = 11;

// How the voltages are drawn: each from the origin, or the drops end to end
// from the origin to the tip of U1 (R1, L1, then R2 in the direct
// connection; C1, then R2 in the reverse one, fed from the C1 side), with
// the load side's drops from the middle node to U2, which ends at U1's tip.
enum class Form { kFromOrigin, kTopographic };

// What the diagram shows: the last successful recalculation seen, and
// whether a fault came after it.
struct Content {
  enum class Kind { kNothingYet, kSourceOff, kPhasors } kind = Kind::kNothingYet;
  bool stale = false;  // the last recalculation failed
  twoport::Phasors phasors;
  twoport::Connection connection = twoport::Connection::kDirect;
  char separator = '.';
  Form form = Form::kFromOrigin;
};

// The phasors in the order of twoport::Phasors, with their names (the same
// in every language) and whether each is a voltage.
enum Which : std::size_t { kU1, kI1, kIin, kIC0, kUR1, kUL1, kUR2, kIR2, kUC1, kU2, kI2 };
struct Quantity {
  const char* name;
  twoport::Phasor twoport::Phasors::*member;
  bool voltage;
};
inline constexpr Quantity kQuantities[kPhasorCount] = {
    {"U1", &twoport::Phasors::U1, true},    {"I1", &twoport::Phasors::I1, false},
    {"Iin", &twoport::Phasors::Iin, false}, {"IC0", &twoport::Phasors::IC0, false},
    {"UR1", &twoport::Phasors::UR1, true},  {"UL1", &twoport::Phasors::UL1, true},
    {"UR2", &twoport::Phasors::UR2, true},  {"IR2", &twoport::Phasors::IR2, false},
    {"UC1", &twoport::Phasors::UC1, true},  {"U2", &twoport::Phasors::U2, true},
    {"I2", &twoport::Phasors::I2, false},
};

// φ1 in degrees, positive when I1 lags U1; nothing when I1 or U1 is zero.
std::optional<long double> Phi1Degrees(const twoport::Phasors& phasors);

// An angle in degrees.
long double Degrees(long double radians);

// True when U1 and I1 are both zero: there is nothing to draw.
bool AllZero(const twoport::Phasors& phasors);

// The steps of a scale: 1, 2 or 5 times a power of ten.
//   0.37 -> 0.5   20 -> 20   21 -> 50   0 -> 0
long double ScaleStepAtLeast(long double value);

struct Point {
  double x = 0, y = 0;
};
struct Size {
  double width = 0, height = 0;
};
// A rectangle, its edges included in it.
struct Rect {
  double left = 0, top = 0, width = 0, height = 0;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
};
struct Segment {
  Point from, to;
};

// One arrow: from `from` to `to`, in volts or amperes.
struct Arrow {
  twoport::Phasor from, to;
  std::string name;  // two phasors on one arrow share it: "UR2 = U2"
  bool voltage = false;
  bool main = false;       // U1, I1: drawn heavier
  bool mid_label = false;  // a link of a chain: labelled beside its middle
};

// The arrows of `content` in drawing order: the voltages, then the
// currents, each from the origin. A phasor of zero length has no arrow.
//   from the origin, load open (UC1 = 0, U2 = UR2) -> U1, UR1, UL1, "UR2 = U2", I1, …
std::vector<Arrow> Arrows(const Content& content);

// The scales and the grid: both kinds share the origin and the grid.
struct Layout {
  double cell = 0;  // px a division
  Point origin;
  Rect grid;
  long double volts = 0, amperes = 0;  // a division; 0 when nothing of that kind is drawn
};

// About ten divisions along the shorter side of `room` (14 to 56 px each),
// with the steps the smallest of ScaleStepAtLeast that let every arrow fit;
// the cells used centred, the origin and the grid on whole pixels.
Layout Fit(const std::vector<Arrow>& arrows, const Rect& room);

// Where `z` falls on the drawing; the origin when nothing of its kind is drawn.
Point At(const Layout& layout, twoport::Phasor z, bool voltage);

// Places labels near their anchors where they hide no other label and,
// if it can, no line.
class Labels {
 public:
  Labels(const Rect& bounds, const std::vector<Segment>& lines);

  // Keeps `rect` free of labels.
  void Reserve(const Rect& rect);

  // A rectangle of `size` beside `anchor`, preferably in the direction
  // `angle` (radians, y downwards), 3 px away; kept as taken.
  //   nothing in the way, (20 × 10) at (100, 100), angle 0 -> (103, 95, 20 × 10)
  Rect Place(const Size& size, Point anchor, double angle);

 private:
  struct Line {
    Segment line;
    Rect box;
  };
  Rect bounds_;
  std::vector<Line> lines_;
  std::vector<Rect> taken_;
};

// Gap between a label and its anchor, px.
inline constexpr double kLabelGap = 3;

}  // namespace phasor_diagram
