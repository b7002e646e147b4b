#include "bench/memory-bench.h"

#include "bench/number-text.h"

namespace twoport {

std::array<std::string, 4> InitialFieldTexts() {
  return {"26", std::string("0") + DecimalSeparator() + "2", "44", "90"};
}

MemoryBench::MemoryBench() : field_text(InitialFieldTexts()) { FormCreate(); }

}  // namespace twoport
