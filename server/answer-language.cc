/*
 * Words answers in Russian or English by a flag that belongs to the running thread, over one table
 * of translations the whole program shares. Loading fills the table and hands the lookup to the
 * model's text translator; after that an AnswerLanguage object sets the flag for its scope.
 */
#include "server/answer-language.h"

#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "bench/translation.h"

namespace twoport::server {

namespace {

thread_local bool in_english = false;
// Written once before the server's threads start, read only after.
bool english_loaded = false;
std::map<std::pair<std::string, std::string>, std::string> english;

std::string TranslateAnswer(const char* context, const char* source) {
  if (!in_english) return source;
  const auto found = english.find({context, source});
  return found == english.end() || found->second.empty() ? source : found->second;
}

}  // namespace

bool LoadAnswerTranslations(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // With exceptions off, malformed text gives a discarded value, which is no array, so the next
  // check returns false before the translator is installed.
  const auto entries = nlohmann::json::parse(std::istreambuf_iterator<char>(in), {}, nullptr, false);
  if (!entries.is_array()) return false;
  for (const auto& entry : entries) {
    if (entry.is_array() && entry.size() == 3 && entry[0].is_string() && entry[1].is_string() && entry[2].is_string())
      english[{entry[0].get<std::string>(), entry[1].get<std::string>()}] = entry[2].get<std::string>();
  }
  InstallTextTranslator(TranslateAnswer);
  english_loaded = true;
  return true;
}

std::vector<std::string> AnswerLanguages() {
  if (!english_loaded) return {"ru"};
  return {"ru", "en"};
}

const char* AnswerLanguageName() { return in_english ? "en" : "ru"; }

// The old flag is saved before it is overwritten, so nested objects unwind to the outer one's
// language.
AnswerLanguage::AnswerLanguage(bool english_wanted) : before_(in_english) { in_english = english_wanted; }
AnswerLanguage::~AnswerLanguage() { in_english = before_; }

}  // namespace twoport::server
