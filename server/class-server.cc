/*
 * Serves a class over HTTP or HTTPS from one table of routes. Run registers each route behind the
 * same wrapper, which makes a Call from the request, finds the session by its cookie, lets Admit
 * refuse, runs the handler and turns exceptions into JSON errors. Handlers get only the Call; its
 * status, headers and reply or file are copied to the response at the end. The pool's threads
 * share recent_, a short-lived copy of sessions and their students, under recent_mutex_.
 */
#include "server/class-server.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "bench/errors.h"
#include "bench/translation.h"
#include "exercise/protocol-file.h"
#include "exercise/protocol-record.h"
#include "server/answer-language.h"
#include "server/api-json.h"
#include "server/bench-request.h"
#include "server/secrets.h"

namespace twoport::server {

using nlohmann::json;

const char kContentSecurityPolicy[] =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data:; "
    "connect-src 'self'; object-src 'none'; base-uri 'none'; form-action 'self'; frame-ancestors 'none'";

// Wall-clock time, as stored sessions are compared with it after a restart too; a steady clock
// would lose its meaning there.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

namespace {

// Walks the pairs of "a=1; b=2" from one semicolon to the next. After the last pair find gives
// npos, min cuts that to the header's end, and the loop stops. The first match wins; a missing
// cookie gives "", which Run takes as no session.
std::string CookieValue(const httplib::Request& request, const std::string& name) {
  const std::string header = request.get_header_value("Cookie");
  std::size_t at = 0;
  while (at < header.size()) {
    const std::size_t end = std::min(header.find(';', at), header.size());
    std::string_view pair = std::string_view(header).substr(at, end - at);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    // The '=' must follow the name at once, so that a cookie "ab=1" is not taken for "a".
    if (pair.starts_with(name) && pair.size() > name.size() && pair[name.size()] == '=')
      return std::string(pair.substr(name.size() + 1));
    at = end + 1;
  }
  return "";
}

}  // namespace

// The store is kept by reference and has to outlive the server.
ClassServer::ClassServer(ClassStore& store, ServerOptions options) : store_(store), options_(std::move(options)) {}

std::vector<Route> ClassServer::ClassRoutes() {
  // The closures hold this, so the routes must not be used after the server is gone.
  auto bind = [this](void (ClassServer::*handler)(Call&)) {
    return [this, handler](Call& call) { (this->*handler)(call); };
  };
  // Patterns are regular expressions, and a group in parentheses arrives in call.matches. Nine
  // digits at most keep a number within 32 bits: 999999999 is below 2147483647. On a student's
  // route kNo lets Run use a session read up to kRecentMs ago, so a handler that stores something
  // needs kYes. Recalculate is a POST with kNo, since it is asked often and stores nothing.
  return {
      {"GET", "/healthz", Access::kAnyone, Changes::kNo, bind(&ClassServer::Health)},
      {"POST", "/api/signin", Access::kAnyone, Changes::kYes, bind(&ClassServer::SignIn)},
      {"POST", "/api/signout", Access::kStudent, Changes::kYes, bind(&ClassServer::SignOut)},
      {"GET", "/api/me", Access::kStudent, Changes::kNo, bind(&ClassServer::Me)},
      {"POST", "/api/recalculate", Access::kStudent, Changes::kNo, bind(&ClassServer::Recalculate)},
      {"POST", "/api/rows", Access::kStudent, Changes::kYes, bind(&ClassServer::RecordRow)},
      {"GET", "/api/rows", Access::kStudent, Changes::kNo, bind(&ClassServer::ListRows)},
      {"PUT", R"(/api/rows/(\d{1,9})/note)", Access::kStudent, Changes::kYes, bind(&ClassServer::SetRowNote)},
      {"GET", "/api/protocol", Access::kStudent, Changes::kNo, bind(&ClassServer::Protocol)},
      {"PUT", "/api/calculation", Access::kStudent, Changes::kYes, bind(&ClassServer::SaveCalculation)},
      {"GET", "/api/calculation", Access::kStudent, Changes::kNo, bind(&ClassServer::GetCalculation)},
      {"POST", "/api/handin", Access::kStudent, Changes::kYes, bind(&ClassServer::HandIn)},
      {"POST", "/api/teacher/signin", Access::kAnyone, Changes::kYes, bind(&ClassServer::TeacherSignIn)},
      {"POST", "/api/teacher/signout", Access::kTeacher, Changes::kYes, bind(&ClassServer::SignOut)},
      {"GET", "/api/teacher/students", Access::kTeacher, Changes::kNo, bind(&ClassServer::TeacherStudents)},
      {"GET", R"(/api/teacher/students/(\d{1,9})/rows)", Access::kTeacher, Changes::kNo,
       bind(&ClassServer::TeacherRows)},
      // The teacher's view of the class (server/teacher-view.cc).
      {"GET", "/teacher", Access::kAnyone, Changes::kNo, bind(&ClassServer::TeacherPage)},
      {"GET", "/api/teacher/me", Access::kTeacher, Changes::kNo, bind(&ClassServer::TeacherMe)},
      {"GET", "/api/teacher/class", Access::kTeacher, Changes::kNo, bind(&ClassServer::TeacherClass)},
      {"GET", R"(/api/teacher/students/(\d{1,9})/protocol\.csv)", Access::kTeacher, Changes::kNo,
       bind(&ClassServer::TeacherProtocol)},
      // The rows as they stand, handed in or not.
      {"GET", R"(/api/teacher/students/(\d{1,9})/current\.csv)", Access::kTeacher, Changes::kNo,
       bind(&ClassServer::TeacherProtocol)},
      {"GET", R"(/api/teacher/students/(\d{1,9})/derived)", Access::kTeacher, Changes::kNo,
       bind(&ClassServer::TeacherDerived)},
      {"PUT", R"(/api/teacher/students/(\d{1,9})/mark)", Access::kTeacher, Changes::kYes,
       bind(&ClassServer::TeacherMark)},
      {"PUT", R"(/api/teacher/students/(\d{1,9}))", Access::kTeacher, Changes::kYes,
       bind(&ClassServer::TeacherEditStudent)},
      {"POST", "/api/teacher/students", Access::kTeacher, Changes::kYes, bind(&ClassServer::TeacherAddStudent)},
      {"POST", R"(/api/teacher/students/(\d{1,9})/remove)", Access::kTeacher, Changes::kYes,
       bind(&ClassServer::TeacherRemoveStudent)},
      {"POST", R"(/api/teacher/students/(\d{1,9})/code)", Access::kTeacher, Changes::kYes,
       bind(&ClassServer::TeacherReissueCode)},
      {"PUT", "/api/teacher/closing", Access::kTeacher, Changes::kYes, bind(&ClassServer::TeacherClosing)},
      {"GET", "/api/teacher/grades.csv", Access::kTeacher, Changes::kNo, bind(&ClassServer::TeacherGrades)},
      {"GET", "/api/teacher/verdicts.csv", Access::kTeacher, Changes::kNo, bind(&ClassServer::TeacherVerdicts)},
      {"GET", "/api/teacher/protocols.zip", Access::kTeacher, Changes::kNo, bind(&ClassServer::TeacherZip)},
  };
}

// Answers from recent_ while the entry is fresh, otherwise reads the store and keeps the result.
// An entry read at 50000 ms serves until 59999 and is read anew at 60000. The lock is not held
// during the reads, so a slow database does not hold up the other threads; two of them may read
// the same session, and the later one replaces the entry.
std::optional<Session> ClassServer::RecentSession(const std::string& hash) {
  const std::int64_t now = NowMs();
  {
    std::lock_guard lock(recent_mutex_);
    const auto found = recent_.find(hash);
    // Returned as a copy: once the lock is released another thread may replace or erase the entry.
    if (found != recent_.end() && found->second.until > now) return found->second.session;
  }
  auto session = store_.FindSession(hash, now, options_.idle_ms);
  // A miss is not kept, so unknown tokens cannot fill the map.
  if (!session) return session;
  Recent recent{.session = *session, .student = std::nullopt, .until = now + kRecentMs};
  // Read along with the session, so that RecentStudent finds both from about the same moment.
  if (session->student_id) recent.student = store_.StudentById(*session->student_id);
  std::lock_guard lock(recent_mutex_);
  // Expired entries are swept only when the map has grown large, which spares the usual call a
  // pass over all of it.
  if (recent_.size() > 100000) std::erase_if(recent_, [&](const auto& r) { return r.second.until <= now; });
  recent_[hash] = std::move(recent);
  return session;
}

// Meant for routes where RecentSession has just run for the same hash; that is why until is not
// looked at again. Without an entry it reads the store like CallingStudent.
ClassStudent ClassServer::RecentStudent(const Call& call) {
  {
    std::lock_guard lock(recent_mutex_);
    const auto found = recent_.find(call.session_hash);
    if (found != recent_.end() && found->second.student) return *found->second.student;
  }
  return CallingStudent(call);
}

ClassStudent ClassServer::CallingStudent(const Call& call) {
  // Needs a student's session: neither the session nor its student_id is tested here, so a
  // teacher's or an open route must not call this.
  auto student = store_.StudentById(*call.session->student_id);
  if (!student) throw DatabaseError("session of a student no longer in the class");
  return *student;
}

// The token itself goes only into the cookie, and the store gets its hash. The csrf value goes
// into the reply for the page to send back in a header.
void ClassServer::StartSession(Call& call, Role role, std::optional<std::int64_t> student_id, const char* cookie) {
  const std::string token = NewToken();
  Session session{.role = role, .student_id = student_id, .csrf = NewToken(), .seen = NowMs()};
  // Stored before the cookie is set, so that a failing store leaves no cookie for a session that
  // does not exist.
  store_.AddSession(TokenHash(token), session);
  call.headers.emplace_back("Set-Cookie", Cookie(cookie, token, call.tls));
  // Adds a member to the reply. A handler that assigns call.reply as a whole has to do so before
  // StartSession, or the csrf value is lost.
  call.reply["csrf"] = session.csrf;
}

// The result of HasClass is not used; what counts is whether it throws, as Run turns a
// DatabaseError into a 503.
void ClassServer::Health(Call& call) {
  store_.HasClass();  // the database answers
  call.reply = {{"ok", true}};
}

namespace {

// Standard error, a line at a time from any thread; never a body, a cookie
// or a query string (a code could be in any of them).
void LogLine(const std::string& line) {
  // The newline is joined on first, so that a line goes out in one write and is not mixed with
  // another thread's.
  std::string text = line + "\n";
  (void)!::write(STDERR_FILENO, text.data(), text.size());
}

}  // namespace

int ClassServer::Run() {
  std::unique_ptr<httplib::Server> server;
  // The certificate alone decides on TLS, and the key is then read without a test, so both options
  // must be given together.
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
  // The library takes over the pool made here and deletes it.
  http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  http.set_payload_max_length(kMaxBodyBytes);
  // An answer is one small write: no waiting for the client's acknowledgement.
  http.set_tcp_nodelay(true);
  // An open connection occupies a thread of the pool even when idle, so it is let go after two
  // seconds without a request.
  http.set_keep_alive_timeout(2);
  http.set_keep_alive_max_count(1000);
  http.set_read_timeout(10);
  http.set_write_timeout(10);
  // Browsers run a module script only under a JavaScript type and compile WebAssembly from a
  // stream only under application/wasm; with nosniff below they will not guess.
  http.set_file_extension_and_mimetype_mapping("mjs", "text/javascript");
  http.set_file_extension_and_mimetype_mapping("js", "text/javascript");
  http.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  http.set_file_extension_and_mimetype_mapping("json", "application/json");
  // X-Frame-Options repeats the policy's frame-ancestors for browsers that do not know the latter.
  http.set_default_headers({{"Content-Security-Policy", kContentSecurityPolicy},
                            {"X-Content-Type-Options", "nosniff"},
                            {"Referrer-Policy", "no-referrer"},
                            {"X-Frame-Options", "DENY"}});
  if (!options_.site.empty()) LoadAnswerTranslations(options_.site + "/translations-en.json");
  if (!options_.site.empty() && !http.set_mount_point("/", options_.site)) {
    LogLine("twoport-class: " + options_.site + ": not a folder of the bench page (build it: cmake --preset web)");
    return 1;
  }
  http.set_logger([](const httplib::Request& request, const httplib::Response& response) {
    // remote_addr is the socket's peer: behind a proxy the log shows the proxy here, not
    // call.address.
    LogLine(IsoTime(NowMs()) + " " + request.remote_addr + " " + request.method + " " + request.path + " " +
            std::to_string(response.status));
  });

  for (Route& route : ClassRoutes()) {
    // The route is captured by copy, because the table it comes from is gone once this loop ends
    // while the handler lives as long as the server.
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
        // Of "a, b, c" this takes "c". The entries before it may have been written by the client
        // itself.
        const auto comma = forwarded.rfind(',');
        call.address = forwarded.substr(comma == std::string::npos ? 0 : comma + 1);
        call.address.erase(0, call.address.find_first_not_of(' '));
      }
      call.tls = tls;
      // Match 0 is the whole path, so it is skipped: for /api/rows/12/note call.matches[0] is
      // "12".
      for (std::size_t i = 1; i < request.matches.size(); ++i) call.matches.push_back(request.matches[i].str());
      response.set_header("Cache-Control", "no-store");
      auto answer = [&] {
        response.status = call.status;
        for (const auto& [name, value] : call.headers) response.set_header(name, value);
        // A file goes out only with status 200. If a handler had set one before it failed, the
        // client still gets the JSON error.
        if (call.file && call.status == 200) {
          response.set_content(*call.file, call.file_type);
        } else {
          response.set_content(call.reply.dump(), "application/json");
        }
      };
      // The answers' language, refusals and faults too: the body's
      // "language", or ?language=en (a GET has no body).
      if (!request.body.empty()) call.body = json::parse(request.body, nullptr, false);
      // Declared outside the try, so that it still lives when the catch blocks translate their
      // messages. A body that did not parse is reported only later, after Admit.
      const AnswerLanguage language(WantsEnglish(call.body) || request.get_param_value("language") == "en");
      try {
        // On a route open to anyone the cookie is not read, so an old session plays no part in
        // signing in.
        const std::string token = route.access == Access::kAnyone ? "" : CookieValue(request, CookieFor(route.access));
        if (!token.empty()) {
          call.session_hash = TokenHash(token);
          const std::int64_t idle = route.access == Access::kTeacher ? options_.teacher_idle_ms : options_.idle_ms;
          // Teacher routes go past RecentSession, which applies the students' idle_ms and not
          // teacher_idle_ms.
          call.session = route.changes == Changes::kNo && route.access != Access::kTeacher
                             ? RecentSession(call.session_hash)
                             : store_.FindSession(call.session_hash, NowMs(), idle);
        }
        // Asked before the body is judged: a caller who is not admitted gets that refusal, not a
        // remark about the JSON.
        if (const auto refusal = Admit(route, call.session, request.get_header_value(kCsrfHeader),
                                       request.get_header_value("Content-Type"), !request.body.empty())) {
          call.status = refusal->status;
          call.reply = {{"error", refusal->reason}};
          return answer();
        }
        // Valid JSON such as [1] or 5 is refused too, so a handler given a body can rely on an
        // object. An empty body passes.
        if (!request.body.empty() && (call.body.is_discarded() || !call.body.is_object()))
          throw BadRequest(Translated("twoport::ClassServer", "тело запроса — не объект JSON"));
        route.handler(call);
      } catch (const BadRequest& fault) {
        call.status = 400;
        // This text goes to the client word for word, unlike the two faults below, whose details
        // are only logged.
        call.reply = {{"error", fault.what()}};
      } catch (const DatabaseError& fault) {
        // Said where the operator looks; the client only learns that
        // nothing was stored.
        LogLine(std::string("twoport-class: ") + fault.what());
        call.status = 503;
        // Headers already queued, such as a Set-Cookie, must not go out with an answer that says
        // nothing was stored.
        call.headers.clear();
        call.reply = {
            {"error", Translated("twoport::ClassServer", "база данных класса сейчас недоступна: ничего не сохранено")}};
      } catch (const std::exception& fault) {
        LogLine(std::string("twoport-class: ") + request.method + " " + request.path + ": " + fault.what());
        call.status = 500;
        call.headers.clear();
        call.reply = {{"error", Translated("twoport::ClassServer", "внутренняя ошибка сервера: ничего не сохранено")}};
      }
      answer();
    };
    // These three methods are the ones registered; a route with another would not be served until
    // it has a branch here.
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
  // This callback replaces the library's own socket options, so SO_REUSEADDR is set here: a
  // restart can then bind while old connections are still closing. The reference to listening
  // holds because binding happens within this function.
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
  // The socket listens already; a second listen only changes the length of its queue, which the
  // system may cap lower.
  if (listening >= 0) ::listen(listening, 1024);

  // SIGTERM and SIGINT end the serving; the requests in flight finish first.
  sigset_t stopping;
  sigemptyset(&stopping);
  sigaddset(&stopping, SIGTERM);
  sigaddset(&stopping, SIGINT);
  // Blocked before the waiter and the pool's threads start, as they inherit the mask. In a thread
  // without it a signal would end the process at once, and sigtimedwait would not see it.
  pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
  std::atomic<bool> served{false};
  std::thread waiter([&] {
    // Woken now and then to see whether the serving ended otherwise.
    const timespec tick{0, 200'000'000};
    while (!served) {
      // Gives the signal's number, or -1 when the 0.2 s tick runs out, and then served is looked
      // at again.
      if (sigtimedwait(&stopping, nullptr, &tick) > 0) {
        LogLine("twoport-class: stopping: finishing the requests in flight");
        http.stop();
        return;
      }
    }
  });
  LogLine(std::string("twoport-class: serving on ") + (tls ? "https://" : "http://") + options_.host + ":" +
          std::to_string(options_.port) + "/");
  // Blocks until the waiter calls stop or the serving fails.
  if (!http.listen_after_bind() && http.is_running()) LogLine("twoport-class: the server stopped on an error");
  // Lets the waiter leave within one tick when no signal came. It uses this function's locals, so
  // it has to be joined before they go.
  served = true;
  waiter.join();
  LogLine("twoport-class: stopped");
  return 0;
}

}  // namespace twoport::server
