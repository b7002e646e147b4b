// The class server's pieces without a network: who a route admits, how a
// typed code is read, how guessing is slowed, and the schema's upgrade.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "server/class-server.h"
#include "server/class-store.h"
#include "server/database.h"
#include "server/guess-throttle.h"
#include "server/routes.h"
#include "server/schema.h"
#include "server/secrets.h"

namespace twoport::server {
namespace {

// Admit answers nothing when a request may go on, or else a refusal carrying an HTTP status. No
// session gives 401; a session of the wrong role or with a wrong token gives 403; a body that is
// not JSON gives 415.
TEST(AdmitTest, EachAccessAndTokenAsTheTableSays) {
  InitSecrets();
  const Session student{.role = Role::kStudent, .student_id = 3, .csrf = "token-a", .seen = 0};
  const Session teacher{.role = Role::kTeacher, .student_id = std::nullopt, .csrf = "token-t", .seen = 0};
  // A student's session with no student_id has the right role but names nobody, so a student route
  // must answer it with 403.
  const Session orphan{.role = Role::kStudent, .student_id = std::nullopt, .csrf = "token-o", .seen = 0};
  // The rows come in near pairs that differ in one input. An open route that changes data asks for
  // no token but still wants JSON. "token-" is a mere prefix of "token-a" and must fail, so the
  // whole token is compared. An empty type passes when body is false, since there is then nothing
  // to parse, and "; charset=utf-8" after the JSON type does no harm.
  const struct {
    Access access;
    Changes changes;
    std::optional<Session> session;
    const char* csrf;
    const char* type;
    bool body;
    int status;  // 0: admitted
  } cases[] = {
      {Access::kAnyone, Changes::kYes, std::nullopt, "", "application/json", true, 0},
      {Access::kAnyone, Changes::kYes, std::nullopt, "", "text/plain", true, 415},
      {Access::kAnyone, Changes::kNo, std::nullopt, "", "", false, 0},
      {Access::kStudent, Changes::kNo, std::nullopt, "", "", false, 401},
      {Access::kStudent, Changes::kNo, student, "", "", false, 0},
      {Access::kStudent, Changes::kNo, teacher, "", "", false, 403},
      {Access::kStudent, Changes::kNo, orphan, "", "", false, 403},
      {Access::kStudent, Changes::kYes, student, "", "application/json", true, 403},
      {Access::kStudent, Changes::kYes, student, "token-t", "application/json", true, 403},
      {Access::kStudent, Changes::kYes, student, "token-", "application/json", true, 403},
      {Access::kStudent, Changes::kYes, student, "token-a", "application/json; charset=utf-8", true, 0},
      {Access::kStudent, Changes::kYes, student, "token-a", "application/x-www-form-urlencoded", true, 415},
      {Access::kStudent, Changes::kYes, student, "token-a", "", false, 0},
      {Access::kTeacher, Changes::kNo, std::nullopt, "", "", false, 401},
      {Access::kTeacher, Changes::kNo, student, "", "", false, 403},
      {Access::kTeacher, Changes::kNo, teacher, "", "", false, 0},
      {Access::kTeacher, Changes::kYes, teacher, "token-a", "", false, 403},
      {Access::kTeacher, Changes::kYes, teacher, "token-t", "", false, 0},
  };
  for (const auto& c : cases) {
    // The handler can be null because Admit only decides and the test never dispatches the route.
    const Route route{"POST", "/x", c.access, c.changes, nullptr};
    const auto refusal = Admit(route, c.session, c.csrf, c.type, c.body);
    EXPECT_EQ(refusal ? refusal->status : 0, c.status)
        << "access " << static_cast<int>(c.access) << ", csrf «" << c.csrf << "», type «" << c.type << "»";
  }
}

// The table's own rules, whatever routes come: the teacher's are the
// teacher's but the sign-in, every change asks for a token, nothing but the
// sign-ins and the health is open to anyone.
TEST(RoutesTest, EveryRouteOfTheTableIsGuardedByItsKind) {
  // mkdtemp writes the folder's real name over the X's, so this has to be a writable array and not
  // a pointer to a literal.
  char folder[] = "/tmp/twoport-routes-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  auto db = OpenDatabase(std::string(folder) + "/class.sqlite", DatabaseMode::kCreate, 1);
  // The store is here only because the server's constructor takes one. The routes are listed and
  // never called, so no class is created.
  ClassStore store(*db);
  ClassServer server(store, {});
  const auto routes = server.ClassRoutes();
  // An empty table would pass the loop below without checking anything; this lower bound prevents
  // that.
  ASSERT_GE(routes.size(), 10u);
  for (const Route& route : routes) {
    const std::string name = route.method + " " + route.pattern;
    const bool signin = route.pattern.ends_with("/signin");
    if (route.pattern.starts_with("/api/teacher/") && !signin) {
      EXPECT_EQ(route.access, Access::kTeacher) << name;
    }
    if (route.access == Access::kAnyone) {
      EXPECT_TRUE(signin || route.pattern == "/healthz" || route.pattern == "/teacher") << name;  // the page's redirect
    }
    // Two kinds of non-GET route are left out of the token rule: the sign-ins, which come before
    // any session whose token could be sent, and /api/recalculate. A new POST route that is marked
    // Changes::kNo fails here until it is marked kYes or named in this condition.
    if (route.method != "GET" && !signin && route.pattern != "/api/recalculate") {
      EXPECT_EQ(route.changes, Changes::kYes) << name;
    }
    if (route.method == "GET") {
      EXPECT_EQ(route.changes, Changes::kNo) << name;
    }
    EXPECT_TRUE(route.handler) << name;
  }
  std::system((std::string("rm -rf ") + folder).c_str());
}

TEST(SecretsTest, CodesAreReadAsAPersonTypesThem) {
  const struct {
    const char* typed;
    const char* code;  // nullptr: no code
  } cases[] = {
      {"K7QF-2M9X-B4TR-8HZC", "K7QF-2M9X-B4TR-8HZC"},
      {" k7qf 2m9x b4tr 8hzc ", "K7QF-2M9X-B4TR-8HZC"},
      {"K7QF2M9XB4TR8HZC", "K7QF-2M9X-B4TR-8HZC"},
      {"OOOO-IIII-LLLL-0000", "0000-1111-1111-0000"},
      {"K7QF-2M9X-B4TR-8HZ", nullptr},
      {"K7QF-2M9X-B4TR-8HZCC", nullptr},
      {"K7QF-2M9X-B4TR-8HZU", nullptr},  // U is not of the alphabet
      {"K7QF-2M9X-B4TR-8HZ'", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const auto code = NormalizedCode(c.typed);
    // "nothing" stands in for a missing code on both sides, so a refusal and a code compare as
    // plain strings and a null pointer never reaches the comparison.
    EXPECT_EQ(code.value_or("nothing"), c.code ? c.code : "nothing") << c.typed;
  }
  // AdmitTest calls this as well, so it has to bear a second call when both tests run in one
  // process.
  InitSecrets();
  const std::string a = NewSignInCode(), b = NewSignInCode();
  EXPECT_NE(a, b);
  // A new code is already in the normal form, so reading it back must return it unchanged. This
  // ties the generator's alphabet and grouping to those of the reader.
  EXPECT_EQ(NormalizedCode(a).value_or(""), a);
  const std::string hash = PasswordHash("correct horse");
  EXPECT_TRUE(hash.starts_with("$argon2id$")) << hash;
  EXPECT_TRUE(PasswordMatches(hash, "correct horse"));
  EXPECT_FALSE(PasswordMatches(hash, "correct hors"));
}

// Time is passed in as milliseconds, so the test moves the clock by arithmetic and never sleeps.
TEST(GuessThrottleTest, SlowsOneAddressAndForgetsIt) {
  GuessThrottle throttle;
  const std::int64_t t = 1'000'000;
  for (int i = 0; i < 5; ++i) throttle.Failed("10.0.0.1", t);
  EXPECT_EQ(throttle.WaitMs("10.0.0.1", t), 0);
  // Five failures are free. From the sixth the wait starts at 250 ms and doubles up to 4000; the
  // next doubling would give 8000, so the cap of 5000 holds from there on.
  const std::int64_t waits[] = {250, 500, 1000, 2000, 4000, 5000, 5000};
  for (const std::int64_t wait : waits) {
    throttle.Failed("10.0.0.1", t);
    EXPECT_EQ(throttle.WaitMs("10.0.0.1", t), wait);
  }
  EXPECT_EQ(throttle.WaitMs("10.0.0.2", t), 0);
  // The wait runs from the last failure: 5000 ms after it, the same address may try again although
  // its failures are still remembered.
  EXPECT_EQ(throttle.WaitMs("10.0.0.1", t + 5000), 0);
  // Ten quiet minutes: the next wrong code is a free one again.
  throttle.Failed("10.0.0.1", t + GuessThrottle::kForgetMs + 1);
  // This is the address's thirteenth failure. Had the earlier twelve still counted, the wait would
  // be 5000 instead of 0.
  EXPECT_EQ(throttle.WaitMs("10.0.0.1", t + GuessThrottle::kForgetMs + 1), 0);
}

// One file passes through three blocks: made at version 1, upgraded, then stamped as newer than
// the program. Each block closes its database before the next one opens the file, so the later
// blocks see what was really stored.
TEST(SchemaTest, AnOlderDatabaseIsMigratedAndANewerOneRefused) {
  char folder[] = "/tmp/twoport-schema-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/class.sqlite";
  {
    auto db = OpenDatabase(path, DatabaseMode::kCreate, 1);
    auto lease = db->Acquire();
    // The second argument stops the migration at version 1, which leaves the file as an old
    // program would have it.
    Migrate(*lease, 1);
    EXPECT_EQ(SchemaVersion(*lease), 1);
    lease->Query("INSERT INTO meta (key, value) VALUES ('created', '1')");
    lease->Query(
        "INSERT INTO students (id, name, grp, variant, r1, l1, r2, c1, hidden, code) "
        "VALUES (1, 'Иванов Иван', 'ЭТ-21', 1, '54', '0.3', '86', '200', 1, 'AAAA-BBBB-CCCC-DDDD')");
  }
  {
    auto db = OpenDatabase(path, DatabaseMode::kOpen, 1);
    ClassStore store(*db);
    // Prepare has to run before the store is read: the queries below use columns that version 1
    // does not have.
    store.Prepare();
    EXPECT_TRUE(store.HasClass());  // the data of version 1 kept
    const auto kept = store.StudentById(1);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->name, "Иванов Иван");
    EXPECT_EQ(kept->values[1], "0.3");
    EXPECT_EQ(kept->id_number, "");  // a column of version 3
    // Version 4: a class made before computes as it did, by the program.
    EXPECT_EQ(kept->results, ResultsPolicy::kShown);
    EXPECT_EQ(kept->tolerance, (Tolerance{.modulus_percent = 1, .angle_degrees = 1}));
    auto lease = db->Acquire();
    // Reading the raw row shows the texts the migration put in the columns, apart from how the
    // store parses them.
    EXPECT_EQ(lease->Query("SELECT results, tolerance FROM students WHERE id = 1"),
              (std::vector<Row>{{std::string("shown"), std::string("1 %, 1°")}}));
    EXPECT_EQ(SchemaVersion(*lease), kSchemaVersion);
    EXPECT_EQ(lease->Query("SELECT name FROM sqlite_master WHERE name = 'sessions_by_student'").size(), 1u);
    lease->Query("UPDATE schema_version SET version = ?", {std::int64_t{kSchemaVersion + 1}});
  }
  {
    auto db = OpenDatabase(path, DatabaseMode::kOpen, 1);
    auto lease = db->Acquire();
    try {
      // Without a target the migration aims at the program's own version, and it must throw on a
      // higher one instead of touching the data.
      Migrate(*lease);
      ADD_FAILURE() << "a newer schema was taken";
    } catch (const DatabaseError& error) {
      EXPECT_NE(std::string(error.what()).find("schema version " + std::to_string(kSchemaVersion + 1)),
                std::string::npos)
          << error.what();
    }
  }
  std::system((std::string("rm -rf ") + folder).c_str());
}

TEST(ClassStoreTest, ARetriedRowIsStoredOnceAndTheLimitHolds) {
  char folder[] = "/tmp/twoport-store-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  auto db = OpenDatabase(std::string(folder) + "/class.sqlite", DatabaseMode::kCreate, 2);
  ClassStore store(*db);
  store.Prepare();
  ClassStudent s;
  s.id = 1;
  s.name = "Иванов Иван";
  s.values = {"54", "0.3", "86", "200"};
  s.code = "AAAA-BBBB-CCCC-DDDD";
  store.CreateClass({s}, "hash", {{"created", "1"}});
  // A row's id makes a retry harmless: sending "a" again returns number 1 with again set and
  // stores nothing. With a limit of 3, "d" is refused, yet the later "b" still gets its number 2,
  // so the search for a known id has to come before the limit.
  const struct {
    const char* id;
    std::int64_t number;  // 0: refused, full
    bool again;
  } takes[] = {{"a", 1, false}, {"b", 2, false}, {"a", 1, true}, {"c", 3, false}, {"d", 0, false}, {"b", 2, true}};
  for (const auto& take : takes) {
    const auto taken = store.AddRow(1, take.id, 5, "{}", "record", /*limit=*/3);
    EXPECT_EQ(taken ? taken->number : 0, take.number) << take.id;
    if (taken) {
      EXPECT_EQ(taken->again, take.again) << take.id;
    }
  }
  EXPECT_EQ(store.Rows(1).size(), 3u);
  EXPECT_EQ(store.StudentById(1)->rows_taken, 3);  // refused and retried rows count for nothing
  std::system((std::string("rm -rf ") + folder).c_str());
}

}  // namespace
}  // namespace twoport::server
