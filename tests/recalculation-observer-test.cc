// What the observers of a bench are told: every dispatch once, with what it
// read and how it ended.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bench/bench.h"
#include "bench/errors.h"
#include "bench/memory-bench.h"

namespace twoport {
namespace {

// Keeps a copy of each Recalculation it is told and, given a log, adds a line to it. Several
// recorders can share one log, which puts their calls and a test's own entries in one order. The
// log is not owned and must outlive the last call.
class Recorder : public RecalculationObserver {
 public:
  explicit Recorder(std::vector<std::string>* log = nullptr, std::string name = {})
      : log_(log), name_(std::move(name)) {}
  // As the override is noexcept, an exception from either push_back would end the test program
  // instead of reaching the bench.
  void Recalculated(const Recalculation& recalculation) noexcept override {
    seen.push_back(recalculation);
    // The error is dereferenced only on the failing branch, since a success carries none. A
    // recorder named "second" logs "second told" after a success.
    if (log_) log_->push_back(name_ + (recalculation.succeeded() ? " told" : " told of " + *recalculation.error));
  }
  std::vector<Recalculation> seen;

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

using EventOperation = void (Bench::*)();

// Pairs a name for the failure trace with a pointer to member, so that one loop can run unrelated
// handlers through Dispatch.
struct EventRow {
  const char* name;
  EventOperation operation;
};

const EventRow kEvents[] = {
    {"ON", &Bench::Button1Click},
    {"OFF", &Bench::Button2Click},
    {"C0 box", &Bench::c0checkClick},
    {"load box", &Bench::hhcheckClick},
    {"short-circuit box", &Bench::kzcheckClick},
    {"reverse box", &Bench::obratnoecheckClick},
    {"rheostat slider", &Bench::rntrackChange},
    {"voltage slider", &Bench::U1trackChange},
};

// The error box text of what the operation threw, or nothing.
std::optional<std::string> Dispatch(MemoryBench& bench, EventOperation operation) {
  // Only Exception becomes a text. Anything else thrown passes through to the test framework and
  // fails the test.
  try {
    (bench.bench().*operation)();
  } catch (const Exception& error) {
    return ErrorBoxText(error);
  }
  return std::nullopt;
}

// Runs each of the 8 operations on each of the 3 states, 24 cases, with a new bench and recorder
// every time, so that what one operation switches cannot affect the next case.
TEST(RecalculationObserverTest, EveryEventOperationIsToldOnceWithItsOutcome) {
  struct Setup {
    const char* name;
    BenchState state;
  };
  // The last state parses but cannot show its current. With no load, R2 = 1E-15 is practically the
  // whole input impedance, so 100 V drives about 1E17 A. Rounding to hundredths needs the count
  // 1E19, which is beyond the signed 64-bit limit of about 9.22E18. The {} leaves C1 at its
  // initial 90.
  const Setup setups[] = {
      {"worked state", {.load = true, .voltage = 100, .separator = '.'}},
      {"C1 = 0", {.load = true, .voltage = 100, .fields = {.C1 = "0"}, .separator = '.'}},
      {"fails at I1", {.voltage = 100, .fields = {"0", "0", "1E-15", {}}, .separator = '.'}},
  };
  for (const Setup& setup : setups) {
    for (const EventRow& event : kEvents) {
      SCOPED_TRACE(std::string(setup.name) + ", " + event.name);
      MemoryBench bench(setup.state);
      Recorder recorder;
      bench.AddObserver(&recorder);
      const std::optional<std::string> thrown = Dispatch(bench, event.operation);
      // An assertion that stops the test, because seen[0] below needs an element.
      ASSERT_EQ(recorder.seen.size(), 1u);
      const Recalculation& told = recorder.seen[0];
      // Both sides are optional: they match when both are empty or when both hold the same text.
      EXPECT_EQ(told.error, thrown);
      EXPECT_EQ(told.labels, bench.last_recalculation().labels);
      // Holds for these states because all four fields parse. A field that fails to parse would
      // leave the later texts empty, as the bad R1 row further down expects.
      EXPECT_EQ(told.inputs.texts, bench.field_text);
      // What the labels show now is what the observer was told was written.
      for (std::size_t i = 0; i < told.labels_written; ++i) EXPECT_EQ(told.labels[i], bench.text[i]) << i;
    }
  }
}

TEST(RecalculationObserverTest, FormCreateAndAddingAnObserverTellNothing) {
  MemoryBench bench(BenchState{.voltage = 100});
  Recorder recorder;
  // Attached before FormCreate, so that a recalculation made there would be recorded.
  bench.AddObserver(&recorder);
  bench.FormCreate();
  EXPECT_TRUE(recorder.seen.empty());
  EXPECT_FALSE(bench.recalculated());
}

// One start state and the whole record expected from it. An empty optional means that the value
// was not read, which is different from a value of zero.
struct InputsRow {
  const char* name;
  BenchState state;
  std::optional<std::string> error;
  Connection connection;
  std::array<std::string, kFieldCount> texts;
  std::optional<Elements> elements;
  // These stay false when the run stops before the boxes are read: the C1 = 0 row starts with the
  // load on and still expects false.
  bool short_circuit, load, c0;
  std::optional<std::int32_t> rheostat, voltage;
  // Filled in the rows that succeed, even under a short circuit where the rheostat itself is not
  // read (7 there), and empty in the rows that fail.
  std::optional<std::int32_t> rheostat_position;  // for a protocol row
  bool power_on;
  std::vector<std::string> labels;  // the ones written
};

TEST(RecalculationObserverTest, TellsWhatWasReadAndHowItEnded) {
  // The hexadecimal literal fixes every bit: 0xc.cc... is about 12.8, and 12.8 / 2^6 = 0.2.
  const Elements initial{26, 0xc.ccccccccccccccdp-6L, 44, 90};  // 0.2 as parsed, in 80 bits
  // Labels are in the order U1, I1, U2, I2, P. In the worked state I2 is about 0.3586 and is shown
  // as 0.36, while U2 is 0.3586 * 100 = 35.86: it comes from the unrounded current, as 0.36 would
  // give 36.
  const InputsRow rows[] = {
      {"worked state",
       {.load = true, .voltage = 100, .separator = '.'},
       std::nullopt,
       Connection::kDirect,
       {"26", "0.2", "44", "90"},
       initial,
       false,
       true,
       false,
       100,
       100,
       100,
       true,
       {"100", "1.21", "35.86", "0.36", "83.71"}},
      {"short circuit: the rheostat is not read",
       {.load = true, .short_circuit = true, .voltage = 100, .rheostat = 7, .separator = '.'},
       std::nullopt,
       Connection::kDirect,
       {"26", "0.2", "44", "90"},
       initial,
       true,
       true,
       false,
       std::nullopt,
       100,
       7,
       true,
       {"100", "1.67", "0", "1.3", "120.9"}},
      {"source off: the voltage is not read",
       {.power_on = false, .c0 = true, .reverse = true, .voltage = 100, .separator = ','},
       std::nullopt,
       Connection::kReverse,
       {"26", "0,2", "44", "90"},
       initial,
       false,
       false,
       true,
       100,
       std::nullopt,
       100,
       false,
       {"0", "0", "0", "0", "0"}},
      {"a bad R1 stops the reading",
       {.voltage = 100, .fields = {.R1 = "x"}, .separator = '.'},
       "'x' is not a valid floating point value.",
       Connection::kDirect,
       {"x", "", "", ""},
       std::nullopt,
       false,
       false,
       false,
       std::nullopt,
       std::nullopt,
       std::nullopt,
       true,
       {}},
      {"C1 = 0: all four read, none kept",
       {.load = true, .voltage = 100, .fields = {.C1 = "0"}, .separator = '.'},
       "Floating point division by zero.",
       Connection::kDirect,
       {"26", "0.2", "44", "0"},
       std::nullopt,
       false,
       false,
       false,
       std::nullopt,
       std::nullopt,
       std::nullopt,
       true,
       {}},
      {"fails at I1, after U1 was written",
       {.voltage = 100, .fields = {"0", "0", "1E-15", {}}, .separator = '.'},
       "Invalid floating point operation.",
       Connection::kDirect,
       {"0", "0", "1E-15", "90"},
       Elements{0, 0, 0x9.01d7cf73ab0acd9p-53L /* 1E-15 */, 90},
       false,
       false,
       false,
       100,
       100,
       std::nullopt,
       true,
       {"100"}},
  };
  for (const InputsRow& row : rows) {
    SCOPED_TRACE(row.name);
    MemoryBench bench(row.state);
    Recorder recorder;
    bench.AddObserver(&recorder);
    std::optional<std::string> thrown;
    try {
      bench.SwitchSource();  // ON, or OFF for a state with the source off
    } catch (const Exception& error) {
      thrown = ErrorBoxText(error);
    }
    ASSERT_EQ(recorder.seen.size(), 1u);
    const Recalculation& told = recorder.seen[0];
    EXPECT_EQ(thrown, row.error);
    const RecalculationInputs& in = told.inputs;
    EXPECT_EQ(told.error, row.error);
    EXPECT_EQ(in.connection, row.connection);
    // The dereference relies on every row of this table setting a separator; a new row must do so
    // too.
    EXPECT_EQ(in.separator, *row.state.separator);
    EXPECT_EQ(in.texts, row.texts);
    // Presence is asserted first, so that the dereferences below run only when both sides hold
    // elements.
    ASSERT_EQ(in.elements.has_value(), row.elements.has_value());
    if (row.elements) {
      // Exact comparison with no tolerance: the parsed value must match to the last bit.
      EXPECT_EQ(in.elements->R1, row.elements->R1);
      EXPECT_EQ(in.elements->L1, row.elements->L1);
      EXPECT_EQ(in.elements->R2, row.elements->R2);
      EXPECT_EQ(in.elements->C1, row.elements->C1);
    }
    EXPECT_EQ(in.short_circuit, row.short_circuit);
    EXPECT_EQ(in.load, row.load);
    EXPECT_EQ(in.c0, row.c0);
    EXPECT_EQ(in.rheostat, row.rheostat);
    EXPECT_EQ(in.voltage, row.voltage);
    EXPECT_EQ(in.rheostat_position, row.rheostat_position);
    EXPECT_EQ(in.power_on, row.power_on);
    // Only the written labels are compared, so a run that fails at I1 is checked for "100" alone.
    ASSERT_EQ(told.labels_written, row.labels.size());
    for (std::size_t i = 0; i < row.labels.size(); ++i) EXPECT_EQ(told.labels[i], row.labels[i]) << i;
    // Phasors only of a success, and then of the state read.
    if (told.succeeded()) {
      // With the source off no voltage was read, and the phasor must then be zero.
      EXPECT_EQ(told.phasors.U1, Phasor(in.voltage.value_or(0), 0));
    } else {
      // Zero even when the failure came after the U1 label had been written.
      EXPECT_EQ(told.phasors.U1, Phasor(0, 0));
      EXPECT_EQ(told.phasors.I1, Phasor(0, 0));
      EXPECT_EQ(told.phasors.U2, Phasor(0, 0));
    }
  }
}

// What the error box's hint is built from: the kind of the fault and the
// field it came from, which a later fault does not have.
TEST(RecalculationObserverTest, TellsWhatStoppedIt) {
  struct Row {
    const char* name;
    BenchState state;
    ErrorKind kind;
    std::optional<Field> field;
  };
  // In the overflow row, 1E-4940 is still a nonzero extended number, but 10^6 / (314 * 1E-4940) is
  // about 3E4943, above the extended maximum of about 1.2E4932. The fault arises in the reactance
  // and is still put down to C1.
  const Row rows[] = {
      {"R1 not a number", {.fields = {.R1 = "x"}, .separator = '.'}, ErrorKind::kConvert, Field::kR1},
      {"L1 with the other separator", {.fields = {.L1 = "0,2"}, .separator = '.'}, ErrorKind::kConvert, Field::kL1},
      {"R empty", {.fields = {.R2 = ""}, .separator = ','}, ErrorKind::kConvert, Field::kR2},
      {"C1 = 0", {.fields = {.C1 = "0"}, .separator = '.'}, ErrorKind::kZeroDivide, Field::kC1},
      {"C1 so small its reactance overflows",
       {.fields = {.C1 = "1E-4940"}, .separator = '.'},
       ErrorKind::kOverflow,
       Field::kC1},
      {"zero input impedance at 100 V",
       {.voltage = 100, .fields = {.R1 = "0", .L1 = "0", .R2 = "1E-15"}, .separator = '.'},
       ErrorKind::kInvalidOp,
       std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MemoryBench bench(row.state);
    EXPECT_THROW(bench.SwitchSource(), Exception);
    // No observer is attached here: the bench keeps its last record regardless.
    const Recalculation& told = bench.last_recalculation();
    ASSERT_FALSE(told.succeeded());
    EXPECT_EQ(told.error_kind, row.kind);
    EXPECT_EQ(told.error_field, row.field);
  }
  // A good recalculation after a bad one keeps no field.
  MemoryBench bench({.fields = {.C1 = "0"}, .separator = '.'});
  EXPECT_THROW(bench.SwitchSource(), Exception);
  // The same bench is used again on purpose, since a new one could not show a field left over from
  // the failure.
  bench.field_text[Index(Field::kC1)] = "90";
  bench.SwitchSource();
  EXPECT_TRUE(bench.last_recalculation().succeeded());
  EXPECT_EQ(bench.last_recalculation().error_field, std::nullopt);
}

// Both observers must log before "caught" does, which shows that they are told while the exception
// is still inside the operation.
TEST(RecalculationObserverTest, ObserversAreToldInOrderBeforeTheErrorLeaves) {
  std::vector<std::string> log;
  Recorder first(&log, "first"), second(&log, "second");
  MemoryBench bench(BenchState{.voltage = 100, .fields = {.C1 = "0"}, .separator = '.'});
  bench.AddObserver(&first);
  bench.AddObserver(&second);
  if (const auto error = Dispatch(bench, &Bench::Button1Click)) log.push_back("caught " + *error);
  // From here only the second observer is attached. With C1 mended nothing is thrown, so the next
  // event adds just "second told", the fourth and last entry.
  bench.RemoveObserver(&first);
  bench.field_text[Index(Field::kC1)] = "90";
  if (const auto error = Dispatch(bench, &Bench::U1trackChange)) log.push_back("caught " + *error);
  const std::vector<std::string> expected = {"first told of Floating point division by zero.",
                                             "second told of Floating point division by zero.",
                                             "caught Floating point division by zero.", "second told"};
  EXPECT_EQ(log, expected);
}

// Whichever of the two goes first, the other is let go: nothing is told
// to an observer that has gone, and a gone bench is watched no more.
TEST(RecalculationObserverTest, AnObserverAndItsBenchMayEachGoFirst) {
  MemoryBench bench(BenchState{.voltage = 100, .separator = '.'});
  Recorder kept;
  {
    // Destroyed at the end of this block while the bench lives on, which covers the case of the
    // observer going first.
    Recorder gone;
    bench.AddObserver(&gone);
    bench.AddObserver(&kept);
    EXPECT_EQ(gone.observed(), &bench.bench());
  }
  bench.Button1Click();  // would reach `gone` if it were still attached
  EXPECT_EQ(kept.seen.size(), 1u);

  // Declared outside the block so that it outlives `other`, which covers the case of the bench
  // going first.
  Recorder outliving;
  {
    MemoryBench other;
    other.AddObserver(&outliving);
    // Taken from `bench`: one bench at a time.
    other.AddObserver(&kept);
    EXPECT_EQ(kept.observed(), &other.bench());
  }
  EXPECT_EQ(outliving.observed(), nullptr);
  EXPECT_EQ(kept.observed(), nullptr);
  // `kept` was moved to `other` and then let go, so this click must leave its count at 1.
  bench.Button1Click();
  EXPECT_EQ(kept.seen.size(), 1u);
}

TEST(RecalculationObserverTest, ASliderDragIsToldStepByStep) {
  MemoryBench bench(BenchState{.load = true, .separator = '.'});
  // Switched on before the recorder is attached, so this recalculation is not among those counted
  // below.
  bench.Button1Click();
  Recorder recorder;
  bench.AddObserver(&recorder);
  constexpr std::int32_t kTop = 180;
  for (std::int32_t position = 0; position <= kTop; ++position) {
    // Setting the position tells nobody; the handler call after it does. Both ends are included,
    // giving 181 records.
    bench.position[Index(Slider::kVoltage)] = position;
    bench.U1trackChange();
  }
  ASSERT_EQ(recorder.seen.size(), static_cast<std::size_t>(kTop + 1));
  for (std::int32_t position = 0; position <= kTop; ++position) {
    SCOPED_TRACE(position);
    // Record i belongs to position i, because each step adds exactly one record in order.
    const Recalculation& told = recorder.seen[position];
    EXPECT_EQ(told.inputs.voltage, position);
    EXPECT_EQ(told.phasors.U1, Phasor(position, 0));
    EXPECT_EQ(told.labels[Index(Reading::kU1)], std::to_string(position));
  }
}

}  // namespace
}  // namespace twoport
