// Stand-ins for the observers the program attaches to its bench, each doing
// in the model what its window does with what it is told: the bench
// window's greying of stale readings, the error box's hints, the protocol
// book and the phasor diagram while it is shown (its copy of the phasors).
// A dispatch measured with them costs what it costs in the program, Qt's
// own work aside.
//
//   MemoryBench bench(...);  ProgramObservers observers(bench.bench());
#pragma once

#include "bench/bench.h"
#include "bench/recalculation.h"

namespace twoport {

// Keeps a value alive without letting the optimiser drop its computation.
template <typename T>
void Keep(const T& value) {
  asm volatile("" : : "r"(&value) : "memory");
}

// The bench window: greys its readings when a recalculation fails.
class WindowObserver : public RecalculationObserver {
 public:
  void Recalculated(const Recalculation& recalculation) noexcept override {
    current_ = recalculation.succeeded();
    Keep(current_);
  }

  bool current_ = true;
};

// The error box's hints and the protocol book: the bench keeps the
// recalculation, they only know one has come.
class MarkingObserver : public RecalculationObserver {
 public:
  void Recalculated(const Recalculation&) noexcept override {
    told_ = true;
    Keep(told_);
  }

  bool told_ = false;
};

// The phasor diagram: what it copies of each recalculation to draw it.
class DiagramObserver : public RecalculationObserver {
 public:
  void Recalculated(const Recalculation& recalculation) noexcept override {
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

  // What the diagram draws from.
  bool source_on_ = false, stale_ = false;
  Phasors phasors_{};
  Connection connection_{};
  char separator_ = '.';
};

// All four, attached in the program's order while they live.
struct ProgramObservers {
  explicit ProgramObservers(Bench& bench) {
    bench.AddObserver(&window);
    bench.AddObserver(&hints);
    bench.AddObserver(&book);
    bench.AddObserver(&diagram);
  }
  WindowObserver window;
  MarkingObserver hints, book;
  DiagramObserver diagram;
};

}  // namespace twoport
