// The load characteristic from a fixture of rows written out by hand. The
// expected points are the circuit solved node by node in python3 (the T
// network with Rн across side 2, not through A, B, C, D).
#include "exercise/load-characteristic.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "bench/memory-bench.h"

namespace twoport {
namespace {

ProtocolRecord Row(Connection connection, bool c0, std::int32_t rheostat, char separator,
                   std::array<std::string, kReadingCount> labels, std::string r1 = "26") {
  ProtocolRecord record;
  record.connection = connection;
  record.c0 = c0;
  record.load = true;
  record.voltage = 100;
  record.rheostat = rheostat;
  record.separator = separator;
  record.fields = {std::move(r1), separator == ',' ? "0,2" : "0.2", "44", "90"};
  record.labels = std::move(labels);
  return record;
}

// U1, I1, U2, I2, P as the bench shows them.
std::vector<ProtocolRecord> LoadRows() {
  return {
      Row(Connection::kDirect, false, 40, '.', {"100", "1.35", "25.99", "0.65", "91.37"}),
      Row(Connection::kDirect, false, 100, ',', {"100", "1,21", "35,86", "0,36", "83,71"}),
      Row(Connection::kDirect, true, 100, '.', {"100", "1.2", "35.86", "0.36", "83.71"}),  // C0: left out
      Row(Connection::kDirect, false, 60, '.', {"100", "1.3", "30", "0.5", "88"}, "30"),   // other R1: left out
      Row(Connection::kReverse, false, 40, '.', {"100", "2.41", "33.53", "0.84", "178.91"}),
      Row(Connection::kDirect, false, 180, '.', {"100", "1.15", "40.14", "0.22", "81.34"}),
  };
}

constexpr double kClose = 1e-9;  // relative: the python figures have ten digits

void ExpectNear(double expected, double actual, double relative) {
  EXPECT_NEAR(actual, expected, std::abs(expected) * relative + 1e-12) << "expected " << expected;
}

TEST(LoadCharacteristic, MeasuredPointsAreTheRowsUnderLoadWithoutC0WithTheNewestElements) {
  const std::vector<ProtocolRecord> rows = LoadRows();
  const auto both = LoadCharacteristics(rows, Derive(rows));
  ASSERT_EQ(both[0].connection, Connection::kDirect);
  ASSERT_EQ(both[1].connection, Connection::kReverse);
  const struct {
    std::size_t side, point, row;
    int rheostat;
    double I2, U2, I1, efficiency;
  } expected[] = {
      {0, 0, 0, 40, 0.65, 25.99, 1.35, 0.18489110211229068},
      {0, 1, 1, 100, 0.36, 35.86, 1.21, 0.15421813403416557},  // read with its own ','
      {0, 2, 5, 180, 0.22, 40.14, 1.15, 0.10856651094172608},
      {1, 0, 4, 40, 0.84, 33.53, 2.41, 0.15742663909228102},
  };
  ASSERT_EQ(both[0].measured.size(), 3u);
  ASSERT_EQ(both[1].measured.size(), 1u);
  for (const auto& e : expected) {
    SCOPED_TRACE(testing::Message() << "side " << e.side << " point " << e.point);
    const MeasuredLoadPoint& p = both[e.side].measured[e.point];
    EXPECT_EQ(p.row, e.row);
    EXPECT_EQ(p.rheostat, e.rheostat);
    EXPECT_DOUBLE_EQ(p.I2, e.I2);
    EXPECT_DOUBLE_EQ(p.U2, e.U2);
    EXPECT_DOUBLE_EQ(p.I1, e.I1);
    ASSERT_TRUE(p.efficiency.known());
    EXPECT_DOUBLE_EQ(*p.efficiency.value, e.efficiency);
  }
  EXPECT_EQ(both[0].U1, 100);
}

// The curve from the element values against the circuit solved directly.
TEST(LoadCharacteristic, CurveFromTheElementsIsTheCircuitsOwn) {
  const std::vector<ProtocolRecord> rows = LoadRows();
  const auto both = LoadCharacteristics(rows, Derive(rows));
  const struct {
    std::size_t side;
    int rheostat;
    double U2, I2, I1, P, efficiency;
  } expected[] = {
      {0, 0, 0, 1.302404426, 1.671330844, 120.8989546, 0},
      {0, 40, 25.99156719, 0.6497891798, 1.346083226, 91.3688215, 0.1848446642},
      {0, 100, 35.85736109, 0.3585736109, 1.20842576, 83.70569222, 0.1536036929},
      {0, 180, 40.14294172, 0.2230163429, 1.149435103, 81.34314514, 0.1100588383},
      {1, 0, 0, 1.302404426, 2.783643569, 222.2035366, 0},
      {1, 40, 33.5294004, 0.8382350099, 2.413055331, 178.9146129, 0.1570889981},
      {1, 100, 52.25811085, 0.5225811085, 2.152424829, 157.4235638, 0.1734753097},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(testing::Message() << "side " << e.side << " Rн " << e.rheostat);
    const auto& curve = both[e.side].from_elements.points;
    ASSERT_TRUE(curve.known()) << curve.reason;
    ASSERT_EQ(curve.value->size(), std::size_t(kMaxSliderPosition / kLoadCurveStep + 1));
    const PredictedLoadPoint& p = (*curve.value)[std::size_t(e.rheostat / kLoadCurveStep)];
    EXPECT_EQ(p.rheostat, e.rheostat);
    ExpectNear(e.U2, p.U2, kClose);
    ExpectNear(e.I2, p.I2, kClose);
    ExpectNear(e.I1, p.I1, kClose);
    ExpectNear(e.P, p.P, kClose);
    ExpectNear(e.efficiency, p.efficiency, kClose);
  }
}

// The four tests recorded on the bench model, then the load rows: the curve
// from the tests' coefficients comes within their 0.3 % of the circuit's.
TEST(LoadCharacteristic, CurveFromTheTestsFollowsTheCircuitWithinTheReadingsRounding) {
  std::vector<ProtocolRecord> rows;
  for (const bool reverse : {false, true}) {
    for (const bool short_circuit : {false, true}) {
      for (const bool c0 : {false, true}) {
        BenchState state{.load = short_circuit,
                         .short_circuit = short_circuit,
                         .c0 = c0,
                         .reverse = reverse,
                         .voltage = 100,
                         .separator = '.'};
        rows.push_back(RecordOf(RunState(state)));
      }
    }
  }
  for (const ProtocolRecord& load : LoadRows()) rows.push_back(load);
  const auto both = LoadCharacteristics(rows, Derive(rows));
  const auto& curve = both[0].from_tests.points;
  ASSERT_TRUE(curve.known()) << curve.reason;
  const PredictedLoadPoint& p = (*curve.value)[100 / kLoadCurveStep];
  ExpectNear(35.85736109, p.U2, 0.005);
  ExpectNear(1.20842576, p.I1, 0.005);
  ExpectNear(0.1536036929, p.efficiency, 0.01);
  EXPECT_NE(p.U2, (*both[0].from_elements.points.value)[100 / kLoadCurveStep].U2);  // not the same curve
}

TEST(LoadCharacteristic, CurvesSayWhyTheyAreMissing) {
  const std::vector<ProtocolRecord> rows = LoadRows();
  const auto both = LoadCharacteristics(rows, Derive(rows));
  EXPECT_EQ(both[0].from_tests.points.reason, "A неизвестно: Z1хх неизвестно: опыт 1хх не записан");
  const std::vector<ProtocolRecord> none;
  const auto empty = LoadCharacteristics(none, Derive(none));
  for (const LoadCharacteristic& side : empty) {
    EXPECT_TRUE(side.measured.empty());
    EXPECT_EQ(side.from_tests.points.reason, "нет строк под нагрузкой без C0");
    EXPECT_EQ(side.from_elements.points.reason, "нет строк под нагрузкой без C0");
  }
  // A hidden variant: the measured points and the curve from the tests, none from the elements.
  const auto hidden = LoadCharacteristics(rows, Derive(rows), ElementColumns::kHidden);
  EXPECT_EQ(hidden[0].measured.size(), both[0].measured.size());
  EXPECT_FALSE(hidden[0].from_elements.points.known());
  EXPECT_EQ(hidden[0].from_elements.points.reason, "параметры элементов скрыты");
  EXPECT_TRUE(both[0].from_elements.points.known());
}

// A hand-made A, B, C, D (an ideal 1:1 line with a series 10 Ω):
// U2 = U1·Rн/(Rн + 10), I1 = I2.
TEST(LoadCharacteristic, PredictedPointOfASeriesResistor) {
  const Abcd series{1, 10, 0, 1};
  const PredictedLoadPoint p = PredictLoadPoint(series, Connection::kDirect, 100, 40);
  ExpectNear(80, p.U2, 1e-15);
  ExpectNear(2, p.I2, 1e-15);
  ExpectNear(2, p.I1, 1e-15);
  ExpectNear(200, p.P, 1e-15);
  ExpectNear(0.8, p.efficiency, 1e-15);
  const PredictedLoadPoint shorted = PredictLoadPoint(series, Connection::kReverse, 100, 0);
  ExpectNear(10, shorted.I2, 1e-15);
  EXPECT_EQ(shorted.U2, 0);
  EXPECT_EQ(shorted.efficiency, 0);
}

}  // namespace
}  // namespace twoport
