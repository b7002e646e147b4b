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

#include <map>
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
// their codes ("" where a hand-in kept none), the texts in the answer's
// language (server/answer-language.h) where the hand-in worded them in it;
// else, for a hand-in of an older server, from the code where its text
// takes nothing from the protocol (FixedReasonSources), and as the student
// was told it where it does.
//   worded {"en": ["no test 2OC with C0"]}, in English                -> "no test 2OC with C0"
//   none kept, no_load_row «нет опыта под нагрузкой», in English     -> "no test under load"
//   none kept, missing_test «нет опыта 2хх с C0», in English         -> "нет опыта 2хх с C0"
HandInVerdict StoredVerdict(const ClassStudent& student);

// The reasons' texts by language, as the store keeps them (ClassStudent's
// worded_reasons): {"en": [no_load_row «no test under load»]} -> {"en":["no test under load"]}
std::string WordedReasons(const std::map<std::string, std::vector<VerdictReason>>& by_language);

// {"verdict": word, "reasons": [texts], "reason_codes": [codes]} into `reply`.
void PutVerdict(nlohmann::json& reply, const HandInVerdict& verdict);

}  // namespace twoport::server
