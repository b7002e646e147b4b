#include "bench/translation.h"

#include <atomic>

namespace twoport {
namespace {

std::atomic<TextTranslator> installed{nullptr};

}  // namespace

void InstallTextTranslator(TextTranslator translator) { installed.store(translator); }

std::string Translated(const char* context, const char* source) {
  const TextTranslator translator = installed.load();
  return translator != nullptr ? translator(context, source) : std::string(source);
}

}  // namespace twoport
