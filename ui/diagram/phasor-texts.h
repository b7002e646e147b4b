// The texts of the phasor diagram that its drawing, its table and its
// window share: the numbers, the rows of the table, the status line and the
// description a screen reader hears. They are the window's for the
// translators (context phasor_diagram::Window); the phasor names are the
// same in every language.
//
//   default elements, direct, load closed, 100 V:
//     row U1 -> "U1", "100 В", "0", "100", "0"
//     row I1 -> "I1", "1,208 А", "-46,16", "0,8371", "-0,8716"
//   Under English: row U1 -> "U1", "100 V", "0", "100", "0"
#pragma once

#include <array>

#include <QString>

#include "diagram/phasor-geometry.h"

namespace phasor_diagram {

// Numbers of the table and the drawing: significant digits.
inline constexpr int kDigits = 4;

// One phasor as the table shows it, in the order of twoport::Phasors.
//   U1 = 100 + j0, ',' -> "U1", "100 В", "0", "100", "0"
//   IC0 = 0            -> "IC0", "0 А", "—", "0", "0" (no angle)
struct Row {
  QString name, modulus, angle, re, im;
  bool voltage = false;
};
std::array<Row, kPhasorCount> Rows(const twoport::Phasors& phasors, char separator);

// A number of the diagram: kDigits significant digits; in English with a
// real minus sign (U+2212), as the protocol's tables.
//   1.2083, ',' -> "1,208";  -46.16 -> "-46,16" ("−46.16" in English)
QString Number(long double value, char separator);

// The units after a number: "В", "А".
QString Volt();
QString Ampere();

// The window's title, also the drawing's: "Векторная диаграмма".
QString WindowTitle();

// What the drawing shows: the connection and the form.
//   "Прямое включение, векторы из начала координат"
QString ConnectionText(const Content& content);

// The banner over a drawing that is not current, the message with the
// source off and that of a zero voltage.
QString StaleText();
QString SourceOffText();
QString ZeroVoltageText();

// The first line the student reads: what is shown, or what to do.
//   nothing yet                -> "Диаграмма появится после пересчёта: …"
//   phasors after a fault      -> "Диаграмма не текущая: последний пересчёт завершился ошибкой"
QString StatusText(const Content& content);

// The diagram as text, for a screen reader and the clipboard: the status,
// φ1, then one line a phasor, as in the table.
//   "Прямое включение, векторы из начала координат.\nφ1 = 46,15° …\nU1: 100 В, угол 0°, Re 100, Im 0\n…"
QString Description(const Content& content);

}  // namespace phasor_diagram
