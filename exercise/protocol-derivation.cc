/*
 * Turns recorded rows into a Derivation, in one pass or as rows arrive. A full pass parses each
 * row's elements, compares them with the newest row's, and notes which rows serve the tests and
 * which are under load; impedances, coefficients and load checks follow from that. An append
 * reuses those notes while the element values stay the same. Records are not kept, so callers pass
 * the whole span each time.
 */
#include "exercise/protocol-derivation.h"

#include <algorithm>
#include <cassert>

#include "exercise/protocol-file.h"

namespace twoport {
namespace {

// Room for the rows to come, made while everything is derived anyway: an
// append that moved 100 000 kept rows would cost more than the rest of it.
std::size_t RoomFor(std::size_t rows) { return std::max(rows, std::min(kMaxProtocolRows, 2 * rows + 16)); }

}  // namespace

Derivation Derive(std::span<const ProtocolRecord> records, const HandSigns& signs) {
  LiveDerivation live;
  live.Reset(records, signs);
  return live.derivation();
}

// Derives from no records at once, so derivation() carries the kNoRecords reason even before the
// first Reset.
LiveDerivation::LiveDerivation() { Reset({}); }

void LiveDerivation::Reset(std::span<const ProtocolRecord> records, const HandSigns& signs) {
  signs_ = signs;
  elements_ = ElementsOfEach(records);
  elements_.reserve(RoomFor(records.size()));
  Select(records);
}

// Expects elements_ to hold one entry per record already, because the last one decides which rows
// count as having the same elements.
void LiveDerivation::Select(std::span<const ProtocolRecord> records) {
  changed_rows_.reset();
  d_ = Derivation{};
  if (!records.empty()) {
    d_.separator = records.back().separator;
    d_.elements = elements_.back();
  } else {
    d_.elements = Known<Elements>::Unknown(DerivationText(kNoRecords));
  }
  RowSelection selection = SelectRows(records, elements_, d_.elements);
  d_.rows = std::move(selection.rows);
  // The vector moved in brings its own capacity, so room is made anew: 10 rows get room for 36 (2
  // * 10 + 16), if kMaxProtocolRows allows.
  d_.rows.reserve(RoomFor(records.size()));
  tests_ = selection.tests;
  load_rows_.clear();
  for (std::size_t i = 0; i < records.size(); ++i)
    if (d_.rows[i].test == TestKind::kUnderLoad) load_rows_.push_back(i);
  Finish(records, true);
}

void LiveDerivation::Appended(std::span<const ProtocolRecord> records) {
  assert(records.size() == elements_.size() + 1);
  const std::size_t i = records.size() - 1;
  elements_.push_back(ElementsOf(records[i]));
  const Known<Elements>& own = elements_.back();
  // Other values than the newest before: every row is marked again.
  if (i == 0 || !own.known() || !d_.elements.known() || !SameElements(*own.value, *d_.elements.value)) {
    Select(records);
    return;
  }
  d_.separator = records[i].separator;
  changed_rows_ = std::vector<std::size_t>{i};
  RowUse use = UseOf(records[i], own, d_.elements);
  if (use.test == TestKind::kUnderLoad) {
    load_rows_.push_back(i);
  } else {
    // The newest row of its test and its C0 takes the place.
    TestRows& t = tests_[TestIndex(use.test)];
    t.any_row = true;
    // If row 3 held t.row and row 8 repeats that test without C0, row 3 loses its used mark, row 8
    // takes the slot and changed_rows_ becomes {8, 3}; the C0 slot is untouched.
    std::optional<std::size_t>& slot = records[i].c0 ? t.c0_row : t.row;
    if (slot) {
      d_.rows[*slot].used = false;
      changed_rows_->push_back(*slot);
    }
    slot = i;
    use.used = true;
  }
  const bool test_row = use.test != TestKind::kUnderLoad;
  // Must come before Finish, which looks up d_.rows[i] for the check of a new row under load.
  d_.rows.push_back(std::move(use));
  Finish(records, test_row);
}

void LiveDerivation::Finish(std::span<const ProtocolRecord> records, bool all_load_checks) {
  for (TestKind test : kFourTests)
    d_.impedances[TestIndex(test)] =
        InputImpedanceOf(test, tests_[TestIndex(test)], records, d_.elements, signs_[TestIndex(test)]);
  d_.impedance_check = ImpedanceCheckOf(d_.impedances);

  const Known<Abcd> measured = MeasuredCoefficients(InputOf(d_.impedances[TestIndex(TestKind::k1xx)]),
                                                    InputOf(d_.impedances[TestIndex(TestKind::k2xx)]),
                                                    InputOf(d_.impedances[TestIndex(TestKind::k2kz)]));
  const Known<Abcd> exact =
      d_.elements.known() ? ExactCoefficients(*d_.elements.value) : Known<Abcd>::Unknown(d_.elements.reason);
  d_.coefficients = CoefficientsOf(measured, exact, d_.impedances, records);
  d_.derived = DerivedParametersOf(measured, exact, d_.elements, d_.impedances);

  // A test's row changes A, B, C, D and so every check under load; a row
  // under load adds its own.
  if (all_load_checks) {
    d_.load_checks.clear();
    d_.load_checks.reserve(load_rows_.size());
    for (const std::size_t i : load_rows_)
      d_.load_checks.push_back(LoadCheckOf(i, records[i], d_.rows[i].same_elements, measured));
  } else {
    // Reached only from Appended, which has just put the new row's index last; tests_ is unchanged
    // then, so the earlier checks still stand.
    const std::size_t i = load_rows_.back();
    d_.load_checks.push_back(LoadCheckOf(i, records[i], d_.rows[i].same_elements, measured));
  }
}

std::vector<std::size_t> DiagramRowsOf(std::span<const ProtocolRecord> records, const Derivation& derivation) {
  std::vector<std::size_t> rows;
  for (const InputImpedance& test : derivation.impedances) {
    if (test.row) rows.push_back(*test.row);
  }
  for (const Connection connection : {Connection::kDirect, Connection::kReverse}) {
    // The comparison precedes the decrement, so i runs from size - 1 down to 0 and an empty span
    // is skipped. The first match is the newest.
    for (std::size_t i = records.size(); i-- > 0;) {
      const ProtocolRecord& r = records[i];
      if (TestOf(r) == TestKind::kUnderLoad && r.connection == connection &&
          (i >= derivation.rows.size() || derivation.rows[i].same_elements)) {
        rows.push_back(i);
        break;
      }
    }
  }
  return rows;
}

}  // namespace twoport
