/*
 * Carries a hand-in's verdict between the JSON texts kept in a student's record, the HandInVerdict
 * in memory and the fields of a reply. StoredVerdict reads the record, pairing texts and codes by
 * index and choosing the language of each text; PutVerdict writes the pairs out again as two
 * arrays of equal length. VerdictForStudent filters by code between the two, so it has to run
 * before PutVerdict for a reply that goes to a student.
 */
#include "server/student-verdict.h"

#include "bench/translation.h"
#include "server/answer-language.h"
#include "tools/class-check.h"

namespace twoport::server {

using nlohmann::json;

namespace {

constexpr char kCalculationBelow[] = "calculation_below";

// Parses without exceptions: empty, malformed or non-array text gives an empty array, so one bad
// record does not fail a whole reply.
json ArrayOf(const std::string& text) {
  json v = json::parse(text.empty() ? "[]" : text, nullptr, false);
  return v.is_array() ? v : json::array();
}

// A reason kept in one language alone, in the answer's where its code's
// texts take nothing from the protocol and it is one of them.
std::string Reworded(const std::string& code, const std::string& text) {
  for (const char* source : FixedReasonSources(code)) {
    // The guard holds English only within the braces below; the return after them has to translate
    // into the answer's language again.
    std::string english;
    {
      const AnswerLanguage in(true);
      english = Translated("twoport::Readings", source);
    }
    if (text == source || text == english) return Translated("twoport::Readings", source);
  }
  return text;
}

}  // namespace

HandInVerdict VerdictForStudent(const HandInVerdict& verdict, ResultsPolicy results, bool calculation_required) {
  if (results != ResultsPolicy::kHidden || !calculation_required) return verdict;
  HandInVerdict told{.word = "", .reasons = {}};
  // A reason without a code may be the share's: not told.
  for (const VerdictReason& reason : verdict.reasons)
    if (!reason.code.empty() && reason.code != kCalculationBelow) told.reasons.push_back(reason);
  told.word = told.reasons.empty() ? "handed_in" : "not_accepted";
  return told;
}

HandInVerdict StoredVerdict(const ClassStudent& student) {
  HandInVerdict verdict{.word = student.verdict, .reasons = {}};
  const json texts = ArrayOf(student.reasons), codes = ArrayOf(student.reason_codes);
  // The hand-in's wording in the answer's language, where it kept one for
  // each of its reasons.
  json worded = json::parse(student.worded_reasons.empty() ? "{}" : student.worded_reasons, nullptr, false);
  worded = worded.is_object() ? worded.value(AnswerLanguageName(), json()) : json();
  // Wordings are matched to reasons by index, so a list of another length is dropped whole: with 3
  // texts and 2 wordings, all 3 go through Reworded.
  const bool in_language = worded.is_array() && worded.size() == texts.size();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!texts[i].is_string()) continue;
    // There may be fewer codes than texts; a missing one becomes "" and the reason keeps its text.
    const std::string code = i < codes.size() && codes[i].is_string() ? codes[i].get<std::string>() : "";
    verdict.reasons.push_back({code, in_language && worded[i].is_string()
                                         ? worded[i].get<std::string>()
                                         : Reworded(code, texts[i].get<std::string>())});
  }
  return verdict;
}

std::string WordedReasons(const std::map<std::string, std::vector<VerdictReason>>& by_language) {
  json worded = json::object();
  for (const auto& [language, reasons] : by_language) {
    json texts = json::array();
    for (const VerdictReason& reason : reasons) texts.push_back(reason.text);
    worded[language] = texts;
  }
  return worded.dump();
}

void PutVerdict(json& reply, const HandInVerdict& verdict) {
  json texts = json::array(), codes = json::array();
  for (const VerdictReason& reason : verdict.reasons) {
    texts.push_back(reason.text);
    codes.push_back(reason.code);
  }
  reply["verdict"] = verdict.word;
  reply["reasons"] = texts;
  reply["reason_codes"] = codes;
}

}  // namespace twoport::server
