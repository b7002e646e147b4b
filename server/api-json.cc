/*
 * Turns the stored rows and students into the JSON of the answers, with small helpers for times,
 * cookies and the protocol's header. A hidden variant is guarded by leaving members out: RowJson
 * drops the typed fields when its caller says so, StudentJson the values by the student's own
 * flag.
 */
#include "server/api-json.h"

#include <ctime>

#include "version.h"

namespace twoport::server {

using nlohmann::json;

std::string IsoTime(std::int64_t ms) {
  // Whole seconds only: 1999 ms gives 1, shown as "1970-01-01T00:00:01Z".
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// The date follows the server's local time zone, unlike IsoTime, which is UTC, so around midnight
// the two can name different days.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%d.%m.%Y", &local);
  return text;
}

std::string Cookie(const char* name, const std::string& value, bool tls, bool clear) {
  std::string cookie = std::string(name) + "=" + value + "; Path=/; HttpOnly; SameSite=Strict";
  if (tls) cookie += "; Secure";
  // A browser drops a cookie only when the name and path match the one it holds, so clearing goes
  // through the same attributes as setting.
  if (clear) cookie += "; Max-Age=0";
  return cookie;
}

// The refusal of a state the bench cannot record, in the words the page
// gives it (web/page.js words them).
const char* RefusalName(RecordRefusal refusal) {
  switch (refusal) {
    case RecordRefusal::kNothingYet:
      return "nothing";
    case RecordRefusal::kFailed:
      return "failed";
    case RecordRefusal::kSourceOff:
      return "source-off";
    case RecordRefusal::kZeroVoltage:
      return "zero-voltage";
    case RecordRefusal::kFull:
      return "full";
  }
  // Reached only by a value outside the cases above; the switch has no default, so a compiler can
  // warn when an enumerator is added without its word.
  return "failed";
}

json RowJson(const StoredRow& row, bool hidden) {
  const std::vector<ProtocolRecord> records = ReadProtocol(row.record);
  // Only the first record of the stored text is used; at() throws std::out_of_range if the text
  // holds none.
  const ProtocolRecord& r = records.at(0);
  json labels = json::array();
  for (const auto& label : r.labels) labels.push_back(label);
  json v = {{"number", row.number},
            {"id", row.client_id},
            {"taken", IsoTime(row.taken)},
            {"test", TestName(r)},
            {"connection", ConnectionName(r.connection)},
            {"c0", r.c0},
            {"rn", LoadResistanceText(r)},
            {"labels", labels},
            {"note", r.note}};
  if (!hidden) v["fields"] = r.fields;
  return v;
}

json StudentJson(const ClassStudent& s) {
  json v = {{"student", s.name},  {"group", s.group},     {"variant", s.variant},
            {"hidden", s.hidden}, {"rows", s.rows_taken}, {"handed_in", s.handed_in.has_value()}};
  // What the export no longer holds: the work since the protocol handed in.
  if (const auto since = SinceHandInOf(s)) {
    v["since_hand_in"] = {{"rows", since->rows}, {"calculation", since->calculation}};
  } else {
    // An explicit null keeps the member present before a hand-in.
    v["since_hand_in"] = nullptr;
  }
  // As the variant file the page builds has them (web/class.js).
  v["results"] = std::string(ResultsPolicyName(s.results));
  v["tolerance"] = ToleranceText(s.tolerance);
  // A hidden variant's values never leave the server.
  if (!s.hidden) v["values"] = s.values;
  return v;
}

ProtocolHeader HeaderOf(const ClassStudent& student) {
  return {.student = student.name,
          .group = student.group,
          .variant = std::to_string(student.variant),
          .date = Today(),
          .program = std::string("twoport-class ") + kVersion};
}

bool WantsEnglish(const json& body) {
  // A body that is not an object, or whose "language" is not the string "en", counts as not asking
  // for English; nothing is thrown.
  const auto found = body.is_object() ? body.find("language") : body.end();
  return body.is_object() && found != body.end() && *found == "en";
}

}  // namespace twoport::server
