// The bench: the one owner of its state. It holds the power flag, the last
// recalculation and the observers of the recalculations; it runs the event
// operations of the bench window and the recalculation that turns the
// bench's inputs into its five readings.
//
// The bench touches its window only through the five operations of
// bench/bench-window.h; a window holds its bench as a member and forwards
// its events to it (TForm3, MemoryBench). Every event operation runs to its
// end or throws one of the errors of bench/errors.h; the code that runs the
// window's handlers catches it. Every recalculation is also given as values
// (bench/recalculation.h) to the observers added, and kept as
// last_recalculation(): no one else reads the window back.
//
// With the window's initial texts "26", "0,2", "44", "90", the voltage
// slider at 100, the rheostat at 100 and the load box checked:
//   Bench bench(window);
//   bench.Button1Click() -> labels "100", "1,21", "35,86", "0,36", "83,71"
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench-window.h"
#include "bench/checked-arithmetic.h"
#include "bench/circuit-constants.h"
#include "bench/recalculation.h"

namespace twoport {

// What the model step of a connection yields (see direct-connection.h).
struct Impedances {
  Real Rin, Xin;  // Zin, seen by the source; Xin > 0 when inductive
  Real Rm, Xm;    // Zm, from the middle node to the common rail
  Real Zb;        // |Zb|, the load-side branch with Rн
};
using ModelStep = Impedances (*)(Real R1, Real XL1, Real R2, Real XC1, Real Rn);

class Bench {
 public:
  // `window` must outlive the bench; nothing of it is touched here.
  explicit Bench(BenchWindow& window) : window_(window) {}
  // The observers still attached are let go.
  ~Bench();
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;

  // Event operations. FormCreate clears the flag and nothing else.
  void FormCreate();
  void Button1Click();  // ON: flag 1, green lamp on, red off, dispatch
  void Button2Click();  // OFF: flag 0, green lamp off, red on, dispatch
  void c0checkClick() { Dispatch(); }
  void hhcheckClick() { Dispatch(); }
  void kzcheckClick() { Dispatch(); }
  void obratnoecheckClick() { Dispatch(); }
  void rntrackChange() { Dispatch(); }
  void U1trackChange() { Dispatch(); }

  // The recalculations of the direct and the reverse connection.
  void direct();
  void inverse();

  std::uint8_t poweron() const { return poweron_; }

  // Observers are told of every recalculation from the next one on, in the
  // order they were added; the bench does not own them. An observer watches
  // one bench at a time (adding it here takes it from another), and leaves
  // it when either of them goes.
  void AddObserver(RecalculationObserver* observer);
  void RemoveObserver(RecalculationObserver* observer);
  // The last recalculation; nothing before the first (recalculated() false).
  const Recalculation& last_recalculation() const { return last_; }
  bool recalculated() const { return recalculated_; }

  // A separator for this bench alone, instead of the one in force for the
  // whole program (nothing: that one, read at each recalculation).
  void UseSeparator(std::optional<char> separator) { separator_ = separator; }

 private:
  void Dispatch();  // reads the reverse-connection box once, runs inverse or direct
  void Recalculate(ModelStep step, Connection connection);
  void Compute(ModelStep step);

  BenchWindow& window_;
  std::uint8_t poweron_ = 0;  // 0 off, 1 on; nothing else ever
  std::optional<char> separator_;
  Recalculation last_;
  bool recalculated_ = false;
  std::size_t texts_read_ = 0;  // by the running recalculation
  // The number each of last_.inputs.texts parsed to, with its separator;
  // nothing for a text not parsed, or whose parse failed.
  std::array<std::optional<long double>, kFieldCount> parsed_{};
  std::vector<RecalculationObserver*> observers_;
};

}  // namespace twoport
