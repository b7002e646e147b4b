#include "bench/bench.h"

#include <algorithm>

#include "bench/decimal-separator.h"
#include "bench/direct-connection.h"
#include "bench/errors.h"
#include "bench/few-bytes.h"
#include "bench/format-reading.h"
#include "bench/parse-parameter.h"
#include "bench/phasors.h"
#include "bench/reverse-connection.h"

namespace twoport {

void Bench::FormCreate() { poweron_ = 0; }

void Bench::Button1Click() {
  poweron_ = 1;
  window_.SetVisible(Lamp::kOn, true);
  window_.SetVisible(Lamp::kOff, false);
  Dispatch();
}

void Bench::Button2Click() {
  poweron_ = 0;
  window_.SetVisible(Lamp::kOn, false);
  window_.SetVisible(Lamp::kOff, true);
  Dispatch();
}

void Bench::Dispatch() {
  if (window_.ReadChecked(Switch::kReverse)) {
    inverse();
  } else {
    direct();
  }
}

void Bench::direct() { Recalculate(DirectModelStep, Connection::kDirect); }

void Bench::inverse() { Recalculate(ReverseModelStep, Connection::kReverse); }

Bench::~Bench() {
  for (RecalculationObserver* observer : observers_) observer->observed_ = nullptr;
}

void Bench::AddObserver(RecalculationObserver* observer) {
  observer->StopObserving();
  observers_.push_back(observer);
  observer->observed_ = this;
}

void Bench::RemoveObserver(RecalculationObserver* observer) {
  if (observer->observed_ != this) return;
  std::erase(observers_, observer);
  observer->observed_ = nullptr;
}

void RecalculationObserver::StopObserving() noexcept {
  if (observed_ != nullptr) observed_->RemoveObserver(this);
}

namespace {

[[gnu::always_inline]] inline bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && SameBytes(a.data(), b.data(), a.size());
}

ErrorKind KindOf(const Exception& error) {
  if (dynamic_cast<const EConvertError*>(&error)) return ErrorKind::kConvert;
  if (dynamic_cast<const EInvalidOp*>(&error)) return ErrorKind::kInvalidOp;
  if (dynamic_cast<const EZeroDivide*>(&error)) return ErrorKind::kZeroDivide;
  if (dynamic_cast<const EOverflow*>(&error)) return ErrorKind::kOverflow;
  return ErrorKind::kOther;
}

}  // namespace

void Bench::Recalculate(ModelStep step, Connection connection) {
  // The texts and labels are overwritten on the way and cleared only where a
  // fault left them unread or unwritten: their buffers serve one drag step
  // after the other.
  RecalculationInputs& in = last_.inputs;
  in.connection = connection;
  const char separator = separator_.value_or(DecimalSeparator());
  if (separator != in.separator) parsed_ = {};
  in.separator = separator;
  in.power_on = poweron_ == 1;
  in.elements.reset();
  in.short_circuit = in.load = in.c0 = false;
  in.rheostat.reset();
  in.rheostat_position.reset();
  in.voltage.reset();
  last_.labels_written = 0;
  last_.error.reset();
  last_.error_field.reset();
  recalculated_ = true;
  texts_read_ = 0;
  try {
    Compute(step);
  } catch (const Exception& error) {
    for (std::size_t i = texts_read_; i < kFieldCount; ++i) {
      in.texts[i].clear();
      parsed_[i].reset();
    }
    for (std::size_t i = last_.labels_written; i < kReadingCount; ++i) last_.labels[i].clear();
    last_.phasors = {};
    last_.error = ErrorBoxText(error);
    last_.error_kind = KindOf(error);
    // The texts are parsed before C1's reactance is formed, which is the one
    // fault before the elements are complete that is not a parse.
    if (!in.elements && texts_read_ > 0) last_.error_field = static_cast<Field>(texts_read_ - 1);
    for (RecalculationObserver* observer : observers_) observer->Recalculated(last_);
    throw;
  }
  // Under a short circuit the recalculation does not read the rheostat; a
  // protocol row still names where it stands. Reading it here, after every
  // label is written, changes nothing the recalculation shows.
  in.rheostat_position = in.rheostat ? in.rheostat : window_.ReadPosition(Slider::kRheostat);
  for (RecalculationObserver* observer : observers_) observer->Recalculated(last_);
}

// Reads, faults and writes happen in exactly this order: the fields in the
// order R1, L1, R, C1 decide which bad text is named, and nothing is written
// until every reading has been computed.
void Bench::Compute(ModelStep step) {
  RecalculationInputs& in = last_.inputs;
  const char separator = in.separator;
  auto parse = [&](Field field) __attribute__((always_inline)) {
    const std::string& typed = window_.ReadText(field);
    std::string& text = in.texts[Index(field)];
    std::optional<long double>& parsed = parsed_[Index(field)];
    ++texts_read_;
    // A text as it was at the last recalculation, with the same separator,
    // gives the same number: a parse depends on nothing else. One that
    // failed is parsed again and fails the same way.
    if (parsed && SameText(typed, text)) return *parsed;
    // A buffer grown by a long text is given back once the text is short again.
    constexpr std::size_t kKeptCapacity = 256;
    if (text.capacity() > kKeptCapacity && typed.size() <= kKeptCapacity) std::string().swap(text);
    text = typed;
    parsed.reset();
    parsed = ParseParameter(text, separator);
    return *parsed;
  };
  Elements elements;
  elements.R1 = parse(Field::kR1);
  const Real R1 = elements.R1;
  elements.L1 = parse(Field::kL1);
  const Real XL1 = Real(elements.L1) * kAngularFrequency;
  elements.R2 = parse(Field::kR2);
  const Real R2 = elements.R2;
  elements.C1 = parse(Field::kC1);
  // The product first, then the quotient.
  const Real XC1 = Real(kMicrofaradScale) / (Real(elements.C1) * kAngularFrequency);
  in.elements = elements;

  // An open load circuit overrides both the short-circuit wire and the rheostat.
  in.short_circuit = window_.ReadChecked(Switch::kShortCircuit);
  if (!in.short_circuit) in.rheostat = window_.ReadPosition(Slider::kRheostat);
  Real Rn = in.short_circuit ? Real(0) : Real(*in.rheostat);
  in.load = window_.ReadChecked(Switch::kLoad);
  if (!in.load) Rn = kOpenCircuitResistance;

  const Impedances z = step(R1, XL1, R2, XC1, Rn);
  const Real Zin = Sqrt(z.Rin * z.Rin + z.Xin * z.Xin);
  // Each divides by the square of the rounded root.
  const Real G = z.Rin / (Zin * Zin);
  const Real B = z.Xin / (Zin * Zin);

  if (poweron_ == 1) in.voltage = window_.ReadPosition(Slider::kVoltage);
  const Real U = in.voltage ? Real(*in.voltage) : Real(0);
  // C0's current leads the voltage; with a lagging current counted positive
  // it enters with the sign opposite to a lagging U·B.
  in.c0 = window_.ReadChecked(Switch::kC0);
  const Real IC0 = in.c0 ? -U / kXC0 : Real(0);

  const Real Ia = U * G;
  const Real UB = U * B;
  const Real Ir = UB + IC0;
  const Real I1 = Sqrt(Ia * Ia + Ir * Ir);  // ammeter A1, C0's current included
  // C0 hangs across the terminals of an ideal source: it changes the line
  // current only, so the voltage across R2 comes from the two-port's own
  // input current. Without C0 this is I1 to the last bit.
  const Real I = Sqrt(Ia * Ia + UB * UB);
  const Real Zm = Sqrt(z.Rm * z.Rm + z.Xm * z.Xm);
  const Real Um = I * Zm;
  const Real I2 = Um / z.Zb;
  const Real P = U * Ia;
  const bool load = window_.ReadChecked(Switch::kLoad);  // read again, as the load rule did
  const Real U2 = load ? I2 * Rn : Um;

  // Each reading is written before the next is formatted, so a reading that
  // cannot be shown leaves the earlier ones standing.
  const Real values[kReadingCount] = {U, I1, U2, I2, P};
  for (std::size_t i = 0; i < kReadingCount; ++i) {
    std::string& label = last_.labels[i];
    FormatReadingInto(label, values[i], separator);
    window_.WriteText(static_cast<Reading>(i), label);
    last_.labels_written = i + 1;
  }

  ComputePhasors(
      {
          .connection = in.connection,
          .R1 = R1.value(),
          .XL1 = XL1.value(),
          .R2 = R2.value(),
          .XC1 = XC1.value(),
          .Rn = Rn.value(),
          .Rm = z.Rm.value(),
          .Xm = z.Xm.value(),
          .U = U.value(),
          .Ia = Ia.value(),
          .UB = UB.value(),
          .IC0 = IC0.value(),
          .load = load,
      },
      last_.phasors);
}

}  // namespace twoport
