/*
 * Looks up the derivation's translated texts and builds reasons that name the quantity they
 * concern.
 */
#include "exercise/derived-value.h"

namespace twoport {

std::string DerivationText(const char* marked) { return Translated("twoport::Derivation", marked); }

std::string Because(std::string_view name, const std::string& reason) {
  return Substituted(Translated("twoport::Derivation", "%1 неизвестно: %2"), {name, reason});
}

}  // namespace twoport
