/*
 * Turns a Derivation into tables of ready texts, taking the decimal separator and, for two tables,
 * whether the values from the elements are shown. Small helpers make the cells: a known value
 * becomes its number text, an unknown one carries its reason along, and a name gains a mark when a
 * sign set by hand enters its value. The table functions put such cells together row by row and
 * keep no state between calls, so titles and units follow the translation in force when they run.
 * Tables 3 and 4 are built in full width first and cut to their hidden variant last, so column
 * indices mean the full layout until then. The load check can also be built head, note and single
 * row apart, and its whole table is made from the same three parts.
 */
#include "exercise/derivation-tables.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <type_traits>
#include <utility>

namespace twoport {
namespace {

using KnownReal = Known<double>;
using KnownComplex = Known<Complex>;

// A unit marked in derived-text.h, in the translation in force.
std::string Unit(const char* marked) { return Translated("twoport::Unit", marked); }

// The empty reason marks the cell as known, so Cell("") is a place left blank on purpose, not an
// unknown value.
TextCell Cell(std::string text) { return {std::move(text), {}}; }

// The known() test must come before *v.value, as the optional is empty for an unknown value. The
// unit is left off the unknown text.
TextCell NumberCell(const KnownReal& v, char separator, std::string_view unit = {}) {
  if (!v.known()) return {DerivationText(kUnknownText), v.reason};
  return Cell(FormatNumber(*v.value, separator, unit));
}

// Expects a value already in percent and does not scale it: 0.3565 shows as "0,3565 %". A fraction
// has to be multiplied by 100 first, as LoadCheckRow does with the efficiency.
TextCell PercentCell(const KnownReal& v, char separator) { return NumberCell(v, separator, kPercent); }

TextCell PolarCell(const KnownComplex& v, char separator, std::string_view unit = {}) {
  if (!v.known()) return {DerivationText(kUnknownText), v.reason};
  return Cell(FormatPolar(*v.value, separator, unit));
}

TextCell RectangularCell(const KnownComplex& v, char separator, std::string_view unit = {}) {
  if (!v.known()) return {DerivationText(kUnknownText), v.reason};
  return Cell(FormatRectangular(*v.value, separator, unit));
}

// Both forms in one cell: "94,04∠41,9° Ом = 70 + j62,8 Ом".
TextCell ComplexCell(const KnownComplex& v, char separator, std::string_view unit = {}) {
  if (!v.known()) return {DerivationText(kUnknownText), v.reason};
  return Cell(FormatPolar(*v.value, separator, unit) + " = " + FormatRectangular(*v.value, separator, unit));
}

// A signed quantity whose sign may be unknown: "±41,9°" with the reason.
TextCell SignedCell(const KnownReal& signed_value, const KnownReal& magnitude, char separator, std::string_view unit,
                    bool glued_unit) {
  // The degree sign stands right against the number ("41,9°"), while other units go through
  // FormatNumber, which sets a space before them ("62,8 Ом").
  auto text = [&](double v) {
    return glued_unit ? FormatNumber(v, separator) + std::string(unit) : FormatNumber(v, separator, unit);
  };
  // From most to least known: the signed value, then the bare magnitude with "±", then no number
  // at all. Both fallbacks carry the signed value's reason, since it is the sign that is missing;
  // a cell with a reason can therefore still show a number.
  if (signed_value.known()) return Cell(text(*signed_value.value));
  if (magnitude.known()) return {"±" + text(*magnitude.value), signed_value.reason};
  return {DerivationText(kUnknownText), signed_value.reason};
}

// "знак φ 1хх задан вручную" when any of `tests` takes its sign by hand, else "".
std::string ByHandNote(const Derivation& d, std::initializer_list<TestKind> tests) {
  const std::string names = SetByHandAmong(d.impedances, tests);
  return names.empty() ? std::string() : Substituted(DerivationText(kUsesSignByHand), {names});
}

// A row's name with the note: "A (знак φ 1хх задан вручную)".
std::string Marked(std::string name, const std::string& note) {
  if (!note.empty()) name += " (" + note + ")";
  return name;
}

// 1кз is absent because MeasuredCoefficients takes only Z1хх, Z2хх and Z2кз: setting the sign of
// 1кз by hand must not mark A, B, C, D or what follows from them alone.
constexpr std::initializer_list<TestKind> kCoefficientTests{TestKind::k1xx, TestKind::k2xx, TestKind::k2kz};

// Keeps the columns of `keep` (indices, in order) of every row and of the header.
void KeepColumns(TextTable& table, std::initializer_list<std::size_t> keep) {
  // Generic because the header holds strings and the rows hold TextCells. Cells are moved out, so
  // an index may stand in keep only once, and each must be below the row's length; neither is
  // checked here.
  auto pick = [&](auto& cells) {
    std::remove_reference_t<decltype(cells)> kept;
    for (std::size_t column : keep) kept.push_back(std::move(cells[column]));
    cells = std::move(kept);
  };
  // The header and the rows are cut by the same indices, which keeps each row as long as the
  // header.
  pick(table.header);
  for (auto& row : table.rows) pick(row);
}

}  // namespace

TextTable InputImpedanceTable(const Derivation& d, char separator) {
  TextTable table{Translated("twoport::Derivation", "Входные сопротивления"),
                  {Translated("twoport::Derivation", "Опыт"), "z", "cos φ", "φ", "R", "X",
                   Translated("twoport::Derivation", "Характер")},
                  {}};
  for (const InputImpedance& in : d.impedances) {
    TextCell type = in.type.known()
                        ? Cell(*in.type.value == Reactance::kInductive ? Translated("twoport::Derivation", "L")
                                                                       : Translated("twoport::Derivation", "C"))
                        : TextCell{DerivationText(kUnknownText), in.type.reason};
    // Added to the text only, after the cell is built, so that a reason already in the cell stays
    // as it is.
    if (in.sign_by_hand) type.text += " (" + DerivationText(kSetByHand) + ")";
    // R = z·cos φ is the same for either sign of φ and needs only a plain number. φ and X change
    // sign with it, so they pass their magnitudes too and can still show "±" when the sign is
    // unknown.
    table.rows.push_back({Cell(TestKindText(in.test)), NumberCell(in.z, separator, Unit(kOhm)),
                          NumberCell(in.cos_phi, separator), SignedCell(in.phi, in.abs_phi, separator, kDegree, true),
                          NumberCell(in.R, separator, Unit(kOhm)),
                          SignedCell(in.X, in.abs_X, separator, Unit(kOhm), false), std::move(type)});
  }
  return table;
}

TextTable ImpedanceCheckTable(const Derivation& d, char separator) {
  TextTable table{Translated("twoport::Derivation", "Проверка Z1хх/Z2хх = Z1кз/Z2кз"),
                  {Translated("twoport::Derivation", "Проверка"), Translated("twoport::Derivation", "Z1хх/Z2хх"),
                   Translated("twoport::Derivation", "Z1кз/Z2кз"), Translated("twoport::Derivation", "Разница")},
                  {}};
  const ImpedanceCheck& check = d.impedance_check;
  // All four tests are named because the two ratios together use each of them. Both ratios equal
  // A/D in a linear two-port: Z1хх/Z2хх = (A/C)/(D/C) and Z1кз/Z2кз = (B/D)/(B/A), so their
  // difference shows how well the tests agree.
  table.rows.push_back({Cell(Marked(Translated("twoport::Derivation", "Z1хх/Z2хх = Z1кз/Z2кз"),
                                    ByHandNote(d, {TestKind::k1xx, TestKind::k1kz, TestKind::k2xx, TestKind::k2kz}))),
                        PolarCell(check.open_ratio, separator), PolarCell(check.short_ratio, separator),
                        PercentCell(check.difference_percent, separator)});
  return table;
}

// Full layout by index: 0 name, 1 and 2 measured (polar, rectangular), 3 and 4 exact (polar,
// rectangular), 5 difference. The hidden variant at the end relies on these positions.
TextTable CoefficientTable(const Derivation& d, char separator, ElementColumns elements) {
  TextTable table{Translated("twoport::Derivation", "Коэффициенты четырёхполюсника"),
                  {Translated("twoport::Derivation", "Величина"), Translated("twoport::Derivation", "По опытам"),
                   Translated("twoport::Derivation", "По опытам, Re + jIm"),
                   Translated("twoport::Derivation", "По параметрам элементов"),
                   Translated("twoport::Derivation", "По параметрам элементов, Re + jIm"),
                   Translated("twoport::Derivation", "Разница")},
                  {}};
  const Coefficients& c = d.coefficients;
  const std::string note = ByHandNote(d, kCoefficientTests);
  // The pointers reach into d, which outlives this call. The size of this array also tells the
  // hidden variant where the meter checks begin.
  const std::array<std::pair<const char*, std::pair<const Compared<Complex>*, std::string>>, 4> rows{{
      {"A", {&c.A, ""}},
      {"B", {&c.B, Unit(kOhm)}},
      {"C", {&c.C, Unit(kSiemens)}},
      {"D", {&c.D, ""}},
  }};
  for (const auto& [name, value] : rows) {
    const auto& [k, unit] = value;
    table.rows.push_back({Cell(Marked(name, note)), PolarCell(k->measured, separator, unit),
                          RectangularCell(k->measured, separator, unit), PolarCell(k->exact, separator, unit),
                          RectangularCell(k->exact, separator, unit), PercentCell(k->difference_percent, separator)});
  }
  // Coefficients holds no difference for the determinant, so the sixth cell is blank; it must
  // still be there to keep the row as long as the header.
  table.rows.push_back({Cell(Marked("AD − BC", note)), PolarCell(c.determinant, separator),
                        RectangularCell(c.determinant, separator), PolarCell(c.exact_determinant, separator),
                        RectangularCell(c.exact_determinant, separator), Cell("")});
  for (const MeterCheck& m : c.meter_checks) {
    // The formula is cut at " = ", which it must contain: "|A| = U1/U2" gives "|A|" and, three
    // characters further on, "U1/U2".
    const std::string coefficient = m.formula.substr(0, m.formula.find(" = "));
    const std::string ratio = m.formula.substr(m.formula.find(" = ") + 3);
    TextCell by_coefficient = NumberCell(m.coefficient, separator);
    // Only a known value gets its left side, for example "|A| = 2,137"; an unknown one stays the
    // bare unknown text with its reason.
    if (m.coefficient.known()) by_coefficient.text = coefficient + " = " + by_coefficient.text;
    TextCell by_meters = NumberCell(m.meters, separator);
    if (m.meters.known()) by_meters.text = ratio + " = " + by_meters.text;
    // The two sides are real numbers without a rectangular form, so they take the polar columns 1
    // and 3 and leave 2 and 4 blank.
    table.rows.push_back({Cell(Marked(Substituted(Translated("twoport::Derivation", "Проверка %1: %2"),
                                                  {TestKindText(m.test), m.formula}),
                                      note)),
                          std::move(by_coefficient), Cell(""), std::move(by_meters), Cell(""),
                          PercentCell(m.difference_percent, separator)});
  }
  if (elements == ElementColumns::kHidden) {
    // The rows of A..D and AD − BC lose their differences from the exact
    // values; a meter check's ratio moves into the third column.
    const std::size_t coefficient_rows = rows.size() + 1;
    // With four coefficients the count is 5: rows 0 to 4 are A, B, C, D and AD − BC, and the meter
    // checks start at row 5. Their own differences stay, because they compare two measured values
    // and give away nothing of the elements.
    for (std::size_t r = 0; r < coefficient_rows; ++r) table.rows[r][5] = Cell("");
    // Has to run before the columns are cut: the ratio stands in column 3, which is dropped, and
    // changes places with the blank of column 2, which is kept.
    for (std::size_t r = coefficient_rows; r < table.rows.size(); ++r) std::swap(table.rows[r][2], table.rows[r][3]);
    KeepColumns(table, {0, 1, 2, 5});
  }
  return table;
}

TextTable DerivedParameterTable(const Derivation& d, char separator, ElementColumns elements) {
  TextTable table{
      Translated("twoport::Derivation", "Производные параметры"),
      {Translated("twoport::Derivation", "Величина"), Translated("twoport::Derivation", "По опытам"),
       Translated("twoport::Derivation", "По параметрам элементов"), Translated("twoport::Derivation", "Разница")},
      {}};
  const DerivedParameters& p = d.derived;
  const std::string note = ByHandNote(d, kCoefficientTests);
  auto real_row = [&](const std::string& name, const Compared<double>& v, std::string_view unit) {
    table.rows.push_back({Cell(Marked(name, note)), NumberCell(v.measured, separator, unit),
                          NumberCell(v.exact, separator, unit), PercentCell(v.difference_percent, separator)});
  };
  // Takes its note per row, unlike real_row, because Zc1 and Zc2 come from other tests than the
  // coefficients.
  auto complex_row = [&](const std::string& name, const Compared<Complex>& v, std::string_view unit,
                         const std::string& row_note) {
    table.rows.push_back({Cell(Marked(name, row_note)), ComplexCell(v.measured, separator, unit),
                          ComplexCell(v.exact, separator, unit), PercentCell(v.difference_percent, separator)});
  };
  const std::string t = Translated("twoport::Derivation", "Т-схема: %1");
  const std::string pi = Translated("twoport::Derivation", "П-схема: %1");
  real_row(Substituted(t, {"R1"}), p.t.R1, Unit(kOhm));
  real_row(Substituted(t, {"L1"}), p.t.L1, Unit(kHenry));
  real_row(Substituted(t, {"R2"}), p.t.R2, Unit(kOhm));
  real_row(Substituted(t, {"C1"}), p.t.C1, Unit(kMicrofarad));

  // The exact T branches are the elements themselves; the exact П branches
  // follow from the exact coefficients.
  Known<Abcd> exact =
      d.elements.known() ? ExactCoefficients(*d.elements.value) : Known<Abcd>::Unknown(d.elements.reason);
  // Not tested for finite values here; exact_of tests the one branch it picks, so a Z2 that is not
  // finite leaves Z1 and Z3 known.
  Known<ElementImpedances> branches = d.elements.known() ? Known<ElementImpedances>::Of(ImpedancesOf(*d.elements.value))
                                                         : Known<ElementImpedances>::Unknown(d.elements.reason);
  // Passes an unknown input's reason on unchanged and turns a picked or computed value that is not
  // finite into kNotFinite.
  auto exact_of = [](const auto& known, auto f) {
    if (!known.known()) return KnownComplex::Unknown(known.reason);
    return FiniteOrUnknown(f(*known.value));
  };
  // Follows from A = 1 + Z1/Z3 and C = 1/Z3. On the default elements (0.591 + j1.427)/0.02273
  // gives about 26 + j62.8 Ω, which is the R1 + jωL1 it is compared with.
  complex_row(Substituted(t, {"Z1 = (A − 1)/C"}),
              Compare(p.t.Z1, exact_of(branches, [](const auto& z) { return z.Z1; })), Unit(kOhm), note);
  complex_row(Substituted(t, {"Z2 = (D − 1)/C"}),
              Compare(p.t.Z2, exact_of(branches, [](const auto& z) { return z.Z2; })), Unit(kOhm), note);
  complex_row(Substituted(t, {"Z3 = 1/C"}), Compare(p.t.Z3, exact_of(branches, [](const auto& z) { return z.Z3; })),
              Unit(kOhm), note);
  complex_row(Substituted(pi, {Translated("twoport::Derivation", "продольная ветвь B")}),
              Compare(p.pi.series, exact_of(exact, [](const Abcd& k) { return k.B; })), Unit(kOhm), note);
  // D = 1 makes the divisor zero, and exact_of then reports the result as unknown. On the default
  // elements (76.51 + j6.505)/(−j0.8042) is about −8.09 + j95.1 Ω: the real part of a П branch may
  // be negative.
  complex_row(Substituted(pi, {Translated("twoport::Derivation", "ветвь стороны 1, B/(D − 1)")}),
              Compare(p.pi.shunt1, exact_of(exact, [](const Abcd& k) { return k.B / (k.D - 1.0); })), Unit(kOhm), note);
  complex_row(Substituted(pi, {Translated("twoport::Derivation", "ветвь стороны 2, B/(A − 1)")}),
              Compare(p.pi.shunt2, exact_of(exact, [](const Abcd& k) { return k.B / (k.A - 1.0); })), Unit(kOhm), note);
  // Both impedances are taken from side 1, so only the signs of 1хх and 1кз matter to the mark.
  complex_row(Translated("twoport::Derivation", "Zc1 = √(Z1хх·Z1кз)"), p.Zc1, Unit(kOhm),
              ByHandNote(d, {TestKind::k1xx, TestKind::k1kz}));
  complex_row(Translated("twoport::Derivation", "Zc2 = √(Z2хх·Z2кз)"), p.Zc2, Unit(kOhm),
              ByHandNote(d, {TestKind::k2xx, TestKind::k2kz}));
  // Rectangular only and without a unit, since the real part is in nepers and the imaginary part
  // in radians; the rows a and b below give each with its units.
  table.rows.push_back({Cell(Marked(Translated("twoport::Derivation", "g = a + jb"), note)),
                        RectangularCell(p.g.measured, separator), RectangularCell(p.g.exact, separator),
                        PercentCell(p.g.difference_percent, separator)});
  // The same attenuation in both units: a = 1 reads "1 Нп = 8,686 дБ".
  auto attenuation = [&](const KnownComplex& g) -> TextCell {
    if (!g.known()) return {DerivationText(kUnknownText), g.reason};
    const double a = g.value->real();
    return Cell(FormatNumber(a, separator, Unit(kNeper)) + " = " +
                FormatNumber(a * kDecibelsPerNeper, separator, Unit(kDecibel)));
  };
  // The degree sign is appended by hand to stand without a space: b = 0.5 reads "0,5 рад =
  // 28,65°".
  auto phase = [&](const KnownComplex& g) -> TextCell {
    if (!g.known()) return {DerivationText(kUnknownText), g.reason};
    const double b = g.value->imag();
    return Cell(FormatNumber(b, separator, Unit(kRadian)) + " = " + FormatNumber(b * kDegreesPerRadian, separator) +
                kDegree);
  };
  // The differences of a and b stay blank; the row of g above holds the one difference, for both
  // parts together.
  table.rows.push_back({Cell(Marked(Translated("twoport::Derivation", "a"), note)), attenuation(p.g.measured),
                        attenuation(p.g.exact), Cell("")});
  table.rows.push_back(
      {Cell(Marked(Translated("twoport::Derivation", "b"), note)), phase(p.g.measured), phase(p.g.exact), Cell("")});
  // The exact values and the differences go together, because a difference beside the measured
  // value would let the exact one be worked out.
  if (elements == ElementColumns::kHidden) KeepColumns(table, {0, 1});
  return table;
}

// Twelve columns: number and test, three for each of U1, I1 and P, and η. LoadCheckRow must push
// its cells in this order and number.
TextTable LoadCheckTableHead() {
  return {
      Translated("twoport::Derivation", "Проверка под нагрузкой"),
      {Translated("twoport::Derivation", "№"), Translated("twoport::Derivation", "Опыт"),
       Translated("twoport::Derivation", "U1 по прибору"), Translated("twoport::Derivation", "U1 расчётное"), "δU1",
       Translated("twoport::Derivation", "I1 по прибору"), Translated("twoport::Derivation", "I1 расчётный"), "δI1",
       Translated("twoport::Derivation", "P по прибору"), Translated("twoport::Derivation", "P расчётная"), "δP", "η"},
      {}};
}

// Depends on the tests of d and not on a row, so one note serves the whole table.
std::string LoadCheckNote(const Derivation& d) { return ByHandNote(d, kCoefficientTests); }

std::vector<TextCell> LoadCheckRow(const LoadCheck& c, const std::string& note, char separator) {
  std::string test = Substituted(c.connection == Connection::kReverse
                                     ? Translated("twoport::Derivation", "Rн = %1 Ом, обратное включение")
                                     : Translated("twoport::TestKind", "Rн = %1 Ом"),
                                 {std::to_string(c.rheostat)});
  // c.row counts from zero and the table from one: row 8 shows as "9".
  std::vector<TextCell> row{Cell(std::to_string(c.row + 1)), Cell(Marked(std::move(test), note))};
  for (const auto& [reading, unit] :
       {std::pair{&c.U1, Unit(kVolt)}, std::pair{&c.I1, Unit(kAmpere)}, std::pair{&c.P, Unit(kWatt)}}) {
    // The meter as the bench showed it, all its digits ("282,35", not a
    // derived value's four), in the table's separator.
    TextCell meter = NumberCell(reading->measured, separator, unit);
    // The recorded label replaces the rounded number only when there is one; otherwise the cell
    // keeps NumberCell's text, or its reason.
    if (reading->measured.known() && !reading->label.empty()) {
      std::string label = reading->label;
      // The label was written with the separator of its own record, so "282.35" becomes "282,35"
      // in a table that uses commas.
      std::replace(label.begin(), label.end(), c.separator, separator);
      meter.text = label + " " + std::string(unit);
    }
    row.push_back(std::move(meter));
    row.push_back(NumberCell(reading->calculated, separator, unit));
    row.push_back(PercentCell(reading->difference_percent, separator));
  }
  // Worked on as a copy, since c is const and keeps the efficiency as a fraction: 0.35 becomes 35
  // and shows as "35 %". An unknown one is left untouched, as it has no value to scale.
  KnownReal efficiency = c.efficiency;
  if (efficiency.known()) *efficiency.value *= 100;
  row.push_back(PercentCell(efficiency, separator));
  return row;
}

// Built from the same head, note and row functions that a page uses to renew single rows, so the
// two cannot come to differ.
TextTable LoadCheckTable(const Derivation& d, char separator) {
  TextTable table = LoadCheckTableHead();
  const std::string note = LoadCheckNote(d);
  for (const LoadCheck& c : d.load_checks) table.rows.push_back(LoadCheckRow(c, note, separator));
  return table;
}

}  // namespace twoport
