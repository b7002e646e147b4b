// The student's own calculation on the wire and as the server judges it.
// The page sends the texts typed, the count of checks and which texts the
// last check covered (so that the student's marks come back as last seen);
// the server never takes a mark from it: it marks the texts itself against
// the rows it recorded (exercise/calculation-check.h).
//
//   CalculationOfBody({"texts": {"z 1хх": "94,3 Ом"}, "checks": 2, "checked": ["z 1хх"]}, cells)
//       -> {texts {"z 1хх": "94,3 Ом"}, checks 2, checked {"z 1хх"}}
//   CalculationOfBody({"texts": {"Q": "1"}}, cells)         -> BadRequest "calculation.texts: no cell «Q» …"
//   CalculationOfBody({"texts": {"B": "1\u0007"}}, cells)   -> BadRequest "calculation.texts.B: a control character"
//   CalculationOfBody({"checks": -1}, cells)                -> BadRequest "calculation.checks: …"
//   CalculationOfBody({"texts": {}, "checked": ["B"]}, cells) -> BadRequest "calculation.checked: «B» is no cell with a
//   text" CalculationWire(that) -> {"texts": {"z 1хх": "94,3 Ом"}, "checks": 2, "checked": ["z 1хх"]}
//   CalculationWire({texts {"B": "1"}, checks 0}) -> {"texts": {"B": "1"}, "checks": 0}   (no "checked" when none)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "exercise/calculation-check.h"
#include "exercise/student-calculation.h"
#include "server/class-store.h"

namespace twoport::server {

// The calculation a PUT carries, every member checked: "texts" an object
// of the cells' names (those of `cells`, the student's derivation) to
// texts of at most kMaxStudentTextBytes, UTF-8 without control characters,
// at most kMaxCalculationCells of them; "checks" a whole number from 0;
// "checked" (may be left out) an array of names of cells given a text.
// An empty text is a cell left empty and is not kept. Throws BadRequest
// naming the member. The policy and tolerance are left as the defaults:
// they are the class's, never the client's.
StudentCalculation CalculationOfBody(const nlohmann::json& calculation, const std::vector<StudentCell>& cells);

nlohmann::json CalculationWire(const StudentCalculation& calculation);

// The calculation the student saved (CalculationWire's text, or nothing),
// under the student's policy and tolerance: what the hand-in writes into
// the protocol and checks; nothing under shown. A stored text that does not
// read gives no cells, and a text the protocol could not hold is left out.
StudentCalculation SavedCalculation(const std::optional<std::string>& stored, const ClassStudent& student);

// The check for the teacher: the counts, and each cell with the student's
// text, the reference and the mark (the words of tools/calculation-output.h's
// JSON: "right", "wrong", "empty", "uncounted").
//   {"right": 38, "wrong": 3, "empty": 1, "uncounted": 0, "wrong_cells": ["B", …],
//    "cells": [{"name": "B", "table": 3, "text": "76∠5°", "reference": "76.79∠4.861°", "mark": "wrong", "why": ""}, …]}
nlohmann::json CheckJson(const CalculationCheck& check, char separator, bool with_cells);

}  // namespace twoport::server
