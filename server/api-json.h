// The JSON and the texts the API answers with, of the class's things: a
// stored row, a student, a time, a cookie; shared by the student's and the
// teacher's handlers (server/student-api.cc, server/teacher-api.cc).
//
//   IsoTime(0)                 -> "1970-01-01T00:00:00Z"
//   StudentJson(hidden student) -> {"student": …, "group": …, "variant": 3, "hidden": true, …} (no "values")
//   RowJson(row, true)         -> {"number": 1, "id": "r-1", "labels": […], "test": "1хх", …} (no "fields")
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "exercise/protocol-file.h"
#include "exercise/protocol-record.h"
#include "server/class-store.h"

namespace twoport::server {

std::string IsoTime(std::int64_t ms);
// Today in the protocol header's form, "02.01.2027".
std::string Today();
// "name=value; Path=/; HttpOnly; SameSite=Strict", "; Secure" under TLS,
// "; Max-Age=0" to clear it.
std::string Cookie(const char* name, const std::string& value, bool tls, bool clear = false);
// The refusal's word for the page ("source-off"; web/class.js words them).
const char* RefusalName(RecordRefusal refusal);
nlohmann::json RowJson(const StoredRow& row, bool hidden);
// A hidden variant's values never leave the server: no "values" for one.
// The verdict is not in it: the student's is told (server/student-verdict.h).
//   {…, "handed_in": true, "since_hand_in": {"rows": 2, "calculation": false}}   (null before a hand-in)
nlohmann::json StudentJson(const ClassStudent& student);
// Whether a request's body asks for English answers ("language": "en").
bool WantsEnglish(const nlohmann::json& body);
// The header of the protocol the server keeps for `student`.
ProtocolHeader HeaderOf(const ClassStudent& student);

}  // namespace twoport::server
