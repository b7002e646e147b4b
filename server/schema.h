// The class database's tables and how an older database becomes this
// program's: a list of migrations, each a version's statements, applied in
// one transaction each, in order, from the version the database records.
// The SQL is the part SQLite and PostgreSQL share.
//
//   Migrate(fresh)                 -> version 0 -> kSchemaVersion
//   Migrate(a database at version 1) -> the later migrations alone
//   Migrate(a database of a newer program) -> throws DatabaseError, nothing changed
#pragma once

#include "server/database.h"

namespace twoport::server {

inline constexpr int kSchemaVersion = 6;

// The version a database records; 0 for one without the tables.
int SchemaVersion(Connection& connection);

// Brings the database to kSchemaVersion (at most `upto`, for the tests of
// an upgrade). Safe when several processes start at once.
void Migrate(Connection& connection, int upto = kSchemaVersion);

}  // namespace twoport::server
