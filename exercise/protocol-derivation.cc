#include "exercise/protocol-derivation.h"

namespace twoport {

Derivation Derive(std::span<const ProtocolRecord> records, const HandSigns& signs) {
  Derivation d;
  if (!records.empty()) {
    d.separator = records.back().separator;
    d.elements = ElementsOf(records.back());
  } else {
    d.elements = Known<Elements>::Unknown(DerivationText(kNoRecords));
  }

  RowSelection selection = SelectRows(records, d.elements);
  d.rows = std::move(selection.rows);
  for (TestKind test : kFourTests)
    d.impedances[TestIndex(test)] =
        InputImpedanceOf(test, selection.tests[TestIndex(test)], records, d.elements, signs[TestIndex(test)]);
  d.impedance_check = ImpedanceCheckOf(d.impedances);

  const Known<Abcd> measured = MeasuredCoefficients(InputOf(d.impedances[TestIndex(TestKind::k1xx)]),
                                                    InputOf(d.impedances[TestIndex(TestKind::k2xx)]),
                                                    InputOf(d.impedances[TestIndex(TestKind::k2kz)]));
  const Known<Abcd> exact =
      d.elements.known() ? ExactCoefficients(*d.elements.value) : Known<Abcd>::Unknown(d.elements.reason);
  d.coefficients = CoefficientsOf(measured, exact, d.impedances, records);
  d.derived = DerivedParametersOf(measured, exact, d.elements, d.impedances);

  for (std::size_t i = 0; i < records.size(); ++i)
    if (d.rows[i].test == TestKind::kUnderLoad)
      d.load_checks.push_back(LoadCheckOf(i, records[i], d.rows[i].same_elements, measured));
  return d;
}

std::vector<std::size_t> DiagramRowsOf(std::span<const ProtocolRecord> records, const Derivation& derivation) {
  std::vector<std::size_t> rows;
  for (const InputImpedance& test : derivation.impedances) {
    if (test.row) rows.push_back(*test.row);
  }
  for (const Connection connection : {Connection::kDirect, Connection::kReverse}) {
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
