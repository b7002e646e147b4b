// twoport-readings: the bench without a window. Prints the readings the
// window would show for the states given on the command line.
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/decimal-separator.h"
#include "bench/errors.h"
#include "bench/memory-bench.h"
#include "bench/translation.h"
#include "tools/checked-output.h"
#include "tools/readings-language.h"
#include "tools/readings-options.h"
#include "tools/readings-output.h"
#include "tools/teacher-modes.h"

namespace twoport {
namespace {

// Returned both when a recalculation failed and when the output could not be written.
constexpr int kExitFault = 1;
constexpr int kExitUsage = 2;
// The worked tables are read at 100 V.
constexpr std::int32_t kTableVoltage = 100;

// The table below fills this by position, so the member order matters: {true, true, false, true}
// is source on, load closed, short open, C0 on.
struct SwitchState {
  bool power_on, load, short_circuit, c0;
};

// The switch states of the worked tables, in their order.
constexpr SwitchState kTableStates[] = {
    {false, true, false, false}, {true, true, false, false}, {true, false, false, false}, {true, true, true, false},
    {true, true, false, true},   {true, true, true, true},   {true, false, false, true},
};

// Builds a fresh bench for each state, so no row inherits labels or an error from the one before.
// Switches and voltage are parameters because the table supplies its own; the elements and the
// rheostat come from the options.
StateReadings Recalculate(const ReadingsOptions& options, bool reverse, const SwitchState& state,
                          std::int32_t voltage) {
  MemoryBench bench(BenchState{
      .power_on = state.power_on,
      .load = state.load,
      .short_circuit = state.short_circuit,
      .c0 = state.c0,
      .reverse = reverse,
      .voltage = voltage,
      .rheostat = options.rheostat.value_or(kInitialRheostat),
      .fields = {options.fields[0], options.fields[1], options.fields[2], options.fields[3]},
      .separator = {},
  });
  try {
    bench.SwitchSource();
  } catch (const Exception&) {
    // The recalculation holds the error; the labels keep what they showed.
  }
  // Read whether or not the call threw: a failure travels in the row's error, and the remaining
  // states are still computed.
  const Recalculation& recalculation = bench.last_recalculation();
  return StateReadings{.reverse = reverse,
                       .power_on = state.power_on,
                       .load = state.load,
                       .short_circuit = state.short_circuit,
                       .c0 = state.c0,
                       .labels = bench.text,
                       .error = recalculation.error,
                       .phasors = options.phasors && recalculation.succeeded()
                                      ? std::optional<Phasors>(recalculation.phasors)
                                      : std::nullopt};
}

// Results go to `out`, which the caller prints later, while complaints go straight to standard
// error.
int Run(const std::vector<std::string>& arguments, std::ostream& out) {
  ReadingsOptions options;
  try {
    options = ParseReadingsOptions(arguments);
  } catch (const UsageError& error) {
    std::cerr << "twoport-readings: " << Substituted(Translated("twoport::Readings", "%1 (см. --help)"), {error.what()})
              << "\n";
    return kExitUsage;
  }
  if (options.help) {
    out << ReadingsHelp();
    return 0;
  }
  // The separator has to be settled before any mode runs, as the teacher's modes read it through
  // DecimalSeparator.
  if (options.separator) {
    SetDecimalSeparator(*options.separator);
  } else {
    LoadUserDecimalSeparator();
  }
  if (const std::optional<int> status = RunTeacherMode(options, out, std::cerr)) return *status;

  std::vector<StateReadings> rows;
  if (options.table) {
    const std::int32_t voltage = options.voltage.value_or(kTableVoltage);
    // Seven states direct, then the same seven reversed, make fourteen rows. The switch options of
    // the command line play no part here.
    for (bool reverse : {false, true})
      for (const SwitchState& state : kTableStates) rows.push_back(Recalculate(options, reverse, state, voltage));
  } else {
    const SwitchState state{options.power_on, options.load, options.short_circuit, options.c0};
    rows.push_back(Recalculate(options, options.reverse, state, options.voltage.value_or(kInitialVoltage)));
  }

  // Every row is written, failed ones included, before the errors are repeated on standard error;
  // one failed row is enough for status 1.
  WriteReadings(rows, options.format, out, {.phasors = options.phasors});
  int status = 0;
  for (const StateReadings& row : rows) {
    if (!row.error) continue;
    std::cerr << *row.error << "\n";
    status = kExitFault;
  }
  return status;
}

}  // namespace
}  // namespace twoport

int main(int argc, char** argv) {
  // Comes before Run, which may at once report a usage error or print the help in the language in
  // force.
  twoport::InstallReadingsLanguage();
  std::ostringstream out;
  const int status = twoport::Run(std::vector<std::string>(argv + 1, argv + argc), out);
  // A failed write overrides the status of the run, so even a 3 from --verify becomes 1.
  if (const std::optional<std::string> failed = twoport::WriteStandardOutput(out.view())) {
    std::cerr << "twoport-readings: " << *failed << "\n";
    return twoport::kExitFault;
  }
  return status;
}
