/*
 * Drives a MemoryBench through its controls and handlers and compares the five label texts, the
 * lamps and the power flag with worked values. The table tests start a fresh bench for every row
 * and connection, while the event tests change one bench step by step, so their expectations
 * depend on the steps before. The fault tests put marker texts in the labels first, which shows
 * how far a failing recalculation got. RecordingBench logs reads and writes to pin their order.
 * Numbers are parsed and written with the current decimal separator, so tests that depend on it
 * set it first.
 */
#include "bench/bench.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "bench/errors.h"
#include "bench/memory-bench.h"
#include "tests/test-support.h"

namespace twoport {
namespace {

using Readings = std::array<std::string, 5>;  // U1, I1, U2, I2, P

// Presses ON or OFF on a fresh bench in this state and gives the labels.
Readings Press(const BenchState& setup) {
  // A new bench for every call keeps texts and parsed values of one row from reaching the next. An
  // exception from the recalculation passes through to the caller.
  MemoryBench bench(setup);
  bench.SwitchSource();
  return bench.text;
}

// One joined line lets a failure print all five readings together and lets expectations be written
// as a single string.
std::string Show(const Readings& r) { return r[0] + " " + r[1] + " " + r[2] + " " + r[3] + " " + r[4]; }

// One state of the controls, its readings in the direct and the reverse
// connection (nothing where a row checks one connection only).
struct ReadingRow {
  const char* name;
  // Members left out keep the defaults, with the source on. In .fields, {} keeps the initial text,
  // which is not the same as an empty text: that one is a conversion error.
  BenchState setup;  // .reverse is set by the connection checked
  // nullopt makes Check skip the row for that connection.
  std::optional<Readings> direct, reverse;
};

const Readings kZeros = {"0", "0", "0", "0", "0"};
// I1 can be checked by hand from R1 = 26, L1 = 0.2 and R = 44: the impedance is sqrt(70² + (314 *
// 0.2)²) = 94.04, and 100 / 94.04 = 1.06. The circuit is inductive, so connecting C0 lowers the
// line current, here to 0.89.
const Readings kDirectLoadOpen = {"100", "1.06", "46.77", "0", "79.15"};
// Here R = 44 stands in series with C1 = 90, whose reactance is 1000000 / (314 * 90) = 35.39: 100
// / sqrt(44² + 35.39²) = 1.77. The circuit is capacitive, so C0 raises the line current, here to
// 1.98.
const Readings kReverseLoadOpen = {"100", "1.77", "77.91", "0", "138.02"};

// The worked rows with the initial parameters; with C0 connected only the
// line current I1 changes, the two-port's own currents and voltages do not.
// An open load circuit overrides the short-circuit wire and the rheostat.
const ReadingRow kWorkedRows[] = {
    {"off, load closed", {.power_on = false, .load = true, .voltage = 100}, kZeros, kZeros},
    {"off, everything closed",
     {.power_on = false, .load = true, .short_circuit = true, .c0 = true, .voltage = 100},
     kZeros,
     kZeros},
    {"on, load closed",
     {.load = true, .voltage = 100},
     Readings{"100", "1.21", "35.86", "0.36", "83.71"},
     Readings{"100", "2.15", "52.26", "0.52", "157.42"}},
    {"on, load open", {.voltage = 100}, kDirectLoadOpen, kReverseLoadOpen},
    {"on, load open, short circuit", {.short_circuit = true, .voltage = 100}, kDirectLoadOpen, kReverseLoadOpen},
    {"on, short circuit",
     {.load = true, .short_circuit = true, .voltage = 100},
     Readings{"100", "1.67", "0", "1.3", "120.9"},
     Readings{"100", "2.78", "0", "1.3", "222.2"}},
    {"on, load closed, C0",
     {.load = true, .c0 = true, .voltage = 100},
     Readings{"100", "1.01", "35.86", "0.36", "83.71"},
     Readings{"100", "2.38", "52.26", "0.52", "157.42"}},
    {"on, short circuit, C0",
     {.load = true, .short_circuit = true, .c0 = true, .voltage = 100},
     Readings{"100", "1.47", "0", "1.3", "120.9"},
     Readings{"100", "2.98", "0", "1.3", "222.2"}},
    {"on, load open, C0",
     {.c0 = true, .voltage = 100},
     Readings{"100", "0.89", "46.77", "0", "79.15"},
     Readings{"100", "1.98", "77.91", "0", "138.02"}},
};

// Other parameters, voltages and rheostat positions.
const ReadingRow kFurtherRows[] = {
    {"R = 0",
     {.load = true, .voltage = 100, .fields = {{}, {}, "0", {}}},
     Readings{"100", "1.47", "0", "0", "56.28"},
     Readings{"100", "2.83", "0", "0", "0"}},
    {"R = 0, C0",
     {.load = true, .c0 = true, .voltage = 100, .fields = {{}, {}, "0", {}}},
     std::nullopt,
     Readings{"100", "3.14", "0", "0", "0"}},
    {"R1 = -26",
     {.load = true, .voltage = 100, .fields = {"-26", {}, {}, {}}},
     Readings{"100", "1.67", "49.52", "0.5", "14.82"},
     Readings{"100", "2.36", "77.78", "0.78", "174.26"}},
    {"180 V, rheostat 180",
     {.load = true, .voltage = 180, .rheostat = 180},
     Readings{"180", "2.07", "72.26", "0.4", "263.55"},
     Readings{"180", "3.62", "111.19", "0.62", "480.83"}},
    {"50 V",
     {.load = true, .voltage = 50},
     Readings{"50", "0.6", "17.93", "0.18", "20.93"},
     Readings{"50", "1.08", "26.13", "0.26", "39.36"}},
    {"rheostat 0 as a short circuit",
     {.load = true, .voltage = 100, .rheostat = 0},
     Readings{"100", "1.67", "0", "1.3", "120.9"},
     Readings{"100", "2.78", "0", "1.3", "222.2"}},
    {"load open, rheostat 0", {.voltage = 100, .rheostat = 0}, kDirectLoadOpen, kReverseLoadOpen},
    {"C1 = 1e18 still reads",
     {.voltage = 100, .fields = {{}, {}, "0", "1E18"}},
     std::nullopt,
     Readings{"100", "3.14E16", "0", "0", "0"}},
};

// The parameter selects the column of the table and the bench's connection together, so a row's
// readings cannot be compared with the wrong connection.
class ReadingTableTest : public ::testing::TestWithParam<bool> {  // reverse?
 protected:
  // A member rather than a local, so the point is in force for the whole test body, both when the
  // fields are parsed and when the labels are written.
  SeparatorGuard point_{'.'};

  // Taking the array by reference keeps its length in the type, so tables of different sizes go
  // through the same loop with no separate count.
  template <std::size_t N>
  void Check(const ReadingRow (&rows)[N]) {
    const bool reverse = GetParam();
    for (const ReadingRow& row : rows) {
      const std::optional<Readings>& expected = reverse ? row.reverse : row.direct;
      if (!expected) continue;
      SCOPED_TRACE(row.name);
      // The tables are const and shared by both connections, so the connection is set on a copy.
      BenchState setup = row.setup;
      setup.reverse = reverse;
      EXPECT_EQ(Show(Press(setup)), Show(*expected));
    }
  }
};

TEST_P(ReadingTableTest, WorkedRows) { Check(kWorkedRows); }
TEST_P(ReadingTableTest, FurtherCases) { Check(kFurtherRows); }

// Bool() yields false and true, so both tables run once per connection, and the test names end in
// Direct or Reverse instead of an index.
INSTANTIATE_TEST_SUITE_P(Connections, ReadingTableTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Reverse" : "Direct"; });

TEST(BenchTest, CommaSeparatorWritesCommas) {
  SeparatorGuard comma(',');
  // The same state as the row "on, load closed", so the separator is the one difference. The
  // initial L1 must also parse under the comma for this to give readings.
  EXPECT_EQ(Show(Press({.load = true, .voltage = 100})), "100 1,21 35,86 0,36 83,71");
}

TEST(BenchTest, StartsWithZerosNoLampAndTheFlagClear) {
  MemoryBench bench;
  EXPECT_EQ(Show(bench.text), "0 0 0 0 0");
  EXPECT_EQ(bench.lamp_visible, (std::array<bool, 2>{false, false}));
  EXPECT_EQ(bench.poweron(), 0);
}

// Each button is pressed twice to show that it sets a state and does not toggle it. Before the
// first press neither lamp is lit; afterwards exactly one is.
TEST(BenchTest, OnAndOffSetTheFlagAndTheLamps) {
  SeparatorGuard point('.');
  MemoryBench bench;
  // Writing to the bench's members fires no handler; the new values count from the next click or
  // change.
  bench.checked[Index(Switch::kLoad)] = true;
  bench.position[Index(Slider::kVoltage)] = 100;
  for (int press = 0; press < 2; ++press) {
    bench.Button1Click();
    EXPECT_EQ(bench.poweron(), 1);
    EXPECT_EQ(bench.lamp_visible, (std::array<bool, 2>{true, false}));
    EXPECT_EQ(Show(bench.text), "100 1.21 35.86 0.36 83.71");
  }
  for (int press = 0; press < 2; ++press) {
    bench.Button2Click();
    EXPECT_EQ(bench.poweron(), 0);
    EXPECT_EQ(bench.lamp_visible, (std::array<bool, 2>{false, true}));
    EXPECT_EQ(Show(bench.text), "0 0 0 0 0");
  }
}

TEST(BenchTest, EveryEventRecalculatesWithTheNewState) {
  SeparatorGuard point('.');
  MemoryBench bench;
  bench.checked[Index(Switch::kLoad)] = true;
  // The load box's handler recalculates with the source off as well, and the result is zeros.
  bench.hhcheckClick();  // source off: zeros
  EXPECT_EQ(Show(bench.text), "0 0 0 0 0");
  // The source is on from here to the end of the test, so the later handlers give readings without
  // another press.
  bench.Button1Click();  // voltage still 0
  EXPECT_EQ(Show(bench.text), "0 0 0 0 0");
  bench.position[Index(Slider::kVoltage)] = 100;
  bench.U1trackChange();
  EXPECT_EQ(Show(bench.text), "100 1.21 35.86 0.36 83.71");
  // The new text waits until some handler runs. The next one belongs to the short-circuit box,
  // which shows that a recalculation reads the fields whichever control caused it.
  bench.field_text[Index(Field::kR1)] = "-26";  // typing alone changes nothing
  EXPECT_EQ(Show(bench.text), "100 1.21 35.86 0.36 83.71");
  bench.checked[Index(Switch::kShortCircuit)] = true;
  bench.kzcheckClick();
  // With the output shorted, R = 44 lies parallel to C1 and adds 17.28 of resistance and -21.49 of
  // reactance. The input is then -26 + 17.28 = -8.72 and 62.8 - 21.49 = 41.31, and 100² * -8.72 /
  // (8.72² + 41.31²) gives about -48.91.
  EXPECT_EQ(Show(bench.text), "100 2.37 0 1.85 -48.91");  // R1 is -26 now: a negative R1 gives power back
  bench.field_text[Index(Field::kR1)] = "26";
  bench.position[Index(Slider::kRheostat)] = 7;
  // The readings equal those of the "on, short circuit" row, which has the rheostat at its default
  // position.
  bench.rntrackChange();  // a short circuit ignores the rheostat
  EXPECT_EQ(Show(bench.text), "100 1.67 0 1.3 120.9");
  bench.checked[Index(Switch::kC0)] = true;
  // Connecting C0 changes I1 from 1.67 to 1.47 and leaves the other four readings alone.
  bench.c0checkClick();
  EXPECT_EQ(Show(bench.text), "100 1.47 0 1.3 120.9");
  bench.checked[Index(Switch::kReverse)] = true;
  // The short circuit and C0 are still on, so this has to match the reverse readings of the row
  // "on, short circuit, C0".
  bench.obratnoecheckClick();
  EXPECT_EQ(Show(bench.text), "100 2.98 0 1.3 222.2");
}

// Each row starts from a bench that shows the worked readings, breaks it and
// presses ON; `written` readings of the broken run replace the old ones.
struct FaultRow {
  const char* name;
  BenchState setup;
  const char* message;
  // Holds the marker texts, except where a label was written before the failure.
  Readings expected;
};

TEST(BenchFaultTest, EachFaultGivesItsErrorAndLeavesTheLabels) {
  SeparatorGuard point('.');
  // No recalculation can produce these letters, so a label still showing one was not written.
  const Readings old = {"a", "b", "c", "d", "e"};
  // Faults in the fields or the impedance come before the first label. The overflow rows pass the
  // long double limit of about 1.19E4932: 1E4930 * 314 is 3.14E4932, and 1E2467 squared is 1E4934.
  // The two last rows fail later, once U1 is written: their currents are 100 / 1E-15 = 1E17 and
  // about 3.14E17, while 3.14E16 still reads in the table above. The source-off rows show that the
  // circuit is computed even when zeros would be displayed.
  const FaultRow rows[] = {
      {"bad R1 named before a zero C1",
       {.voltage = 100, .fields = {"x", {}, {}, "0"}},
       "'x' is not a valid floating point value",
       old},
      {"first bad field wins",
       {.voltage = 100, .fields = {{}, "1,2", "?", "0"}},
       "'1,2' is not a valid floating point value",
       old},
      {"blanks kept in the message",
       {.voltage = 100, .fields = {{}, {}, {}, " 9 0 "}},
       "' 9 0 ' is not a valid floating point value",
       old},
      {"a lone blank", {.voltage = 100, .fields = {{}, {}, {}, " "}}, "' ' is not a valid floating point value", old},
      {"C1 = 0", {.voltage = 100, .fields = {{}, {}, {}, "0"}}, "Floating point division by zero", old},
      {"C1 = -0 with the source off",
       {.power_on = false, .voltage = 100, .fields = {{}, {}, {}, "-0"}},
       "Floating point division by zero",
       old},
      {"L1 * 314 overflows", {.voltage = 100, .fields = {{}, "1E4930", {}, {}}}, "Floating point overflow", old},
      {"XC1 overflows", {.voltage = 100, .fields = {{}, {}, {}, "1E-4930"}}, "Floating point overflow", old},
      {"R1 squared overflows",
       {.load = true, .voltage = 100, .fields = {"1E2467", {}, {}, {}}},
       "Floating point overflow",
       old},
      {"zero input impedance",
       {.voltage = 100, .fields = {"0", "0", "0", {}}},
       "Invalid floating point operation",
       old},
      {"zero input impedance, source off",
       {.power_on = false, .voltage = 100, .fields = {"0", "0", "0", {}}},
       "Invalid floating point operation",
       old},
      {"reverse: D and numerator zero",
       {.load = true, .short_circuit = true, .reverse = true, .voltage = 100, .fields = {"0", "0", "0", {}}},
       "Invalid floating point operation",
       old},
      {"reverse: Um and Zb zero",
       {.load = true, .short_circuit = true, .reverse = true, .voltage = 100, .fields = {"0", "0", {}, {}}},
       "Invalid floating point operation",
       old},
      {"tiny input impedance fails at I1",
       {.voltage = 100, .fields = {"0", "0", "1E-15", {}}},
       "Invalid floating point operation",
       {"100", "b", "c", "d", "e"}},
      {"reverse: C1 = 1e19 fails at I1",
       {.reverse = true, .voltage = 100, .fields = {{}, {}, "0", "1E19"}},
       "Invalid floating point operation",
       {"100", "b", "c", "d", "e"}},
  };
  for (const FaultRow& row : rows) {
    SCOPED_TRACE(row.name);
    MemoryBench bench(row.setup);
    bench.text = old;
    // Catches by the common base, since the rows throw different classes; the message tells them
    // apart here and ErrorsHaveTheirClasses checks the types.
    ExpectThrowMessage<Exception>([&] { bench.SwitchSource(); }, row.message);
    EXPECT_EQ(Show(bench.text), Show(row.expected));
    // The flag and the lamps were set before the dispatch failed.
    EXPECT_EQ(bench.poweron(), row.setup.power_on ? 1 : 0);
    EXPECT_EQ(bench.lamp_visible[Index(Lamp::kOn)], row.setup.power_on);
  }
}

TEST(BenchFaultTest, AnEmptyFieldIsNamedWithNothingBetweenTheApostrophes) {
  MemoryBench bench;
  // R2 is the third field read, so the two before it must parse for this text to be the one named.
  // The source is off, which does not spare the fields from being parsed.
  bench.field_text[Index(Field::kR2)] = "";
  ExpectThrowMessage<EConvertError>([&] { bench.c0checkClick(); }, "'' is not a valid floating point value");
}

TEST(BenchFaultTest, ErrorsHaveTheirClasses) {
  SeparatorGuard point('.');
  // A temporary bench is enough, because these checks look at the exception's class and not at the
  // labels.
  auto press = [](const BenchState& setup) { MemoryBench(setup).SwitchSource(); };
  EXPECT_THROW(press({.fields = {{}, {}, {}, "0,5"}}), EConvertError);
  EXPECT_THROW(press({.fields = {{}, {}, {}, "0"}}), EZeroDivide);
  EXPECT_THROW(press({.fields = {"0", "0", "0", {}}}), EInvalidOp);
  EXPECT_THROW(press({.fields = {{}, "1E4930", {}, {}}}), EOverflow);
}

TEST(BenchFaultTest, ThePointSeparatorRejectsACommaText) {
  SeparatorGuard point('.');
  MemoryBench bench;
  bench.field_text[Index(Field::kL1)] = "0,2";
  // Written as try and catch because ErrorBoxText needs the exception object. The box text is the
  // message with a full stop added.
  try {
    bench.Button1Click();
    FAIL() << "0,2 was accepted under a point separator";
  } catch (const EConvertError& error) {
    EXPECT_EQ(ErrorBoxText(error), "'0,2' is not a valid floating point value.");
  }
  // The same bench goes on after the exception, which checks that a failed dispatch leaves nothing
  // behind that spoils the next one.
  bench.field_text[Index(Field::kL1)] = "0.2";
  bench.checked[Index(Switch::kLoad)] = true;
  bench.position[Index(Slider::kVoltage)] = 100;
  bench.Button1Click();  // mended, the next change shows readings again
  EXPECT_EQ(Show(bench.text), "100 1.21 35.86 0.36 83.71");
}

// A text is parsed again only while it stands as at the last dispatch with
// the same separator: each of these gives what a fresh bench gives.
TEST(BenchTest, AnUnchangedTextGivesWhatAFreshParseGives) {
  // The separator belongs to this bench's state and is switched through UseSeparator below, with
  // the texts left as they are. That isolates the separator as a reason to parse again.
  MemoryBench bench({.load = true, .voltage = 100, .separator = ','});
  bench.Button1Click();
  EXPECT_EQ(Show(bench.text), "100 1,21 35,86 0,36 83,71");
  // The same "0,2" under the point separator is no number.
  bench.bench().UseSeparator('.');
  ExpectThrowMessage<EConvertError>([&] { bench.U1trackChange(); }, "'0,2' is not a valid floating point value");
  // Still no number at the next dispatch, and the fields after it unread.
  ExpectThrowMessage<EConvertError>([&] { bench.U1trackChange(); }, "'0,2' is not a valid floating point value");
  // Reading stopped at L1, so the texts of R and C1 are empty rather than left over from the
  // successful dispatch before.
  EXPECT_EQ(bench.last_recalculation().inputs.texts, (std::array<std::string, 4>{"26", "0,2", "", ""}));
  // Back under the comma the same text is a number again, so the failure must not be remembered
  // across a change of separator.
  bench.bench().UseSeparator(',');
  bench.U1trackChange();
  EXPECT_EQ(Show(bench.text), "100 1,21 35,86 0,36 83,71");
  // A text changed to one of the same length counts.
  bench.field_text[Index(Field::kR2)] = "45";
  bench.U1trackChange();
  // Looks at the parsed number itself: comparing lengths alone would have kept the 44 from the
  // earlier dispatch.
  EXPECT_EQ(bench.last_recalculation().inputs.elements->R2, 45);
  bench.field_text[Index(Field::kR2)] = "44";
  // A zero C1 fails at every dispatch, though its text parsed.
  bench.field_text[Index(Field::kC1)] = "0";
  ExpectThrowMessage<EZeroDivide>([&] { bench.U1trackChange(); }, "Floating point division by zero");
  // The second call matters: an unchanged "0" need not be parsed again, but the zero check still
  // has to run on the remembered value.
  ExpectThrowMessage<EZeroDivide>([&] { bench.U1trackChange(); }, "Floating point division by zero");
  bench.field_text[Index(Field::kC1)] = "90";
  bench.U1trackChange();
  EXPECT_EQ(Show(bench.text), "100 1,21 35,86 0,36 83,71");
}

// Records every window operation, to check what a recalculation reads and
// in which order.
class RecordingBench : public MemoryBench {
 public:
  using MemoryBench::MemoryBench;
  // The names stand in the order of the enum's indices, as in the overrides below, so reordering
  // an enum means reordering its array. The entry is added before the base call, and the text
  // returned is the base's own, so logging does not alter the readings.
  const std::string& ReadText(Field field) override {
    log.push_back(std::array{"r1in", "l1in", "rin", "c1in"}[Index(field)]);
    return MemoryBench::ReadText(field);
  }
  bool ReadChecked(Switch box) override {
    log.push_back(std::array{"kzcheck", "hhcheck", "c0check", "obratnoecheck"}[Index(box)]);
    return MemoryBench::ReadChecked(box);
  }
  std::int32_t ReadPosition(Slider slider) override {
    log.push_back(std::array{"U1track", "rntrack"}[Index(slider)]);
    return MemoryBench::ReadPosition(slider);
  }
  // Label writes go into the same log as the reads, which lets a test see that the controls are
  // read before the first label changes.
  void WriteText(Reading reading, const std::string& value) override {
    log.push_back(std::array{"Label7", "Label11", "Label12", "Label13", "Label14"}[Index(reading)]);
    MemoryBench::WriteText(reading, value);
  }
  // Grows for the bench's whole life; a test interested in one event clears it first.
  std::vector<std::string> log;
};

std::string Join(const std::vector<std::string>& items) {
  std::string joined;
  // The separator goes before an item once there is text, so no blank leads or trails and an empty
  // log gives an empty string.
  for (const std::string& item : items) joined += (joined.empty() ? "" : " ") + item;
  return joined;
}

TEST(BenchOrderTest, ReadsAndWritesInTheirOrder) {
  SeparatorGuard point('.');
  struct Row {
    const char* name;
    BenchState setup;
    const char* log;
  };
  // hhcheck appears twice because the load switch is read again after c0check. When the
  // calculation has already read the rheostat, it is not read again after the labels. A row that
  // fails ends at its last completed step, such as Label7 when I1 cannot be written.
  const Row rows[] = {
      {"on, load closed",
       {.load = true, .voltage = 100},
       "obratnoecheck r1in l1in rin c1in kzcheck rntrack hhcheck U1track c0check hhcheck "
       "Label7 Label11 Label12 Label13 Label14"},
      // The recalculation does not read the rheostat; the bench reads it once
      // every label is written, for the protocol's row.
      {"short circuit: the rheostat is not read",
       {.load = true, .short_circuit = true, .voltage = 100},
       "obratnoecheck r1in l1in rin c1in kzcheck hhcheck U1track c0check hhcheck "
       "Label7 Label11 Label12 Label13 Label14 rntrack"},
      {"source off: the voltage is not read",
       {.power_on = false, .reverse = true, .voltage = 100},
       "obratnoecheck r1in l1in rin c1in kzcheck rntrack hhcheck c0check hhcheck "
       "Label7 Label11 Label12 Label13 Label14"},
      {"bad R1: nothing after it", {.voltage = 100, .fields = {"x", {}, {}, {}}}, "obratnoecheck r1in"},
      {"bad L1", {.voltage = 100, .fields = {{}, "x", {}, {}}}, "obratnoecheck r1in l1in"},
      {"zero C1", {.voltage = 100, .fields = {{}, {}, {}, "0"}}, "obratnoecheck r1in l1in rin c1in"},
      {"fault at I1",
       {.voltage = 100, .fields = {"0", "0", "1E-15", {}}},
       "obratnoecheck r1in l1in rin c1in kzcheck rntrack hhcheck U1track c0check hhcheck Label7"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RecordingBench bench(row.setup);
    try {
      bench.SwitchSource();
    } catch (const Exception&) {
    }
    EXPECT_EQ(Join(bench.log), row.log);
  }
}

TEST(BenchOrderTest, FormCreateTouchesNothing) {
  RecordingBench bench;
  bench.position[Index(Slider::kVoltage)] = 100;
  bench.Button1Click();
  // Drops the click's entries so that whatever remains comes from FormCreate.
  bench.log.clear();
  bench.FormCreate();
  EXPECT_EQ(bench.poweron(), 0);
  EXPECT_TRUE(bench.log.empty());
  // FormCreate clears the flag but leaves the lamps as the click set them, so flag and ON lamp
  // disagree at this point.
  EXPECT_EQ(bench.lamp_visible, (std::array<bool, 2>{true, false}));
}

TEST(BenchTest, XC0IsTheNearestValueToItsQuotient) {
  // Compared as hex so that a difference in the last bit shows. The value is about 318.47, so 100
  // V drives 0.314 through C0, which is the step from 2.83 to 3.14 in the reverse rows with R = 0.
  EXPECT_EQ(Hex(kXC0), Hex((Real(Opaque(100000.0L)) / Real(Opaque(314.0L))).value()));
}

}  // namespace
}  // namespace twoport
