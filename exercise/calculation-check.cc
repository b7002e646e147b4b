/*
 * Builds the list of derived cells a student must fill in, each with its reference value and its
 * place in a table, and compares the typed texts with it. StudentCells is the common source:
 * CheckCalculation walks its whole list to count marks, while StudentTableOf takes one kind of
 * table from it and writes the texts into that table's layout. Both look a text up by the cell's
 * name and hand it to MarkOf, so a cell gets the same mark either way. Nothing is kept between
 * calls: cells and marks are worked out anew from the derivation and the texts. The remaining
 * functions turn counts, marks and references into text, or decide what the student may see.
 */
#include "exercise/calculation-check.h"

#include <cmath>
#include <utility>

#include "exercise/derived-text.h"

namespace twoport {
namespace {

// References of all quantities share the type Known<Complex>, so a real becomes a complex number
// with imaginary part 0. An unknown value keeps its reason, which MarkOf later gives as the cell's
// explanation.
Known<Complex> AsComplex(const Known<double>& v) {
  if (!v.known()) return Known<Complex>::Unknown(v.reason);
  return Known<Complex>::Of(Complex(*v.value, 0));
}

// Used for the efficiency, a fraction in the derivation but a percentage in the cell: 0.85 with
// factor 100 becomes 85.
Known<Complex> Scaled(const Known<double>& v, double factor) {
  if (!v.known()) return Known<Complex>::Unknown(v.reason);
  return Known<Complex>::Of(Complex(*v.value * factor, 0));
}

// Codes the character as a number so that it fits the common reference type: 1 for inductive, −1
// for capacitive. ReferenceText decodes it by the sign, so the two must agree.
Known<Complex> SignOf(const Known<Reactance>& type) {
  if (!type.known()) return Known<Complex>::Unknown(type.reason);
  return Known<Complex>::Of(*type.value == Reactance::kInductive ? 1 : -1);
}

// An angle's difference brought into [0, 180].
double AngleApart(double a_degrees, double b_degrees) {
  // Two directions can be close although their numbers are far apart: 179° and −179° differ by
  // 358, which folds to 2. The fmod first removes whole turns.
  double d = std::fmod(std::abs(a_degrees - b_degrees), 360.0);
  return d > 180 ? 360 - d : d;
}

// The caller must have made sure that the reference is known, since it is dereferenced at once,
// and that it passes Measurable. MarkOf does both before it comes here.
bool Right(const StudentCell& cell, Complex student, const Tolerance& t) {
  const Complex reference = *cell.reference.value;
  switch (cell.quantity) {
    case Quantity::kSign:
      // Exact equality is enough here, because the reference is exactly 1 or −1.
      return student.real() == reference.real();
    case Quantity::kDegree:
      return std::abs(student.real() - reference.real()) <= t.angle_degrees;
    case Quantity::kPhase:
      // The phase is held in radians but the tolerance in degrees, hence the conversion. The
      // difference is not folded by AngleApart, so a value a whole turn away is wrong.
      return std::abs(student.real() - reference.real()) * kDegreesPerRadian <= t.angle_degrees;
    case Quantity::kDifference:
      // Percentage points, not a share of the reference: with a tolerance of 1, a reference of 0.4
      // accepts values from −0.6 to 1.4.
      return std::abs(student.real() - reference.real()) <= t.modulus_percent;
    default:
      break;
  }
  const double modulus = std::abs(reference);
  // The tolerance is relative to the reference: at 1 % and a modulus of 50 the student may be off
  // by 0.5.
  if (std::abs(std::abs(student) - modulus) > t.modulus_percent / 100 * modulus) return false;
  // A zero has no angle to compare. It gets this far only when the modulus tolerance is 100 % or
  // more.
  if (std::abs(student) == 0) return true;
  // For real cells this is the test of the sign: arg is 0° or 180°, so 50 against −50 passes the
  // modulus test but is 180° apart.
  return AngleApart(std::arg(student) * kDegreesPerRadian, std::arg(reference) * kDegreesPerRadian) <= t.angle_degrees;
}

// A reference that no tolerance can be taken of.
bool Measurable(const StudentCell& cell) {
  // These four are compared by an absolute difference or by equality, so a reference of zero is
  // fine for them. The others use a share of the modulus, and a share of zero leaves no room for
  // rounding.
  switch (cell.quantity) {
    case Quantity::kSign:
    case Quantity::kDegree:
    case Quantity::kPhase:
    case Quantity::kDifference:
      return true;
    default:
      return std::abs(*cell.reference.value) > 0;
  }
}

// Appends to a vector it does not own, so the vector must outlive it. It lets StudentCells write
// one cell per line.
class CellList {
 public:
  explicit CellList(std::vector<StudentCell>& cells) : cells_(cells) {}
  void Add(std::string name, StudentTableKind table, std::size_t row, std::size_t column, Quantity quantity,
           Shape shape, Known<Complex> reference) {
    cells_.push_back({std::move(name), table, row, column, quantity, shape, std::move(reference)});
  }

 private:
  std::vector<StudentCell>& cells_;
};

constexpr Shape kReal = Shape::kReal;
constexpr Shape kComplex = Shape::kComplex;

}  // namespace

// The result must stay within 2 to 5: CheckCalculation subtracts 2 and uses it as an index into
// its four counts.
int TableNumber(StudentTableKind kind) {
  switch (kind) {
    case StudentTableKind::kImpedances:
    case StudentTableKind::kImpedanceCheck:
      return 2;
    case StudentTableKind::kCoefficients:
      return 3;
    case StudentTableKind::kDerived:
      return 4;
    case StudentTableKind::kLoadCheck:
      break;
  }
  return 5;
}

// Names are the keys under which typed texts are found, so changing one orphans the texts stored
// under it. Row and column must match the layouts that StudentTableOf fills. The order here is
// also the order of the check's cells and wrong names.
std::vector<StudentCell> StudentCells(const Derivation& d) {
  std::vector<StudentCell> cells;
  CellList add(cells);
  using K = StudentTableKind;
  for (std::size_t r = 0; r < d.impedances.size(); ++r) {
    const InputImpedance& in = d.impedances[r];
    const std::string test(TestKindName(in.test));
    add.Add("z " + test, K::kImpedances, r, 1, Quantity::kOhm, kReal, AsComplex(in.z));
    add.Add("cos φ " + test, K::kImpedances, r, 2, Quantity::kRatio, kReal, AsComplex(in.cos_phi));
    add.Add("φ " + test, K::kImpedances, r, 3, Quantity::kDegree, kReal, AsComplex(in.phi));
    add.Add("R " + test, K::kImpedances, r, 4, Quantity::kOhm, kReal, AsComplex(in.R));
    add.Add("X " + test, K::kImpedances, r, 5, Quantity::kOhm, kReal, AsComplex(in.X));
    add.Add("характер " + test, K::kImpedances, r, 6, Quantity::kSign, kReal, SignOf(in.type));
  }
  const ImpedanceCheck& check = d.impedance_check;
  add.Add("Z1хх/Z2хх", K::kImpedanceCheck, 0, 1, Quantity::kRatio, kComplex, check.open_ratio);
  add.Add("Z1кз/Z2кз", K::kImpedanceCheck, 0, 2, Quantity::kRatio, kComplex, check.short_ratio);
  add.Add("разница Z1хх/Z2хх", K::kImpedanceCheck, 0, 3, Quantity::kDifference, kReal,
          AsComplex(check.difference_percent));

  const Coefficients& c = d.coefficients;
  add.Add("A", K::kCoefficients, 0, 1, Quantity::kRatio, kComplex, c.A.measured);
  add.Add("B", K::kCoefficients, 1, 1, Quantity::kOhm, kComplex, c.B.measured);
  add.Add("C", K::kCoefficients, 2, 1, Quantity::kSiemens, kComplex, c.C.measured);
  add.Add("D", K::kCoefficients, 3, 1, Quantity::kRatio, kComplex, c.D.measured);
  add.Add("AD − BC", K::kCoefficients, 4, 1, Quantity::kRatio, kComplex, c.determinant);
  for (std::size_t m = 0; m < c.meter_checks.size(); ++m) {
    const MeterCheck& check_m = c.meter_checks[m];
    const std::string test(TestKindName(check_m.test));
    // The meter checks follow the four coefficients and the determinant, which take rows 0 to 4.
    const std::size_t row = 5 + m;
    // One formula gives two cell names: "|A| = U1/U2" splits at 3 into "|A|" and, three characters
    // further, "U1/U2". Every formula must therefore contain " = ", as those written by
    // MeterCheckOf do. The test's name is added because the same formula half occurs in more than
    // one test.
    const std::size_t split = check_m.formula.find(" = ");
    add.Add(check_m.formula.substr(0, split) + " " + test, K::kCoefficients, row, 1, Quantity::kRatio, kReal,
            AsComplex(check_m.coefficient));
    add.Add(check_m.formula.substr(split + 3) + " " + test, K::kCoefficients, row, 2, Quantity::kRatio, kReal,
            AsComplex(check_m.meters));
    add.Add("разница " + test, K::kCoefficients, row, 3, Quantity::kDifference, kReal,
            AsComplex(check_m.difference_percent));
  }

  const DerivedParameters& p = d.derived;
  add.Add("Т R1", K::kDerived, 0, 1, Quantity::kOhm, kReal, AsComplex(p.t.R1.measured));
  add.Add("Т L1", K::kDerived, 1, 1, Quantity::kHenry, kReal, AsComplex(p.t.L1.measured));
  add.Add("Т R2", K::kDerived, 2, 1, Quantity::kOhm, kReal, AsComplex(p.t.R2.measured));
  add.Add("Т C1", K::kDerived, 3, 1, Quantity::kMicrofarad, kReal, AsComplex(p.t.C1.measured));
  add.Add("Т Z1", K::kDerived, 4, 1, Quantity::kOhm, kComplex, p.t.Z1);
  add.Add("Т Z2", K::kDerived, 5, 1, Quantity::kOhm, kComplex, p.t.Z2);
  add.Add("Т Z3", K::kDerived, 6, 1, Quantity::kOhm, kComplex, p.t.Z3);
  add.Add("П B", K::kDerived, 7, 1, Quantity::kOhm, kComplex, p.pi.series);
  add.Add("П Z1", K::kDerived, 8, 1, Quantity::kOhm, kComplex, p.pi.shunt1);
  add.Add("П Z2", K::kDerived, 9, 1, Quantity::kOhm, kComplex, p.pi.shunt2);
  add.Add("Zc1", K::kDerived, 10, 1, Quantity::kOhm, kComplex, p.Zc1.measured);
  add.Add("Zc2", K::kDerived, 11, 1, Quantity::kOhm, kComplex, p.Zc2.measured);
  add.Add("g", K::kDerived, 12, 1, Quantity::kRatio, kComplex, p.g.measured);
  // The cells a and b are the real and imaginary parts of g, so they have no derivation of their
  // own, and when g is unknown both take over its reason.
  const Known<Complex>& g = p.g.measured;
  add.Add("a", K::kDerived, 13, 1, Quantity::kAttenuation, kReal,
          g.known() ? Known<Complex>::Of(g.value->real()) : Known<Complex>::Unknown(g.reason));
  add.Add("b", K::kDerived, 14, 1, Quantity::kPhase, kReal,
          g.known() ? Known<Complex>::Of(g.value->imag()) : Known<Complex>::Unknown(g.reason));

  for (std::size_t r = 0; r < d.load_checks.size(); ++r) {
    const LoadCheck& load = d.load_checks[r];
    // The name carries the number from load.row, while the place in the table is r. With load.row
    // = 8 in the first check, the cell is "U1 №9" in row 0.
    const std::string row = " №" + std::to_string(load.row + 1);
    add.Add("U1" + row, K::kLoadCheck, r, 3, Quantity::kVolt, kReal, AsComplex(load.U1.calculated));
    add.Add("δU1" + row, K::kLoadCheck, r, 4, Quantity::kDifference, kReal, AsComplex(load.U1.difference_percent));
    add.Add("I1" + row, K::kLoadCheck, r, 6, Quantity::kAmpere, kReal, AsComplex(load.I1.calculated));
    add.Add("δI1" + row, K::kLoadCheck, r, 7, Quantity::kDifference, kReal, AsComplex(load.I1.difference_percent));
    add.Add("P" + row, K::kLoadCheck, r, 9, Quantity::kWatt, kReal, AsComplex(load.P.calculated));
    add.Add("δP" + row, K::kLoadCheck, r, 10, Quantity::kDifference, kReal, AsComplex(load.P.difference_percent));
    add.Add("η" + row, K::kLoadCheck, r, 11, Quantity::kPercent, kReal, Scaled(load.efficiency, 100));
  }
  return cells;
}

CellMark MarkOf(const StudentCell& cell, const std::string& text, const Tolerance& tolerance) {
  // Starts as empty with no explanation; each return below changes only what differs.
  CellMark marked{cell, text, Mark::kEmpty, {}};
  // The reference is examined before the text, so a cell without a usable one is uncounted
  // whatever was typed. This test must also precede Measurable, which dereferences the value.
  if (!cell.reference.known()) {
    marked.mark = Mark::kUncounted;
    marked.why = cell.reference.reason;
    return marked;
  }
  if (!Measurable(cell)) {
    marked.mark = Mark::kUncounted;
    marked.why = DerivationText(kZeroExact);
    return marked;
  }
  if (text.empty()) return marked;
  const Known<Complex> value = ReadStudentValue(text, cell.quantity, cell.shape);
  if (!value.known()) {
    // The reader reports an empty value as a reason, not as a code, so the reason is compared with
    // the same translated message. Such a text counts as not filled in; any other unreadable text
    // is wrong and keeps the reader's explanation.
    marked.mark = value.reason == Translated("twoport::StudentValue", kEmptyValue) ? Mark::kEmpty : Mark::kWrong;
    if (marked.mark == Mark::kWrong) marked.why = value.reason;
    return marked;
  }
  // A value that was read but is out of tolerance gets no explanation, so an empty why on a wrong
  // cell means that the number itself is off.
  marked.mark = Right(cell, *value.value, tolerance) ? Mark::kRight : Mark::kWrong;
  return marked;
}

double CalculationCheck::percent_right() const {
  // Empty cells lower the result and uncounted ones do not: 30 right, 6 wrong, 4 empty and 2
  // uncounted give 30 of 40, or 75 %. The test for zero avoids dividing by it.
  return counted() == 0 ? 0 : 100.0 * static_cast<double>(right) / static_cast<double>(counted());
}

CalculationCheck CheckCalculation(const Derivation& d, const StudentCalculation& calculation) {
  CalculationCheck check;
  // Index 0 is table 2, the inverse of the subtraction made below when a cell's count is chosen.
  for (std::size_t t = 0; t < check.tables.size(); ++t) check.tables[t].table = static_cast<int>(t) + 2;
  for (const StudentCell& cell : StudentCells(d)) {
    // A name missing from the map is treated as an empty text, so a cell never touched and one
    // cleared again get the same mark.
    const auto found = calculation.texts.find(cell.name);
    CellMark marked =
        MarkOf(cell, found == calculation.texts.end() ? std::string() : found->second, calculation.tolerance);
    TableCount& table = check.tables[static_cast<std::size_t>(TableNumber(cell.table) - 2)];
    switch (marked.mark) {
      case Mark::kRight:
        ++table.right, ++check.right;
        break;
      case Mark::kWrong:
        ++table.wrong, ++check.wrong;
        check.wrong_names.push_back(cell.name);
        break;
      case Mark::kEmpty:
        ++table.empty, ++check.empty;
        break;
      case Mark::kUncounted:
        ++table.uncounted, ++check.uncounted;
        break;
    }
    // Moved only here, after the switch has read the mark.
    check.cells.push_back(std::move(marked));
  }
  return check;
}

std::string CalculationSummary(const CalculationCheck& check) {
  std::string text = Substituted(Translated("twoport::Calculation", "расчёт: %1 из %2 верно"),
                                 {std::to_string(check.right), std::to_string(check.counted())});
  if (!check.wrong_names.empty()) {
    std::string names;
    for (std::size_t i = 0; i < check.wrong_names.size() && i < kShownWrongNames; ++i)
      names += (i == 0 ? "" : ", ") + check.wrong_names[i];
    // With 13 wrong names the loop above stops after twelve and this adds the ellipsis; with
    // exactly twelve nothing is added.
    if (check.wrong_names.size() > kShownWrongNames) names += ", …";
    text += "; " + Substituted(Translated("twoport::Calculation", "неверно: %1"), {names});
  }
  if (check.empty > 0)
    text += "; " + Substituted(Translated("twoport::Calculation", "не заполнено: %1"), {std::to_string(check.empty)});
  if (check.uncounted > 0)
    text +=
        "; " + Substituted(Translated("twoport::Calculation", "не считаются: %1"), {std::to_string(check.uncounted)});
  return text;
}

std::string TableCountText(const TableCount& count) {
  std::string text =
      Substituted(Translated("twoport::Calculation", "таблица %1: верно %2, неверно %3, не заполнено %4"),
                  {std::to_string(count.table), std::to_string(count.right), std::to_string(count.wrong),
                   std::to_string(count.empty)});
  // The fragment brings its own leading comma, so it is appended without a separator.
  if (count.uncounted > 0)
    text += Substituted(Translated("twoport::Calculation", ", не считаются %1"), {std::to_string(count.uncounted)});
  return text;
}

std::string ReferenceText(const StudentCell& cell, char separator) {
  if (!cell.reference.known()) return {};
  const Complex v = *cell.reference.value;
  // Must come before the number formats: a sign cell has a real shape and would otherwise be
  // printed as 1 or −1.
  if (cell.quantity == Quantity::kSign) return v.real() > 0 ? "L" : "C";
  if (cell.shape == Shape::kComplex) return FormatPolar(v, separator);
  return FormatNumber(v.real(), separator);
}

std::string MarkText(Mark mark) {
  switch (mark) {
    case Mark::kRight:
      return Translated("twoport::Calculation", "верно");
    case Mark::kWrong:
      return Translated("twoport::Calculation", "неверно");
    default:
      return {};
  }
}

std::string_view MarkName(Mark mark) {
  switch (mark) {
    // Fixed literals, not passed through Translated, so the names do not vary with the language
    // and the returned view stays valid.
    case Mark::kRight:
      return "right";
    case Mark::kWrong:
      return "wrong";
    case Mark::kUncounted:
      return "uncounted";
    case Mark::kEmpty:
      break;
  }
  return "empty";
}

StudentTable StudentTableOf(StudentTableKind kind, const Derivation& d, const StudentCalculation& calculation,
                            char separator) {
  StudentTable student;
  switch (kind) {
    case StudentTableKind::kImpedances:
      student.table = InputImpedanceTable(d, separator);
      break;
    case StudentTableKind::kImpedanceCheck:
      student.table = ImpedanceCheckTable(d, separator);
      break;
    case StudentTableKind::kCoefficients:
      student.table = CoefficientTable(d, separator, ElementColumns::kHidden);
      // A coefficient is one value, in either form, in the first column.
      for (std::size_t r = 0; r < 5 && r < student.table.rows.size(); ++r) student.table.rows[r][2] = {};
      break;
    case StudentTableKind::kDerived:
      student.table = DerivedParameterTable(d, separator, ElementColumns::kHidden);
      break;
    case StudentTableKind::kLoadCheck:
      student.table = LoadCheckTable(d, separator);
      break;
  }
  for (const StudentCell& cell : StudentCells(d)) {
    // Selected by kind, not by table number, because two kinds share number 2 and have separate
    // layouts.
    if (cell.table != kind) continue;
    const auto found = calculation.texts.find(cell.name);
    CellMark marked =
        MarkOf(cell, found == calculation.texts.end() ? std::string() : found->second, calculation.tolerance);
    // The indices are used unchecked: the layout built above must have a row and column for each
    // cell that StudentCells lists for this kind.
    TextCell& shown = student.table.rows[cell.row][cell.column];
    // Replaces the whole cell, so the program's own value disappears even when nothing was typed.
    // An uncounted cell shows its reason as well.
    shown = {marked.text, marked.mark == Mark::kUncounted ? marked.why : std::string()};
    student.cells.push_back(std::move(marked));
  }
  return student;
}

std::array<LoadCharacteristic, 2> StudentsLoadCharacteristics(std::span<const ProtocolRecord> records,
                                                              const Derivation& d) {
  std::array<LoadCharacteristic, 2> both = LoadCharacteristics(records, d, ElementColumns::kHidden);
  // Only the two curves are replaced, on both sides; everything else LoadCharacteristics returned
  // is left as it was.
  for (LoadCharacteristic& side : both) {
    const std::string why = Translated("twoport::Calculation", kCurvesAreTheStudents);
    side.from_tests.points = Known<std::vector<PredictedLoadPoint>>::Unknown(why);
    side.from_elements.points = Known<std::vector<PredictedLoadPoint>>::Unknown(why);
  }
  return both;
}

bool MarkShown(const StudentCalculation& calculation, const CellMark& cell) {
  // StudentTableOf works out marks on every call, whether or not a check was asked for, so the set
  // of checked names is what holds them back. CheckCalculation takes the calculation as const and
  // does not fill that set; its caller has to.
  return calculation.results == ResultsPolicy::kCheck && (cell.mark == Mark::kRight || cell.mark == Mark::kWrong) &&
         calculation.checked.contains(cell.cell.name);
}

}  // namespace twoport
