#include "bench/bench.h"

#include "bench/direct-connection.h"
#include "bench/number-text.h"
#include "bench/reverse-connection.h"

namespace twoport {

void Bench::FormCreate() { poweron_ = 0; }

void Bench::Button1Click() {
  poweron_ = 1;
  SetVisible(Lamp::Shape1, true);
  SetVisible(Lamp::Shape2, false);
  Dispatch();
}

void Bench::Button2Click() {
  poweron_ = 0;
  SetVisible(Lamp::Shape1, false);
  SetVisible(Lamp::Shape2, true);
  Dispatch();
}

void Bench::Dispatch() {
  if (ReadChecked(Box::obratnoecheck)) {
    inverse();
  } else {
    direct();
  }
}

void Bench::direct() { Recalculate(DirectModelStep); }

void Bench::inverse() { Recalculate(ReverseModelStep); }

// Reads, faults and writes happen in exactly this order: the fields in the
// order R1, L1, R, C1 decide which bad text is named, and nothing is written
// until every reading has been computed.
void Bench::Recalculate(ModelStep step) {
  const Real R1 = ParseParameter(ReadText(Field::r1in));
  const Real XL1 = Real(ParseParameter(ReadText(Field::l1in))) * kAngularFrequency;
  const Real R2 = ParseParameter(ReadText(Field::rin));
  // The product first, then the quotient.
  const Real XC1 = Real(kMicrofaradScale) / (Real(ParseParameter(ReadText(Field::c1in))) * kAngularFrequency);

  // An open load circuit overrides both the short-circuit wire and the rheostat.
  Real Rn = ReadChecked(Box::kzcheck) ? Real(0) : Real(ReadPosition(Slider::rntrack));
  if (!ReadChecked(Box::hhcheck)) Rn = kOpenCircuitResistance;

  const Impedances z = step(R1, XL1, R2, XC1, Rn);
  const Real Zin = Sqrt(z.Rin * z.Rin + z.Xin * z.Xin);
  // Each divides by the square of the rounded root.
  const Real G = z.Rin / (Zin * Zin);
  const Real B = z.Xin / (Zin * Zin);

  const Real U = poweron_ == 1 ? Real(ReadPosition(Slider::U1track)) : Real(0);
  // C0's current leads the voltage; with a lagging current counted positive
  // it enters with the sign opposite to a lagging U·B.
  const Real IC0 = ReadChecked(Box::c0check) ? -U / kXC0 : Real(0);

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
  const Real U2 = ReadChecked(Box::hhcheck) ? I2 * Rn : Um;

  // Each reading is written before the next is formatted, so a reading that
  // cannot be shown leaves the earlier ones standing.
  WriteText(Label::Label7, FormatReading(U));
  WriteText(Label::Label11, FormatReading(I1));
  WriteText(Label::Label12, FormatReading(U2));
  WriteText(Label::Label13, FormatReading(I2));
  WriteText(Label::Label14, FormatReading(P));
}

}  // namespace twoport
