#include "server/routes.h"

#include "bench/translation.h"
#include "server/secrets.h"

namespace twoport::server {

const char* CookieFor(Access access) { return access == Access::kTeacher ? kTeacherCookie : kStudentCookie; }

std::optional<Refusal> Admit(const Route& route, const std::optional<Session>& session, std::string_view csrf,
                             std::string_view content_type, bool has_body) {
  // JSON alone: a form of another site cannot send it without the browser
  // asking first, so no request is made in the user's name by a plain form.
  if (has_body && !content_type.starts_with("application/json"))
    return Refusal{415, Translated("twoport::ClassServer", "тело запроса должно быть application/json")};
  if (route.access == Access::kAnyone) return std::nullopt;
  if (!session) return Refusal{401, Translated("twoport::ClassServer", "вход не выполнен")};
  const Role needed = route.access == Access::kTeacher ? Role::kTeacher : Role::kStudent;
  if (session->role != needed || (needed == Role::kStudent && !session->student_id))
    return Refusal{403, Translated("twoport::ClassServer", "этому сеансу это не разрешено")};
  if (route.changes == Changes::kYes && (csrf.empty() || !SameSecret(csrf, session->csrf)))
    return Refusal{403, Translated("twoport::ClassServer", "нет CSRF-токена или он не этого сеанса")};
  return std::nullopt;
}

}  // namespace twoport::server
