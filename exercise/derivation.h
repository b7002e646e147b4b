// The derivation of a protocol: from the rows the student recorded to the
// tables a report needs — input impedances, the coefficients A, B, C, D, the
// equivalent circuits and the check under load.
//
// Everything is computed from the label texts of the rows, read with
// ParseParameter(label, record.separator): the protocol's own data, what the
// student wrote down. Complex double arithmetic throughout (these are
// 4-digit results, not the meters' 80-bit path).
//
// Which rows are used: the newest record (the last) fixes the element values;
// a row whose fields give other values (each read with its own separator) is
// kept, marked "другие параметры элементов", and not used. For each of the
// four tests the newest row without C0 and the newest row with C0 among the
// rest are used.
//
// Every derived quantity is Known<T>: a value, or nothing and the reason in
// Russian, for the student (in the translation in force, bench/translation.h,
// when the windows derive it). A quantity built from an unknown one takes the
// reason "<name> неизвестно: <reason>", e.g. "Z1хх неизвестно: опыт 1хх не
// записан".
//
// The eight rows of the four tests at 100 V with and without C0 on the
// default elements (26, 0,2, 44, 90):
//   impedances[1хх].z           -> 94.34 Ω from "100" / "1,06" (ideally
//                                  |70 + j62.8| = 94.04 Ω), type L
//   impedances[2хх].type        -> C (ideally 44 − j35.39 Ω)
//   coefficients.A.measured     -> within about 0.3 % of A.exact
//                                  (1 + Z1/Z3 = 1.591 + j1.427)
//   coefficients.determinant    -> 1 + j0 (by construction)
//   impedance_check             -> the two ratios within about 0.4 %
//   t_equivalent.R1.measured    -> near 26 Ω (the field's value)
//
//   Derive({}) -> every test "опыт 1хх не записан" … "опыт 2кз не записан",
//                 every coefficient unknown, no rows, no load checks.
#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exercise/protocol-record.h"
#include "bench/recalculation.h"
#include "bench/translation.h"

namespace twoport {

using Complex = std::complex<double>;

// A value or the reason it is not known. Exactly one of the two is set:
// a value with an empty reason, or no value with a non-empty reason.
template <class T>
struct Known {
  std::optional<T> value;
  std::string reason;

  bool known() const { return value.has_value(); }
  static Known Of(T v) { return Known{std::move(v), {}}; }
  static Known Unknown(std::string why) { return Known{std::nullopt, std::move(why)}; }
};

// The derivation's constants.
inline constexpr double kDerivationOmega = 314;  // rad/s, the bench's ω
inline constexpr double kC0Susceptance = 0.00314;  // S, b0 = ωC0 with C0 = 10 µF
// Readings are shown rounded to hundredths: each is within this of the true value.
inline constexpr double kReadingHalfStep = 0.005;
inline constexpr double kDecibelsPerNeper = 8.685889638065035;  // 20 / ln 10
inline constexpr int kDerivedDigits = 4;  // significant digits of derived values

// Reasons, verbatim, as the command line gives them; they, the units, the
// tables' titles and texts are translated where they are formed, by the
// translator in force. The ones naming a test take its name ("1хх" … "2кз";
// TestKindText).
//   NotRecordedReason(TestKind::k1xx) -> "опыт 1хх не записан"
//   NoC0RowReason(TestKind::k2kz)     -> "нет строки с C0 для опыта 2кз"
//   OnlyOtherElementsReason(TestKind::k1kz)
//     -> "опыт 1кз записан только с другими параметрами элементов"
//   NoRowWithoutC0Reason(TestKind::k2xx) -> "нет строки без C0 для опыта 2хх"
std::string NotRecordedReason(TestKind test);
std::string NoC0RowReason(TestKind test);
std::string OnlyOtherElementsReason(TestKind test);
std::string NoRowWithoutC0Reason(TestKind test);
inline constexpr char kC0ConditionFails[] =
    TWOPORT_TRANSLATABLE("twoport::Derivation", "условие b0 < 2|b| не выполнено: знак φ не определить");
inline constexpr char kAdmittancesAgree[] =
    TWOPORT_TRANSLATABLE("twoport::Derivation", "проводимости с C0 и без C0 совпадают в пределах округления");
inline constexpr char kZeroReading[] = TWOPORT_TRANSLATABLE("twoport::Derivation", "I1 или U1 равны нулю");
inline constexpr char kOtherElements[] =
    TWOPORT_TRANSLATABLE("twoport::Derivation", "другие параметры элементов");
inline constexpr char kElementsUnreadable[] =
    TWOPORT_TRANSLATABLE("twoport::Derivation", "параметры элементов не читаются");
inline constexpr char kNoRecords[] = TWOPORT_TRANSLATABLE("twoport::Derivation", "нет записей");
inline constexpr char kZeroPower[] = TWOPORT_TRANSLATABLE("twoport::Derivation", "P равна нулю");
inline constexpr char kZeroOutputReading[] =
    TWOPORT_TRANSLATABLE("twoport::Derivation", "U2 или I2 равны нулю");
inline constexpr char kZeroMeasured[] = TWOPORT_TRANSLATABLE("twoport::Derivation", "показание равно нулю");
inline constexpr char kZeroExact[] =
    TWOPORT_TRANSLATABLE("twoport::Derivation", "точное значение равно нулю");
inline constexpr char kNotFinite[] = TWOPORT_TRANSLATABLE("twoport::Derivation", "значение не конечно");
// "показание «1,2,3» не число": a label text ParseParameter rejects.
std::string UnreadableReadingReason(std::string_view label);


// The four tests in table order.
inline constexpr std::array<TestKind, 4> kFourTests{TestKind::k1xx, TestKind::k1kz, TestKind::k2xx,
                                                    TestKind::k2kz};
// 0..3 in kFourTests order. Precondition: not kUnderLoad.
std::size_t TestIndex(TestKind test);

// How the derivation used one record (table 1), in the records' order.
struct RowUse {
  TestKind test = TestKind::k1xx;
  bool same_elements = false;  // the newest record's element values
  bool used = false;           // taken by a test (as the row with or without C0) or a load check
  std::string mark;            // "" or kOtherElements (or kElementsUnreadable)
};

enum class Reactance { kInductive, kCapacitive };

// One row of table 2: a test's input impedance from the meters U1, I1, P of
// its row without C0, with the sign of φ from the row with C0.
//   z = U1/I1, cos φ = P/(U1·I1) clamped to [−1, 1], |φ| = arccos(cos φ),
//   R = z·cos φ, |X| = z·sin|φ|; y = I1/U1, |b| = y·sin|φ|.
// The sign: y with C0 smaller -> L (φ > 0), larger -> C (φ < 0); unknown when
// there is no C0 row, b0 >= 2|b|, or |y − y0| is within the bound the
// readings' rounding gives (±kReadingHalfStep on each of U1, I1 of both rows).
struct InputImpedance {
  TestKind test = TestKind::k1xx;
  std::optional<std::size_t> row;     // index into the records: the row without C0
  std::optional<std::size_t> c0_row;  // the row with C0
  Known<double> z;          // Ω
  Known<double> cos_phi;
  Known<double> abs_phi;    // degrees, 0..180
  Known<double> R;          // Ω
  Known<double> abs_X;      // Ω
  Known<double> admittance;     // I1/U1 without C0, S
  Known<double> admittance_c0;  // I1/U1 with C0, S
  Known<double> susceptance;    // |b|, S
  Known<double> power;          // P without C0, W
  Known<double> power_c0;       // P with C0, W: C0 takes no active power, so the same
  Known<Reactance> type;        // L or C; the reason when the sign is unknown
  Known<double> phi;            // degrees, signed: > 0 inductive
  Known<double> X;              // Ω, signed
  Known<Complex> Z;             // R + jX, Ω
};

// The check of the measurements: Z1хх/Z2хх = Z1кз/Z2кз.
// difference_percent = |open − short| / |short| · 100.
struct ImpedanceCheck {
  Known<Complex> open_ratio;   // Z1хх/Z2хх
  Known<Complex> short_ratio;  // Z1кз/Z2кз
  Known<double> difference_percent;
};

// A derived value beside the value it should be. For real values the
// difference is signed, (measured − exact)/|exact|·100; for complex ones it is
// |measured − exact|/|exact|·100.
template <class T>
struct Compared {
  Known<T> measured;
  Known<T> exact;
  Known<double> difference_percent;
};

// The coefficients, for reference; A and D unitless, B in Ω, C in S.
struct Abcd {
  Complex A, B, C, D;
};

// A meter check: a coefficient's modulus against the ratio of two readings of
// one test's row without C0, as the meters name them:
//   1хх |A| = U1/U2   1кз |D| = I1/I2   2хх |D| = U1/U2   2кз |A| = I1/I2
// (fed from side 2, V1 and A1 are on the network's side 2). The difference
// is signed: (meters − coefficient)/coefficient·100.
struct MeterCheck {
  TestKind test = TestKind::k1xx;
  std::string formula;          // "|A| = U1/U2"
  Known<double> coefficient;    // the modulus of the measured coefficient
  Known<double> meters;         // the ratio of the readings
  Known<double> difference_percent;
};

// Table 3. From the tests: A = √(Z1хх/(Z2хх − Z2кз)) with Re A > 0,
// B = A·Z2кз, C = A/Z1хх, D = C·Z2хх. Exact, from the newest record's
// elements: Z1 = R1 + jωL1, Z3 = R2, Z2 = −j/(ωC1·1e-6); A = 1 + Z1/Z3,
// B = Z1 + Z2 + Z1·Z2/Z3, C = 1/Z3, D = 1 + Z2/Z3.
struct Coefficients {
  Compared<Complex> A, B, C, D;
  Known<Complex> determinant;        // AD − BC of the measured ones
  Known<Complex> exact_determinant;  // of the exact ones
  std::array<MeterCheck, 4> meter_checks;  // in kFourTests order
};

// T-equivalent from the measured coefficients: Z1T = (A − 1)/C,
// Z2T = (D − 1)/C, Z3T = 1/C; R1 = Re Z1T, L1 = Im Z1T/ω (H),
// R2 = Re Z3T, C1 = 1/(ω·|Im Z2T|) in µF; each compared with the field.
struct TEquivalent {
  Known<Complex> Z1, Z2, Z3;  // Ω
  Compared<double> R1, L1, R2, C1;
};

// П-equivalent: the series branch B, the shunt B/(D − 1) at side 1 and
// B/(A − 1) at side 2 (Ω). A negative resistance is a result, not an error.
struct PiEquivalent {
  Known<Complex> series, shunt1, shunt2;
};

// Table 4. Zc1 = √(Z1хх·Z1кз), Zc2 = √(Z2хх·Z2кз) with Re > 0 (exact: from
// the exact coefficients, √(AB/(CD)) and √(DB/(CA))); g = ln(√(AD) + √(BC))
// = a + jb with Re g > 0, a in Np, b in rad.
struct DerivedParameters {
  TEquivalent t;
  PiEquivalent pi;
  Compared<Complex> Zc1, Zc2;  // Ω
  Compared<Complex> g;         // a + jb: Np, rad
};

// A calculated reading beside the meter. difference_percent is
// δ = (calculated − measured)/measured·100.
struct CheckedReading {
  Known<double> measured;
  Known<double> calculated;
  Known<double> difference_percent;
};

// Table 5: one row under load. U2 real, I2 in phase with it (Rн is a
// resistance); from side 1 U1 = A·U2 + B·I2, I1 = C·U2 + D·I2; fed from
// side 2, A and D swap. With C0 the line current adds jb0·U1. P = Re(U1·conj I1).
// η = U2·I2/P with the measured P.
struct LoadCheck {
  std::size_t row = 0;  // index into the records
  Connection connection = Connection::kDirect;
  std::int32_t rheostat = 0;  // Rн, Ω
  CheckedReading U1, I1, P;
  Known<double> efficiency;  // 0..1
};

struct Derivation {
  char separator = '.';          // the newest record's, '.' without records
  Known<Elements> elements;      // the newest record's fields, parsed
  std::vector<RowUse> rows;      // one per record
  std::array<InputImpedance, 4> impedances;  // in kFourTests order
  ImpedanceCheck impedance_check;
  Coefficients coefficients;
  DerivedParameters derived;
  std::vector<LoadCheck> load_checks;  // one per row under load, in record order;
                                       // rows with other elements carry kOtherElements
};

// Derives everything from the records, oldest first. Never throws for any
// records (unreadable texts become reasons).
Derivation Derive(std::span<const ProtocolRecord> records);

// The exact coefficients of elements (R1, R2 Ω; L1 H; C1 µF); unknown with
// kNotFinite when C1 or R2 is zero or a result is not finite.
//   {26, 0.2, 44, 90} -> A 1.591 + j1.427, B 76.51 + j6.505 Ω, C 0.02273 S, D 1 − j0.8042
Known<Abcd> ExactCoefficients(const Elements& elements);

// --- Texts: 4 significant digits, the separator given, ASCII '-' for minus.
// A value printed as "%.4g" with '.' replaced by the separator, trailing
// zeros dropped; an exponent as "E" without plus sign or leading zeros; -0
// (and anything that rounds to it) as "0"; NaN and infinities as "—".
//   FormatNumber(82.7519, ',')            -> "82,75"
//   FormatNumber(82.7519, ',', "Ом")      -> "82,75 Ом"
//   FormatNumber(-0.0, '.')               -> "0"
//   FormatNumber(123456, '.')             -> "1.235E5"
//   FormatNumber(0.000031415, ',')        -> "3,142E-5"
std::string FormatNumber(double v, char separator, std::string_view unit = {});

// modulus∠angle°, the angle in degrees in (−180, 180]. In both forms a
// part below 1e-12 of the modulus is double rounding and shows as 0.
//   FormatPolar({57.32, 59.68}, ',', "Ом") -> "82,75∠46,16° Ом"
//   FormatPolar({0, 0}, ',')               -> "0∠0°"
std::string FormatPolar(Complex z, char separator, std::string_view unit = {});

// Re + jIm, or Re - jIm for a negative imaginary part.
//   FormatRectangular({57.32, 59.68}, ',', "Ом") -> "57,32 + j59,68 Ом"
//   FormatRectangular({1, -0.80422}, '.')       -> "1 - j0.8042"
std::string FormatRectangular(Complex z, char separator, std::string_view unit = {});

// A Known<double> as FormatNumber, or "неизвестно".
inline constexpr char kUnknownText[] = TWOPORT_TRANSLATABLE("twoport::Derivation", "неизвестно");
std::string FormatKnown(const Known<double>& v, char separator, std::string_view unit = {});

// Units, as shown (UTF-8); each translated where a text is formed ("Ом" -> "Ω").
inline constexpr char kOhm[] = TWOPORT_TRANSLATABLE("twoport::Unit", "Ом");
inline constexpr char kSiemens[] = TWOPORT_TRANSLATABLE("twoport::Unit", "См");
inline constexpr char kHenry[] = TWOPORT_TRANSLATABLE("twoport::Unit", "Гн");
inline constexpr char kMicrofarad[] = TWOPORT_TRANSLATABLE("twoport::Unit", "мкФ");
inline constexpr char kVolt[] = TWOPORT_TRANSLATABLE("twoport::Unit", "В");
inline constexpr char kAmpere[] = TWOPORT_TRANSLATABLE("twoport::Unit", "А");
inline constexpr char kWatt[] = TWOPORT_TRANSLATABLE("twoport::Unit", "Вт");
inline constexpr char kNeper[] = TWOPORT_TRANSLATABLE("twoport::Unit", "Нп");
inline constexpr char kDecibel[] = TWOPORT_TRANSLATABLE("twoport::Unit", "дБ");
inline constexpr char kRadian[] = TWOPORT_TRANSLATABLE("twoport::Unit", "рад");
inline constexpr char kDegree[] = "°";
inline constexpr char kPercent[] = "%";

// --- The tables 2 to 5 as texts, for the window, the PDF and the command
// line alike. A cell is its text and, when the value is unknown, the reason
// (the text is then kUnknownText, or a partial value such as "±46,15°" for
// a φ whose sign is unknown).
struct TextCell {
  std::string text;
  std::string reason;  // empty when known
};

struct TextTable {
  std::string title;                          // "Входные сопротивления"
  std::vector<std::string> header;            // column titles with units
  std::vector<std::vector<TextCell>> rows;    // each as long as header
};

// Table 2: test, z, cos φ, φ°, R, X, type; then a row of the check
// Z1хх/Z2хх = Z1кз/Z2кз with both sides and the difference in %.
TextTable InputImpedanceTable(const Derivation& d, char separator);
// Table 3: coefficient, measured (∠ and Re + jIm), exact (∠ and Re + jIm),
// difference %; rows A, B, C, D, AD − BC, then the four meter checks.
TextTable CoefficientTable(const Derivation& d, char separator);
// Table 4: quantity, from the tests, from the elements, difference %;
// rows R1, L1, R2, C1, Z1T, Z2T, Z3T, the П-equivalent, Zc1, Zc2, g, a (Np, dB), b (rad, °).
TextTable DerivedParameterTable(const Derivation& d, char separator);
// Table 5: №, test, U1 measured / calculated / δ %, I1 …, P …, η.
TextTable LoadCheckTable(const Derivation& d, char separator);

}  // namespace twoport
