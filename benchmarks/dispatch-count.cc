// Runs the worked dispatch N times (argument 1), for instruction counts under
// callgrind: the difference between two runs divided by the difference in N
// is the cost of one dispatch, free of start-up.
//
//   dispatch_count N           the direct connection
//   dispatch_count N reverse   the reverse connection
//
// The bench carries the observers the program attaches, each doing in the
// model what its window does with what it is told: the bench window's
// greying of stale readings, the error box's hints, the protocol book and
// the phasor diagram while it is shown (its copy of the phasors).
//   dispatch_count N parts     the baseline: only the number texts of one
//                              dispatch, four ParseParameter and five
//                              FormatReadingInto on the worked values, each
//                              into a label kept from one to the next, as
//                              the dispatch forms them
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "bench/memory-bench.h"
#include "bench/decimal-separator.h"
#include "bench/format-reading.h"
#include "bench/parse-parameter.h"

namespace {

// Keeps a value alive without letting the optimiser drop its computation.
template <typename T>
void Keep(const T& value) {
  asm volatile("" : : "r"(&value) : "memory");
}

// The bench window: greys its readings when a recalculation fails.
class WindowObserver : public twoport::RecalculationObserver {
 public:
  void Recalculated(const twoport::Recalculation& recalculation) noexcept override {
    current_ = recalculation.succeeded();
    Keep(current_);
  }

 private:
  bool current_ = true;
};

// The error box's hints and the protocol book: the bench keeps the
// recalculation, they only know one has come.
class MarkingObserver : public twoport::RecalculationObserver {
 public:
  void Recalculated(const twoport::Recalculation&) noexcept override {
    told_ = true;
    Keep(told_);
  }

 private:
  bool told_ = false;
};

// The phasor diagram: what it copies of each recalculation to draw it.
class DiagramObserver : public twoport::RecalculationObserver {
 public:
  void Recalculated(const twoport::Recalculation& recalculation) noexcept override {
    if (recalculation.succeeded()) {
      source_on_ = recalculation.inputs.power_on;
      phasors_ = recalculation.phasors;
      connection_ = recalculation.inputs.connection;
      separator_ = recalculation.inputs.separator;
      stale_ = false;
    } else {
      stale_ = true;
    }
    Keep(phasors_);
  }

 private:
  bool source_on_ = false, stale_ = false;
  twoport::Phasors phasors_{};
  twoport::Connection connection_{};
  char separator_ = '.';
};

int RunParts(long count) {
  using namespace twoport;
  const std::string fields[] = {"26", "0.2", "44", "90"};
  const long double readings[] = {100, 1.2113L, 35.8574L, 0.358574L, 83.7107L};
  std::string labels[std::size(readings)];
  for (long i = 0; i < count; ++i) {
    for (const std::string& field : fields) Keep(ParseParameter(field));
    for (std::size_t r = 0; r < std::size(readings); ++r) {
      FormatReadingInto(labels[r], readings[r], '.');
      Keep(labels[r]);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace twoport;
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
  const char* mode = argc > 2 ? argv[2] : "direct";
  SetDecimalSeparator('.');
  if (std::strcmp(mode, "parts") == 0) return RunParts(count);
  MemoryBench bench({.load = true, .reverse = std::strcmp(mode, "reverse") == 0, .voltage = 100});
  WindowObserver window;
  MarkingObserver hints, book;
  DiagramObserver diagram;
  for (twoport::RecalculationObserver* observer :
       std::initializer_list<twoport::RecalculationObserver*>{&window, &hints, &book, &diagram}) {
    bench.AddObserver(observer);
  }
  bench.SwitchSource();
  for (long i = 0; i < count; ++i) bench.U1trackChange();
  return bench.text[Index(Reading::kU1)] == "100" ? 0 : 1;
}
