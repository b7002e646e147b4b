/*
 * Builds the starting field texts on each call, because L1 contains the separator.
 */
#include "bench/initial-state.h"

namespace twoport {

std::array<std::string, kFieldCount> InitialFieldTexts(char separator) {
  return {"26", std::string("0") + separator + "2", "44", "90"};
}

}  // namespace twoport
