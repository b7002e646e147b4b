// The class as the server keeps it: its students with their variants and
// codes, the sessions, the rows each student recorded, their calculations
// and hand-ins. Every operation is one transaction on the database
// (server/database.h); none names the engine.
//
//   store.CreateClass({…}, PasswordHash("…"), {{"address", "http://lab:8080/"}});
//   store.StudentByCode("K7QF-2M9X-B4TR-8HZC") -> Иванов Иван, variant 1
//   store.AddRow(1, "r-1", t, state, record) -> {number 1, recorded now}
//   store.AddRow(1, "r-1", t, state, record) -> {number 1, recorded before}   (a retry)
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/recalculation.h"
#include "exercise/results-policy.h"
#include "server/database.h"

namespace twoport::server {

struct ClassStudent {
  std::int64_t id = 0;  // from 1, in the names list's order
  std::string name, group;
  std::string id_number, email;  // as the names list gives them, or empty
  std::int32_t variant = 1;
  std::array<std::string, kFieldCount> values;  // R1, L1, R, C1 with "." as a variant file has them
  bool hidden = false;
  ResultsPolicy results = ResultsPolicy::kShown;  // who computes the derived tables
  Tolerance tolerance{};                          // how near the student's values must come
  std::string code;
  std::int64_t rows_taken = 0;
  std::optional<std::int64_t> handed_in;  // ms since the epoch, of the last hand-in
  std::string verdict;                    // "", "accepted", "not_accepted"
  std::string reasons;                    // a JSON array of texts
  std::string reason_codes;               // a JSON array, one code a reason; "" from a hand-in that kept none
  // A JSON object of the reasons' texts by language, {"ru": […], "en": […]},
  // each array beside reason_codes; "" from a hand-in that kept none.
  std::string worded_reasons;
  // The rows in the protocol handed in; nothing from a hand-in that kept no file.
  std::optional<std::int64_t> handed_rows;
  // The calculation saved now is not the one handed in.
  bool calculation_changed = false;
};

// What changed since the student's last hand-in: rows recorded after it,
// a calculation saved after it. Nothing before a hand-in, or for one that
// kept no file.
struct SinceHandIn {
  std::int64_t rows = 0;
  bool calculation = false;

  bool Any() const { return rows > 0 || calculation; }
};
std::optional<SinceHandIn> SinceHandInOf(const ClassStudent& student);

// A hand-in as the server keeps it: the protocol file it judged, as it was.
struct HandedIn {
  std::int64_t at = 0;  // ms since the epoch
  std::string verdict;  // "accepted", "not_accepted"
  std::string reasons;  // JSON arrays of the reasons' texts and codes
  std::string reason_codes;
  std::string worded_reasons;              // as ClassStudent's
  std::string protocol;                    // the file's text
  std::int64_t rows = 0;                   // its rows
  std::optional<std::string> calculation;  // the calculation saved then, as the store keeps it
};

// The meta key of init's --require-calculation: the percent as typed.
inline constexpr char kRequireCalculationKey[] = "require_calculation";

enum class Role { kStudent, kTeacher };

struct Session {
  Role role = Role::kStudent;
  std::optional<std::int64_t> student_id;  // a student's session only
  std::string csrf;
  std::int64_t seen = 0;
};

struct StoredRow {
  std::int64_t number = 0;
  std::string client_id;
  std::int64_t taken = 0;
  std::string state;   // the request's state, JSON
  std::string record;  // the row in the protocol file's form (exercise/protocol-file.h)
};

// A student's rows at a glance (the teacher's view).
struct RowsSummary {
  std::int64_t count = 0;
  std::int64_t last_taken = 0;  // ms since the epoch; 0 without rows
};

struct TakenRow {
  std::int64_t number = 0;
  bool again = false;  // the id had been recorded before: nothing new stored
};

class ClassStore {
 public:
  explicit ClassStore(Database& database) : database_(database) {}

  // Migrates the schema (server/schema.h).
  void Prepare();
  bool HasClass();
  // Throws DatabaseError when the database holds a class already.
  void CreateClass(const std::vector<ClassStudent>& students, const std::string& teacher_hash,
                   const std::map<std::string, std::string>& meta);
  std::optional<std::string> Meta(const std::string& key);
  void SetMeta(const std::string& key, const std::string& value);

  std::vector<ClassStudent> Students();
  std::optional<ClassStudent> StudentByCode(const std::string& code);
  std::optional<ClassStudent> StudentById(std::int64_t id);

  void AddSession(const std::string& token_hash, const Session& session);
  // The session, when it exists and was seen within `idle_ms` of `now`;
  // its time seen is moved on (at most once a minute, to spare writes).
  std::optional<Session> FindSession(const std::string& token_hash, std::int64_t now, std::int64_t idle_ms);
  void EndSession(const std::string& token_hash);

  // Stores a row under the student's next number, or finds the one stored
  // under `client_id` before. Nothing is stored when `limit` rows are there.
  std::optional<TakenRow> AddRow(std::int64_t student_id, const std::string& client_id, std::int64_t now,
                                 const std::string& state, const std::string& record, std::int64_t limit);
  std::vector<StoredRow> Rows(std::int64_t student_id);
  // The stored record of the student's row `number` replaced (a note
  // changed); false when the student has no such row.
  bool ReplaceRecord(std::int64_t student_id, std::int64_t number, const std::string& record);

  void SaveCalculation(std::int64_t student_id, const std::string& calculation);
  std::optional<std::string> Calculation(std::int64_t student_id);
  // The student's last hand-in replaces the one before.
  void HandIn(std::int64_t student_id, const HandedIn& hand_in);
  // The protocol file of the student's last hand-in; nothing before one, or
  // for a hand-in made by a server that kept no file.
  std::optional<std::string> HandedProtocol(std::int64_t student_id);

  // The teacher's side (server/teacher-view.cc).
  std::map<std::int64_t, RowsSummary> RowsSummaries();
  // Every meta value whose key begins with `prefix`, by the rest of the key.
  std::map<std::string, std::string> MetaWithPrefix(const std::string& prefix);
  // The students with a session open now.
  std::vector<std::int64_t> SignedInStudents();
  // A new code for the student; their sessions end, the old code signs in no one.
  void ReissueCode(std::int64_t student_id, const std::string& code);
  void RenameStudent(std::int64_t student_id, const std::string& name, const std::string& group);
  // A student at the end of the list (the id after the last), with a fresh code.
  std::int64_t AddStudent(const ClassStudent& student);
  // The student, their rows and sessions go; the others keep their ids.
  void RemoveStudent(std::int64_t student_id);
  // Every teacher's session ends (a new password).
  void EndTeacherSessions();

 private:
  Database& database_;
};

}  // namespace twoport::server
