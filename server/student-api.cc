// The student's routes (server/routes.h admits them): sign-in, the
// recalculations of a hidden variant, the rows, the calculation, the hand-in.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>

#include "bench/errors.h"
#include "bench/initial-state.h"
#include "bench/translation.h"
#include "exercise/calculation-check.h"
#include "exercise/plain-text.h"
#include "exercise/protocol-file.h"
#include "exercise/protocol-record.h"
#include "exercise/variant-file.h"
#include "server/answer-language.h"
#include "server/api-json.h"
#include "server/bench-request.h"
#include "server/calculation-json.h"
#include "server/class-server.h"
#include "server/secrets.h"
#include "server/student-verdict.h"
#include "tools/assignment-check.h"
#include "tools/class-check.h"

namespace twoport::server {

using nlohmann::json;

namespace {

constexpr std::size_t kMaxClientIdBytes = 64;

// A hidden variant's texts in the request's separator, which replace the
// page's: it never had them.
std::optional<std::array<std::string, kFieldCount>> HiddenFields(const ClassStudent& student,
                                                                 const BenchRequest& request) {
  if (!student.hidden) return std::nullopt;
  StudentVariant variant;
  variant.values = student.values;
  return FieldTextsOf(variant, request.state.separator.value_or('.'));
}

// The last hand-in's verdict as the student is told it; none before one.
void TellVerdict(json& reply, const ClassStudent& student, bool calculation_required) {
  if (!student.handed_in) {
    PutVerdict(reply, {.word = "", .reasons = {}});
    return;
  }
  PutVerdict(reply, VerdictForStudent(StoredVerdict(student), student.results, calculation_required));
}

}  // namespace

void ClassServer::SignIn(Call& call) {
  const std::int64_t now = NowMs();
  if (const std::int64_t wait = throttle_.WaitMs(call.address, now)) {
    call.status = 429;
    call.headers.emplace_back("Retry-After", std::to_string((wait + 999) / 1000));
    call.reply = {{"error", Translated("twoport::ClassServer",
                                       "слишком много неверных кодов с этого адреса: повторите чуть позже")},
                  {"wait_ms", wait}};
    return;
  }
  const json& typed = call.body.is_object() ? call.body.value("code", json()) : json();
  const auto code = typed.is_string() ? NormalizedCode(typed.get<std::string>()) : std::nullopt;
  const auto student = code ? store_.StudentByCode(*code) : std::nullopt;
  if (!student) {
    throttle_.Failed(call.address, now);
    call.status = 401;
    call.reply = {{"error", Translated("twoport::ClassServer", "в классе нет студента с таким кодом")}};
    return;
  }
  StartSession(call, Role::kStudent, student->id, kStudentCookie);
  call.reply.update(StudentJson(*student));
  TellVerdict(call.reply, *student, RequiredCalculation().has_value());
  call.reply["max_rows"] = options_.max_rows;
}

void ClassServer::SignOut(Call& call) {
  store_.EndSession(call.session_hash);
  {
    std::lock_guard lock(recent_mutex_);
    recent_.erase(call.session_hash);
  }
  const char* cookie = call.session->role == Role::kTeacher ? kTeacherCookie : kStudentCookie;
  call.headers.emplace_back("Set-Cookie", Cookie(cookie, "", call.tls, true));
  call.reply = {{"ok", true}};
}

void ClassServer::Me(Call& call) {
  const ClassStudent student = CallingStudent(call);
  call.reply = StudentJson(student);
  TellVerdict(call.reply, student, RequiredCalculation().has_value());
  call.reply["csrf"] = call.session->csrf;
  // The server's limits, which the page words its refusals with.
  call.reply["max_rows"] = options_.max_rows;
}

void ClassServer::Recalculate(Call& call) {
  const ClassStudent student = RecentStudent(call);
  const BenchRequest request = ParseBenchRequest(call.body.value("state", json()));
  const auto fields = HiddenFields(student, request);
  call.reply = AnswerJson(RunBenchRequest(request, fields));
}

void ClassServer::RecordRow(Call& call) {
  const ClassStudent student = CallingStudent(call);
  const json id = call.body.value("id", json());
  if (!id.is_string() || id.get<std::string>().empty() || id.get<std::string>().size() > kMaxClientIdBytes ||
      id.get<std::string>().find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") !=
          std::string::npos)
    throw BadRequest(Translated("twoport::ClassServer", "id: от 1 до 64 латинских букв, цифр, «-» или «_»"));
  const json note = call.body.value("note", json(""));
  // What a row of the protocol file holds.
  if (!note.is_string() || CharacterCount(note.get<std::string>()) > kMaxNoteCharacters)
    throw BadRequest(Substituted(Translated("twoport::ClassServer", "note: текст не длиннее %1 символов"),
                                 {std::to_string(kMaxNoteCharacters)}));
  const BenchRequest request = ParseBenchRequest(call.body.value("state", json()));
  const auto fields = HiddenFields(student, request);
  // The row is the server's own recalculation of the state; no reading
  // comes from the client.
  const BenchAnswer answer = RunBenchRequest(request, fields);
  const Recalculation* last = answer.recalculation ? &*answer.recalculation : nullptr;
  if (const auto refusal = RecordRefusalOf(last, 0)) {
    call.status = 409;
    call.reply = {{"refused", RefusalName(*refusal)}, {"message", RecordRefusalText(*refusal, answer.error)}};
    return;
  }
  ProtocolRecord record = RecordOf(*last);
  record.note = note.get<std::string>();
  std::string stored_record;
  try {
    stored_record = WriteProtocol({record});
  } catch (const std::invalid_argument&) {
    throw BadRequest(Translated("twoport::ClassServer", "note: не текст в UTF-8"));
  }
  const auto taken = store_.AddRow(student.id, id.get<std::string>(), NowMs(), call.body["state"].dump(), stored_record,
                                   options_.max_rows);
  if (!taken) {
    call.status = 409;
    call.reply = {{"refused", "full"},
                  {"message", Substituted(Translated("twoport::ClassServer",
                                                     "В протоколе уже %1 строк: больше сервер класса не записывает"),
                                          {std::to_string(options_.max_rows)})}};
    return;
  }
  call.reply = AnswerJson(answer);
  call.reply["number"] = taken->number;
  call.reply["again"] = taken->again;
  call.reply["test"] = TestName(record);
  // A retry is answered with the row stored the first time, whatever
  // state came with it now.
  if (taken->again) {
    for (const StoredRow& row : store_.Rows(student.id)) {
      if (row.number != taken->number) continue;
      const json stored = RowJson(row, student.hidden);
      call.reply["labels"] = stored["labels"];
      call.reply["test"] = stored["test"];
    }
  }
}

void ClassServer::ListRows(Call& call) {
  const ClassStudent student = CallingStudent(call);
  json rows = json::array();
  for (const StoredRow& row : store_.Rows(student.id)) rows.push_back(RowJson(row, student.hidden));
  call.reply = {{"rows", rows}};
}

void ClassServer::SetRowNote(Call& call) {
  const ClassStudent student = CallingStudent(call);
  const std::int64_t number = std::stoll(call.matches.at(0));
  const json note = call.body.value("note", json());
  if (!note.is_string() || CharacterCount(note.get<std::string>()) > kMaxNoteCharacters)
    throw BadRequest(Substituted(Translated("twoport::ClassServer", "note: текст не длиннее %1 символов"),
                                 {std::to_string(kMaxNoteCharacters)}));
  std::optional<std::string> stored;
  for (const StoredRow& row : store_.Rows(student.id))
    if (row.number == number) stored = row.record;
  if (!stored) {
    call.status = 404;
    call.reply = {{"error", Substituted(Translated("twoport::ClassServer", "в вашем протоколе нет строки %1"),
                                        {std::to_string(number)})}};
    return;
  }
  // The row's readings stay as the server recorded them; only its note is
  // the student's. The hand-in's file is kept as it was judged: a note
  // changed after it reaches the next hand-in, and leaves the status alone.
  std::vector<ProtocolRecord> records = ReadProtocol(*stored);
  for (ProtocolRecord& record : records) record.note = note.get<std::string>();
  std::string rewritten;
  try {
    rewritten = WriteProtocol(records);
  } catch (const std::invalid_argument&) {
    throw BadRequest(Translated("twoport::ClassServer", "note: не текст в UTF-8"));
  }
  if (!store_.ReplaceRecord(student.id, number, rewritten))
    throw DatabaseError("row " + std::to_string(number) + " went while its note was written");
  call.reply = {{"number", number}, {"note", note}};
}

void ClassServer::SaveCalculation(Call& call) {
  const ClassStudent student = CallingStudent(call);
  // Under shown the program computes every table: a calculation of the
  // student's would be judged by no one. A conflict with the class, not a
  // malformed request: 409.
  if (student.results == ResultsPolicy::kShown) {
    call.status = 409;
    call.reply = {{"refused", "shown"},
                  {"error", Translated("twoport::ClassServer",
                                       "таблицы этого класса рассчитывает программа (результаты показываются): "
                                       "расчёт студента не хранится")}};
    return;
  }
  if (!call.body.contains("calculation"))
    throw BadRequest(Translated("twoport::ClassServer", "calculation: нет в запросе"));
  const std::vector<ProtocolRecord> records = RecordsOf(student);
  const StudentCalculation calculation = CalculationOfBody(call.body["calculation"], StudentCells(Derive(records)));
  store_.SaveCalculation(student.id, CalculationWire(calculation).dump());
  call.reply = {{"ok", true}};
}

void ClassServer::GetCalculation(Call& call) {
  const ClassStudent student = CallingStudent(call);
  const auto text = store_.Calculation(student.id);
  call.reply = {{"calculation", text ? json::parse(*text, nullptr, false) : json()}};
}

std::vector<ProtocolRecord> ClassServer::RecordsOf(const ClassStudent& student) {
  std::vector<ProtocolRecord> records;
  for (const StoredRow& row : store_.Rows(student.id)) {
    auto one = ReadProtocol(row.record);
    records.insert(records.end(), one.begin(), one.end());
  }
  return records;
}

std::optional<double> ClassServer::RequiredCalculation() {
  const auto kept = store_.Meta(kRequireCalculationKey);
  if (!kept || kept->empty()) return std::nullopt;
  double percent = 0;
  const auto [end, error] = std::from_chars(kept->data(), kept->data() + kept->size(), percent);
  if (error != std::errc() || end != kept->data() + kept->size())
    throw DatabaseError(std::string(kRequireCalculationKey) + ": \"" + *kept + "\" is no percent");
  return percent;
}

void ClassServer::Protocol(Call& call) {
  const ClassStudent student = CallingStudent(call);
  std::vector<ProtocolRecord> records = RecordsOf(student);
  // The page's copy of a hidden variant's protocol, without its values:
  // the window's initial ones stand in, as in the variant the page opens
  // (web/class.js), for a reader that takes only values the bench takes.
  if (student.hidden)
    for (ProtocolRecord& record : records) record.fields = InitialFieldTexts(record.separator);
  call.reply = {{"file", WriteProtocol(HeaderOf(student), records)}, {"rows", records.size()}};
}

void ClassServer::HandIn(Call& call) {
  const ClassStudent student = CallingStudent(call);
  // The teacher's closing time (server/teacher-view.cc): no hand-in after it.
  if (const auto closes = store_.Meta("closes_at"); closes && !closes->empty() && NowMs() >= std::stoll(*closes)) {
    call.status = 409;
    call.reply = {{"refused", "closed"}, {"error", Translated("twoport::ClassServer", "приём работ в классе закрыт")}};
    return;
  }
  const std::vector<ProtocolRecord> records = RecordsOf(student);
  const ProtocolHeader header = HeaderOf(student);
  // The student's own values go into the file as the desktop writes them;
  // the marks are the check's, from these rows.
  const std::optional<std::string> saved = store_.Calculation(student.id);
  const StudentCalculation calculation = SavedCalculation(saved, student);
  // The class check reads files: the server's own rows go into one of its
  // own, checked against the student's assignment as the teacher's sheet
  // would give it.
  const char* tmpdir = std::getenv("TMPDIR");
  std::string pattern = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/twoport-class-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) throw DatabaseError(pattern + ": the hand-in's file cannot be made");
  const std::string text = WriteProtocol(header, records, {}, calculation);
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  std::vector<FileVerdict> verdicts;
  // The reasons in each language of the answers: the teacher's exports word
  // them in theirs, whoever handed in.
  std::map<std::string, std::vector<VerdictReason>> worded;
  const std::optional<double> required = RequiredCalculation();
  if (written) {
    Assignment assignment;
    assignment.student = student.name;
    assignment.group = student.group;
    assignment.variant = student.variant;
    assignment.fields = student.values;
    assignment.values = student.hidden ? "hidden" : "shown";
    assignment.results = student.results;
    assignment.tolerance = student.tolerance;
    std::vector<Assignment> sheet{assignment};
    const auto check = [&] { return CheckClass({ClassFile{name.data(), false}}, &sheet, required).files; };
    verdicts = check();
    const std::string asked = AnswerLanguageName();
    for (const std::string& language : AnswerLanguages()) {
      if (verdicts.size() != 1) break;
      if (language == asked) {
        worded[language] = verdicts[0].reasons;
        continue;
      }
      const AnswerLanguage in(language);
      const std::vector<FileVerdict> other = check();
      // The same reasons, worded otherwise, or none kept in that language.
      if (other.size() == 1 &&
          std::equal(other[0].reasons.begin(), other[0].reasons.end(), verdicts[0].reasons.begin(),
                     verdicts[0].reasons.end(), [](const auto& a, const auto& b) { return a.code == b.code; }))
        worded[language] = other[0].reasons;
    }
  }
  ::unlink(name.data());
  if (verdicts.size() != 1) throw DatabaseError(std::string(name.data()) + ": the hand-in's file cannot be written");
  const FileVerdict& verdict = verdicts[0];
  const HandInVerdict judged{.word = verdict.kind == FileVerdictKind::kAccepted ? "accepted" : "not_accepted",
                             .reasons = verdict.reasons};
  json kept;
  PutVerdict(kept, judged);
  // The file judged is the one kept: the exports give it, whatever is
  // recorded or saved after.
  store_.HandIn(student.id, {.at = NowMs(),
                             .verdict = judged.word,
                             .reasons = kept["reasons"].dump(),
                             .reason_codes = kept["reason_codes"].dump(),
                             .worded_reasons = WordedReasons(worded),
                             .protocol = text,
                             .rows = static_cast<std::int64_t>(records.size()),
                             .calculation = saved});
  call.reply = {{"rows", records.size()}};
  PutVerdict(call.reply, VerdictForStudent(judged, student.results, required.has_value()));
  // The counts alone, and under check alone: under hidden the marks are the teacher's to tell.
  if (verdict.calculation && student.results == ResultsPolicy::kCheck)
    call.reply["calculation"] = CheckJson(verdict.calculation->check, '.', false);
}

}  // namespace twoport::server
