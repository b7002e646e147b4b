/*
 * Translation goes through one process-wide function pointer, looked up at each call; substitution
 * is a separate single pass without shared state.
 */
#include "bench/translation.h"

#include <atomic>

namespace twoport {
namespace {

std::atomic<TextTranslator> installed{nullptr};

}  // namespace

void InstallTextTranslator(TextTranslator translator) { installed.store(translator); }

std::string Translated(const char* context, const char* source) {
  // Loaded once, so the pointer tested is the one called even if another thread swaps it
  // meanwhile.
  const TextTranslator translator = installed.load();
  return translator != nullptr ? translator(context, source) : std::string(source);
}

std::string Substituted(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    const std::size_t argument = static_cast<std::size_t>(next - '1');
    if (pattern[i] == '%' && next >= '1' && next <= '9' && argument < arguments.size()) {
      text += arguments.begin()[argument];
      // Steps over the digit; inserted text is not rescanned, so "%2" inside an argument stays
      // literal.
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

}  // namespace twoport
