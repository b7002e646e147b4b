// The class's secrets, all from libsodium: the students' sign-in codes,
// session and CSRF tokens, and the teacher's password hash.
//
//   NewSignInCode()              -> "K7QF-2M9X-B4TR-8HZC" (80 bits, Crockford's base-32)
//   NormalizedCode(" k7qf 2m9x-b4tr-8hzc") -> "K7QF-2M9X-B4TR-8HZC"   (O read as 0, I and L as 1)
//   NormalizedCode("K7QF")       -> nothing: not the length of a code
//   NewToken()                   -> 64 hexadecimal digits (256 bits)
//   TokenHash(token)             -> what the database keeps of a session token
//   PasswordHash("secret")       -> "$argon2id$v=19$m=65536,t=2,p=1$…"
//   PasswordMatches(hash, "secret") -> true
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace twoport::server {

inline constexpr int kCodeGroups = 4;  // of 4 characters, 5 bits each: 80 bits

// Throws std::runtime_error when libsodium cannot start.
void InitSecrets();

std::string NewSignInCode();
std::optional<std::string> NormalizedCode(std::string_view typed);
std::string NewToken();
std::string TokenHash(std::string_view token);
// Compares in time that does not depend on where they differ.
bool SameSecret(std::string_view a, std::string_view b);

// argon2id through crypto_pwhash_str, at libsodium's interactive limits.
std::string PasswordHash(std::string_view password);
bool PasswordMatches(const std::string& hash, std::string_view password);

}  // namespace twoport::server
