// The class's database, whichever engine holds it: SQLite in the class's
// folder by default, PostgreSQL for several server processes. The rest of
// the server speaks to a Connection with portable SQL and "?" for every
// value (bound, never pasted into the text); nothing else names the engine.
//
//   auto db = OpenDatabase("class/class.sqlite", DatabaseMode::kCreate);
//   auto lease = db->Acquire();
//   lease->Query("SELECT name FROM students WHERE id = ?", {std::int64_t{3}}) -> {{"Иванов Иван"}}
//   OpenDatabase("postgresql://class@/lab?host=/run/pg", DatabaseMode::kOpen)
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace twoport::server {

// A value bound to a "?": SQL NULL, a whole number or a text.
using Value = std::variant<std::nullptr_t, std::int64_t, std::string>;
// A result row: each column as text, nothing for NULL.
using Row = std::vector<std::optional<std::string>>;

// What the engine said, one line, the database first:
//   "class/class.sqlite: database or disk is full"
//   "class/class.sqlite: file is not a database"
class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Connection {
 public:
  virtual ~Connection() = default;
  // Runs one statement; the rows it gives (none for a change). Throws
  // DatabaseError.
  virtual std::vector<Row> Query(std::string_view sql, const std::vector<Value>& params = {}) = 0;
  // A transaction that will write: SQLite takes its write lock at once
  // (BEGIN IMMEDIATE), so two writers wait instead of failing at commit.
  // With `schema` true it also keeps every other process of the same
  // database out until Commit (the migrations of two starting servers).
  virtual void BeginWrite(bool schema = false) = 0;
  virtual void Commit() = 0;
  virtual void Rollback() noexcept = 0;
  // "class/class.sqlite", or the PostgreSQL database's name: for messages.
  virtual const std::string& Name() const = 0;
};

// Runs `work` in a write transaction; rolls back and rethrows on any
// exception.
template <typename Work>
auto InTransaction(Connection& connection, Work&& work, bool schema = false) {
  connection.BeginWrite(schema);
  try {
    if constexpr (std::is_void_v<decltype(work())>) {
      work();
      connection.Commit();
    } else {
      auto result = work();
      connection.Commit();
      return result;
    }
  } catch (...) {
    connection.Rollback();
    throw;
  }
}

enum class DatabaseMode { kCreate, kOpen };

// A pool of connections to one database, opened as they are needed, up to
// a bound; Acquire waits while all are in use.
class Database {
 public:
  using Opener = std::function<std::unique_ptr<Connection>()>;
  Database(Opener open, std::size_t size);
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  class Lease {
   public:
    Lease(Database& pool, std::unique_ptr<Connection> connection) : pool_(&pool), connection_(std::move(connection)) {}
    Lease(Lease&& other) noexcept = default;
    ~Lease();
    Connection* operator->() { return connection_.get(); }
    Connection& operator*() { return *connection_; }

   private:
    Database* pool_;
    std::unique_ptr<Connection> connection_;
  };
  // Throws DatabaseError when a new connection cannot be opened.
  Lease Acquire();

 private:
  Opener open_;
  std::size_t size_;
  std::size_t opened_ = 0;
  std::vector<std::unique_ptr<Connection>> idle_;
  std::mutex mutex_;
  std::condition_variable returned_;
};

// "postgresql://…" or "postgres://…" is PostgreSQL (libpq's URI), anything
// else the path of an SQLite file. kCreate makes a missing SQLite file
// (owner-only); kOpen refuses one that is not there. Throws DatabaseError.
std::unique_ptr<Database> OpenDatabase(const std::string& where, DatabaseMode mode, std::size_t pool_size = 8);

bool IsPostgresUrl(std::string_view where);

// The engines (sqlite-connection.cc, postgres-connection.cc).
std::unique_ptr<Connection> OpenSqlite(const std::string& path, DatabaseMode mode);
std::unique_ptr<Connection> OpenPostgres(const std::string& url);

// SQLite's online backup of the database at `path` into `target` (made
// owner-only), while others write to it. Throws DatabaseError.
void BackUpSqlite(const std::string& path, const std::string& target);

}  // namespace twoport::server
