// Derive: from the rows the student recorded to every quantity the tables of
// a report show. Each step has its own pair of files: the rows a table uses
// (row-selection.h), the input impedances and the sign (input-impedance.h),
// the coefficients (coefficients.h), the equivalents and characteristic
// values (equivalents.h), the check under load (load-check.h).
//
// The eight rows of the four tests at 100 V with and without C0 on the
// default elements (26, 0,2, 44, 90):
//   impedances[1хх].z           -> 94.34 Ω, type L
//   coefficients.A.measured     -> within about 0.3 % of A.exact
//   impedance_check             -> the two ratios within about 0.4 %
//
//   Derive({}) -> every test "опыт 1хх не записан" … "опыт 2кз не записан",
//                 every coefficient unknown, no rows, no load checks.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "exercise/coefficients.h"
#include "exercise/derived-value.h"
#include "exercise/equivalents.h"
#include "exercise/input-impedance.h"
#include "exercise/load-check.h"
#include "exercise/protocol-record.h"
#include "exercise/row-selection.h"

namespace twoport {

struct Derivation {
  char separator = '.';                      // the newest record's, '.' without records
  Known<Elements> elements;                  // the newest record's fields, parsed
  std::vector<RowUse> rows;                  // one per record
  std::array<InputImpedance, 4> impedances;  // in kFourTests order
  ImpedanceCheck impedance_check;
  Coefficients coefficients;
  DerivedParameters derived;
  std::vector<LoadCheck> load_checks;  // one per row under load, in record order;
                                       // rows with other elements carry kOtherElements
};

// Derives everything from the records, oldest first, with the signs of φ the
// student set by hand where the C0 test cannot tell (InputImpedanceOf).
// Never throws for any records (unreadable texts become reasons).
Derivation Derive(std::span<const ProtocolRecord> records, const HandSigns& signs = {});

// The derivation of a protocol kept up to date as it grows: each row's
// parsed element values and its use are kept, so that a row appended at the
// end costs that row's work (and the checks of the rows under load, which
// use the tests' A, B, C, D), not the whole protocol's. A row of other
// element values than the newest marks every row again, from the values
// kept, without parsing them again. Any other change starts afresh (Reset).
//   LiveDerivation live;  live.Reset(records, signs);
//   records.push_back(row);  live.Appended(records);
//   live.derivation() -> what Derive(records, signs) gives
class LiveDerivation {
 public:
  LiveDerivation();  // of no records
  const Derivation& derivation() const { return d_; }
  void Reset(std::span<const ProtocolRecord> records, const HandSigns& signs = {});
  // Precondition: `records` are those of the last call with one more at the end.
  void Appended(std::span<const ProtocolRecord> records);
  // The rows whose use (derivation().rows) the last call changed, in no
  // order; nothing when any may have (after Reset, or new element values).
  const std::optional<std::vector<std::size_t>>& changed_rows() const { return changed_rows_; }

 private:
  void Select(std::span<const ProtocolRecord> records);
  void Finish(std::span<const ProtocolRecord> records, bool all_load_checks);

  Derivation d_;
  std::vector<Known<Elements>> elements_;  // each record's, parsed
  std::array<TestRows, 4> tests_{};
  std::vector<std::size_t> load_rows_;  // the records under load, in order
  HandSigns signs_{};
  std::optional<std::vector<std::size_t>> changed_rows_;
};

// The rows whose phasor diagrams the report shows, in this order: each
// test's row without C0 the tables use (kFourTests order), then the
// newest row under load of each connection, direct first, recorded with the
// newest row's element values.
//   the ten rows of the exercise, one under load each way -> 0, 2, 5, 7, 4, 9
std::vector<std::size_t> DiagramRowsOf(std::span<const ProtocolRecord> records, const Derivation& derivation);

}  // namespace twoport
