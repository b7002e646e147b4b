// The class's web server: the bench page's files and the JSON API under
// /api/, every route in one table (ClassRoutes) admitted in one place
// (server/routes.h), one log line a request on standard error.
//
//   ServerOptions options{.host = "127.0.0.1", .port = 8080, .site = "build/web/site"};
//   ClassServer(store, options).Run()   -> serves until SIGTERM or SIGINT, then
//                                          finishes the requests in flight and returns 0
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
#include <unordered_map>
#include <vector>

#include "exercise/protocol-record.h"
#include "server/class-store.h"
#include "server/guess-throttle.h"
#include "server/routes.h"

namespace twoport::server {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8080;
  std::string site;  // the folder `cmake --preset web` builds (build/web/site), or empty: the API alone
  std::optional<std::string> tls_cert, tls_key;
  bool behind_proxy = false;  // the client's address from X-Forwarded-For (data/server/nginx-twoport-class.conf)
  int threads = 128;          // one a connection kept open
  std::int64_t idle_ms = std::int64_t{4} * 60 * 60 * 1000;
  std::int64_t teacher_idle_ms = std::int64_t{30} * 60 * 1000;  // the teacher's: a page left open in a lab
  std::int64_t max_rows = 1000;                                 // a student's, so that one cannot fill the disk
};

// The Content-Security-Policy of every answer: the page's own files alone;
// WebAssembly may be compiled, but no script from a string.
extern const char kContentSecurityPolicy[];

class ClassServer {
 public:
  ClassServer(ClassStore& store, ServerOptions options);
  // Serves; 0 after a clean stop, 1 when the address cannot be taken (said
  // on `err`-standard error).
  int Run();
  // Every route of the class, in one table.
  std::vector<Route> ClassRoutes();

 private:
  void SignIn(Call& call);
  void SignOut(Call& call);
  void Me(Call& call);
  void Recalculate(Call& call);
  void RecordRow(Call& call);
  void ListRows(Call& call);
  void SetRowNote(Call& call);
  void Protocol(Call& call);
  void SaveCalculation(Call& call);
  void GetCalculation(Call& call);
  void HandIn(Call& call);
  void Health(Call& call);
  void TeacherSignIn(Call& call);
  void TeacherStudents(Call& call);
  void TeacherRows(Call& call);
  // server/teacher-view.cc
  void TeacherPage(Call& call);
  void TeacherMe(Call& call);
  void TeacherClass(Call& call);
  void TeacherProtocol(Call& call);
  void TeacherDerived(Call& call);
  void TeacherMark(Call& call);
  void TeacherEditStudent(Call& call);
  void TeacherAddStudent(Call& call);
  void TeacherRemoveStudent(Call& call);
  void TeacherReissueCode(Call& call);
  void TeacherClosing(Call& call);
  void TeacherGrades(Call& call);
  void TeacherVerdicts(Call& call);
  void TeacherZip(Call& call);
  ClassStudent PathStudent(const Call& call);
  // The class table's count of a student's values: right, wrong, empty;
  // null where the program computes or nothing is recorded.
  nlohmann::json CalculationCounts(const ClassStudent& student, std::int64_t rows);
  // The protocol file of the rows and calculation the server holds now;
  // that of the last hand-in, as it was judged ("" before one).
  std::string ProtocolNow(const ClassStudent& student);
  std::string ProtocolHandedIn(const ClassStudent& student);
  // The handed-in protocols under their file names, and sheet.csv.
  std::vector<std::pair<std::string, std::string>> ClassFiles();

  ClassStudent CallingStudent(const Call& call);
  // For the routes that change nothing (a recalculation above all): the
  // session and its student as read within kRecentMs, so that a lab's
  // recalculations do not each read the database. A session ended through
  // another process still reads for that long; nothing it changes is
  // admitted, as every change reads its session afresh.
  std::optional<Session> RecentSession(const std::string& hash);
  ClassStudent RecentStudent(const Call& call);
  std::vector<ProtocolRecord> RecordsOf(const ClassStudent& student);
  // The percent of the student's values right that the teacher set at init
  // (--require-calculation), for the hand-in and the exports alike.
  std::optional<double> RequiredCalculation();
  void StartSession(Call& call, Role role, std::optional<std::int64_t> student_id, const char* cookie);

  ClassStore& store_;
  ServerOptions options_;
  GuessThrottle throttle_;
  std::counting_semaphore<2> password_checks_{2};
  static constexpr std::int64_t kRecentMs = 10'000;
  struct Recent {
    Session session;
    std::optional<ClassStudent> student;
    std::int64_t until = 0;
  };
  std::mutex recent_mutex_;
  std::unordered_map<std::string, Recent> recent_;
};

std::int64_t NowMs();

}  // namespace twoport::server
