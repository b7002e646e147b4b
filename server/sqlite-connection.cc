// SQLite: one file in the class's folder, in WAL mode with synchronous=FULL
// so that a row answered is on the disk when the answer leaves.
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstring>
#include <map>

#include "server/database.h"

namespace twoport::server {

namespace {

// Owns the database handle and the statements prepared on it. SQLITE_OPEN_NOMUTEX leaves out
// SQLite's own locking of the connection, so two threads must not use one object at once.
class SqliteConnection : public Connection {
 public:
  SqliteConnection(const std::string& path, DatabaseMode mode) : name_(path) {
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (mode == DatabaseMode::kCreate ? SQLITE_OPEN_CREATE : 0);
    struct stat status {};
    const bool existed = ::stat(path.c_str(), &status) == 0;
    if (mode == DatabaseMode::kOpen && !existed) throw DatabaseError(path + ": no such database (run init first)");
    // The mask belongs to the whole process, so it is put back right after the open. SQLite gives
    // the WAL, made later, the permissions of the database file.
    const mode_t old_mask = ::umask(077);  // the file, its WAL and its journal: the owner's alone
    const int opened = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    ::umask(old_mask);
    if (opened != SQLITE_OK) {
      // A failed open usually still gives a handle, which holds the message and has to be closed
      // after it is read.
      const std::string why = Reason();
      sqlite3_close(db_);
      db_ = nullptr;
      throw DatabaseError(path + ": " + why);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to 10 seconds for another connection's lock before reporting SQLITE_BUSY. Set
    // before the first statement, so that it covers the switch to WAL too.
    sqlite3_busy_timeout(db_, 10000);
    try {
      Query("PRAGMA journal_mode=WAL", {});
      Query("PRAGMA synchronous=FULL", {});
      Query("PRAGMA foreign_keys=ON", {});
      // Reads the schema: a damaged or foreign file is told here.
      Query("SELECT count(*) FROM sqlite_master", {});
    } catch (...) {
      // The destructor does not run when the constructor throws, so the statements and the handle
      // are released here.
      Close();
      throw;
    }
  }
  ~SqliteConnection() override { Close(); }

  std::vector<Row> Query(std::string_view sql, const std::vector<Value>& params) override {
    sqlite3_stmt* statement = Prepared(sql);
    // The statement may come from the cache. It must be reset before SQLite accepts new values,
    // and clearing makes a parameter left out NULL instead of the last call's value.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (std::size_t i = 0; i < params.size(); ++i) {
      const int at = static_cast<int>(i + 1);
      int bound = SQLITE_OK;
      if (const auto* n = std::get_if<std::int64_t>(&params[i])) {
        bound = sqlite3_bind_int64(statement, at, *n);
      } else if (const auto* s = std::get_if<std::string>(&params[i])) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the statement keeps no pointer into
        // `params`.
        bound = sqlite3_bind_text(statement, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
      } else {
        bound = sqlite3_bind_null(statement, at);
      }
      if (bound != SQLITE_OK) Fail();
    }
    std::vector<Row> rows;
    for (;;) {
      const int step = sqlite3_step(statement);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) {
        // Ends the failed statement so that it holds no lock. The reset reports the step's error
        // again, so Reason still finds it.
        sqlite3_reset(statement);
        Fail();
      }
      Row row(static_cast<std::size_t>(sqlite3_column_count(statement)));
      for (int c = 0; c < static_cast<int>(row.size()); ++c) {
        if (sqlite3_column_type(statement, c) == SQLITE_NULL) continue;
        // The text is asked for before its length, because the call may convert the value: an
        // integer 42 comes back as "42", of 2 bytes.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        row[static_cast<std::size_t>(c)] =
            std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c)));
      }
      rows.push_back(std::move(row));
    }
    sqlite3_reset(statement);
    return rows;
  }

  // Takes the write lock at once, waiting out the busy timeout if needed. A plain BEGIN would take
  // it at the first write, which can fail if another connection wrote after this one's first read.
  // This also serves migrations, so the flag is not used.
  void BeginWrite(bool) override { Query("BEGIN IMMEDIATE", {}); }
  void Commit() override { Query("COMMIT", {}); }
  void Rollback() noexcept override {
    // SQLite rolls back by itself after some errors, such as a full disk; autocommit is then on
    // again and a second ROLLBACK would be an error.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  const std::string& Name() const override { return name_; }

 private:
  std::string Reason() const {
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    const int error = db_ ? sqlite3_system_errno(db_) : 0;
    if (error != 0) why += std::string(" (") + std::strerror(error) + ")";
    return why;
  }
  [[noreturn]] void Fail() const { throw DatabaseError(name_ + ": " + Reason()); }

  // Each distinct SQL text stays prepared until Close, so values belong in parameters: written
  // into the text, they would add an entry for each value.
  sqlite3_stmt* Prepared(std::string_view sql) {
    const auto found = statements_.find(std::string(sql));
    if (found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) Fail();
    statements_.emplace(std::string(sql), statement);
    return statement;
  }

  // Statements go first, since sqlite3_close refuses a handle that still has some. A second call
  // finds nothing to do.
  void Close() {
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    statements_.clear();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }

  std::string name_;
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

}  // namespace

std::unique_ptr<Connection> OpenSqlite(const std::string& path, DatabaseMode mode) {
  return std::make_unique<SqliteConnection>(path, mode);
}

void BackUpSqlite(const std::string& path, const std::string& target) {
  sqlite3* source = nullptr;
  sqlite3* copy = nullptr;
  // Copies the message before closing the handles, one of which owns it. It always throws, so the
  // code after a call to it runs only on success.
  auto fail = [&](sqlite3* db, const std::string& name) {
    const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    if (copy) sqlite3_close(copy);
    if (source) sqlite3_close(source);
    throw DatabaseError(name + ": " + why);
  };
  if (sqlite3_open_v2(path.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) fail(source, path);
  const mode_t old_mask = ::umask(077);
  const int opened = sqlite3_open_v2(target.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  ::umask(old_mask);
  if (opened != SQLITE_OK) fail(copy, target);
  sqlite3_busy_timeout(source, 10000);
  // Replaces what the target held. Errors of the backup are kept in the destination's handle, so
  // `copy` is the one asked for them.
  sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
  if (!backup) fail(copy, target);
  // Holds the last step's result. With 64 pages a step, 200 pages take four steps, the last
  // copying 8 and returning SQLITE_DONE. A write by another connection between steps makes the
  // copy start over.
  int step;
  // A step at a time, so that writers of the class are not held up.
  while ((step = sqlite3_backup_step(backup, 64)) == SQLITE_OK || step == SQLITE_BUSY || step == SQLITE_LOCKED)
    sqlite3_sleep(5);
  // Must come before either handle is closed, also after a failed step.
  sqlite3_backup_finish(backup);
  if (step != SQLITE_DONE) fail(copy, target);
  sqlite3_close(copy);
  sqlite3_close(source);
}

}  // namespace twoport::server
