#include "diagram/phasor-geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace phasor_diagram {
namespace {

using twoport::Connection;
using twoport::Phasor;
using twoport::Phasors;

constexpr int kTargetCells = 10;  // grid cells along the shorter side
constexpr double kMinCell = 14, kMaxCell = 56;

void Add(std::vector<Arrow>& arrows, Which which, Phasor from, Phasor to, bool mid_label) {
  if (to == from) return;
  const Quantity& q = kQuantities[which];
  // Two phasors on one and the same arrow share it and its label.
  for (Arrow& a : arrows) {
    if (a.from == from && a.to == to && a.voltage == q.voltage) {
      a.name += std::string(" = ") + q.name;
      return;
    }
  }
  arrows.push_back({from, to, q.name, q.voltage, which == kU1 || which == kI1, mid_label});
}

// Extents from the origin, each >= 0.
struct Extent {
  long double left = 0, right = 0, down = 0, up = 0;
  void Take(Phasor z) {
    left = std::max(left, -z.real());
    right = std::max(right, z.real());
    down = std::max(down, -z.imag());
    up = std::max(up, z.imag());
  }
  bool empty() const { return left == 0 && right == 0 && down == 0 && up == 0; }
};

struct Cells {
  int left = 0, right = 0, down = 0, up = 0;
};

// An extent a rounding error past a grid line ends on it: U1 = 100 V at
// 10 V a division takes ten cells however its chain of drops was summed.
constexpr long double kCellSlack = 1e-9L;

Cells CellsOf(const Extent& e, long double step) {
  if (step == 0) return {};
  const auto n = [step](long double v) { return static_cast<int>(std::ceil(v / step - kCellSlack)); };
  return {n(e.left), n(e.right), n(e.down), n(e.up)};
}

long double NextStep(long double step) { return ScaleStepAtLeast(step * (1 + 1e-6L)); }

// A rectangle with no area holds nothing and meets nothing.
bool Empty(const Rect& r) { return r.width == 0 || r.height == 0; }

bool Contains(const Rect& r, Point p) {
  return !Empty(r) && r.left <= p.x && p.x <= r.right() && r.top <= p.y && p.y <= r.bottom();
}

bool Contains(const Rect& outer, const Rect& inner) {
  return !Empty(outer) && !Empty(inner) && outer.left <= inner.left && inner.right() <= outer.right() &&
         outer.top <= inner.top && inner.bottom() <= outer.bottom();
}

// Sharing more than an edge.
bool Intersects(const Rect& a, const Rect& b) {
  return !Empty(a) && !Empty(b) && a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

// Whether the segments meet, their ends included.
bool Meet(const Segment& a, const Segment& b) {
  const double ax = a.to.x - a.from.x, ay = a.to.y - a.from.y;
  const double bx = b.to.x - b.from.x, by = b.to.y - b.from.y;
  const double denominator = ay * bx - ax * by;
  if (denominator == 0 || !std::isfinite(denominator)) return false;  // parallel
  const double cx = a.from.x - b.from.x, cy = a.from.y - b.from.y;
  const double na = (by * cx - bx * cy) / denominator;
  const double nb = (ay * cx - ax * cy) / denominator;
  return na >= 0 && na <= 1 && nb >= 0 && nb <= 1;
}

bool Crosses(const Segment& line, const Rect& rect) {
  if (Contains(rect, line.from) || Contains(rect, line.to)) return true;
  const Point tl{rect.left, rect.top}, tr{rect.right(), rect.top};
  const Point br{rect.right(), rect.bottom()}, bl{rect.left, rect.bottom()};
  const Segment edges[] = {{tl, tr}, {tr, br}, {br, bl}, {bl, tl}};
  return std::any_of(std::begin(edges), std::end(edges), [&](const Segment& edge) { return Meet(line, edge); });
}

Rect Centred(const Size& size, Point centre) {
  return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
}

}  // namespace

std::optional<long double> Phi1Degrees(const Phasors& phasors) {
  if (phasors.U1 == Phasor() || phasors.I1 == Phasor()) return std::nullopt;
  // U1 is real and positive: the angle between them is I1's, negated.
  return -Degrees(std::arg(phasors.I1 / phasors.U1));
}

long double Degrees(long double radians) { return radians * 180 / std::numbers::pi_v<long double>; }

bool AllZero(const Phasors& p) { return p.U1 == Phasor() && p.I1 == Phasor(); }

long double ScaleStepAtLeast(long double value) {
  if (!(value > 0)) return 0;
  const long double power = std::pow(10.0L, std::floor(std::log10(value)));
  // A value a hair above a step, from the logarithm's rounding, is that step.
  constexpr long double kSlack = 1 + 1e-12L;
  for (int mantissa : {1, 2, 5}) {
    if (value <= mantissa * power * kSlack) return mantissa * power;
  }
  return 10 * power;
}

std::vector<Arrow> Arrows(const Content& c) {
  const Phasors& p = c.phasors;
  std::vector<Arrow> arrows;
  const auto value = [&p](Which which) { return p.*kQuantities[which].member; };
  if (c.form == Form::kFromOrigin) {
    for (Which which : {kU1, kUR1, kUL1, kUR2, kUC1, kU2}) Add(arrows, which, {}, value(which), false);
  } else {
    // The source side's drops end to end to the tip of U1 (the common rail),
    // the load side's from the middle node, U2 ending at the rail.
    Add(arrows, kU1, {}, p.U1, false);
    const bool direct = c.connection == Connection::kDirect;
    const std::vector<Which> source_side = direct ? std::vector{kUR1, kUL1} : std::vector{kUC1};
    const std::vector<Which> load_side = direct ? std::vector{kUC1} : std::vector{kUR1, kUL1};
    Phasor at{};
    for (Which which : source_side) {
      Add(arrows, which, at, at + value(which), true);
      at += value(which);
    }
    const Phasor middle = at;
    const Phasor rail = middle + p.UR2;
    Add(arrows, kUR2, middle, rail, true);
    for (Which which : load_side) {
      Add(arrows, which, at, at + value(which), true);
      at += value(which);
    }
    Add(arrows, kU2, rail - p.U2, rail, true);
  }
  for (Which which : {kI1, kIin, kIC0, kIR2, kI2}) Add(arrows, which, {}, value(which), false);
  return arrows;
}

Layout Fit(const std::vector<Arrow>& arrows, const Rect& room) {
  Extent voltages, currents;
  for (const Arrow& a : arrows) {
    Extent& e = a.voltage ? voltages : currents;
    e.Take(a.from);
    e.Take(a.to);
  }
  Layout l;
  l.cell = std::clamp(std::floor(std::min(room.width, room.height) / kTargetCells), kMinCell, kMaxCell);
  const int nx = std::max(2, static_cast<int>(room.width / l.cell));
  const int ny = std::max(2, static_cast<int>(room.height / l.cell));
  const auto first = [nx, ny](const Extent& e) {
    if (e.empty()) return 0.0L;
    return ScaleStepAtLeast(std::max((e.left + e.right) / nx, (e.down + e.up) / ny));
  };
  l.volts = first(voltages);
  l.amperes = first(currents);
  Cells v, i;
  // Coarsen whichever kind spans more of the side that does not fit, until both fit.
  for (int guard = 0; guard < 400; ++guard) {
    v = CellsOf(voltages, l.volts);
    i = CellsOf(currents, l.amperes);
    const int wide = std::max(v.left, i.left) + std::max(v.right, i.right);
    const int high = std::max(v.down, i.down) + std::max(v.up, i.up);
    if (wide <= nx && high <= ny) break;
    const int v_span = (wide > nx ? v.left + v.right : 0) + (high > ny ? v.down + v.up : 0);
    const int i_span = (wide > nx ? i.left + i.right : 0) + (high > ny ? i.down + i.up : 0);
    if ((v_span >= i_span && l.volts > 0) || l.amperes == 0) {
      l.volts = NextStep(l.volts);
    } else {
      l.amperes = NextStep(l.amperes);
    }
  }
  const int left = std::max(v.left, i.left), right = std::max(v.right, i.right);
  const int down = std::max(v.down, i.down), up = std::max(v.up, i.up);
  // The used cells centred, the origin on a grid node, the grid filling the room.
  // Whole pixels, so that the grid lines need no antialiasing.
  const double x0 = std::round(room.left + (room.width - (left + right) * l.cell) / 2 + left * l.cell);
  const double y0 = std::round(room.top + (room.height - (down + up) * l.cell) / 2 + up * l.cell);
  l.origin = {x0, y0};
  const double gl = x0 - std::floor((x0 - room.left) / l.cell) * l.cell;
  const double gt = y0 - std::floor((y0 - room.top) / l.cell) * l.cell;
  const double gr = x0 + std::floor((room.right() - x0) / l.cell) * l.cell;
  const double gb = y0 + std::floor((room.bottom() - y0) / l.cell) * l.cell;
  l.grid = {gl, gt, gr - gl, gb - gt};
  return l;
}

Point At(const Layout& l, Phasor z, bool voltage) {
  const long double step = voltage ? l.volts : l.amperes;
  if (step == 0) return l.origin;
  return {l.origin.x + static_cast<double>(z.real() / step) * l.cell,
          l.origin.y - static_cast<double>(z.imag() / step) * l.cell};
}

Labels::Labels(const Rect& bounds, const std::vector<Segment>& lines) : bounds_(bounds) {
  for (const Segment& line : lines) {
    const double left = std::min(line.from.x, line.to.x), top = std::min(line.from.y, line.to.y);
    lines_.push_back(
        {line, {left, top, std::max(line.from.x, line.to.x) - left, std::max(line.from.y, line.to.y) - top}});
  }
}

void Labels::Reserve(const Rect& rect) { taken_.push_back(rect); }

Rect Labels::Place(const Size& size, Point anchor, double angle) {
  constexpr double kTurns[] = {0, 0.5, -0.5, 1, -1, 1.5, -1.5, 2};  // in quarter turns
  // A hidden label costs most, then a line through it, then the distance
  // from the anchor, then the turn away from the wished direction.
  constexpr double kLabelCost = 1000, kLineCost = 40, kFarCost = 6, kTurnCost = 1;
  std::optional<Rect> best;
  double best_cost = std::numeric_limits<double>::infinity();
  int far = 0;
  for (double distance : {kLabelGap, kLabelGap + size.height, kLabelGap + 2 * size.height}) {
    int order = 0;
    for (double turn : kTurns) {
      const double a = angle + turn * std::numbers::pi / 2;
      const double ux = std::cos(a), uy = std::sin(a);
      const double support = std::abs(ux) * size.width / 2 + std::abs(uy) * size.height / 2;
      const Rect rect = Centred(size, {anchor.x + ux * (distance + support), anchor.y + uy * (distance + support)});
      if (!Contains(bounds_, rect)) continue;
      const auto labels = static_cast<double>(
          std::count_if(taken_.begin(), taken_.end(), [&](const Rect& t) { return Intersects(t, rect); }));
      const auto lines = static_cast<double>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
        // An axis-parallel line has an empty box: compare the edges.
        const Rect& box = l.box;
        return box.left <= rect.right() && rect.left <= box.right() && box.top <= rect.bottom() &&
               rect.top <= box.bottom() && Crosses(l.line, rect);
      }));
      const double cost = kLabelCost * labels + kLineCost * lines + kFarCost * far + kTurnCost * order++;
      if (cost < best_cost) {
        best_cost = cost;
        best = rect;
      }
    }
    ++far;
  }
  if (!best) {
    // Nowhere near fits: keep to the bounds at least.
    best = Centred(size, anchor);
    best->left = std::clamp(best->left, bounds_.left, std::max(bounds_.left, bounds_.right() - size.width));
    best->top = std::clamp(best->top, bounds_.top, std::max(bounds_.top, bounds_.bottom() - size.height));
  }
  taken_.push_back(*best);
  return *best;
}

}  // namespace phasor_diagram
