// The language of one request's answers: Russian, the model's own texts, or
// English from the same translations the page loads (the site's
// translations-en.json, made from the program's .ts files). The translator
// is the whole program's (bench/translation.h); which language it gives is
// each handler thread's own, for the request it runs.
//
//   LoadAnswerTranslations("build/web/site/translations-en.json");
//   { AnswerLanguage english(true); Translated("TForm3", "скрыто") }  -> "hidden"
//   Translated("TForm3", "скрыто")                                     -> "скрыто"
//   AnswerLanguageName() -> "en" inside the first block, "ru" outside it
//
// The server's own texts (its errors) are marked in context
// "twoport::ClassServer" and kept in translations/server_en.ts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace twoport::server {

// Reads the [[context, source, translation], …] of `path` and installs the
// translator; false when the file cannot be read (the answers stay Russian).
bool LoadAnswerTranslations(const std::string& path);

// The languages an answer can be worded in: "ru", and "en" once its
// translations are loaded (without them an English answer is Russian).
std::vector<std::string> AnswerLanguages();

// The language this thread's answers are worded in now: "ru" or "en".
const char* AnswerLanguageName();

class AnswerLanguage {
 public:
  explicit AnswerLanguage(bool english);
  // By name: "en" is English, anything else Russian.
  explicit AnswerLanguage(std::string_view name) : AnswerLanguage(name == "en") {}
  ~AnswerLanguage();
  AnswerLanguage(const AnswerLanguage&) = delete;
  AnswerLanguage& operator=(const AnswerLanguage&) = delete;

 private:
  bool before_;
};

}  // namespace twoport::server
