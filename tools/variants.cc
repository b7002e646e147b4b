/*
 * Draws numbered sets of element values from a seeded generator, keeps those whose tests can be
 * worked back to A, B, C and D, and writes them as text, CSV or JSON. DrawVariants makes the field
 * texts with ElementText and passes them to Completed, which computes the readings, derives the
 * coefficients and either fills in the variant or turns it down. VariantOfFields sends given texts
 * through the same step without the limit on the deviation. The writers only format what the
 * variants already hold.
 */
#include "tools/variants.h"

#include <algorithm>
#include <cmath>

#include "bench/random.h"
#include "bench/translation.h"
#include "tools/derivation-output.h"
#include "tools/protocol-key.h"
#include "tools/readings-output.h"

namespace twoport {

namespace {

// Names and units are parallel arrays: their index also runs over a variant's readings, its fields
// and the result of Parts, so reordering one means reordering the others.
constexpr std::array<const char*, kReadingCount> kReadingNames = {"U1", "I1", "U2", "I2", "P"};
constexpr std::array<const char*, kReadingCount> kReadingUnits = {kVolt, kAmpere, kVolt, kAmpere, kWatt};
constexpr std::array<const char*, kFieldCount> kFieldNames = {"R1", "L1", "R", "C1"};
constexpr std::array<const char*, kFieldCount> kFieldUnits = {kOhm, kHenry, kOhm, kMicrofarad};
constexpr std::array<const char*, 4> kCoefficientNames = {"A", "B", "C", "D"};
constexpr std::array<const char*, 4> kCoefficientUnits = {"", kOhm, kSiemens, ""};
// The variants' rheostat: the four tests do not depend on it.
constexpr std::int32_t kVariantRheostat = kInitialRheostat;

std::array<Complex, 4> Parts(const Abcd& k) { return {k.A, k.B, k.C, k.D}; }

// A sign is known in every test, and with it every coefficient.
bool Unambiguous(const Derivation& d) {
  for (const InputImpedance& z : d.impedances)
    if (!z.type.known()) return false;
  const Coefficients& k = d.coefficients;
  // Completed dereferences the measured values without a further test, so each has to be known
  // here.
  return k.A.measured.known() && k.B.measured.known() && k.C.measured.known() && k.D.measured.known() &&
         k.A.exact.known();
}

// The deviation of a derivation's coefficients, when they are known.
std::optional<double> WorstOf(const Derivation& d) {
  // Signs are dropped: differences of -1.2, 0.3, 0.9 and -0.4 give 1.2. One unknown difference
  // makes the whole result unknown, since the maximum of the rest could be too low.
  double worst = 0;
  const Coefficients& k = d.coefficients;
  for (const Compared<Complex>* c : {&k.A, &k.B, &k.C, &k.D}) {
    if (!c->difference_percent.known()) return std::nullopt;
    worst = std::max(worst, std::abs(*c->difference_percent.value));
  }
  return worst;
}

void WriteText(const std::vector<Variant>& variants, std::uint64_t seed, std::int32_t voltage, char separator,
               std::ostream& out) {
  const auto unit = [](const char* name) { return Translated("twoport::Unit", name); };
  out << Substituted(Translated("twoport::Readings", "Варианты: %1, зерно %2; показания опытов без C0 при U1 = %3 %4"),
                     {std::to_string(variants.size()), std::to_string(seed), std::to_string(voltage), unit(kVolt)})
      << "\n";
  for (const Variant& v : variants) {
    out << "\n" << Substituted(Translated("twoport::Readings", "Вариант %1:"), {std::to_string(v.n)});
    for (std::size_t f = 0; f < kFieldCount; ++f)
      out << (f ? ", " : " ") << kFieldNames[f] << " = " << v.fields[f] << " " << unit(kFieldUnits[f]);
    out << "\n";
    for (std::size_t t = 0; t < kFourTests.size(); ++t) {
      out << "  " << TestKindName(kFourTests[t]) << ":";
      for (std::size_t r = 0; r < kReadingCount; ++r)
        out << (r ? ", " : " ") << kReadingNames[r] << " = " << v.readings[t][r] << " " << unit(kReadingUnits[r]);
      out << "\n";
    }
    const auto exact = Parts(v.exact), measured = Parts(v.measured);
    for (std::size_t c = 0; c < exact.size(); ++c)
      out << "  " << kCoefficientNames[c] << " = " << FormatRectangular(exact[c], separator, kCoefficientUnits[c])
          << " "
          << Substituted(Translated("twoport::Readings", "(по показаниям %1)"),
                         {FormatRectangular(measured[c], separator, kCoefficientUnits[c])})
          << "\n";
    // The deviation belongs to kConditionVoltage, whatever voltage the readings above were taken
    // at, so the sentence names its own voltage.
    out << "  "
        << Substituted(Translated("twoport::Readings", "наибольшее отклонение A, B, C, D по показаниям при %1 В: %2 %"),
                       {std::to_string(kConditionVoltage), FormatNumber(v.worst_percent, separator)})
        << "\n";
  }
}

// Header and rows come from separate loops that must keep one order: n, 4 fields, 5 readings for
// each of 4 tests, 8 exact and 8 measured parts and the deviation, 42 columns in all. Seed and
// voltage are not written, unlike in the other two formats.
void WriteCsv(const std::vector<Variant>& variants, char separator, std::ostream& out) {
  out << "n";
  for (const char* name : kFieldNames) out << "," << name;
  for (TestKind test : kFourTests)
    for (const char* name : kReadingNames) out << "," << TestKindName(test) << "_" << name;
  for (const char* kind : {"", "_measured"})
    for (const char* name : kCoefficientNames) out << "," << name << kind << "_re," << name << kind << "_im";
  out << ",worst_percent\r\n";
  for (const Variant& v : variants) {
    out << v.n;
    for (const std::string& field : v.fields) out << "," << CsvField(field);
    for (const auto& readings : v.readings)
      for (const std::string& label : readings) out << "," << CsvField(label);
    // With a decimal comma in force these numbers contain the cell delimiter, so they need
    // CsvField's quoting.
    for (Complex z : Parts(v.exact))
      out << "," << CsvField(FullPrecision(z.real(), separator)) << "," << CsvField(FullPrecision(z.imag(), separator));
    for (Complex z : Parts(v.measured))
      out << "," << CsvField(FormatNumber(z.real(), separator)) << "," << CsvField(FormatNumber(z.imag(), separator));
    out << "," << CsvField(FormatNumber(v.worst_percent, separator)) << "\r\n";
  }
}

// The exact coefficients at full precision; the measured ones, from
// rounded readings and the library's square root and arc cosine, with the
// digits they have, which every machine gives alike.
std::string JsonAbcd(const Abcd& k, bool measured) {
  const auto parts = Parts(k);
  std::string json = "{";
  for (std::size_t c = 0; c < parts.size(); ++c) {
    json += (c ? ", " : "") + JsonString(kCoefficientNames[c]) + ": ";
    // The point is fixed here, as a decimal comma would break a JSON number.
    json += measured ? "{\"re\": " + FormatNumber(parts[c].real(), '.') +
                           ", \"im\": " + FormatNumber(parts[c].imag(), '.') + "}"
                     : JsonComplex(parts[c]);
  }
  return json + "}";
}

void WriteJson(const std::vector<Variant>& variants, std::uint64_t seed, std::int32_t voltage, std::ostream& out) {
  out << "{\n  \"seed\": " << seed << ",\n  \"u1\": " << voltage << ",\n  \"c0\": false,\n  \"variants\": [";
  for (std::size_t i = 0; i < variants.size(); ++i) {
    const Variant& v = variants[i];
    out << (i ? ",\n    " : "\n    ") << "{\"n\": " << v.n << ", \"elements\": {";
    // Elements and readings are texts that may hold a decimal comma, so they go out as JSON
    // strings, not numbers.
    for (std::size_t f = 0; f < kFieldCount; ++f)
      out << (f ? ", " : "") << JsonString(kFieldNames[f]) << ": " << JsonString(v.fields[f]);
    out << "}, \"tests\": [";
    for (std::size_t t = 0; t < kFourTests.size(); ++t) {
      out << (t ? ", " : "") << "{\"test\": " << JsonString(std::string(TestKindName(kFourTests[t])));
      for (std::size_t r = 0; r < kReadingCount; ++r)
        out << ", " << JsonString(kReadingNames[r]) << ": " << JsonString(v.readings[t][r]);
      out << "}";
    }
    out << "], \"exact\": " << JsonAbcd(v.exact, false) << ", \"measured\": " << JsonAbcd(v.measured, true)
        << ", \"worst_percent\": " << FormatNumber(v.worst_percent, '.') << "}";
  }
  // An empty list is closed on the same line, as [].
  out << (variants.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

}  // namespace

// Judges the elements at kConditionVoltage, not at the voltage the variants are printed for. Gives
// nothing when the recalculation fails or a difference is unknown.
std::optional<double> WorstDeviation(const std::array<std::string, kFieldCount>& fields, char separator) {
  const KeyRows key = KeyRecords({fields[0], fields[1], fields[2], fields[3]}, kConditionVoltage, kVariantRheostat,
                                 separator, /*under_load=*/false);
  if (key.error) return std::nullopt;
  return WorstOf(Derive(key.records));
}

// Writes units / 10^decimals without floating point, so nothing is rounded. With two decimals, 5
// is padded to 005 and becomes 0.05, and 150 becomes 1.5. Expects units of zero or more, as the
// padding would land in front of a minus sign.
std::string ElementText(std::int64_t units, int decimals, char separator) {
  std::string digits = std::to_string(units);
  // Whole numbers leave here, since the stripping below would turn 100 into 1.
  if (decimals == 0) return digits;
  if (digits.size() <= static_cast<std::size_t>(decimals))
    digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
  // The separator stops the stripping, which protects the zeros of the whole part: 2000 with two
  // decimals goes from 20.00 to "20." and then to 20.
  std::string text = digits.substr(0, digits.size() - decimals) + separator + digits.substr(digits.size() - decimals);
  while (text.back() == '0') text.pop_back();
  if (text.back() == separator) text.pop_back();
  return text;
}

namespace {

// The variant of fields already in `v`, or false.
bool Completed(Variant& v, std::int32_t voltage, char separator, bool judged) {
  // `v` is changed only after every test below has passed, so a false return leaves it as it was.
  const KeyRows key = KeyRecords({v.fields[0], v.fields[1], v.fields[2], v.fields[3]}, voltage, kVariantRheostat,
                                 separator, /*under_load=*/false);
  if (key.error) return false;
  const Derivation d = Derive(key.records);
  if (!Unambiguous(d)) return false;
  // At kConditionVoltage the derivation just made already holds the deviation; for another voltage
  // a second key is computed.
  const std::optional<double> worst = voltage == kConditionVoltage ? WorstOf(d) : WorstDeviation(v.fields, separator);
  // An unknown deviation always rejects the set; one above the limit does so only when `judged`.
  if (!worst || (judged && *worst > kMaxDeviationPercent)) return false;
  v.worst_percent = *worst;
  // The records come in pairs, the one without C0 first, so tests 0 to 3 read records 0, 2, 4 and
  // 6.
  for (std::size_t t = 0; t < kFourTests.size(); ++t) v.readings[t] = key.records[2 * t].labels;  // without C0
  const Coefficients& k = d.coefficients;
  v.exact = {*k.A.exact.value, *k.B.exact.value, *k.C.exact.value, *k.D.exact.value};
  v.measured = {*k.A.measured.value, *k.B.measured.value, *k.C.measured.value, *k.D.measured.value};
  return true;
}

}  // namespace

std::optional<Variant> VariantOfFields(const std::array<std::string, kFieldCount>& fields, std::size_t n,
                                       std::int32_t voltage, char separator) {
  Variant v;
  v.n = n;
  v.fields = fields;
  // A set beyond the limit is still returned, with its deviation in worst_percent for the caller
  // to see.
  if (!Completed(v, voltage, separator, /*judged=*/false)) return std::nullopt;
  return v;
}

std::vector<Variant> DrawVariants(std::int32_t count, std::uint64_t seed, std::int32_t voltage, char separator) {
  // One generator serves the whole run, rejected attempts included, so each variant depends on the
  // draws before it. With the same seed, voltage and separator, the first 10 of 20 variants are
  // those of a run for 10.
  SplitMixGenerator random(seed);
  std::vector<Variant> variants;
  variants.reserve(static_cast<std::size_t>(count));
  for (std::int32_t n = 1; n <= count; ++n) {
    bool found = false;
    for (int attempt = 0; attempt < kMaxDrawsPerVariant && !found; ++attempt) {
      Variant v;
      v.n = static_cast<std::size_t>(n);
      for (std::size_t f = 0; f < kFieldCount; ++f) {
        const ElementRange& range = kVariantRanges[f];
        // Ranges count in units of the last decimal place. Integer division keeps the top inside
        // the range: 10 to 52 in steps of 5 would give 8 steps, so at most 50. Drawing the
        // multiplier keeps the values on the step grid.
        const std::int64_t steps = (range.highest - range.lowest) / range.step;
        v.fields[f] = ElementText(range.lowest + range.step * DrawBetween(random, 0, steps), range.decimals, separator);
      }
      // A rejected set costs one attempt, and the same n is tried again with fresh values, so the
      // numbering has no gaps.
      if (!Completed(v, voltage, separator, /*judged=*/true)) continue;
      variants.push_back(std::move(v));
      found = true;
    }
    // Giving up discards the variants already found: the caller gets the full count or an
    // exception.
    if (!found)
      throw VariantsError(
          Substituted(Translated("twoport::Readings",
                                 "за %1 наборов подряд для варианта %2 опыт с C0 ни разу не определил знак φ во всех "
                                 "четырёх опытах при U1 = %3 В с A, B, C, D по показаниям в пределах %4 % от точных"),
                      {std::to_string(kMaxDrawsPerVariant), std::to_string(n), std::to_string(voltage),
                       FormatNumber(kMaxDeviationPercent, separator)}));
  }
  return variants;
}

void WriteVariants(const std::vector<Variant>& variants, std::uint64_t seed, std::int32_t voltage, char separator,
                   OutputFormat format, std::ostream& out) {
  switch (format) {
    case OutputFormat::kText:
      WriteText(variants, seed, voltage, separator, out);
      break;
    case OutputFormat::kCsv:
      WriteCsv(variants, separator, out);
      break;
    case OutputFormat::kJson:
      WriteJson(variants, seed, voltage, out);
      break;
  }
}

}  // namespace twoport
