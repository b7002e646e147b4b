// PostgreSQL through libpq, for a class that several server processes share.
#include <libpq-fe.h>

#include "server/database.h"

namespace twoport::server {

namespace {

// "?" a value, as the rest of the server writes SQL, turned into libpq's
// "$1", "$2", …; none of the server's statements holds a "?" in a literal.
std::string Numbered(std::string_view sql) {
  // Numbers follow the order of appearance from 1, so "a = ? AND b = ?" becomes "a = $1 AND b =
  // $2" and the parameters must come in that order.
  std::string out;
  int n = 0;
  for (const char c : sql) {
    if (c == '?') {
      out += '$' + std::to_string(++n);
    } else {
      out += c;
    }
  }
  return out;
}

// Owns one PGconn until the destructor. BEGIN and COMMIT go through Query, so their failures throw
// DatabaseError; Rollback does not throw.
class PostgresConnection : public Connection {
 public:
  explicit PostgresConnection(const std::string& url) {
    connection_ = PQconnectdb(url.c_str());
    if (connection_ && PQstatus(connection_) == CONNECTION_OK) name_ = std::string("postgresql:") + PQdb(connection_);
    if (!connection_ || PQstatus(connection_) != CONNECTION_OK) {
      const std::string why = connection_ ? OneLine(PQerrorMessage(connection_)) : "out of memory";
      // The message is copied into a string first, because PQfinish frees it. The destructor does
      // not run for a constructor that throws, so the handle is released here; PQfinish accepts
      // null.
      PQfinish(connection_);
      throw DatabaseError("postgresql: " + why);
    }
    // Keeps back notices, such as the one CREATE TABLE IF NOT EXISTS gives for a table already
    // there.
    Query("SET client_min_messages = warning", {});
  }
  ~PostgresConnection() override { PQfinish(connection_); }

  std::vector<Row> Query(std::string_view sql, const std::vector<Value>& params) override {
    if (PQstatus(connection_) != CONNECTION_OK && PQtransactionStatus(connection_) == PQTRANS_IDLE)
      PQreset(connection_);
    // Owns the digits that the pointers in `values` refer to, so it must outlive PQexecParams. It
    // has its full size from the start, since growing could move the strings. A pointer left null
    // is sent as SQL NULL.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (const auto* n = std::get_if<std::int64_t>(&params[i])) {
        texts[i] = std::to_string(*n);
        values[i] = texts[i].c_str();
      } else if (const auto* s = std::get_if<std::string>(&params[i])) {
        values[i] = s->c_str();
      }
    }
    const std::string numbered = Numbered(sql);
    PGresult* result = PQexecParams(connection_, numbered.c_str(), static_cast<int>(params.size()), nullptr,
                                    values.data(), nullptr, nullptr, 0);
    // libpq gives a null result when it is out of memory or could not send the command; the reason
    // is then in the connection, not in the result.
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
      const std::string why = OneLine(result ? PQresultErrorMessage(result) : PQerrorMessage(connection_));
      PQclear(result);
      throw DatabaseError(name_ + ": " + why);
    }
    // A command that returns no rows has zero tuples and gives an empty vector.
    std::vector<Row> rows(static_cast<std::size_t>(PQntuples(result)));
    const int columns = PQnfields(result);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      Row& row = rows[static_cast<std::size_t>(r)];
      row.resize(static_cast<std::size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        // A NULL leaves the cell without a value, which keeps it apart from an empty string.
        if (!PQgetisnull(result, r, c))
          row[static_cast<std::size_t>(c)] =
              std::string(PQgetvalue(result, r, c), static_cast<std::size_t>(PQgetlength(result, r, c)));
      }
    }
    PQclear(result);
    return rows;
  }

  void BeginWrite(bool schema) override {
    // BEGIN must come before the lock: outside a transaction block the lock would end with its own
    // statement.
    Query("BEGIN", {});
    // Held to the transaction's end: one process migrates at a time.
    if (schema) Query("SELECT pg_advisory_xact_lock(7236143)", {});
  }
  void Commit() override { Query("COMMIT", {}); }
  void Rollback() noexcept override {
    // Uses PQexec rather than Query, which may throw. PQclear accepts the null result of a lost
    // connection.
    if (PQtransactionStatus(connection_) != PQTRANS_IDLE) PQclear(PQexec(connection_, "ROLLBACK"));
  }
  const std::string& Name() const override { return name_; }

 private:
  static std::string OneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    for (char& c : text)
      if (c == '\n') c = ' ';
    return text;
  }

  PGconn* connection_ = nullptr;
  std::string name_ = "postgresql";
};

}  // namespace

std::unique_ptr<Connection> OpenPostgres(const std::string& url) { return std::make_unique<PostgresConnection>(url); }

}  // namespace twoport::server
