/*
 * Turns the operations on a class into SQL run over a pooled connection. A method leases a
 * connection for its own scope, binds its values, and gives the connection back when the lease
 * goes. Students are read through one shared column list and one decoder, which must change
 * together. Changes that must stand or fall together run in a write transaction; recording a row
 * handles its own, since it also rolls back on ordinary returns. Prepare has to run first, as the
 * other methods expect the migrated tables.
 */
#include "server/class-store.h"

#include <algorithm>

#include "server/schema.h"

namespace twoport::server {

namespace {

// 86,400,000 ms. AddSession applies it whatever idle limit FindSession is given, so a longer limit
// there does not keep a session past the next sign-in.
constexpr std::int64_t kForgottenSessionMs = 24LL * 60 * 60 * 1000;
// StudentOf reads these by position, 0 to 21, so a new column goes at the end. The four from r1 to
// c1 must stay together at 4 to 7. COALESCE makes NULL equal to an empty text: without it NULL =
// NULL is not true, and a student who never saved a calculation would read as having changed it.
constexpr char kStudentColumns[] =
    "id, name, grp, variant, r1, l1, r2, c1, hidden, code, rows_taken, handed_in, verdict, reasons, id_number, email, "
    "results, tolerance, reason_codes, handed_rows, "
    "CASE WHEN COALESCE(calculation, '') = COALESCE(handed_calculation, '') THEN 0 ELSE 1 END, worded_reasons";

// NULL becomes 0, so a caller for whom the two differ tests the column first. Text that is not a
// number makes std::stoll throw.
std::int64_t Number(const std::optional<std::string>& text) { return text ? std::stoll(*text) : 0; }

ClassStudent StudentOf(const Row& row) {
  ClassStudent s;
  s.id = Number(row[0]);
  s.name = row[1].value_or("");
  s.group = row[2].value_or("");
  s.variant = static_cast<std::int32_t>(Number(row[3]));
  // f = 0 reads column 4 and f = 3 column 7.
  for (std::size_t f = 0; f < kFieldCount; ++f) s.values[f] = row[4 + f].value_or("");
  s.hidden = Number(row[8]) != 0;
  s.code = row[9].value_or("");
  s.rows_taken = Number(row[10]);
  // Left empty on NULL; through Number it would become a hand-in at time 0.
  if (row[11]) s.handed_in = Number(row[11]);
  s.verdict = row[12].value_or("");
  // NULL becomes an empty JSON array, so the text still parses as one.
  s.reasons = row[13].value_or("[]");
  s.id_number = row[14].value_or("");
  s.email = row[15].value_or("");
  // Written by this program alone; a text it would not write reads as the default.
  s.results = ResultsPolicyOf(row[16].value_or("")).value_or(ResultsPolicy::kShown);
  s.tolerance = ToleranceOf(row[17].value_or("")).value_or(Tolerance{});
  s.reason_codes = row[18].value_or("");
  if (row[19]) s.handed_rows = Number(row[19]);
  // Column 20 counts only when a file was kept: otherwise handed_calculation may be NULL, and any
  // saved calculation would look like a change.
  s.calculation_changed = s.handed_rows && Number(row[20]) != 0;
  s.worded_reasons = row[21].value_or("");
  return s;
}

}  // namespace

// Works on the student as loaded, without a query. With 12 rows taken and 9 handed in it gives 3;
// the floor at 0 keeps the count from going negative.
std::optional<SinceHandIn> SinceHandInOf(const ClassStudent& student) {
  if (!student.handed_in || !student.handed_rows) return std::nullopt;
  return SinceHandIn{std::max<std::int64_t>(0, student.rows_taken - *student.handed_rows), student.calculation_changed};
}

void ClassStore::Prepare() {
  auto lease = database_.Acquire();
  Migrate(*lease);
}

// The key's presence alone marks a class; its value is not looked at. CreateClass does not add the
// key itself, so its caller must pass "created" in `meta`.
bool ClassStore::HasClass() {
  auto lease = database_.Acquire();
  return !lease->Query("SELECT value FROM meta WHERE key = 'created'").empty();
}

void ClassStore::CreateClass(const std::vector<ClassStudent>& students, const std::string& teacher_hash,
                             const std::map<std::string, std::string>& meta) {
  auto lease = database_.Acquire();
  InTransaction(*lease, [&] {
    // Checked inside the transaction: SQLite's write lock is already held, so a second creator
    // waits and then finds the key. The throw rolls everything back.
    if (!lease->Query("SELECT value FROM meta WHERE key = 'created'").empty())
      throw DatabaseError(lease->Name() + ": holds a class already");
    for (const auto& [key, value] : meta) lease->Query("INSERT INTO meta (key, value) VALUES (?, ?)", {key, value});
    lease->Query("INSERT INTO meta (key, value) VALUES ('teacher_password', ?)", {teacher_hash});
    for (const ClassStudent& s : students) {
      // The ids are stored as given, unlike in AddStudent. The braces widen the variant and the
      // flag to int64_t, the one whole-number type a Value holds. The values follow the column
      // list's order.
      lease->Query(
          "INSERT INTO students (id, name, grp, variant, r1, l1, r2, c1, hidden, code, id_number, email, results, "
          "tolerance) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {s.id, s.name, s.group, std::int64_t{s.variant}, s.values[0], s.values[1], s.values[2], s.values[3],
           std::int64_t{s.hidden}, s.code, s.id_number, s.email, std::string(ResultsPolicyName(s.results)),
           ToleranceText(s.tolerance)});
    }
  });
}

// Empty both for a missing key and for a stored NULL.
std::optional<std::string> ClassStore::Meta(const std::string& key) {
  auto lease = database_.Acquire();
  const auto rows = lease->Query("SELECT value FROM meta WHERE key = ?", {key});
  if (rows.empty()) return std::nullopt;
  return rows[0][0];
}

void ClassStore::SetMeta(const std::string& key, const std::string& value) {
  auto lease = database_.Acquire();
  // One transaction, so a failed insert brings the old value back. For a new key the DELETE simply
  // finds nothing.
  InTransaction(*lease, [&] {
    lease->Query("DELETE FROM meta WHERE key = ?", {key});
    lease->Query("INSERT INTO meta (key, value) VALUES (?, ?)", {key, value});
  });
}

std::vector<ClassStudent> ClassStore::Students() {
  auto lease = database_.Acquire();
  std::vector<ClassStudent> students;
  for (const Row& row : lease->Query(std::string("SELECT ") + kStudentColumns + " FROM students ORDER BY id"))
    students.push_back(StudentOf(row));
  return students;
}

// Compares the code as given; bringing typed text to the stored form is the caller's part.
std::optional<ClassStudent> ClassStore::StudentByCode(const std::string& code) {
  auto lease = database_.Acquire();
  const auto rows = lease->Query(std::string("SELECT ") + kStudentColumns + " FROM students WHERE code = ?", {code});
  if (rows.empty()) return std::nullopt;
  return StudentOf(rows[0]);
}

std::optional<ClassStudent> ClassStore::StudentById(std::int64_t id) {
  auto lease = database_.Acquire();
  const auto rows = lease->Query(std::string("SELECT ") + kStudentColumns + " FROM students WHERE id = ?", {id});
  if (rows.empty()) return std::nullopt;
  return StudentOf(rows[0]);
}

// session.seen must be the current time: it is stored as both created and seen, and the clean-up
// counts back from it.
void ClassStore::AddSession(const std::string& token_hash, const Session& session) {
  auto lease = database_.Acquire();
  // Stays NULL for a session without a student, which is how SignedInStudents leaves teachers out.
  Value student = nullptr;
  if (session.student_id) student = *session.student_id;
  // The sessions idle for a day go when a new one comes, so the table stays the class's size.
  lease->Query("DELETE FROM sessions WHERE seen < ?", {session.seen - kForgottenSessionMs});
  lease->Query("INSERT INTO sessions (token_hash, role, student_id, csrf, created, seen) VALUES (?, ?, ?, ?, ?, ?)",
               {token_hash, std::string(session.role == Role::kTeacher ? "teacher" : "student"), student, session.csrf,
                session.seen, session.seen});
}

// Looks the session up by its hash, drops it when idle too long, and otherwise returns it with the
// time seen as it was before this call.
std::optional<Session> ClassStore::FindSession(const std::string& token_hash, std::int64_t now, std::int64_t idle_ms) {
  auto lease = database_.Acquire();
  const auto rows =
      lease->Query("SELECT role, student_id, csrf, seen FROM sessions WHERE token_hash = ?", {token_hash});
  if (rows.empty()) return std::nullopt;
  Session session;
  // Anything but "teacher", NULL included, gives the lesser role.
  session.role = rows[0][0] == "teacher" ? Role::kTeacher : Role::kStudent;
  if (rows[0][1]) session.student_id = Number(rows[0][1]);
  session.csrf = rows[0][2].value_or("");
  session.seen = Number(rows[0][3]);
  // A session seen exactly idle_ms ago still holds.
  if (now - session.seen > idle_ms) {
    lease->Query("DELETE FROM sessions WHERE token_hash = ?", {token_hash});
    return std::nullopt;
  }
  // At 45,000 ms since the last write nothing is stored, at 61,000 the time moves to `now`. So
  // idle_ms must be well above 60,000: at or below it the check above ends the session before any
  // refresh, however busy it is.
  if (now - session.seen > 60'000) lease->Query("UPDATE sessions SET seen = ? WHERE token_hash = ?", {now, token_hash});
  return session;
}

void ClassStore::EndSession(const std::string& token_hash) {
  auto lease = database_.Acquire();
  lease->Query("DELETE FROM sessions WHERE token_hash = ?", {token_hash});
}

// Raises the student's count first, which both locks the student and yields the next number, then
// keeps or undoes that. With 4 rows taken and a limit of 5, a new id is stored as number 5; the
// next new id counts to 6, is rolled back and returns nothing, and the count stays 5.
std::optional<TakenRow> ClassStore::AddRow(std::int64_t student_id, const std::string& client_id, std::int64_t now,
                                           const std::string& state, const std::string& record, std::int64_t limit) {
  auto lease = database_.Acquire();
  lease->BeginWrite();
  try {
    // The student's row locked first (PostgreSQL; SQLite's write lock is
    // the whole file's): a retry through another process waits here and
    // then finds the row below.
    const auto counted =
        lease->Query("UPDATE students SET rows_taken = rows_taken + 1 WHERE id = ? RETURNING rows_taken", {student_id});
    // The UPDATE returned no row, so the id is unknown; the handler below rolls back.
    if (counted.empty()) throw DatabaseError(lease->Name() + ": no student " + std::to_string(student_id));
    const auto before = lease->Query("SELECT number FROM protocol_rows WHERE student_id = ? AND client_id = ?",
                                     {student_id, client_id});
    const std::int64_t number = Number(counted[0][0]);
    // The retry is told apart from the limit: a row already stored is found again even when the
    // student is at the limit.
    if (!before.empty() || number > limit) {
      // Takes the raised count back; otherwise a retry would leave a gap in the numbers and use up
      // the limit.
      lease->Rollback();
      if (before.empty()) return std::nullopt;
      return TakenRow{Number(before[0][0]), true};
    }
    lease->Query(
        "INSERT INTO protocol_rows (student_id, number, client_id, taken, state, record) VALUES (?, ?, ?, ?, ?, ?)",
        {student_id, number, client_id, now, state, record});
    lease->Commit();
    return TakenRow{number, false};
  } catch (...) {
    lease->Rollback();
    throw;
  }
}

std::vector<StoredRow> ClassStore::Rows(std::int64_t student_id) {
  auto lease = database_.Acquire();
  std::vector<StoredRow> rows;
  for (const Row& row : lease->Query(
           "SELECT number, client_id, taken, state, record FROM protocol_rows WHERE student_id = ? ORDER BY number",
           {student_id}))
    rows.push_back({Number(row[0]), row[1].value_or(""), Number(row[2]), row[3].value_or(""), row[4].value_or("")});
  return rows;
}

// RETURNING yields a row only when one was changed, which tells success from a missing row.
bool ClassStore::ReplaceRecord(std::int64_t student_id, std::int64_t number, const std::string& record) {
  auto lease = database_.Acquire();
  return !lease
              ->Query("UPDATE protocol_rows SET record = ? WHERE student_id = ? AND number = ? RETURNING number",
                      {record, student_id, number})
              .empty();
}

// Leaves handed_calculation alone, so kStudentColumns can tell that the two differ.
void ClassStore::SaveCalculation(std::int64_t student_id, const std::string& calculation) {
  auto lease = database_.Acquire();
  lease->Query("UPDATE students SET calculation = ? WHERE id = ?", {calculation, student_id});
}

// Empty both for an unknown student and for one who saved nothing.
std::optional<std::string> ClassStore::Calculation(std::int64_t student_id) {
  auto lease = database_.Acquire();
  const auto rows = lease->Query("SELECT calculation FROM students WHERE id = ?", {student_id});
  if (rows.empty()) return std::nullopt;
  return rows[0][0];
}

void ClassStore::HandIn(std::int64_t student_id, const HandedIn& h) {
  auto lease = database_.Acquire();
  Value calculation = nullptr;
  if (h.calculation) calculation = *h.calculation;
  // One statement, so the verdict, the protocol and its row count cannot come from different
  // hand-ins. The count and calculation are those of `h`, not the current ones: a row recorded
  // while the file was being judged still shows as new in SinceHandInOf.
  lease->Query(
      "UPDATE students SET handed_in = ?, verdict = ?, reasons = ?, reason_codes = ?, worded_reasons = ?, "
      "handed_protocol = ?, handed_rows = ?, handed_calculation = ? WHERE id = ?",
      {h.at, h.verdict, h.reasons, h.reason_codes, h.worded_reasons, h.protocol, h.rows, calculation, student_id});
}

std::optional<std::string> ClassStore::HandedProtocol(std::int64_t student_id) {
  auto lease = database_.Acquire();
  const auto rows = lease->Query("SELECT handed_protocol FROM students WHERE id = ?", {student_id});
  if (rows.empty()) return std::nullopt;
  return rows[0][0];
}

// A student without rows has no entry, so a missing id means a count of 0.
std::map<std::int64_t, RowsSummary> ClassStore::RowsSummaries() {
  auto lease = database_.Acquire();
  std::map<std::int64_t, RowsSummary> summaries;
  for (const Row& row : lease->Query("SELECT student_id, COUNT(*), MAX(taken) FROM protocol_rows GROUP BY student_id"))
    summaries[Number(row[0])] = {Number(row[1]), Number(row[2])};
  return summaries;
}

// The prefix should be ASCII, since size() counts bytes and SQL's substr characters. With "seat:"
// the key "seat:3" comes back as "3"; an empty prefix matches every key.
std::map<std::string, std::string> ClassStore::MetaWithPrefix(const std::string& prefix) {
  auto lease = database_.Acquire();
  std::map<std::string, std::string> found;
  // substr rather than LIKE: a prefix may hold "_" or "%".
  for (const Row& row : lease->Query("SELECT key, value FROM meta WHERE substr(key, 1, ?) = ?",
                                     {static_cast<std::int64_t>(prefix.size()), prefix}))
    found[row[0].value_or("").substr(prefix.size())] = row[1].value_or("");
  return found;
}

// DISTINCT, as one student may hold several sessions.
std::vector<std::int64_t> ClassStore::SignedInStudents() {
  auto lease = database_.Acquire();
  std::vector<std::int64_t> ids;
  for (const Row& row : lease->Query("SELECT DISTINCT student_id FROM sessions WHERE student_id IS NOT NULL"))
    ids.push_back(Number(row[0]));
  return ids;
}

void ClassStore::ReissueCode(std::int64_t student_id, const std::string& code) {
  auto lease = database_.Acquire();
  // Together, so the new code is never in force while sessions opened with the old one remain.
  InTransaction(*lease, [&] {
    lease->Query("UPDATE students SET code = ? WHERE id = ?", {code, student_id});
    lease->Query("DELETE FROM sessions WHERE student_id = ?", {student_id});
  });
}

void ClassStore::RenameStudent(std::int64_t student_id, const std::string& name, const std::string& group) {
  auto lease = database_.Acquire();
  lease->Query("UPDATE students SET name = ?, grp = ? WHERE id = ?", {name, group, student_id});
}

std::int64_t ClassStore::AddStudent(const ClassStudent& s) {
  auto lease = database_.Acquire();
  std::int64_t id = 0;
  InTransaction(*lease, [&] {
    const auto last = lease->Query("SELECT MAX(id) FROM students");
    // The id in `s` is ignored. MAX over an empty table gives one row holding NULL, which Number
    // turns into 0, so the first id is 1; after 1, 2 and 5 comes 6.
    id = (last.empty() ? 0 : Number(last[0][0])) + 1;
    lease->Query(
        "INSERT INTO students (id, name, grp, variant, r1, l1, r2, c1, hidden, code, results, tolerance) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {id, s.name, s.group, std::int64_t{s.variant}, s.values[0], s.values[1], s.values[2], s.values[3],
         std::int64_t{s.hidden}, s.code, std::string(ResultsPolicyName(s.results)), ToleranceText(s.tolerance)});
  });
  return id;
}

void ClassStore::RemoveStudent(std::int64_t student_id) {
  auto lease = database_.Acquire();
  // The rows and sessions must go too: AddStudent may give the last id out again, and the new
  // student would inherit them.
  InTransaction(*lease, [&] {
    lease->Query("DELETE FROM sessions WHERE student_id = ?", {student_id});
    lease->Query("DELETE FROM protocol_rows WHERE student_id = ?", {student_id});
    lease->Query("DELETE FROM students WHERE id = ?", {student_id});
  });
}

void ClassStore::EndTeacherSessions() {
  auto lease = database_.Acquire();
  lease->Query("DELETE FROM sessions WHERE role = 'teacher'");
}

}  // namespace twoport::server
