#include "server/class-server.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <regex>
#include <thread>

#include "bench/errors.h"
#include "bench/initial-state.h"
#include "exercise/protocol-file.h"
#include "exercise/protocol-record.h"
#include "exercise/variant-file.h"
#include "server/bench-request.h"
#include "server/secrets.h"
#include "tools/assignment-check.h"
#include "tools/class-check.h"
#include "version.h"

namespace twoport::server {

using nlohmann::json;

const char kContentSecurityPolicy[] =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data:; "
    "connect-src 'self'; object-src 'none'; base-uri 'none'; form-action 'self'; frame-ancestors 'none'";

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

namespace {

constexpr std::size_t kMaxCalculationBytes = 32 * 1024;
constexpr std::size_t kMaxClientIdBytes = 64;
constexpr std::size_t kMaxNoteBytes = 1000;

std::string IsoTime(std::int64_t ms) {
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string CookieValue(const httplib::Request& request, const std::string& name) {
  const std::string header = request.get_header_value("Cookie");
  std::size_t at = 0;
  while (at < header.size()) {
    const std::size_t end = std::min(header.find(';', at), header.size());
    std::string_view pair = std::string_view(header).substr(at, end - at);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    if (pair.starts_with(name) && pair.size() > name.size() && pair[name.size()] == '=')
      return std::string(pair.substr(name.size() + 1));
    at = end + 1;
  }
  return "";
}

std::string Cookie(const char* name, const std::string& value, bool tls, bool clear = false) {
  std::string cookie = std::string(name) + "=" + value + "; Path=/; HttpOnly; SameSite=Strict";
  if (tls) cookie += "; Secure";
  if (clear) cookie += "; Max-Age=0";
  return cookie;
}

// The refusal of a state the bench cannot record, in the words the page
// gives it (web/page.js words them).
const char* RefusalName(RecordRefusal refusal) {
  switch (refusal) {
    case RecordRefusal::kNothingYet:
      return "nothing";
    case RecordRefusal::kFailed:
      return "failed";
    case RecordRefusal::kSourceOff:
      return "source-off";
    case RecordRefusal::kZeroVoltage:
      return "zero-voltage";
    case RecordRefusal::kFull:
      return "full";
  }
  return "failed";
}

json RowJson(const StoredRow& row, bool hidden) {
  const std::vector<ProtocolRecord> records = ReadProtocol(row.record);
  const ProtocolRecord& r = records.at(0);
  json labels = json::array();
  for (const auto& label : r.labels) labels.push_back(label);
  json v = {{"number", row.number},
            {"id", row.client_id},
            {"taken", IsoTime(row.taken)},
            {"test", TestName(r)},
            {"connection", ConnectionName(r.connection)},
            {"c0", r.c0},
            {"rn", LoadResistanceText(r)},
            {"labels", labels},
            {"note", r.note}};
  if (!hidden) v["fields"] = r.fields;
  return v;
}

json StudentJson(const ClassStudent& s) {
  json v = {{"student", s.name},   {"group", s.group},     {"variant", s.variant},
            {"hidden", s.hidden},  {"rows", s.rows_taken}, {"handed_in", s.handed_in.has_value()},
            {"verdict", s.verdict}};
  v["reasons"] = json::parse(s.reasons.empty() ? "[]" : s.reasons, nullptr, false);
  // A hidden variant's values never leave the server.
  if (!s.hidden) v["values"] = s.values;
  return v;
}

// A hidden variant's texts in the request's separator, which replace the
// page's: it never had them.
std::optional<std::array<std::string, kFieldCount>> HiddenFields(const ClassStudent& student,
                                                                 const BenchRequest& request) {
  if (!student.hidden) return std::nullopt;
  StudentVariant variant;
  variant.values = student.values;
  return FieldTextsOf(variant, request.state.separator.value_or('.'));
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%d.%m.%Y", &local);
  return text;
}

}  // namespace

ClassServer::ClassServer(ClassStore& store, ServerOptions options) : store_(store), options_(std::move(options)) {}

std::vector<Route> ClassServer::ClassRoutes() {
  auto bind = [this](void (ClassServer::*handler)(Call&)) {
    return [this, handler](Call& call) { (this->*handler)(call); };
  };
  return {
      {"GET", "/healthz", Access::kAnyone, Changes::kNo, bind(&ClassServer::Health)},
      {"POST", "/api/signin", Access::kAnyone, Changes::kYes, bind(&ClassServer::SignIn)},
      {"POST", "/api/signout", Access::kStudent, Changes::kYes, bind(&ClassServer::SignOut)},
      {"GET", "/api/me", Access::kStudent, Changes::kNo, bind(&ClassServer::Me)},
      {"POST", "/api/recalculate", Access::kStudent, Changes::kNo, bind(&ClassServer::Recalculate)},
      {"POST", "/api/rows", Access::kStudent, Changes::kYes, bind(&ClassServer::RecordRow)},
      {"GET", "/api/rows", Access::kStudent, Changes::kNo, bind(&ClassServer::ListRows)},
      {"GET", "/api/protocol", Access::kStudent, Changes::kNo, bind(&ClassServer::Protocol)},
      {"PUT", "/api/calculation", Access::kStudent, Changes::kYes, bind(&ClassServer::SaveCalculation)},
      {"GET", "/api/calculation", Access::kStudent, Changes::kNo, bind(&ClassServer::GetCalculation)},
      {"POST", "/api/handin", Access::kStudent, Changes::kYes, bind(&ClassServer::HandIn)},
      {"POST", "/api/teacher/signin", Access::kAnyone, Changes::kYes, bind(&ClassServer::TeacherSignIn)},
      {"POST", "/api/teacher/signout", Access::kTeacher, Changes::kYes, bind(&ClassServer::SignOut)},
      {"GET", "/api/teacher/students", Access::kTeacher, Changes::kNo, bind(&ClassServer::TeacherStudents)},
      {"GET", R"(/api/teacher/students/(\d{1,9})/rows)", Access::kTeacher, Changes::kNo,
       bind(&ClassServer::TeacherRows)},
  };
}

std::optional<Session> ClassServer::RecentSession(const std::string& hash) {
  const std::int64_t now = NowMs();
  {
    std::lock_guard lock(recent_mutex_);
    const auto found = recent_.find(hash);
    if (found != recent_.end() && found->second.until > now) return found->second.session;
  }
  auto session = store_.FindSession(hash, now, options_.idle_ms);
  if (!session) return session;
  Recent recent{.session = *session, .student = std::nullopt, .until = now + kRecentMs};
  if (session->student_id) recent.student = store_.StudentById(*session->student_id);
  std::lock_guard lock(recent_mutex_);
  if (recent_.size() > 100000) std::erase_if(recent_, [&](const auto& r) { return r.second.until <= now; });
  recent_[hash] = std::move(recent);
  return session;
}

ClassStudent ClassServer::RecentStudent(const Call& call) {
  {
    std::lock_guard lock(recent_mutex_);
    const auto found = recent_.find(call.session_hash);
    if (found != recent_.end() && found->second.student) return *found->second.student;
  }
  return CallingStudent(call);
}

ClassStudent ClassServer::CallingStudent(const Call& call) {
  auto student = store_.StudentById(*call.session->student_id);
  if (!student) throw DatabaseError("session of a student no longer in the class");
  return *student;
}

void ClassServer::StartSession(Call& call, Role role, std::optional<std::int64_t> student_id, const char* cookie) {
  const std::string token = NewToken();
  Session session{.role = role, .student_id = student_id, .csrf = NewToken(), .seen = NowMs()};
  store_.AddSession(TokenHash(token), session);
  call.headers.emplace_back("Set-Cookie", Cookie(cookie, token, call.tls));
  call.reply["csrf"] = session.csrf;
}

void ClassServer::Health(Call& call) {
  store_.HasClass();  // the database answers
  call.reply = {{"ok", true}};
}

void ClassServer::SignIn(Call& call) {
  const std::int64_t now = NowMs();
  if (const std::int64_t wait = throttle_.WaitMs(call.address, now)) {
    call.status = 429;
    call.headers.emplace_back("Retry-After", std::to_string((wait + 999) / 1000));
    call.reply = {{"error", "too many wrong codes from this address; try again shortly"}, {"wait_ms", wait}};
    return;
  }
  const json& typed = call.body.is_object() ? call.body.value("code", json()) : json();
  const auto code = typed.is_string() ? NormalizedCode(typed.get<std::string>()) : std::nullopt;
  const auto student = code ? store_.StudentByCode(*code) : std::nullopt;
  if (!student) {
    throttle_.Failed(call.address, now);
    call.status = 401;
    call.reply = {{"error", "no student has this code"}};
    return;
  }
  StartSession(call, Role::kStudent, student->id, kStudentCookie);
  call.reply.update(StudentJson(*student));
}

void ClassServer::SignOut(Call& call) {
  store_.EndSession(call.session_hash);
  {
    std::lock_guard lock(recent_mutex_);
    recent_.erase(call.session_hash);
  }
  const char* cookie = call.session->role == Role::kTeacher ? kTeacherCookie : kStudentCookie;
  call.headers.emplace_back("Set-Cookie", Cookie(cookie, "", call.tls, true));
  call.reply = {{"ok", true}};
}

void ClassServer::Me(Call& call) {
  call.reply = StudentJson(CallingStudent(call));
  call.reply["csrf"] = call.session->csrf;
}

void ClassServer::Recalculate(Call& call) {
  const ClassStudent student = RecentStudent(call);
  const BenchRequest request = ParseBenchRequest(call.body.value("state", json()));
  const auto fields = HiddenFields(student, request);
  call.reply = AnswerJson(RunBenchRequest(request, fields));
}

void ClassServer::RecordRow(Call& call) {
  const ClassStudent student = CallingStudent(call);
  const json id = call.body.value("id", json());
  if (!id.is_string() || id.get<std::string>().empty() || id.get<std::string>().size() > kMaxClientIdBytes ||
      id.get<std::string>().find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") !=
          std::string::npos)
    throw BadRequest("id: 1 to 64 letters, digits, \"-\" or \"_\"");
  const json note = call.body.value("note", json(""));
  if (!note.is_string() || note.get<std::string>().size() > kMaxNoteBytes)
    throw BadRequest("note: a text up to 1000 bytes");
  const BenchRequest request = ParseBenchRequest(call.body.value("state", json()));
  const auto fields = HiddenFields(student, request);
  // The row is the server's own recalculation of the state; no reading
  // comes from the client.
  const BenchAnswer answer = RunBenchRequest(request, fields);
  const Recalculation* last = answer.recalculation ? &*answer.recalculation : nullptr;
  if (const auto refusal = RecordRefusalOf(last, 0)) {
    call.status = 409;
    call.reply = {{"refused", RefusalName(*refusal)}};
    return;
  }
  ProtocolRecord record = RecordOf(*last);
  record.note = note.get<std::string>();
  std::string stored_record;
  try {
    stored_record = WriteProtocol({record});
  } catch (const std::invalid_argument&) {
    throw BadRequest("note: not UTF-8 text");
  }
  const auto taken = store_.AddRow(student.id, id.get<std::string>(), NowMs(), call.body["state"].dump(), stored_record,
                                   options_.max_rows);
  if (!taken) {
    call.status = 409;
    call.reply = {{"refused", "full"}};
    return;
  }
  call.reply = AnswerJson(answer);
  call.reply["number"] = taken->number;
  call.reply["again"] = taken->again;
  call.reply["test"] = TestName(record);
  // A retry is answered with the row stored the first time, whatever
  // state came with it now.
  if (taken->again) {
    for (const StoredRow& row : store_.Rows(student.id)) {
      if (row.number != taken->number) continue;
      const json stored = RowJson(row, student.hidden);
      call.reply["labels"] = stored["labels"];
      call.reply["test"] = stored["test"];
    }
  }
}

void ClassServer::ListRows(Call& call) {
  const ClassStudent student = CallingStudent(call);
  json rows = json::array();
  for (const StoredRow& row : store_.Rows(student.id)) rows.push_back(RowJson(row, student.hidden));
  call.reply = {{"rows", rows}};
}

void ClassServer::SaveCalculation(Call& call) {
  const ClassStudent student = CallingStudent(call);
  const json calculation = call.body.value("calculation", json());
  if (!calculation.is_object()) throw BadRequest("calculation: not an object");
  const std::string text = calculation.dump();
  if (text.size() > kMaxCalculationBytes) throw BadRequest("calculation: too large");
  store_.SaveCalculation(student.id, text);
  call.reply = {{"ok", true}};
}

void ClassServer::GetCalculation(Call& call) {
  const ClassStudent student = CallingStudent(call);
  const auto text = store_.Calculation(student.id);
  call.reply = {{"calculation", text ? json::parse(*text, nullptr, false) : json()}};
}

std::vector<ProtocolRecord> ClassServer::RecordsOf(const ClassStudent& student) {
  std::vector<ProtocolRecord> records;
  for (const StoredRow& row : store_.Rows(student.id)) {
    auto one = ReadProtocol(row.record);
    records.insert(records.end(), one.begin(), one.end());
  }
  return records;
}

namespace {

ProtocolHeader HeaderOf(const ClassStudent& student) {
  return {.student = student.name,
          .group = student.group,
          .variant = std::to_string(student.variant),
          .date = Today(),
          .program = std::string("twoport-class ") + kVersion};
}

}  // namespace

void ClassServer::Protocol(Call& call) {
  const ClassStudent student = CallingStudent(call);
  std::vector<ProtocolRecord> records = RecordsOf(student);
  // The page's copy of a hidden variant's protocol, without its values:
  // the window's initial ones stand in, as in the variant the page opens
  // (web/class.js), for a reader that takes only values the bench takes.
  if (student.hidden)
    for (ProtocolRecord& record : records) record.fields = InitialFieldTexts(record.separator);
  call.reply = {{"file", WriteProtocol(HeaderOf(student), records)}, {"rows", records.size()}};
}

void ClassServer::HandIn(Call& call) {
  const ClassStudent student = CallingStudent(call);
  const std::vector<ProtocolRecord> records = RecordsOf(student);
  const ProtocolHeader header = HeaderOf(student);
  // The class check reads files: the server's own rows go into one of its
  // own, checked against the student's assignment as the teacher's sheet
  // would give it.
  const char* tmpdir = std::getenv("TMPDIR");
  std::string pattern = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/twoport-class-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) throw DatabaseError(pattern + ": the hand-in's file cannot be made");
  const std::string text = WriteProtocol(header, records);
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  std::vector<FileVerdict> verdicts;
  if (written) {
    Assignment assignment{
        .student = student.name, .group = student.group, .variant = student.variant, .fields = student.values};
    std::vector<Assignment> sheet{assignment};
    verdicts = CheckClass({ClassFile{name.data(), false}}, &sheet);
  }
  ::unlink(name.data());
  if (verdicts.size() != 1) throw DatabaseError(std::string(name.data()) + ": the hand-in's file cannot be written");
  const FileVerdict& verdict = verdicts[0];
  const std::string word = verdict.kind == FileVerdictKind::kAccepted ? "accepted" : "not_accepted";
  const json reasons = verdict.reasons;
  store_.HandIn(student.id, NowMs(), word, reasons.dump());
  call.reply = {{"verdict", word}, {"reasons", reasons}, {"rows", records.size()}};
}

void ClassServer::TeacherSignIn(Call& call) {
  const std::int64_t now = NowMs();
  if (const std::int64_t wait = throttle_.WaitMs(call.address, now)) {
    call.status = 429;
    call.headers.emplace_back("Retry-After", std::to_string((wait + 999) / 1000));
    call.reply = {{"error", "too many wrong passwords from this address; try again shortly"}};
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
    call.reply = {{"error", "wrong password"}};
    return;
  }
  StartSession(call, Role::kTeacher, std::nullopt, kTeacherCookie);
}

void ClassServer::TeacherStudents(Call& call) {
  json students = json::array();
  for (const ClassStudent& s : store_.Students()) {
    json v = StudentJson(s);
    v["id"] = s.id;
    v["values"] = s.values;
    students.push_back(v);
  }
  call.reply = {{"students", students}};
}

void ClassServer::TeacherRows(Call& call) {
  const auto student = store_.StudentById(std::stoll(call.matches.at(0)));
  if (!student) {
    call.status = 404;
    call.reply = {{"error", "no such student"}};
    return;
  }
  json rows = json::array();
  for (const StoredRow& row : store_.Rows(student->id)) rows.push_back(RowJson(row, false));
  call.reply = {{"rows", rows}};
}

namespace {

// Standard error, a line at a time from any thread; never a body, a cookie
// or a query string (a code could be in any of them).
void LogLine(const std::string& line) {
  std::string text = line + "\n";
  (void)!::write(STDERR_FILENO, text.data(), text.size());
}

}  // namespace

int ClassServer::Run() {
  std::unique_ptr<httplib::Server> server;
  const bool tls = options_.tls_cert.has_value();
  if (tls) {
    auto secure = std::make_unique<httplib::SSLServer>(options_.tls_cert->c_str(), options_.tls_key->c_str());
    if (!secure->is_valid()) {
      LogLine("twoport-class: " + *options_.tls_cert + ", " + *options_.tls_key + ": not a certificate and its key");
      return 1;
    }
    server = std::move(secure);
  } else {
    server = std::make_unique<httplib::Server>();
  }
  httplib::Server& http = *server;
  const int threads = options_.threads;
  http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  http.set_payload_max_length(kMaxBodyBytes);
  // An answer is one small write: no waiting for the client's acknowledgement.
  http.set_tcp_nodelay(true);
  http.set_keep_alive_timeout(2);
  http.set_keep_alive_max_count(1000);
  http.set_read_timeout(10);
  http.set_write_timeout(10);
  http.set_file_extension_and_mimetype_mapping("mjs", "text/javascript");
  http.set_file_extension_and_mimetype_mapping("js", "text/javascript");
  http.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  http.set_file_extension_and_mimetype_mapping("json", "application/json");
  http.set_default_headers({{"Content-Security-Policy", kContentSecurityPolicy},
                            {"X-Content-Type-Options", "nosniff"},
                            {"Referrer-Policy", "no-referrer"},
                            {"X-Frame-Options", "DENY"}});
  if (!options_.site.empty() && !http.set_mount_point("/", options_.site)) {
    LogLine("twoport-class: " + options_.site + ": not a folder of the bench page (build it: cmake --preset web)");
    return 1;
  }
  http.set_logger([](const httplib::Request& request, const httplib::Response& response) {
    LogLine(IsoTime(NowMs()) + " " + request.remote_addr + " " + request.method + " " + request.path + " " +
            std::to_string(response.status));
  });

  for (Route& route : ClassRoutes()) {
    auto handle = [this, route, tls, behind_proxy = options_.behind_proxy](const httplib::Request& request,
                                                                           httplib::Response& response) {
      Call call;
      call.method = request.method;
      call.path = request.path;
      call.address = request.remote_addr;
      // Behind a proxy on this machine every peer is the proxy: the address
      // it puts last is the client's (for slowing guesses per address).
      if (behind_proxy && request.has_header("X-Forwarded-For")) {
        const std::string forwarded = request.get_header_value("X-Forwarded-For");
        const auto comma = forwarded.rfind(',');
        call.address = forwarded.substr(comma == std::string::npos ? 0 : comma + 1);
        call.address.erase(0, call.address.find_first_not_of(' '));
      }
      call.tls = tls;
      for (std::size_t i = 1; i < request.matches.size(); ++i) call.matches.push_back(request.matches[i].str());
      response.set_header("Cache-Control", "no-store");
      auto answer = [&] {
        response.status = call.status;
        for (const auto& [name, value] : call.headers) response.set_header(name, value);
        response.set_content(call.reply.dump(), "application/json");
      };
      try {
        const std::string token = route.access == Access::kAnyone ? "" : CookieValue(request, CookieFor(route.access));
        if (!token.empty()) {
          call.session_hash = TokenHash(token);
          call.session = route.changes == Changes::kNo
                             ? RecentSession(call.session_hash)
                             : store_.FindSession(call.session_hash, NowMs(), options_.idle_ms);
        }
        if (const auto refusal = Admit(route, call.session, request.get_header_value(kCsrfHeader),
                                       request.get_header_value("Content-Type"), !request.body.empty())) {
          call.status = refusal->status;
          call.reply = {{"error", refusal->reason}};
          return answer();
        }
        if (!request.body.empty()) {
          call.body = json::parse(request.body, nullptr, false);
          if (call.body.is_discarded()) throw BadRequest("the body is not JSON");
        }
        route.handler(call);
      } catch (const BadRequest& fault) {
        call.status = 400;
        call.reply = {{"error", fault.what()}};
      } catch (const DatabaseError& fault) {
        // Said where the operator looks; the client only learns that
        // nothing was stored.
        LogLine(std::string("twoport-class: ") + fault.what());
        call.status = 503;
        call.headers.clear();
        call.reply = {{"error", "the class's database cannot be used now; nothing was stored"}};
      } catch (const std::exception& fault) {
        LogLine(std::string("twoport-class: ") + request.method + " " + request.path + ": " + fault.what());
        call.status = 500;
        call.headers.clear();
        call.reply = {{"error", "internal error; nothing was stored"}};
      }
      answer();
    };
    if (route.method == "GET") {
      http.Get(route.pattern, handle);
    } else if (route.method == "POST") {
      http.Post(route.pattern, handle);
    } else if (route.method == "PUT") {
      http.Put(route.pattern, handle);
    }
  }

  // The listening socket's backlog: the library's own is a handful, too few
  // for a lab that connects at once.
  int listening = -1;
  http.set_socket_options([&listening](int socket) {
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listening = socket;
  });
  if (!http.bind_to_port(options_.host, options_.port)) {
    LogLine("twoport-class: " + options_.host + ":" + std::to_string(options_.port) +
            ": the address cannot be taken (in use, or not this machine's)");
    return 1;
  }
  if (listening >= 0) ::listen(listening, 1024);

  // SIGTERM and SIGINT end the serving; the requests in flight finish first.
  sigset_t stopping;
  sigemptyset(&stopping);
  sigaddset(&stopping, SIGTERM);
  sigaddset(&stopping, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&stopping, &signal);
    LogLine("twoport-class: stopping: finishing the requests in flight");
    http.stop();
  });
  LogLine(std::string("twoport-class: serving on ") + (tls ? "https://" : "http://") + options_.host + ":" +
          std::to_string(options_.port) + "/");
  const bool served = http.listen_after_bind();
  if (!served && http.is_running()) LogLine("twoport-class: the server stopped on an error");
  // A stop that came from elsewhere than a signal still lets the waiter go.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  LogLine("twoport-class: stopped");
  return 0;
}

}  // namespace twoport::server
