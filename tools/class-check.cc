/*
 * Judges a set of handed-in protocols together and reports on them as text, CSV or JSON.
 * ProtocolPaths turns folders into a list of files; CheckClass reads and checks each one by
 * itself, then compares them with one another for shared rows and for variants handed in twice.
 * The checks only append reasons to a file's verdict, and the reasons decide between accepted and
 * not accepted in a last pass. The result keeps a pointer to the assignment sheet and indices into
 * it, so the sheet must outlive the result and keep its order.
 */
#include "tools/class-check.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <numeric>
#include <set>

#include "bench/initial-state.h"
#include "bench/parse-parameter.h"
#include "bench/translation.h"
#include "exercise/derivation.h"
#include "exercise/protocol-file.h"
#include "tools/assignment-check.h"
#include "tools/header-output.h"
#include "tools/person-names.h"
#include "tools/protocol-key.h"
#include "tools/readings-output.h"
#include "tools/teacher-modes.h"

namespace twoport {

namespace {

constexpr int kExitAccepted = 0;

// The name must be longer than the extension, so "a.CSV" is a protocol's name and a bare ".csv" is
// not. That test also keeps the substr below within the string.
bool IsProtocolName(const std::string& name) {
  constexpr std::string_view kExtension = ".csv";
  if (name.size() <= kExtension.size()) return false;
  std::string end = name.substr(name.size() - kExtension.size());
  // The unsigned char matters: names may hold UTF-8 bytes, and std::tolower is undefined for
  // negative values other than EOF.
  std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
  return end == kExtension;
}

// The entries of a folder, sorted, "." and ".." left out; nothing when it
// cannot be listed.
std::optional<std::vector<std::string>> Entries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  // readdir promises no order. Sorting makes the order of the files, and with it the numbers of
  // the copy groups, the same on every run over the same folder.
  std::sort(names.begin(), names.end());
  return names;
}

// lstat looks at the link itself where stat would follow it. A path that cannot be looked at
// counts as no link and is left for the reader to report.
bool IsLink(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// A sheet.csv of --assign, told by its first line.
bool IsAssignmentSheet(const std::string& path) {
  constexpr std::size_t kLookedAt = 64;
  try {
    return LooksLikeAssignmentSheet(ReadRegularFile(path, kLookedAt));
  } catch (const ProtocolReadError&) {
    return false;  // the protocol's reader says why
  }
}

// These stay source texts here: the checks translate them when a reason is made, and
// FixedReasonSources hands out the same constants.
constexpr const char* kNoRows = TWOPORT_TRANSLATABLE("twoport::Readings", "в протоколе нет измерений");
constexpr const char* kNoLoadRowAtAll = TWOPORT_TRANSLATABLE("twoport::Readings", "нет опыта под нагрузкой");
constexpr const char* kNoUsableLoadRow = TWOPORT_TRANSLATABLE(
    "twoport::Readings", "нет строки под нагрузкой с 0 < Rн < ∞ и I2 > 0, по которой проверяется нагрузка");

// The reasons of a read protocol beyond its rows: the tests it lacks.
std::vector<VerdictReason> MissingTests(const std::vector<ProtocolRecord>& records) {
  std::vector<VerdictReason> missing;
  // An empty protocol gets this one reason instead of eight missing tests, four kinds each without
  // and with C0.
  if (records.empty()) return {{"no_rows", Translated("twoport::Readings", kNoRows)}};
  for (const TestKind test : kFourTests) {
    for (const bool c0 : {false, true}) {
      // A row taken with the source off does not count as the test. Whether its readings are
      // consistent is not asked here; CheckOne reports that from the row verdicts.
      const bool found = std::any_of(records.begin(), records.end(), [&](const ProtocolRecord& r) {
        return TestOf(r) == test && r.c0 == c0 && r.power_on;
      });
      if (!found)
        missing.push_back({"missing_test", Substituted(c0 ? Translated("twoport::Readings", "нет опыта %1 с C0")
                                                          : Translated("twoport::Readings", "нет опыта %1 без C0"),
                                                       {TestKindText(test)})});
    }
  }
  return missing;
}

// A row under load that the check under load can use: the source on, a
// resistance between the short circuit and the open load, a current.
bool IsLoadRow(const ProtocolRecord& r, const RowVerdict& verdict) {
  if (TestOf(r) != TestKind::kUnderLoad || !r.power_on || !verdict.consistent) return false;
  if (r.rheostat <= 0 || r.rheostat >= kOpenCircuitResistance) return false;
  const Known<Readings> readings = ReadingsOf(r);
  return readings.known() && readings.value->I2 > 0;
}

// Looks for one usable row and stops at the first. If there is none, `any` tells a protocol with
// no row under load from one whose load rows are unusable; both share the code "no_load_row".
// `rows` must run parallel to `records`, as VerifyRecords is given the same records in CheckOne.
std::optional<VerdictReason> LoadReason(const std::vector<ProtocolRecord>& records,
                                        const std::vector<RowVerdict>& rows) {
  bool any = false;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (IsLoadRow(records[i], rows[i])) return std::nullopt;
    any = any || TestOf(records[i]) == TestKind::kUnderLoad;
  }
  return VerdictReason{"no_load_row", Translated("twoport::Readings", any ? kNoUsableLoadRow : kNoLoadRowAtAll)};
}

// The element sets of the rows, each with its first row and count.
struct ElementSet {
  std::size_t first = 0, count = 0;
};
std::vector<ElementSet> ElementSets(const std::vector<ProtocolRecord>& records) {
  // `sets` and `values` grow together, so an index found in one is valid in the other. Rows with
  // elements X, X, Y, X give {first 0, count 3} and {first 2, count 1}.
  std::vector<ElementSet> sets;
  std::vector<std::optional<Elements>> values;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Known<Elements> e = ElementsOf(records[i]);
    const auto same = [&](const std::optional<Elements>& v) {
      // Rows whose elements are unknown match one another and so form a single set of their own,
      // apart from the rows with known elements.
      if (!e.known() || !v) return !e.known() && !v;
      return v->R1 == e.value->R1 && v->L1 == e.value->L1 && v->R2 == e.value->R2 && v->C1 == e.value->C1;
    };
    const auto found = std::find_if(values.begin(), values.end(), same);
    if (found == values.end()) {
      values.push_back(e.value);
      sets.push_back({i, 1});
    } else {
      ++sets[static_cast<std::size_t>(found - values.begin())].count;
    }
  }
  return sets;
}

std::string FieldsText(const ProtocolRecord& r) {
  return EscapedControls("R1 = " + r.fields[0] + ", L1 = " + r.fields[1] + ", R = " + r.fields[2] +
                         ", C1 = " + r.fields[3]);
}

// The quantities of the exercise's tables that the derivation leaves
// unknown, by name, and the first one's reason.
std::vector<std::string> Underivable(const Derivation& d, std::string& reason) {
  std::vector<std::string> names;
  // One name may stand for several quantities, such as the three impedances of an equivalent
  // circuit. The fold stores the reason of the first unknown one and skips the rest, so the name
  // is listed once.
  const auto check = [&](const std::string& name, const auto&... quantities) {
    std::optional<std::string> why;
    ((why || quantities.known() ? void() : void(why = quantities.reason)), ...);
    if (!why) return;
    // Only the first name listed sets `reason`; it stays untouched when everything is known, so
    // callers look at the returned list and not at the text.
    if (names.empty()) reason = *why;
    names.push_back(name);
  };
  for (std::size_t i = 0; i < kFourTests.size(); ++i) check("Z" + TestKindText(kFourTests[i]), d.impedances[i].Z);
  const Coefficients& k = d.coefficients;
  check("A", k.A.measured);
  check("B", k.B.measured);
  check("C", k.C.measured);
  check("D", k.D.measured);
  check(Translated("twoport::Readings", "Т-схема"), d.derived.t.Z1, d.derived.t.Z2, d.derived.t.Z3);
  check(Translated("twoport::Readings", "П-схема"), d.derived.pi.series, d.derived.pi.shunt1, d.derived.pi.shunt2);
  check("Zc1", d.derived.Zc1.measured);
  check("Zc2", d.derived.Zc2.measured);
  check("g", d.derived.g.measured);
  return names;
}

std::string Joined(const std::vector<std::string>& parts, const char* glue = ", ") {
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : glue) + part;
  return joined;
}

// The lowest voltage at which the key of these elements gives every table,
// the signs told by C0; nothing when none up to the slider's top does.
std::optional<std::int32_t> LowestWorkingVoltage(const ProtocolRecord& r) {
  // The class server checks hand-ins on several threads at once.
  static std::mutex guard;
  // Keyed by the texts of the fields. An empty value is remembered too, so a set of elements for
  // which no voltage works is searched once and not again for each file that has it.
  static std::map<std::array<std::string, kFieldCount>, std::optional<std::int32_t>> known;
  {
    // The lock covers the lookup and, further down, the insertion, but not the long search between
    // them. Two threads may therefore search for the same elements at once; emplace then keeps the
    // entry that came first.
    const std::lock_guard lock(guard);
    if (const auto found = known.find(r.fields); found != known.end()) return found->second;
  }
  std::optional<std::int32_t> lowest;
  // Going up from 1 makes the first voltage that works the lowest. Each step builds the key's rows
  // for that voltage and derives from them, which is why the result is cached.
  for (std::int32_t v = 1; v <= kMaxSliderPosition; ++v) {
    const KeyRows key = KeyRecords({r.fields[0], r.fields[1], r.fields[2], r.fields[3]}, v, kInitialRheostat,
                                   r.separator, /*under_load=*/false);
    // If no key can be made from these fields the search ends without a voltage, and that outcome
    // is cached like any other.
    if (key.error) break;
    std::string why;
    if (Underivable(Derive(key.records), why).empty()) {
      lowest = v;
      break;
    }
  }
  const std::lock_guard lock(guard);
  known.emplace(r.fields, lowest);
  return lowest;
}

// Expects a protocol with the four tests present, without and with C0, and a single set of
// elements; CheckOne sees to both. `records` must not be empty, since its last row supplies the
// elements for the voltage search.
std::optional<VerdictReason> DerivationReason(const std::vector<ProtocolRecord>& records, const HandSigns& signs) {
  const Derivation d = Derive(records, signs);
  std::string why;
  const std::vector<std::string> names = Underivable(d, why);
  if (names.empty()) return std::nullopt;
  std::string text = Substituted(Translated("twoport::Readings", "не выводится %1: %2"), {Joined(names), why});
  // Only the rows the derivation picked count, the plain row and the C0 row of each test. With
  // picked rows at 10 V and 6 V this becomes 6; if the elements need 8 V, the advice names both.
  // If they need 5 V, the voltage is not to blame and nothing is added.
  std::int32_t lowest_used = kMaxSliderPosition;
  for (const InputImpedance& z : d.impedances)
    for (const std::optional<std::size_t> row : {z.row, z.c0_row})
      if (row) lowest_used = std::min(lowest_used, records[*row].voltage);
  const std::optional<std::int32_t> works = LowestWorkingVoltage(records.back());
  if (works && *works > lowest_used)
    text +=
        Substituted(Translated("twoport::Readings",
                               "; опыты записаны при U1 = %1 В, а для этих значений элементов нужно не меньше %2 В"),
                    {std::to_string(lowest_used), std::to_string(*works)});
  else if (!works)
    text += Translated("twoport::Readings", "; опыт с C0 не определяет знак ни при каком U1: знак φ задаётся вручную");
  return VerdictReason{"not_derivable", text};
}

// A sign set by hand that is not the network's: the exact input impedances
// of the elements tell.
std::vector<VerdictReason> HandSignReasons(const std::vector<ProtocolRecord>& records, const HandSigns& signs) {
  std::vector<VerdictReason> reasons;
  // With no sign set by hand there is nothing to contradict, so the derivation is spared.
  if (records.empty() || signs == HandSigns{}) return reasons;
  const Derivation d = Derive(records, signs);
  if (!d.elements.known()) return reasons;
  const Known<Abcd> exact = ExactCoefficients(*d.elements.value);
  if (!exact.known()) return reasons;
  const Abcd& k = *exact.value;
  // The input impedances in the order of kFourTests and d.impedances, which the loop below indexes
  // alike. From U1 = A·U2 + B·I2 and I1 = C·U2 + D·I2 they are A/C with the output open and B/D
  // with it shorted, then D/C and B/A for the reversed network.
  const std::array<Complex, 4> z = {k.A / k.C, k.B / k.D, k.D / k.C, k.B / k.A};
  for (std::size_t i = 0; i < kFourTests.size(); ++i) {
    const InputImpedance& input = d.impedances[i];
    // A purely resistive input has no sign to get wrong, so a zero imaginary part is passed over,
    // as are tests whose sign was not set by hand.
    if (!input.sign_by_hand || !input.type.known() || z[i].imag() == 0) continue;
    // An exact impedance of 50 − 20j is capacitive, so a test marked inductive by hand is
    // reported.
    const Reactance truth = z[i].imag() > 0 ? Reactance::kInductive : Reactance::kCapacitive;
    if (*input.type.value != truth)
      reasons.push_back({"wrong_hand_sign",
                         Substituted(Translated("twoport::Readings", "знак φ опыта %1 задан вручную неверно: вход %2"),
                                     {TestKindText(kFourTests[i]),
                                      truth == Reactance::kInductive ? Translated("twoport::Readings", "индуктивный")
                                                                     : Translated("twoport::Readings", "ёмкостный")})});
  }
  return reasons;
}

std::string RowReason(const RowVerdict& v) {
  std::string reason =
      Substituted(Translated("twoport::Readings", "строка №%1 (%2): "), {std::to_string(v.n), RowName(v.record)});
  // A row's own reason takes the place of the list of differences; the two are not combined.
  if (!v.reason.empty()) return reason + v.reason;
  for (std::size_t i = 0; i < v.differences.size(); ++i) reason += (i ? "; " : "") + DifferenceText(v.differences[i]);
  return reason;
}

// A row of the four tests as two copies share it: its state and readings,
// the decimal mark aside.
std::string RowKey(const ProtocolRecord& r) {
  // A direct row with the short circuit and the source on, without C0 or load, at 10 V and 100 on
  // the rheostat starts "d0011|10|100|", followed by the fields and labels. The bars keep
  // neighbouring numbers apart: "|1|12" is not "|11|2".
  std::string key;
  key += r.connection == Connection::kDirect ? 'd' : 'r';
  key += r.c0 ? '1' : '0';
  key += r.load ? '1' : '0';
  key += r.short_circuit ? '1' : '0';
  key += r.power_on ? '1' : '0';
  key += "|" + std::to_string(r.voltage) + "|" + std::to_string(r.rheostat);
  for (const std::string& text : r.fields) key += "|" + text;
  for (const std::string& label : r.labels) key += "|" + label;
  // Done on the finished key, so that a copy with "0,5" changed to "0.5" still matches its source.
  std::replace(key.begin(), key.end(), ',', '.');
  return key;
}

// The root of i's set, halving the path on the way: each step hangs i on its grandparent and moves
// there. With 3 under 2, 2 under 1 and 1 under 0, Find(3) hangs 3 on 1, goes on to 1 and returns
// 0. `parent` changes, but no element changes its set.
std::size_t Find(std::vector<std::size_t>& parent, std::size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

// Reads a protocol into the verdict, or says why it cannot be read; the
// student's calculation into `student`.
bool Read(const ClassFile& file, FileVerdict& v, StudentCalculation& student) {
  // Returns false so that a failing path can mark the file, record why and leave in one statement.
  const auto unreadable = [&](const char* code, std::string text) {
    v.kind = FileVerdictKind::kUnreadable;
    v.reasons.push_back({code, std::move(text)});
    return false;
  };
  if (file.link)
    return unreadable("link", Translated("twoport::Readings",
                                         "символическая ссылка: в каталоге проверяются только обычные файлы, ссылка не "
                                         "читается"));
  try {
    ProtocolDocument document = ReadProtocolDocumentFile(file.path);
    v.header = std::move(document.header);
    v.signs = document.signs;
    v.records = std::move(document.records);
    student = std::move(document.calculation);
    // A damaged calculation section does not make the protocol unreadable: its rows still get
    // checked, but the reason recorded here keeps the file from being accepted.
    if (!document.calculation_problem.empty())
      v.reasons.push_back(
          {"calculation_damaged", Substituted(Translated("twoport::Readings", "раздел расчёта повреждён: %1"),
                                              {document.calculation_problem})});
    return true;
  } catch (const ProtocolReadError& error) {
    // The message begins with the file's name, which the summary shows apart.
    const std::string what = error.what(), named = EscapedControls(file.path) + ": ";
    // The name is cut only when the message really starts with it, in the escaped form; otherwise
    // the message is kept whole.
    return unreadable(dynamic_cast<const NotAProtocolError*>(&error) != nullptr ? "not_a_protocol" : "unreadable",
                      what.starts_with(named) ? what.substr(named.size()) : what);
  }
}

// Appends its reasons in the order the reports print them: rows, element sets, missing tests,
// load, derivation, hand-set signs, sheet. Read must have filled the records, the header and the
// signs before.
void CheckOne(FileVerdict& v, const std::vector<Assignment>* sheet) {
  v.rows = VerifyRecords(v.records);
  for (const RowVerdict& row : v.rows)
    if (!row.consistent) v.reasons.push_back({"row_not_bench", RowReason(row)});
  std::vector<VerdictReason> missing = MissingTests(v.records);
  const std::vector<ElementSet> sets = ElementSets(v.records);
  if (sets.size() > 1) {
    std::vector<std::string> named;
    named.reserve(sets.size());
    for (const ElementSet& set : sets)
      named.push_back(Substituted(Translated("twoport::Readings", "%1 (строк %2)"),
                                  {FieldsText(v.records[set.first]), std::to_string(set.count)}));
    v.reasons.push_back(
        {"element_sets",
         Substituted(Translated("twoport::Readings", "строки разных наборов элементов: %1"), {Joined(named, "; ")})});
  }
  const bool complete = missing.empty();
  for (VerdictReason& reason : missing) v.reasons.push_back(std::move(reason));
  // Without rows MissingTests has already said "no_rows", and a missing load row would only repeat
  // it.
  if (!v.records.empty()) {
    if (const auto load = LoadReason(v.records, v.rows)) v.reasons.push_back(*load);
  }
  // With a test missing or elements mixed, the derivation would fail as a consequence of what is
  // already reported, so it is tried only on a complete protocol of one set.
  if (complete && sets.size() == 1) {
    if (const auto derivation = DerivationReason(v.records, v.signs)) v.reasons.push_back(*derivation);
    for (VerdictReason& reason : HandSignReasons(v.records, v.signs)) v.reasons.push_back(std::move(reason));
  }
  if (sheet != nullptr) {
    SheetMatch match = MatchSheet(*sheet, v.header, v.records);
    v.sheet_row = match.row;
    for (VerdictReason& reason : match.reasons) v.reasons.push_back(std::move(reason));
    // Notes are shown beside the verdict but do not influence it; CheckClass looks at the reasons
    // alone.
    v.notes = std::move(match.notes);
  }
}

// Whether the file's values are its student's own by the sheet.
bool Own(const FileVerdict& v) {
  // Being matched to a row of the sheet is not enough: the reasons listed here dispute the match.
  // Other reasons, such as an inconsistent row, leave the file its student's own and still able to
  // be the owner of a copy group.
  if (!v.sheet_row) return false;
  return std::none_of(v.reasons.begin(), v.reasons.end(), [](const VerdictReason& r) {
    return r.code == "other_values" || r.code == "variant_mismatch" || r.code == "not_in_sheet" ||
           r.code == "no_student" || r.code == "removed_student" || r.code == "ambiguous_name";
  });
}

// Joins files that share at least one row of the four tests, using a union-find over file indices.
// Sharing carries over: if A shares a row with B and B another with C, all three form one group
// even when A and C have none in common.
void GroupCopies(ClassVerdicts& result) {
  std::vector<FileVerdict>& files = result.files;
  std::vector<std::size_t> parent(files.size());
  std::iota(parent.begin(), parent.end(), 0);
  std::map<std::string, std::size_t> first_with;
  for (std::size_t i = 0; i < files.size(); ++i)
    for (const ProtocolRecord& r : files[i].records) {
      // Rows under load take no part in the comparison, so two files alike only in those are not
      // joined.
      if (TestOf(r) == TestKind::kUnderLoad) continue;
      const auto [at, fresh] = first_with.try_emplace(RowKey(r), i);
      // at->second is the first file that had this row. A row repeated within one file finds the
      // file itself, and the join then changes nothing.
      if (!fresh) parent[Find(parent, i)] = Find(parent, at->second);
    }
  std::map<std::size_t, std::vector<std::size_t>> components;
  // Files without records, such as unreadable or skipped ones, are left out. Indices are added in
  // rising order, so each member list is sorted.
  for (std::size_t i = 0; i < files.size(); ++i)
    if (!files[i].records.empty()) components[Find(parent, i)].push_back(i);
  std::vector<std::vector<std::size_t>> groups;
  for (auto& [root, members] : components)
    if (members.size() > 1) groups.push_back(std::move(members));
  // The map is ordered by root, and a root need not be the lowest member: if file 2 shares a row
  // with 0 and then one with 1, the root of all three is 1. Sorting by members numbers the groups
  // by their first file.
  std::sort(groups.begin(), groups.end());
  for (std::vector<std::size_t>& members : groups) {
    CopyGroup group{.files = std::move(members), .owner = std::nullopt};
    const std::size_t number = result.groups.size();
    if (result.sheet != nullptr) {
      std::vector<std::size_t> own;
      for (const std::size_t i : group.files)
        if (Own(files[i])) own.push_back(i);
      // Exactly one member with a claim of its own becomes the owner. With none or several the
      // sheet cannot tell whose work it is, and the group stays without an owner.
      if (own.size() == 1) group.owner = own.front();
    }
    for (const std::size_t i : group.files) {
      files[i].copy_group = number;
      // The owner gets no reason and can still be accepted. An empty owner equals no index, so in
      // a group without one each member is given the "copy" reason below.
      if (group.owner == i) continue;
      if (group.owner) {
        const FileVerdict& owner = files[*group.owner];
        files[i].reasons.push_back(
            {"copy_of_owner",
             Substituted(Translated("twoport::Readings", "та же работа, что у студента %1 в %2 (группа копий %3)"),
                         {StudentText((*result.sheet)[*owner.sheet_row]), EscapedControls(owner.path),
                          std::to_string(number + 1)})});
      } else {
        files[i].reasons.push_back(
            {"copy", Substituted(Translated("twoport::Readings",
                                            "одна работа в нескольких файлах (группа копий %1, файлов %2)"),
                                 {std::to_string(number + 1), std::to_string(group.files.size())})});
      }
    }
    result.groups.push_back(std::move(group));
  }
}

// One variant a student: two protocols that are one row's work are both named.
void OneProtocolAVariant(ClassVerdicts& result) {
  // Needs the copy groups, so it runs after GroupCopies. Files are collected by the sheet row they
  // matched, and a row with a single file is left alone.
  std::map<std::size_t, std::vector<std::size_t>> by_row;
  for (std::size_t i = 0; i < result.files.size(); ++i)
    if (result.files[i].sheet_row) by_row[*result.files[i].sheet_row].push_back(i);
  for (const auto& [row, files] : by_row) {
    if (files.size() < 2) continue;
    const CopyGroup* group =
        result.files[files.front()].copy_group ? &result.groups[*result.files[files.front()].copy_group] : nullptr;
    for (const std::size_t i : files) {
      if (group != nullptr && group->owner == i) continue;  // the others are told as its copies
      // Names one other file of the same row: the first, or the second when this file is the
      // first.
      const std::size_t other = files.front() == i ? files[1] : files.front();
      std::string text =
          Substituted(Translated("twoport::Readings", "вариант %1 сдан и в %2"),
                      {std::to_string((*result.sheet)[row].variant), EscapedControls(result.files[other].path)});
      // This file and the one named are taken off the count: with four files on a row, the text
      // names one and adds two more.
      if (files.size() > 2)
        text += Substituted(Translated("twoport::Readings", " (и ещё в %1)"), {std::to_string(files.size() - 2)});
      result.files[i].reasons.push_back({"variant_twice", text});
    }
  }
}

// Indexed by the value of FileVerdictKind, which the callers read as accepted, not accepted,
// unreadable and skipped, in that order. Reordering the enum or adding a kind means changing this
// array and its readers.
std::array<std::size_t, 4> Counts(const std::vector<FileVerdict>& verdicts) {
  std::array<std::size_t, 4> counts{};
  for (const FileVerdict& v : verdicts) ++counts[static_cast<std::size_t>(v.kind)];
  return counts;
}

std::string JoinedTexts(const std::vector<VerdictReason>& reasons) {
  std::string joined;
  for (const VerdictReason& reason : reasons) joined += (joined.empty() ? "" : "; ") + reason.text;
  return joined;
}

// Follows the same order as JoinedTexts, so codes and texts describe the same reasons in the same
// sequence.
std::string JoinedCodes(const std::vector<VerdictReason>& reasons) {
  std::string joined;
  for (const VerdictReason& reason : reasons) joined += (joined.empty() ? "" : "; ") + reason.code;
  return joined;
}

// "Иванов Иван, ЭТ-21, вариант 7": who the header names, the parts it gives.
std::string Who(const ProtocolHeader& header) {
  std::string who;
  const auto add = [&who](const std::string& part) {
    if (!part.empty()) who += (who.empty() ? "" : ", ") + part;
  };
  add(header.student);
  add(header.group);
  if (!header.variant.empty()) add(Substituted(Translated("twoport::Readings", "вариант %1"), {header.variant}));
  return who;
}

// The sheet's students by group: how many, accepted, not, without a protocol.
struct GroupCount {
  std::string group;
  std::size_t students = 0, accepted = 0, not_accepted = 0, without = 0;
};
std::vector<GroupCount> GroupCounts(const ClassVerdicts& result) {
  std::vector<GroupCount> counts;
  if (result.sheet == nullptr) return counts;
  std::map<std::string, std::size_t> index;
  std::vector<int> state(result.sheet->size(), 0);  // 0 none, 1 not accepted, 2 accepted
  // A student may have several files; the best one counts, so one accepted and one refused file
  // make the student accepted. The state only goes up, whatever the order of the files.
  for (const FileVerdict& v : result.files)
    if (v.sheet_row) state[*v.sheet_row] = std::max(state[*v.sheet_row], v.kind == FileVerdictKind::kAccepted ? 2 : 1);
  for (std::size_t i = 0; i < result.sheet->size(); ++i) {
    const Assignment& a = (*result.sheet)[i];
    if (a.removed) continue;
    // Groups are told apart by GroupKey but shown in the spelling met first, and listed in the
    // order in which the sheet first mentions them.
    const auto [at, fresh] = index.try_emplace(GroupKey(a.group), counts.size());
    if (fresh) counts.push_back({.group = a.group});
    GroupCount& count = counts[at->second];
    ++count.students;
    (state[i] == 2 ? count.accepted : state[i] == 1 ? count.not_accepted : count.without) += 1;
  }
  return counts;
}

// Goes over the files twice: first the row-by-row details of those that could be read, then the
// summary with one line for each file, so that the verdicts stand together at the end.
void WriteText(const ClassVerdicts& result, std::ostream& out) {
  const std::vector<FileVerdict>& verdicts = result.files;
  for (const FileVerdict& v : verdicts) {
    if (v.kind == FileVerdictKind::kUnreadable || v.kind == FileVerdictKind::kSkipped) continue;
    WriteVerdictsText(v.path, v.header, v.rows, out, v.signs);
    if (v.calculation) WriteCalculationText(*v.calculation, out);
    out << "\n";
  }
  const auto counts = Counts(verdicts);
  // Skipped files are not part of the total: 30 entries with one assignment sheet among them are
  // reported as 29 files, and the skipped one is mentioned separately.
  out << Substituted(Translated("twoport::Readings", "Сводка: файлов %1, принято %2, не принято %3, не читается %4"),
                     {std::to_string(verdicts.size() - counts[3]), std::to_string(counts[0]), std::to_string(counts[1]),
                      std::to_string(counts[2])});
  if (counts[3] > 0) out << Substituted(Translated("twoport::Readings", ", пропущено %1"), {std::to_string(counts[3])});
  out << "\n";
  for (const FileVerdict& v : verdicts) {
    out << EscapedControls(v.path);
    if (const std::string who = Who(v.header); !who.empty()) out << " — " << EscapedControls(who);
    out << ": " << VerdictText(v.kind);
    if (!v.reasons.empty()) out << ": " << EscapedControls(JoinedTexts(v.reasons));
    if (!v.notes.empty()) out << " (" << EscapedControls(JoinedTexts(v.notes)) << ")";
    if (v.calculation) out << "; " << EscapedControls(CalculationSummary(v.calculation->check));
    out << "\n";
  }
  for (std::size_t g = 0; g < result.groups.size(); ++g) {
    const CopyGroup& group = result.groups[g];
    std::vector<std::string> paths;
    for (const std::size_t i : group.files) paths.push_back(EscapedControls(verdicts[i].path));
    out << Substituted(Translated("twoport::Readings", "Группа копий %1 (файлов %2): %3"),
                       {std::to_string(g + 1), std::to_string(group.files.size()), Joined(paths)});
    if (group.owner)
      out << Substituted(Translated("twoport::Readings", "; работа студента %1, его файл %2"),
                         {StudentText((*result.sheet)[*verdicts[*group.owner].sheet_row]),
                          EscapedControls(verdicts[*group.owner].path)});
    out << "\n";
  }
  for (const PassedOver& folder : result.passed_over)
    out << Substituted(Translated("twoport::Readings", "%1: пропущены файлы не *.csv (%2): %3"),
                       {EscapedControls(folder.folder), std::to_string(folder.names.size()),
                        EscapedControls(Joined(folder.names))})
        << "\n";
  // Without a sheet GroupCounts returns nothing and these lines are absent. The heading for
  // students without a group keeps a %1 that the empty name fills, so both texts take the same
  // arguments.
  for (const GroupCount& count : GroupCounts(result))
    out << Substituted(count.group.empty()
                           ? Translated("twoport::Readings",
                                        "Без группы%1: студентов %2, принято %3, не принято %4, без протокола %5")
                           : Translated("twoport::Readings",
                                        "Группа «%1»: студентов %2, принято %3, не принято %4, без протокола %5"),
                       {count.group, std::to_string(count.students), std::to_string(count.accepted),
                        std::to_string(count.not_accepted), std::to_string(count.without)})
        << "\n";
  if (!result.without_protocol.empty()) {
    std::vector<std::string> students;
    for (const std::size_t row : result.without_protocol)
      students.push_back(
          StudentText((*result.sheet)[row]) +
          Substituted(Translated("twoport::Readings", ", вариант %1"), {std::to_string((*result.sheet)[row].variant)}));
    out << Substituted(Translated("twoport::Readings", "Без протокола (%1): %2"),
                       {std::to_string(students.size()), Joined(students, "; ")})
        << "\n";
  }
}

void WriteCsv(const ClassVerdicts& result, std::ostream& out) {
  // The calculation's columns only where some student computed: a class of
  // the bench's own calculation gets the sheet it always got.
  const bool calculation = std::any_of(result.files.begin(), result.files.end(),
                                       [](const FileVerdict& v) { return v.calculation.has_value(); });
  // One comma to part it from the notes and sixteen within make seventeen empty cells, so the rows
  // of missing students are as wide as the others.
  const std::string no_calculation = calculation ? "," + CalculationCsvCells(std::nullopt) : std::string();
  out << "file,student,group,variant,verdict,rows,reasons,codes,copy_group,notes";
  if (calculation) out << "," << kCalculationCsvColumns;
  out << "\r\n";
  for (const FileVerdict& v : result.files) {
    out << CsvField(v.path) << "," << CsvField(v.header.student) << "," << CsvField(v.header.group) << ","
        << CsvField(v.header.variant) << "," << VerdictWord(v.kind) << "," << v.records.size() << ","
        << CsvField(JoinedTexts(v.reasons)) << "," << CsvField(JoinedCodes(v.reasons)) << ","
        << (v.copy_group ? std::to_string(*v.copy_group + 1) : "") << "," << CsvField(JoinedTexts(v.notes));
    if (calculation) out << "," << CalculationCsvCells(v.calculation);
    out << "\r\n";
  }
  for (const std::size_t row : result.without_protocol) {
    const Assignment& a = (*result.sheet)[row];
    // The file cell is empty, the verdict is "missing" and the rows are 0; the two commas after
    // "no_protocol" leave the copy group and the notes empty, which completes the ten columns.
    out << "," << CsvField(a.student) << "," << CsvField(a.group) << "," << a.variant << ",missing,0,"
        << CsvField(VerdictText(std::nullopt)) << ",no_protocol,," << no_calculation << "\r\n";
  }
}

std::string ReasonsJson(const std::vector<VerdictReason>& reasons) {
  std::string json = "[";
  for (std::size_t r = 0; r < reasons.size(); ++r)
    json += (r ? ", " : "") + std::string("{\"code\": ") + JsonString(reasons[r].code) +
            ", \"text\": " + JsonString(reasons[r].text) + "}";
  return json + "]";
}

void WriteJson(const ClassVerdicts& result, std::ostream& out) {
  const std::vector<FileVerdict>& verdicts = result.files;
  out << "{\n  \"files\": [";
  for (std::size_t i = 0; i < verdicts.size(); ++i) {
    const FileVerdict& v = verdicts[i];
    out << (i ? ",\n    " : "\n    ") << "{\"file\": " << JsonString(v.path) << ", \"header\": " << HeaderJson(v.header)
        << (v.signs != HandSigns{} ? ", \"signs_by_hand\": " + HandSignsJson(v.signs) : std::string())
        << ", \"verdict\": \"" << VerdictWord(v.kind) << "\", \"reasons\": " << ReasonsJson(v.reasons)
        << ", \"notes\": " << ReasonsJson(v.notes)
        << ", \"copy_group\": " << (v.copy_group ? std::to_string(*v.copy_group + 1) : "null") << ", \"rows\": ";
    // "rows" is null for a file that was not checked, while a protocol that was read but holds no
    // rows gets an empty array.
    if (v.kind == FileVerdictKind::kUnreadable || v.kind == FileVerdictKind::kSkipped) {
      out << "null}";
      continue;
    }
    out << "[";
    for (std::size_t r = 0; r < v.rows.size(); ++r) out << (r ? ",\n      " : "\n      ") << RowJson(v.rows[r]);
    out << (v.rows.empty() ? "]" : "\n    ]");
    // The key is left out when there is no calculation, so a reader of the JSON has to allow for
    // its absence.
    if (v.calculation) out << ", \"calculation\": " << CalculationJson(v.calculation);
    out << "}";
  }
  out << (verdicts.empty() ? "]" : "\n  ]") << ",\n  \"copy_groups\": [";
  // The groups carry no number of their own: a file's "copy_group" counts from 1, so group 1 is
  // the first element here.
  for (std::size_t g = 0; g < result.groups.size(); ++g) {
    const CopyGroup& group = result.groups[g];
    out << (g ? ", " : "") << "{\"files\": [";
    for (std::size_t f = 0; f < group.files.size(); ++f)
      out << (f ? ", " : "") << JsonString(verdicts[group.files[f]].path);
    out << "], \"owner\": " << (group.owner ? JsonString(verdicts[*group.owner].path) : "null") << "}";
  }
  out << "],\n  \"without_protocol\": [";
  for (std::size_t s = 0; s < result.without_protocol.size(); ++s) {
    const Assignment& a = (*result.sheet)[result.without_protocol[s]];
    out << (s ? ", " : "") << "{\"student\": " << JsonString(a.student) << ", \"group\": " << JsonString(a.group)
        << ", \"variant\": " << a.variant << "}";
  }
  const auto counts = Counts(verdicts);
  out << "],\n  \"accepted\": " << counts[0] << ", \"not_accepted\": " << counts[1] << ", \"unreadable\": " << counts[2]
      << ", \"skipped\": " << counts[3] << "\n}\n";
}

}  // namespace

// These words go into the CSV and JSON for programs to read and so are not translated; VerdictText
// gives the wording for people.
const char* VerdictWord(FileVerdictKind kind) {
  switch (kind) {
    case FileVerdictKind::kAccepted:
      return "accepted";
    case FileVerdictKind::kNotAccepted:
      return "not_accepted";
    case FileVerdictKind::kSkipped:
      return "skipped";
    case FileVerdictKind::kUnreadable:
      break;
  }
  return "unreadable";
}

std::vector<ClassFile> ProtocolPaths(const std::vector<std::string>& paths, std::vector<PassedOver>* passed_over) {
  std::vector<ClassFile> files;
  for (const std::string& path : paths) {
    struct stat status {};
    // stat follows links, so a link to a folder named outright is opened as a folder. A path that
    // does not exist goes into the list as a file, leaving it to the reader to say what is wrong.
    if (::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
      files.push_back({.path = path, .in_folder = false, .link = false});
      continue;
    }
    const std::optional<std::vector<std::string>> entries = Entries(path);
    const std::string prefix = path.ends_with('/') ? path : path + "/";
    PassedOver others{.folder = path, .names = {}};
    std::size_t protocols = 0;
    // A folder that cannot be listed is treated like an empty one and ends up as an entry of its
    // own below.
    for (const std::string& name : entries.value_or(std::vector<std::string>{})) {
      const std::string inside = prefix + name;
      if (IsProtocolName(name)) {
        files.push_back({.path = inside, .in_folder = true, .link = IsLink(inside)});
        // The link test comes first, so a link to a folder is listed among the names passed over
        // and is not silently dropped as a subfolder.
        ++protocols;
      } else if (!IsLink(inside) && ::stat(inside.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        continue;  // subfolders are not looked into
      } else {
        others.names.push_back(name);
      }
    }
    // The folder itself stands in for its missing protocols: CheckClass sees a directory in the
    // list and reports "no_protocols", so the folder does not vanish from the results.
    if (protocols == 0) files.push_back({.path = path, .in_folder = false, .link = false});
    if (passed_over != nullptr && !others.names.empty()) passed_over->push_back(std::move(others));
  }
  return files;
}

namespace {

// The student's calculation checked against the protocol's own rows, with
// the sheet's policy and tolerance for the student it is the work of.
void CheckCalculationOf(FileVerdict& v, const StudentCalculation& student, const std::vector<Assignment>* sheet,
                        std::optional<double> require_calculation) {
  std::optional<std::pair<ResultsPolicy, Tolerance>> policy;
  // Relies on CheckOne having matched the file to its row. An unmatched file is checked under the
  // policy and tolerance it states itself.
  if (sheet != nullptr && v.sheet_row) policy.emplace((*sheet)[*v.sheet_row].results, (*sheet)[*v.sheet_row].tolerance);
  v.calculation = FileCalculationOf(Derive(v.records, v.signs), student, policy);
  if (require_calculation)
    if (auto shortfall = CalculationShortfall(v.calculation, *require_calculation))
      v.reasons.push_back({"calculation_below", std::move(*shortfall)});
}

}  // namespace

// The order of steps matters: files are read and checked singly, then copies are grouped, then
// variants handed in twice are looked for, and the verdicts are settled last because each of these
// steps can still add reasons.
ClassVerdicts CheckClass(const std::vector<ClassFile>& files, const std::vector<Assignment>* sheet,
                         std::optional<double> require_calculation) {
  ClassVerdicts result;
  result.sheet = sheet;
  for (const ClassFile& file : files) {
    FileVerdict v;
    v.path = file.path;
    // Only a file found by listing a folder is skipped as a sheet; one named outright goes on to
    // the protocol reader. Links are excluded first, so that this look does not follow them.
    if (file.in_folder && !file.link && IsAssignmentSheet(file.path)) {
      v.kind = FileVerdictKind::kSkipped;
      v.reasons.push_back(
          {"assignment_sheet", Translated("twoport::Readings", "лист заданий (--assign), а не протокол")});
      result.files.push_back(std::move(v));
      continue;
    }
    struct stat status {};
    if (!file.in_folder && ::stat(file.path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
      v.kind = FileVerdictKind::kUnreadable;
      v.reasons.push_back({"no_protocols", Translated("twoport::Readings", "в каталоге нет протоколов (*.csv)")});
      result.files.push_back(std::move(v));
      continue;
    }
    StudentCalculation student;
    // A file that cannot be read gets no row of the sheet, so its student is still counted as
    // having handed in nothing.
    if (Read(file, v, student)) {
      CheckOne(v, sheet);
      CheckCalculationOf(v, student, sheet, require_calculation);
    }
    result.files.push_back(std::move(v));
  }
  GroupCopies(result);
  if (sheet != nullptr) {
    OneProtocolAVariant(result);
    std::vector<bool> handed_in(sheet->size(), false);
    // A refused protocol counts as handed in as well; this list is for students with no readable
    // file at all. Those removed from the sheet are not expected to have one.
    for (const FileVerdict& v : result.files)
      if (v.sheet_row) handed_in[*v.sheet_row] = true;
    for (std::size_t i = 0; i < sheet->size(); ++i)
      if (!handed_in[i] && !(*sheet)[i].removed) result.without_protocol.push_back(i);
  }
  // Settled here because a file that passed alone may have gained a copy reason since. Unreadable
  // and skipped files carry reasons too and keep their kind.
  for (FileVerdict& v : result.files)
    if (v.kind == FileVerdictKind::kAccepted && !v.reasons.empty()) v.kind = FileVerdictKind::kNotAccepted;
  return result;
}

// Lists the untranslated texts of codes whose wording has no inserted values. "no_load_row" has
// two, as LoadReason chooses between them; any code not handled here gives an empty list.
std::vector<const char*> FixedReasonSources(std::string_view code) {
  if (code == "no_rows") return {kNoRows};
  if (code == "no_load_row") return {kNoLoadRowAtAll, kNoUsableLoadRow};
  return {};
}

// No kind at all stands for a student of the sheet without a protocol, which is how WriteCsv uses
// it.
std::string VerdictText(std::optional<FileVerdictKind> kind) {
  if (!kind) return Translated("twoport::Readings", "нет протокола");
  switch (*kind) {
    case FileVerdictKind::kAccepted:
      return Translated("twoport::Readings", "принят");
    case FileVerdictKind::kNotAccepted:
      return Translated("twoport::Readings", "не принят");
    case FileVerdictKind::kSkipped:
      return Translated("twoport::Readings", "пропущен");
    case FileVerdictKind::kUnreadable:
      break;
  }
  return Translated("twoport::Readings", "не читается");
}

int ClassExitStatus(const ClassVerdicts& verdicts) {
  const auto counts = Counts(verdicts.files);
  // An unreadable file outweighs refused ones: 10 accepted, 2 refused and 1 unreadable give
  // kExitCannotRead. So does a run in which nothing was judged, for instance when the list is
  // empty or holds only skipped sheets.
  if (counts[2] > 0 || counts[0] + counts[1] == 0) return kExitCannotRead;
  return counts[1] > 0 ? kExitNotTheBench : kExitAccepted;
}

void WriteClassVerdicts(const ClassVerdicts& verdicts, OutputFormat format, std::ostream& out) {
  switch (format) {
    case OutputFormat::kText:
      WriteText(verdicts, out);
      break;
    case OutputFormat::kCsv:
      WriteCsv(verdicts, out);
      break;
    case OutputFormat::kJson:
      WriteJson(verdicts, out);
      break;
  }
}

}  // namespace twoport
