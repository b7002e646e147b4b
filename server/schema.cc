#include "server/schema.h"

#include <array>
#include <string>
#include <vector>

namespace twoport::server {

namespace {

// Migration n takes a database from version n - 1 to n. Never change one
// that has shipped: add the next.
const std::vector<std::vector<const char*>>& Migrations() {
  static const std::vector<std::vector<const char*>> migrations = {
      // 1: the class, its students, their sessions and rows.
      {
          "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
          "CREATE TABLE students ("
          " id INTEGER PRIMARY KEY, name TEXT NOT NULL, grp TEXT NOT NULL, variant INTEGER NOT NULL,"
          " r1 TEXT NOT NULL, l1 TEXT NOT NULL, r2 TEXT NOT NULL, c1 TEXT NOT NULL, hidden INTEGER NOT NULL,"
          " code TEXT NOT NULL UNIQUE, rows_taken INTEGER NOT NULL DEFAULT 0, calculation TEXT,"
          " handed_in BIGINT, verdict TEXT, reasons TEXT)",
          "CREATE TABLE sessions ("
          " token_hash TEXT PRIMARY KEY, role TEXT NOT NULL, student_id INTEGER REFERENCES students (id),"
          " csrf TEXT NOT NULL, created BIGINT NOT NULL, seen BIGINT NOT NULL)",
          "CREATE TABLE protocol_rows ("
          " student_id INTEGER NOT NULL REFERENCES students (id), number INTEGER NOT NULL,"
          " client_id TEXT NOT NULL, taken BIGINT NOT NULL, state TEXT NOT NULL, record TEXT NOT NULL,"
          " PRIMARY KEY (student_id, number), UNIQUE (student_id, client_id))",
      },
      // 2: a student's sessions found without reading them all (sign-out
      // everywhere, a code re-issued).
      {
          "CREATE INDEX sessions_by_student ON sessions (student_id)",
      },
      // 3: the ID number and e-mail a names list may give, for the gradebook.
      {
          "ALTER TABLE students ADD COLUMN id_number TEXT NOT NULL DEFAULT ''",
          "ALTER TABLE students ADD COLUMN email TEXT NOT NULL DEFAULT ''",
      },
      // 4: who computes the derived tables and how near counts, as a
      // variant file has them (a class made before: the program's own).
      {
          "ALTER TABLE students ADD COLUMN results TEXT NOT NULL DEFAULT 'shown'",
          "ALTER TABLE students ADD COLUMN tolerance TEXT NOT NULL DEFAULT '1 %, 1°'",
      },
      // 5: the hand-in as it was judged: the protocol file's text, its rows,
      // the calculation saved then, and the codes of the verdict's reasons
      // (a hand-in made before keeps none of them).
      {
          "ALTER TABLE students ADD COLUMN handed_protocol TEXT",
          "ALTER TABLE students ADD COLUMN handed_rows INTEGER",
          "ALTER TABLE students ADD COLUMN handed_calculation TEXT",
          "ALTER TABLE students ADD COLUMN reason_codes TEXT",
      },
      // 6: the verdict's reasons worded in each language of the answers, so
      // that an export in one gives them in it whoever handed in (a hand-in
      // made before keeps its texts in its student's language alone).
      {
          "ALTER TABLE students ADD COLUMN worded_reasons TEXT",
      },
  };
  return migrations;
}

}  // namespace

int SchemaVersion(Connection& connection) {
  connection.Query("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  const auto rows = connection.Query("SELECT version FROM schema_version");
  return rows.empty() || !rows[0][0] ? 0 : std::stoi(*rows[0][0]);
}

void Migrate(Connection& connection, int upto) {
  static_assert(kSchemaVersion > 0);
  if (Migrations().size() != static_cast<std::size_t>(kSchemaVersion))
    throw DatabaseError("schema: migrations and version differ");
  InTransaction(
      connection,
      [&] {
        const int found = SchemaVersion(connection);
        if (found > kSchemaVersion) {
          throw DatabaseError(connection.Name() + ": the database is of schema version " + std::to_string(found) +
                              ", this program knows versions up to " + std::to_string(kSchemaVersion) +
                              "; a newer twoport-class is needed");
        }
        if (found == 0) connection.Query("INSERT INTO schema_version (version) VALUES (0)");
        for (int version = found + 1; version <= upto; ++version) {
          for (const char* statement : Migrations()[static_cast<std::size_t>(version - 1)]) connection.Query(statement);
          connection.Query("UPDATE schema_version SET version = ?", {std::int64_t{version}});
        }
      },
      /*schema=*/true);
}

}  // namespace twoport::server
