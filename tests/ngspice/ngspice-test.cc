// The bench's phasors against ngspice: the same circuit, element by element,
// solved by its AC analysis at 314 rad/s. Each bench is one netlist and one
// batch run; 0 V sources are the ammeters.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>

#include "bench/bench.h"
#include "bench/format-reading.h"
#include "bench/memory-bench.h"
#include "tests/random-bench.h"

namespace twoport {
namespace {

constexpr std::uint64_t kSeed = 20240611;
constexpr int kBenchesPerSwitchState = 8;  // 128 benches in all
// Relative to the largest phasor of its kind in the bench.
constexpr long double kTolerance = 1e-6L;
// ngspice writes 16 significant digits with this.
constexpr int kSpiceDigits = 15;
constexpr const char* kC0 = "10u";  // 10 µF, as kXC0 is at 314 rad/s

struct Probe {
  const char* name;
  std::string spice;  // a print expression; empty: zero, nothing in the circuit carries it
  bool voltage;
  Phasor Phasors::*model;
};

struct Netlist {
  std::string text;
  std::vector<Probe> probes;
};

std::string FormatFrequency() {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", static_cast<double>(kAngularFrequency) / (2 * std::numbers::pi));
  return text;
}

// The circuit of `state`: source, A1, C0 with its ammeter, the input
// ammeter, the two-port as connected, A2 and the load. With the load open
// the rheostat is 100 kΩ and V2 reads across R2; a short circuit (or the
// rheostat at 0) leaves A2 alone between the output and the common rail.
Netlist BuildNetlist(const BenchState& s) {
  const bool reverse = s.reverse;
  const long double Rn = !s.load ? kOpenCircuitResistance : s.short_circuit ? 0 : s.rheostat;
  std::ostringstream n;
  n << "twoport bench\n";
  n << "V1 src 0 dc 0 ac " << s.voltage << "\n";
  n << "VA1 src in 0\n";
  if (s.c0) n << "VC0 in c0 0\nC0 c0 0 " << kC0 << "\n";
  n << "VIN in a 0\n";
  if (!reverse) {
    n << "R1 a b " << *s.fields.R1 << "\nL1 b m " << *s.fields.L1 << "\nC1 m c " << *s.fields.C1 << "u\n";
  } else {
    n << "C1 a m " << *s.fields.C1 << "u\nL1 m b " << *s.fields.L1 << "\nR1 b c " << *s.fields.R1 << "\n";
  }
  n << "VR2 m r2 0\nR2 r2 0 " << *s.fields.R2 << "\n";
  n << "VI2 c d 0\n";
  if (Rn > 0) {
    char rn[40];
    std::snprintf(rn, sizeof rn, "%.17Lg", Rn);
    n << "RN d 0 " << rn << "\n";
  } else {
    n << "VSHORT d 0 0\n";
  }
  const std::string f = FormatFrequency();
  n << ".control\nset numdgt=" << kSpiceDigits << "\nac lin 1 " << f << " " << f << "\n";

  Netlist netlist;
  netlist.probes = {
      {"U1", "v(src)", true, &Phasors::U1},
      {"I1", "i(va1)", false, &Phasors::I1},
      {"Iin", "i(vin)", false, &Phasors::Iin},
      {"IC0", s.c0 ? "i(vc0)" : "", false, &Phasors::IC0},
      {"UR1", reverse ? "v(b,c)" : "v(a,b)", true, &Phasors::UR1},
      {"UL1", reverse ? "v(m,b)" : "v(b,m)", true, &Phasors::UL1},
      {"UR2", "v(m)", true, &Phasors::UR2},
      {"IR2", "i(vr2)", false, &Phasors::IR2},
      {"UC1", reverse ? "v(a,m)" : "v(m,c)", true, &Phasors::UC1},
      {"U2", s.load ? "v(d)" : "v(m)", true, &Phasors::U2},
      {"I2", "i(vi2)", false, &Phasors::I2},
  };
  for (const Probe& probe : netlist.probes)
    if (!probe.spice.empty()) n << "print " << probe.spice << "\n";
  // Without .print lines a batch run ends with status 1 even when it ran.
  n << "quit 0\n.endc\n.end\n";
  netlist.text = n.str();
  return netlist;
}

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

struct SpiceRun {
  int status;
  std::string output;
  std::map<std::string, Phasor> values;  // by print expression
};

SpiceRun RunSpice(const std::filesystem::path& folder, int index, const std::string& netlist) {
  const std::filesystem::path circuit = folder / ("bench-" + std::to_string(index) + ".cir");
  const std::filesystem::path output = folder / ("bench-" + std::to_string(index) + ".out");
  std::ofstream(circuit) << netlist;
  const std::string command =
      std::string("'") + TWOPORT_NGSPICE_PATH + "' -b '" + circuit.string() + "' >'" + output.string() + "' 2>&1";
  const int raw = std::system(command.c_str());
  SpiceRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(output), {}};
  // "v(a,b) = 2.176347997638729e+01,-2.26607343971498e+01"
  static const std::regex line(R"(^(\S+) = (\S+),(\S+)$)");
  std::istringstream lines(run.output);
  for (std::string text; std::getline(lines, text);) {
    std::smatch m;
    if (std::regex_match(text, m, line))
      run.values[m[1]] = {std::strtold(m[2].str().c_str(), nullptr), std::strtold(m[3].str().c_str(), nullptr)};
  }
  return run;
}

std::string Show(Phasor p) {
  char text[96];
  std::snprintf(text, sizeof text, "%.15Lg %+.15Lgj", p.real(), p.imag());
  return text;
}

class NgspiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(TWOPORT_NGSPICE_PATH).empty())
      FAIL() << "ngspice was not found when the build was configured: install the Debian package ngspice "
                "(scripts/install-dependencies.sh does) and configure again";
    std::string pattern = ::testing::TempDir() + "ngspice-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(NgspiceTest, EveryPhasorOfRandomBenchesInEveryStateAgrees) {
  SplitMixGenerator random(kSeed);
  long double worst = 0;
  int benches = 0;
  for (int round = 0; round < kBenchesPerSwitchState; ++round) {
    for (int switches = 0; switches < kSwitchStates; ++switches) {
      const BenchState state = PlausibleBench(random, SwitchState(switches));
      SCOPED_TRACE(Describe(state));
      const Recalculation r = RunState(state);
      ASSERT_TRUE(r.succeeded()) << *r.error;
      const Netlist netlist = BuildNetlist(state);
      const SpiceRun spice = RunSpice(folder_, benches++, netlist.text);
      ASSERT_EQ(spice.status, 0) << netlist.text << spice.output;

      long double largest[2] = {0, 0};  // currents, voltages
      for (const Probe& probe : netlist.probes)
        largest[probe.voltage] = std::max(largest[probe.voltage], std::abs(r.phasors.*probe.model));
      for (const Probe& probe : netlist.probes) {
        Phasor expected = 0;
        if (!probe.spice.empty()) {
          const auto found = spice.values.find(probe.spice);
          ASSERT_NE(found, spice.values.end()) << probe.spice << " not printed\n" << netlist.text << spice.output;
          expected = found->second;
        }
        const Phasor model = r.phasors.*probe.model;
        const long double difference = std::abs(model - expected) / largest[probe.voltage];
        worst = std::max(worst, difference);
        EXPECT_LE(difference, kTolerance) << probe.name << ": model " << Show(model) << ", ngspice " << Show(expected);
      }
      if (HasFailure()) {
        ADD_FAILURE() << "the netlist:\n" << netlist.text;
        return;
      }
    }
  }
  std::cout << "[ ngspice ] " << benches << " benches, worst difference " << static_cast<double>(worst)
            << " of the largest phasor of its kind\n";
}

// The netlist of the worked state, to show that the probes sit where the
// bench's meters and elements are.
TEST_F(NgspiceTest, TheWorkedStateReadsAsTheBench) {
  const BenchState state{.load = true, .voltage = 100, .separator = '.'};
  BenchState typed = state;
  typed.fields = {"26", "0.2", "44", "90"};
  const SpiceRun spice = RunSpice(folder_, 0, BuildNetlist(typed).text);
  ASSERT_EQ(spice.status, 0) << spice.output;
  // A1 1,21 A; V2 35,86 V; A2 0,36 A; W = Re(U1·conj I1) 83,71 W.
  const Phasor U1 = spice.values.at("v(src)"), I1 = spice.values.at("i(va1)");
  EXPECT_EQ(FormatReading(std::abs(I1), '.'), "1.21");
  EXPECT_EQ(FormatReading(std::abs(spice.values.at("v(d)")), '.'), "35.86");
  EXPECT_EQ(FormatReading(std::abs(spice.values.at("i(vi2)")), '.'), "0.36");
  EXPECT_EQ(FormatReading((U1 * std::conj(I1)).real(), '.'), "83.71");
}

}  // namespace
}  // namespace twoport
