// The language of one request's answers: Russian, the model's own texts, or
// English from the same translations the page loads (the site's
// translations-en.json, made from the program's .ts files). The translator
// is the whole program's (bench/translation.h); which language it gives is
// each handler thread's own, for the request it runs.
//
//   LoadAnswerTranslations("build/web/site/translations-en.json");
//   { AnswerLanguage english(true); Translated("TForm3", "скрыто") }  -> "hidden"
//   Translated("TForm3", "скрыто")                                     -> "скрыто"
#pragma once

#include <string>

namespace twoport::server {

// Reads the [[context, source, translation], …] of `path` and installs the
// translator; false when the file cannot be read (the answers stay Russian).
bool LoadAnswerTranslations(const std::string& path);

class AnswerLanguage {
 public:
  explicit AnswerLanguage(bool english);
  ~AnswerLanguage();
  AnswerLanguage(const AnswerLanguage&) = delete;
  AnswerLanguage& operator=(const AnswerLanguage&) = delete;

 private:
  bool before_;
};

}  // namespace twoport::server
