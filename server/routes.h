// The server's routes in one table: each with who may call it and whether
// it changes anything, checked in one place (Admit) before its handler
// runs. A handler never checks a session, a role or a token itself.
//
//   {"POST", "/api/rows", Access::kStudent, Changes::kYes, …}
//     no session                   -> 401
//     the teacher's session        -> 403
//     a student's, no CSRF token   -> 403
//     a student's, its own token   -> the handler
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "exercise/whole-file.h"
#include "server/class-store.h"

namespace twoport::server {

enum class Access {
  kAnyone,   // no session needed (sign-in, health)
  kStudent,  // a student of this class, acting on their own work alone
  kTeacher,  // the class's teacher
};
enum class Changes { kNo, kYes };  // kYes: a CSRF token must come with it

inline constexpr char kStudentCookie[] = "twoport_session";
inline constexpr char kTeacherCookie[] = "twoport_teacher";
inline constexpr char kCsrfHeader[] = "X-CSRF-Token";
inline constexpr std::size_t kMaxBodyBytes = 64 * kKibibyte;

// What a handler is given and gives back.
struct Call {
  std::string method, path;
  std::vector<std::string> matches;  // the pattern's groups
  nlohmann::json body;               // null for a request without one
  std::string address;               // the peer's
  std::optional<Session> session;    // as admitted; a student's has student_id
  std::string session_hash;
  bool tls = false;

  int status = 200;
  nlohmann::json reply = nlohmann::json::object();
  std::vector<std::pair<std::string, std::string>> headers;  // Set-Cookie, Retry-After
  // A file instead of the JSON reply (the teacher's exports): its bytes and type.
  std::optional<std::string> file;
  std::string file_type;
};

struct Route {
  std::string method;   // "GET", "POST", "PUT"
  std::string pattern;  // an ECMAScript regex of the whole path
  Access access;
  Changes changes;
  std::function<void(Call&)> handler;
};

struct Refusal {
  int status;
  std::string reason;  // for the JSON answer: {"error": reason}, in the answer's language
};

// Whether a request may reach the route's handler: `session` the one its
// cookie for the route's access named (nothing without one), `csrf` the
// header's value, `content_type` the body's (empty without a body).
std::optional<Refusal> Admit(const Route& route, const std::optional<Session>& session, std::string_view csrf,
                             std::string_view content_type, bool has_body);

// The cookie a route of `access` reads its session from.
const char* CookieFor(Access access);

}  // namespace twoport::server
