/*
 * Sets the measured rows under load beside curves predicted from the two-port's coefficients,
 * separately for each feeding side. LoadCharacteristics takes the rows named by the derivation's
 * load checks and sorts them by connection; only then can it compute the curves, since each side's
 * source voltage comes from its last measured row. One curve uses the coefficients found from the
 * tests and the other the exact ones of the elements, both through PredictLoadPoint. A curve that
 * cannot be given holds a reason instead of points.
 */
#include "exercise/load-characteristic.h"

#include <cmath>
#include <optional>
#include <utility>

#include "bench/errors.h"
#include "bench/parse-parameter.h"

namespace twoport {
namespace {

std::string Text(const char* marked) { return Translated("twoport::Derivation", marked); }

// A label that does not parse, or parses to a non-finite number, becomes an empty result here, so
// the exception goes no further. The parameter type is qualified because plain Reading now names
// this function.
std::optional<double> Reading(const ProtocolRecord& record, twoport::Reading which) {
  try {
    const double v = double(ParseParameter(record.labels[Index(which)], record.separator));
    if (!std::isfinite(v)) return std::nullopt;
    return v;
  } catch (const Exception&) {
    return std::nullopt;
  }
}

std::optional<MeasuredLoadPoint> Measured(std::size_t row, const ProtocolRecord& record) {
  const auto u1 = Reading(record, Reading::kU1), i1 = Reading(record, Reading::kI1), u2 = Reading(record, Reading::kU2),
             i2 = Reading(record, Reading::kI2), p = Reading(record, Reading::kP);
  // One unreadable label drops the whole row, while a zero P costs it only η and keeps its
  // voltages and currents.
  if (!u1 || !i1 || !u2 || !i2 || !p) return std::nullopt;
  MeasuredLoadPoint point{row, record.rheostat, *u1, *i1, *u2, *i2, *p, {}};
  point.efficiency = *p == 0 ? Known<double>::Unknown(Text(kZeroPower)) : Known<double>::Of(*u2 * *i2 / *p);
  return point;
}

LoadCurve Curve(const Known<Abcd>& abcd, Connection connection, double u1) {
  if (!abcd.known()) return {Known<std::vector<PredictedLoadPoint>>::Unknown(abcd.reason)};
  std::vector<PredictedLoadPoint> points;
  // With a step of 1 both ends are included; the first point, Rн = 0, is the short circuit that
  // PredictLoadPoint treats apart.
  for (std::int32_t rn = 0; rn <= kMaxSliderPosition; rn += kLoadCurveStep) {
    points.push_back(PredictLoadPoint(*abcd.value, connection, u1, double(rn)));
  }
  return {Known<std::vector<PredictedLoadPoint>>::Of(std::move(points))};
}

// The coefficients from the tests, or the first one's reason.
Known<Abcd> Measured(const Coefficients& c) {
  // The order A, B, C, D decides whose reason is reported when several are unknown. All four must
  // pass before the values are read below.
  const std::pair<const char*, const Compared<Complex>*> named[] = {{"A", &c.A}, {"B", &c.B}, {"C", &c.C}, {"D", &c.D}};
  for (const auto& [name, k] : named) {
    if (!k->measured.known()) {
      return Known<Abcd>::Unknown(
          Substituted(Translated("twoport::Derivation", "%1 неизвестно: %2"), {name, k->measured.reason}));
    }
  }
  return Known<Abcd>::Of(Abcd{*c.A.measured.value, *c.B.measured.value, *c.C.measured.value, *c.D.measured.value});
}

}  // namespace

PredictedLoadPoint PredictLoadPoint(const Abcd& abcd, Connection connection, double u1, double rheostat) {
  const bool direct = connection == Connection::kDirect;
  const Complex a = direct ? abcd.A : abcd.D, d = direct ? abcd.D : abcd.A;
  // U2 real first, then scaled so that |U1| is the source's voltage.
  Complex u2, i2;
  // Dividing by Rн is impossible at a short circuit, so the trial solution starts from a unit
  // current instead. Then U1 = B, |B| = 76.79 Ω, and 100 V scales I2 to 1.302 A.
  if (rheostat == 0) {
    u2 = 0;
    i2 = 1;
  } else {
    u2 = 1;
    i2 = 1 / rheostat;
  }
  const Complex u1_unit = a * u2 + abcd.B * i2;
  // The equations are linear, so one real factor brings the trial solution to the wanted |U1|
  // without changing phases. For Rн = 100 on the header's elements, |A + B/100| = 2.789 and the
  // factor is 35.86, which is U2 itself as the trial U2 was 1.
  const double scale = u1 / std::abs(u1_unit);
  u2 *= scale;
  i2 *= scale;
  const Complex U1 = a * u2 + abcd.B * i2;
  const Complex I1 = abcd.C * u2 + d * i2;
  PredictedLoadPoint point;
  point.rheostat = rheostat;
  point.U2 = std::abs(u2);
  point.I2 = std::abs(i2);
  point.I1 = std::abs(I1);
  point.P = (U1 * std::conj(I1)).real();
  point.efficiency = point.P == 0 ? 0 : point.U2 * point.I2 / point.P;
  return point;
}

std::array<LoadCharacteristic, 2> LoadCharacteristics(std::span<const ProtocolRecord> records,
                                                      const Derivation& derivation, ElementColumns elements) {
  std::array<LoadCharacteristic, 2> both;
  // The first entry keeps the default, kDirect. The index chosen when rows are added below must
  // match this order.
  both[1].connection = Connection::kReverse;
  // The rows under load are the ones checked: no walk through every row.
  for (const LoadCheck& check : derivation.load_checks) {
    const std::size_t i = check.row;
    // A check's row must exist both in the records and in the derivation, as both are indexed with
    // it.
    if (i >= records.size() || i >= derivation.rows.size()) continue;
    const ProtocolRecord& record = records[i];
    if (TestOf(record) != TestKind::kUnderLoad || record.c0 || !record.power_on) continue;
    if (!derivation.rows[i].same_elements) continue;
    if (auto point = Measured(i, record))
      both[record.connection == Connection::kDirect ? 0 : 1].measured.push_back(*point);
  }
  const Known<Abcd> from_tests = Measured(derivation.coefficients);
  const Known<Abcd> exact = derivation.elements.known() ? ExactCoefficients(*derivation.elements.value)
                                                        : Known<Abcd>::Unknown(derivation.elements.reason);
  for (LoadCharacteristic& side : both) {
    if (side.measured.empty()) {
      side.from_tests.points = side.from_elements.points =
          Known<std::vector<PredictedLoadPoint>>::Unknown(Text(kNoLoadRows));
      continue;
    }
    // The last row is the newest only as long as load_checks follow record order.
    side.U1 = side.measured.back().U1;
    side.from_tests = Curve(from_tests, side.connection, side.U1);
    side.from_elements = elements == ElementColumns::kHidden
                             ? LoadCurve{Known<std::vector<PredictedLoadPoint>>::Unknown(Text(kElementsHidden))}
                             : Curve(exact, side.connection, side.U1);
  }
  return both;
}

}  // namespace twoport
