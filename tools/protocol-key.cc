/*
 * Lists the switch settings of every row first, then runs each through the bench and turns the
 * result into a record. A failed run ends the loop and leaves the earlier records in place.
 */
#include "tools/protocol-key.h"

#include "exercise/derivation.h"

namespace twoport {

KeyRows KeyRecords(const FieldTexts& fields, std::int32_t voltage, std::int32_t rheostat, char separator,
                   bool under_load) {
  struct Row {
    bool reverse, load, short_circuit, c0;
  };
  std::vector<Row> rows;
  for (TestKind test : kFourTests) {
    const bool reverse = test == TestKind::k2xx || test == TestKind::k2kz;
    const bool short_circuit = test == TestKind::k1kz || test == TestKind::k2kz;
    // The load takes the same value as the short circuit, so an open-circuit row has both switches
    // open and a short-circuit row both closed.
    for (bool c0 : {false, true}) rows.push_back({reverse, short_circuit, short_circuit, c0});
  }
  if (under_load)
    for (bool reverse : {false, true}) rows.push_back({reverse, true, false, false});

  KeyRows key;
  for (const Row& row : rows) {
    const Recalculation recalculation = RunState(BenchState{
        .power_on = true,
        .load = row.load,
        .short_circuit = row.short_circuit,
        .c0 = row.c0,
        .reverse = row.reverse,
        .voltage = voltage,
        .rheostat = rheostat,
        .fields = fields,
        .separator = separator,
    });
    if (!recalculation.succeeded()) {
      key.error = recalculation.error;
      break;
    }
    key.records.push_back(RecordOf(recalculation));
  }
  return key;
}

}  // namespace twoport
