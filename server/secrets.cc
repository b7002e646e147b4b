/*
 * Draws codes and tokens from libsodium's random generator and turns tokens and passwords into
 * one-way hashes. InitSecrets has to succeed before the functions that draw or hash are called.
 * NormalizedCode brings typed input to the exact form NewSignInCode writes, so the two can be
 * matched as plain strings. Tokens get a fast hash, as 256 random bits are beyond guessing;
 * passwords get the slow argon2id.
 */
#include "server/secrets.h"

#include <sodium.h>

#include <stdexcept>

namespace twoport::server {

namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::size_t kCodeCharacters = std::size_t{kCodeGroups} * 4;

std::string Hex(const unsigned char* bytes, std::size_t size) {
  // sodium_bin2hex also writes a closing NUL, so 32 bytes need 65 characters, cut to 64 below.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

}  // namespace

void InitSecrets() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium does not start");
}

std::string NewSignInCode() {
  std::string code;
  for (int group = 0; group < kCodeGroups; ++group) {
    if (group) code += '-';
    // uniform() has no bias: each character is 5 fresh bits.
    for (int c = 0; c < 4; ++c) code += kAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kAlphabet.size()))];
  }
  return code;
}

std::optional<std::string> NormalizedCode(std::string_view typed) {
  std::string bare;
  for (char c : typed) {
    if (c == '-' || c == ' ' || c == '\t') continue;
    // Upper case comes first, so that "o" becomes "O" and then "0". "U" has no replacement and
    // refuses the code.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    if (kAlphabet.find(c) == std::string_view::npos) return std::nullopt;
    bare += c;
    if (bare.size() > kCodeCharacters) return std::nullopt;
  }
  if (bare.size() != kCodeCharacters) return std::nullopt;
  std::string code;
  for (std::size_t i = 0; i < bare.size(); ++i) {
    if (i && i % 4 == 0) code += '-';
    code += bare[i];
  }
  return code;
}

std::string NewToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

std::string TokenHash(std::string_view token) {
  // Unkeyed and unsalted, so a token gives the same hash each time and can be looked up by it.
  unsigned char hash[32];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr, 0);
  return Hex(hash, sizeof hash);
}

bool SameSecret(std::string_view a, std::string_view b) {
  // sodium_memcmp takes one length for both, hence the size check first. Two empty strings count
  // as equal.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string PasswordHash(std::string_view password) {
  // The text written here holds the salt and the limits beside the hash, so PasswordMatches needs
  // no settings of its own.
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("out of memory for the password hash");
  return hash;
}

bool PasswordMatches(const std::string& hash, std::string_view password) {
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace twoport::server
