// The phasor diagram's geometry on values worked out by hand.
#include "diagram/phasor-geometry.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace phasor_diagram {
namespace {

using twoport::Phasor;

TEST(ScaleStepAtLeast, IsOneTwoOrFiveTimesAPowerOfTen) {
  const struct {
    long double value, step;
  } kCases[] = {{0.37L, 0.5L}, {20, 20}, {21, 50}, {1, 1}, {1.5L, 2}, {51, 100}, {0, 0}, {-3, 0}};
  for (const auto& c : kCases) {
    EXPECT_NEAR(static_cast<double>(ScaleStepAtLeast(c.value)), static_cast<double>(c.step), 1e-15)
        << static_cast<double>(c.value);
  }
}

void ExpectRect(const Rect& r, double left, double top, double width, double height) {
  EXPECT_NEAR(r.left, left, 1e-6);
  EXPECT_NEAR(r.top, top, 1e-6);
  EXPECT_NEAR(r.width, width, 1e-6);
  EXPECT_NEAR(r.height, height, 1e-6);
}

Arrow ArrowTo(Phasor to, bool voltage) { return {{}, to, voltage ? "U" : "I", voltage}; }

// 400 × 300: ten cells of 30 px on the shorter side, 13 across; 100 V
// needs 7.7 V a division, so 10 V, ten cells wide, centred.
TEST(Fit, OneVoltage) {
  const Layout l = Fit({ArrowTo(100, true)}, {0, 0, 400, 300});
  EXPECT_EQ(l.cell, 30);
  EXPECT_EQ(static_cast<double>(l.volts), 10);
  EXPECT_EQ(static_cast<double>(l.amperes), 0);
  EXPECT_EQ(l.origin.x, 50);
  EXPECT_EQ(l.origin.y, 150);
  ExpectRect(l.grid, 20, 0, 360, 300);
  const Point tip = At(l, 100, true);
  EXPECT_EQ(tip.x, 350);
  EXPECT_EQ(tip.y, 150);
  const Point no_current = At(l, Phasor(1, 1), false);  // none drawn: at the origin
  EXPECT_EQ(no_current.x, 50);
  EXPECT_EQ(no_current.y, 150);
}

// 300 × 300: ten cells of 30 px each way. 100 V takes them all at 10 V a
// division, also when its sum of drops comes out a rounding error over (as
// in other arithmetic than the x87's); a volt more does not fit.
TEST(Fit, AnExtentARoundingErrorPastAGridLineEndsOnIt) {
  const struct {
    long double volts, step;
  } kCases[] = {{100, 10}, {100 * (1 + 1e-15L), 10}, {100 * (1 - 1e-15L), 10}, {101, 20}};
  for (const auto& c : kCases) {
    const Layout l = Fit({ArrowTo(Phasor(c.volts, 0), true)}, {0, 0, 300, 300});
    EXPECT_EQ(l.cell, 30);
    EXPECT_EQ(static_cast<double>(l.volts), static_cast<double>(c.step)) << static_cast<double>(c.volts);
  }
}

// 100 V to the right and 1 A to the left take 10 + 10 cells at their first
// steps, more than 13: the kinds are coarsened in turn, 20 V then 0.2 A,
// 5 + 5 cells.
TEST(Fit, CoarsensTheKindThatSpansMoreUntilBothFit) {
  const Layout l = Fit({ArrowTo(100, true), ArrowTo(-1, false)}, {0, 0, 400, 300});
  EXPECT_EQ(static_cast<double>(l.volts), 20);
  EXPECT_NEAR(static_cast<double>(l.amperes), 0.2, 1e-15);
  EXPECT_EQ(l.origin.x, 200);
  const Point u = At(l, 100, true), i = At(l, -1, false);
  EXPECT_NEAR(u.x, 350, 1e-9);
  EXPECT_NEAR(i.x, 50, 1e-9);
  EXPECT_EQ(u.y, 150);
  // The imaginary axis points up on the screen.
  EXPECT_NEAR(At(l, Phasor(0, -0.4L), false).y, 150 + 2 * 30, 1e-9);
}

std::vector<std::string> Names(const std::vector<Arrow>& arrows) {
  std::vector<std::string> names;
  names.reserve(arrows.size());
  for (const Arrow& a : arrows) names.push_back(a.name);
  return names;
}

// The load open: no drop on C1, U2 = UR2, and without C0 Iin = I1.
TEST(Arrows, FromTheOriginSharedAndZeroPhasors) {
  Content c;
  c.kind = Content::Kind::kPhasors;
  c.phasors.U1 = 100;
  c.phasors.UR1 = Phasor(30, -10);
  c.phasors.UL1 = Phasor(20, 40);
  c.phasors.UR2 = c.phasors.U2 = Phasor(50, -30);
  c.phasors.I1 = c.phasors.Iin = Phasor(1, -1);
  c.phasors.IR2 = 0.5L;
  const std::vector<Arrow> arrows = Arrows(c);
  EXPECT_EQ(Names(arrows), (std::vector<std::string>{"U1", "UR1", "UL1", "UR2 = U2", "I1 = Iin", "IR2"}));
  for (const Arrow& a : arrows) EXPECT_EQ(a.from, Phasor()) << a.name;
  EXPECT_TRUE(arrows[0].main);
  EXPECT_FALSE(arrows[1].main);
  EXPECT_TRUE(arrows[4].main);
}

// The direct connection: UR1, UL1 and UR2 end to end to the tip of U1, UC1
// from the middle node, U2 from the end of UC1 to the tip of U1.
TEST(Arrows, TopographicChainsCloseAtTheTipOfU1) {
  Content c;
  c.kind = Content::Kind::kPhasors;
  c.form = Form::kTopographic;
  c.phasors.U1 = 100;
  c.phasors.UR1 = 10;
  c.phasors.UL1 = Phasor(0, 20);
  c.phasors.UR2 = Phasor(90, -20);
  c.phasors.UC1 = Phasor(5, 5);
  c.phasors.U2 = Phasor(85, -25);
  c.phasors.I1 = Phasor(1, -1);
  const std::vector<Arrow> arrows = Arrows(c);
  ASSERT_EQ(Names(arrows), (std::vector<std::string>{"U1", "UR1", "UL1", "UR2", "UC1", "U2", "I1"}));
  const Phasor ends[][2] = {{0, 100},
                            {0, 10},
                            {10, Phasor(10, 20)},
                            {Phasor(10, 20), 100},
                            {Phasor(10, 20), Phasor(15, 25)},
                            {Phasor(15, 25), 100},
                            {0, Phasor(1, -1)}};
  for (std::size_t k = 0; k < arrows.size(); ++k) {
    EXPECT_EQ(arrows[k].from, ends[k][0]) << arrows[k].name;
    EXPECT_EQ(arrows[k].to, ends[k][1]) << arrows[k].name;
    EXPECT_EQ(arrows[k].mid_label, k >= 1 && k <= 5) << arrows[k].name;
  }
}

TEST(Labels, GoesInTheWishedDirectionWhenNothingIsInTheWay) {
  Labels labels({0, 0, 200, 200}, {});
  // 3 px beyond the anchor, centred on the direction.
  ExpectRect(labels.Place({20, 10}, {100, 100}, 0), 103, 95, 20, 10);
}

// A label or a line where the label would go: the turns of ±45°, ±90° all
// still meet it; 135° (down and back) is the first that does not.
TEST(Labels, TurnsAwayFromWhatIsInTheWay) {
  for (const bool line : {false, true}) {
    Labels labels({0, 0, 200, 200}, line ? std::vector<Segment>{{{110, 80}, {110, 120}}} : std::vector<Segment>{});
    if (!line) labels.Reserve({103, 95, 20, 10});
    // Centre 3 + (10 + 5)·cos 45° = 13.6066 px from the anchor, at 135°.
    ExpectRect(labels.Place({20, 10}, {100, 100}, 0), 80.37867966, 104.62132034, 20, 10);
  }
}

TEST(Labels, KeepsTheLaterLabelOffTheEarlier) {
  Labels labels({0, 0, 200, 200}, {});
  const Rect first = labels.Place({20, 10}, {100, 100}, 0);
  const Rect second = labels.Place({20, 10}, {100, 100}, 0);
  ExpectRect(first, 103, 95, 20, 10);
  ExpectRect(second, 80.37867966, 104.62132034, 20, 10);
}

TEST(Labels, OutsideTheBoundsKeepsToThem) {
  Labels labels({0, 0, 50, 50}, {});
  ExpectRect(labels.Place({20, 10}, {100, 100}, 0), 30, 40, 20, 10);
}

}  // namespace
}  // namespace phasor_diagram
