// The derivation of a protocol on the command line: its rows, the tables
// the protocol window shows and the key at full precision, written for
// people, for spreadsheets or for programs. The same writer serves the key
// of an element set (--protocol) and a saved protocol (--derive).
//
// text: each table under its title, columns aligned, the reason of an
//       unknown cell as a numbered note under its table:
//         Коэффициенты четырёхполюсника
//         Величина  По опытам     …
//         A         2,141∠41,82°  …
// csv:  the same tables one after the other, each as its title line, its
//       header and its rows, a blank line between; an unknown cell holds its
//       text and the reason in brackets.
// json: {"header": {"student": "", …}, "separator": ",", "elements": {"R1": "26", …},
//        "rows": [{"n": 1, "test": "1хх", "c0": false, "U1": "100", …}, …],
//        "load_rows": [{"n": 9, "test": "Rн = 100 Ом", "connection": "direct", …}],
//        "impedances": {"Z1xx": {"re": 70.44…, "im": 62.75…}, …},
//        "exact_impedances": {…},
//        "measured": {"A": {…}, "B": …, "C": …, "D": …, "AD_minus_BC": {…}},
//        "exact": {"A": {…}, …},
//        "tables": [{"title": …, "header": […], "rows": [[{"text": …}, …], …]}, …]}
//       An unknown value is null and its reason stands beside it under the
//       name with "_reason" appended: "A": null, "A_reason": "Z1хх неизвестно: …".
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "exercise/derivation.h"
#include "exercise/protocol-file.h"
#include "exercise/protocol-record.h"
#include "tools/readings-options.h"

namespace twoport {

// Writes the derivation `d` of `records` (d == Derive(records)), the
// protocol's header first (tools/header-output.h): in text and csv its lines
// and an empty line when it has any, in json always a member "header" before
// "separator". The key of an element set has an empty header. The signs
// set by hand (d == Derive(records, signs)) follow the header's lines
// (HandSignsText, HandSignsCsv), in json a member "signs_by_hand" after
// "header" when a sign was set.
void WriteDerivation(const ProtocolHeader& header, std::span<const ProtocolRecord> records, const Derivation& d,
                     OutputFormat format, std::ostream& out, const HandSigns& signs = {});

// Table 1 of a report: №, test, connection, C0, U1, I1, P, U2, I2, Rн and
// the derivation's mark of each row. Rн is "∞" with the load open and "0"
// under a short circuit.
TextTable MeasurementTable(std::span<const ProtocolRecord> records, const Derivation& d);

// The key at full precision: Z1хх … Z2кз, A, B, C, D and AD − BC, each from
// the tests and from the elements, as Re and Im.
TextTable FullPrecisionTable(const Derivation& d);

// A table laid out for a person, every line ending in "\n":
//   title
//   column titles, padded to the widest cell (counted in characters)
//   rows
//   [1] the reason of each unknown cell, numbered in reading order; the same
//       reason keeps its number
// A minus is written as the language writes it: U+2212 in English, as the
// window's tables ("∠−46.2°", "1 − j0.8"); the model's hyphen in Russian.
std::string TableText(const TextTable& table);

// A table as CSV lines with CRLF: the title, the header, the rows.
std::string TableCsv(const TextTable& table);

// A table as one JSON object, as in the header comment.
std::string TableJson(const TextTable& table);

// The shortest decimal text that reads back as v, to 17 significant digits
// ("%.17g" in the C locale, whatever locale is in force), with `separator`.
//   0.1 -> "0.10000000000000001"   100 -> "100"   1e-5 -> "1.0000000000000001e-05"
std::string FullPrecision(double v, char separator = '.');

// {"re": …, "im": …} at full precision, or null when a part is not finite.
std::string JsonComplex(Complex z);

// `"name": value` for a known value, `"name": null, "name_reason": "…"` for
// an unknown one.
std::string JsonKnownComplex(const std::string& name, const Known<Complex>& value);

}  // namespace twoport
