// The teacher's routes (server/routes.h admits them): sign-in with the
// password set at init, the class's students and each one's rows.
#include "bench/translation.h"
#include "server/api-json.h"
#include "server/class-server.h"
#include "server/secrets.h"
#include "server/student-verdict.h"

namespace twoport::server {

using nlohmann::json;

void ClassServer::TeacherSignIn(Call& call) {
  const std::int64_t now = NowMs();
  if (const std::int64_t wait = throttle_.WaitMs(call.address, now)) {
    call.status = 429;
    call.headers.emplace_back("Retry-After", std::to_string((wait + 999) / 1000));
    call.reply = {{"error", Translated("twoport::ClassServer",
                                       "слишком много неверных паролей с этого адреса: повторите чуть позже")}};
    return;
  }
  const json password = call.body.is_object() ? call.body.value("password", json()) : json();
  const auto hash = store_.Meta("teacher_password");
  bool matches = false;
  if (password.is_string() && hash) {
    // Each check takes argon2id's 64 MiB: a few at a time, whatever comes at once.
    password_checks_.acquire();
    matches = PasswordMatches(*hash, password.get<std::string>());
    password_checks_.release();
  }
  if (!matches) {
    throttle_.Failed(call.address, now);
    call.status = 401;
    call.reply = {{"error", Translated("twoport::ClassServer", "неверный пароль")}};
    return;
  }
  StartSession(call, Role::kTeacher, std::nullopt, kTeacherCookie);
}

void ClassServer::TeacherStudents(Call& call) {
  json students = json::array();
  for (const ClassStudent& s : store_.Students()) {
    json v = StudentJson(s);
    PutVerdict(v, StoredVerdict(s));
    v["id"] = s.id;
    v["values"] = s.values;
    v["id_number"] = s.id_number;
    v["email"] = s.email;
    students.push_back(v);
  }
  call.reply = {{"students", students}};
}

void ClassServer::TeacherRows(Call& call) {
  const auto student = store_.StudentById(std::stoll(call.matches.at(0)));
  if (!student) {
    call.status = 404;
    call.reply = {{"error", Translated("twoport::ClassServer", "в классе нет такого студента")}};
    return;
  }
  json rows = json::array();
  for (const StoredRow& row : store_.Rows(student->id)) {
    rows.push_back(RowJson(row, false));
    // Numbered from 1 without a gap: the protocol handed in holds the first ones.
    rows.back()["after_hand_in"] = student->handed_rows && row.number > *student->handed_rows;
  }
  call.reply = {{"rows", rows}};
}

}  // namespace twoport::server
