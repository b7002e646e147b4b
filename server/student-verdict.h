// The verdict of a hand-in as its student is told it. Under results hidden
// the marks of the student's values are the teacher's: the share right is
// never told, and where the class requires a share (init's
// --require-calculation) neither is whether it was reached, so that handing
// in again and again learns nothing of the marks: a protocol whose rows
// pass is then "handed_in", whatever its calculation. The teacher is told
// the verdict as it is.
//
//   hidden, required: not_accepted [calculation_below «в расчёте верно 61 из 66 …»] -> handed_in []
//   hidden, required: accepted []                                               -> handed_in []
//   hidden, required: not_accepted [no_load_row …, calculation_below …]          -> not_accepted [no_load_row …]
//   hidden, nothing required: accepted []                                       -> accepted []
//   check, required: not_accepted [calculation_below …]                          -> as it is
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "exercise/results-policy.h"
#include "server/class-store.h"
#include "tools/assignment-check.h"

namespace twoport::server {

struct HandInVerdict {
  std::string word;  // "accepted", "not_accepted"; for a student also "handed_in"
  std::vector<VerdictReason> reasons;
};

HandInVerdict VerdictForStudent(const HandInVerdict& verdict, ResultsPolicy results, bool calculation_required);

// The verdict the store keeps for the student: its reasons' texts with
// their codes ("" where a hand-in kept none).
HandInVerdict StoredVerdict(const ClassStudent& student);

// {"verdict": word, "reasons": [texts], "reason_codes": [codes]} into `reply`.
void PutVerdict(nlohmann::json& reply, const HandInVerdict& verdict);

}  // namespace twoport::server
