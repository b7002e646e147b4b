// The teacher's view of the class (server/routes.h admits its routes): the
// class at a glance, one student's protocol, the teacher's mark, the
// exports, and changes to the class that keep everyone else's variant and
// code. The teacher's own notes on a student (mark, comment, ID number,
// e-mail) live in the meta table under the student's id.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "bench/decimal-separator.h"
#include "bench/errors.h"
#include "bench/translation.h"
#include "exercise/calculation-check.h"
#include "exercise/derivation-tables.h"
#include "exercise/protocol-derivation.h"
#include "exercise/protocol-file.h"
#include "server/api-json.h"
#include "server/bench-request.h"
#include "server/calculation-json.h"
#include "server/class-exports.h"
#include "server/class-server.h"
#include "server/secrets.h"
#include "server/student-verdict.h"
#include "tools/assignment-check.h"
#include "tools/assignments.h"
#include "tools/class-check.h"
#include "tools/grades.h"
#include "tools/readings-options.h"
#include "tools/variants.h"

namespace twoport::server {

using nlohmann::json;

namespace {

constexpr std::size_t kMaxMarkBytes = 32;
constexpr std::size_t kMaxCommentBytes = 2000;
// Also the limit for the group, the ID number and the e-mail.
constexpr std::size_t kMaxNameBytes = 200;
constexpr std::int32_t kKeyVoltage = 100;  // as init draws the variants

// NoteKey("mark", 7) is "mark:7". TeacherClass fetches the same notes by the prefix "mark:", so
// the form with the colon has to stay the same in both places.
std::string NoteKey(const char* what, std::int64_t id) { return std::string(what) + ":" + std::to_string(id); }

// Absent, empty and malformed text all read as {}, so callers can use value() with a default. The
// "" that TeacherRemoveStudent writes therefore counts as no notes.
json StoredJson(const std::optional<std::string>& text) {
  json v = text ? json::parse(*text, nullptr, false) : json::object();
  return v.is_object() ? v : json::object();
}

// A text field of the body: a string of at most `limit` bytes, no control
// character but for a line break in a comment.
std::string TextField(const json& body, const char* name, std::size_t limit, bool lines = false) {
  // A missing field reads as "", so a caller that needs a value has to test for it. The limit
  // counts bytes, not letters: a Cyrillic letter takes two in UTF-8, so 200 bytes hold about 100
  // of them.
  const json value = body.value(name, json(""));
  if (!value.is_string() || value.get<std::string>().size() > limit)
    throw BadRequest(
        Substituted(Translated("twoport::ClassServer", "%1: текст не длиннее %2 байт"), {name, std::to_string(limit)}));
  std::string text = value.get<std::string>();
  // Without the cast, where char is signed, the UTF-8 bytes from 0x80 up would be negative, fall
  // below 0x20 and have every Russian name refused.
  for (const char c : text)
    if ((static_cast<unsigned char>(c) < 0x20 && !(lines && c == '\n')) || c == 0x7f)
      throw BadRequest(Substituted(Translated("twoport::ClassServer", "%1: управляющий символ"), {name}));
  return text;
}

// The first match wins: work after the hand-in outranks the verdict, and a hand-in outranks the
// session. A verdict word that is neither of the two known ones shows as handed_in. A student with
// rows but no session still counts as working.
const char* StatusOf(const ClassStudent& s, bool signed_in, std::int64_t rows) {
  // Rows or a calculation after the hand-in: the exports still give the file handed in.
  if (const auto since = SinceHandInOf(s); since && since->Any()) return "working_again";
  if (s.handed_in) {
    if (s.verdict == "accepted") return "accepted";
    if (s.verdict == "not_accepted") return "not_accepted";
    return "handed_in";
  }
  return signed_in || rows > 0 ? "working" : "not_signed_in";
}

// As the class check's gradebook words it, in the request's language; the
// reasons as the hand-in worded them in it (server/student-verdict.h).
std::string Feedback(const ClassStudent& s) {
  if (!s.handed_in) return GradeFeedback(nullptr);
  FileVerdict verdict;
  // Every stored word but "accepted" becomes not accepted here, in step with the 0 that
  // TeacherGrades gives for it.
  verdict.kind = s.verdict == "accepted" ? FileVerdictKind::kAccepted : FileVerdictKind::kNotAccepted;
  verdict.reasons = StoredVerdict(s).reasons;
  return GradeFeedback(&verdict);
}

// The stored verdict's reasons, in the answer's language where the hand-in
// worded them in it.
json ReasonTexts(const ClassStudent& s) {
  json texts = json::array();
  for (const VerdictReason& reason : StoredVerdict(s).reasons) texts.push_back(reason.text);
  return texts;
}

// A folder of the process's own, owner-only, removed with everything in it.
class ScratchFolder {
 public:
  // mkdtemp replaces the XXXXXX in place, so the name is kept in a writable buffer that ends in a
  // null; Path() then reads the final name from it. An unset or empty TMPDIR falls back to /tmp.
  ScratchFolder() {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string pattern = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/twoport-class-XXXXXX";
    name_.assign(pattern.begin(), pattern.end());
    name_.push_back('\0');
    if (::mkdtemp(name_.data()) == nullptr) throw DatabaseError(pattern + ": a scratch folder cannot be made");
  }
  // rmdir takes only an empty folder, so the files go first. Whatever is put in the folder has to
  // go through Write, which lists it for removal here.
  ~ScratchFolder() {
    for (const std::string& file : files_) ::unlink(file.c_str());
    ::rmdir(name_.data());
  }
  // A copy would remove the folder while the other object still uses it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string Path() const { return name_.data(); }
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = Path() + "/" + name;
    // Listed before it is opened, so that a file left half written by a failure below is removed
    // too.
    files_.push_back(path);
    std::ofstream out(path, std::ios::binary);
    out << text;
    // The flush forces buffered bytes out while the error can still be reported: a full disk
    // throws here instead of leaving a cut-off protocol to be checked.
    if (!out.flush()) throw DatabaseError(path + ": cannot be written");
    return path;
  }

 private:
  std::vector<char> name_;
  std::vector<std::string> files_;
};

}  // namespace

// Derives the stored rows afresh at each call and checks the saved values against them. Null means
// that there is nothing to count, not that nothing is right. `rows` is the caller's own count,
// which spares reading the records of a student who has none.
json ClassServer::CalculationCounts(const ClassStudent& student, std::int64_t rows) {
  // Nothing to count where the program computes, or before any row.
  if (student.results == ResultsPolicy::kShown || rows == 0) return nullptr;
  const std::vector<ProtocolRecord> records = RecordsOf(student);
  const Derivation d = Derive(records);
  return CheckJson(CheckCalculation(d, SavedCalculation(store_.Calculation(student.id), student)), d.separator, false);
}

// An unknown id throws, so the handlers that call this go on with a student who exists. The record
// is a copy: what a handler then writes to the store does not show in it.
ClassStudent ClassServer::PathStudent(const Call& call) {
  const auto student = store_.StudentById(std::stoll(call.matches.at(0)));
  if (!student) throw BadRequest(Translated("twoport::ClassServer", "в классе нет такого студента"));
  return *student;
}

void ClassServer::TeacherPage(Call& call) {
  // 303 has the browser fetch the page with GET, whatever the method of this request was.
  call.status = 303;
  call.headers.emplace_back("Location", "/teacher.html");
}

void ClassServer::TeacherMe(Call& call) {
  // The session has to be attached to the call before this runs, as the token is read straight
  // from it.
  call.reply = {{"csrf", call.session->csrf}, {"idle_ms", options_.teacher_idle_ms}};
}

void ClassServer::TeacherClass(Call& call) {
  // A few queries for the whole class, whatever its size: the page asks every few seconds.
  const auto summaries = store_.RowsSummaries();
  const auto signed_in_ids = store_.SignedInStudents();
  const std::set<std::int64_t> signed_in(signed_in_ids.begin(), signed_in_ids.end());
  const auto marks = store_.MetaWithPrefix("mark:");
  const auto contacts = store_.MetaWithPrefix("contact:");
  // The maps are searched by the bare id, so their keys are taken to come without the prefix: "7",
  // not "mark:7". A student without an entry gets {}, and the defaults of value() below apply.
  auto noted = [](const std::map<std::string, std::string>& notes, std::int64_t id) {
    const auto found = notes.find(std::to_string(id));
    return StoredJson(found == notes.end() ? std::nullopt : std::optional<std::string>(found->second));
  };
  json students = json::array();
  for (const ClassStudent& s : store_.Students()) {
    const auto found = summaries.find(s.id);
    const RowsSummary rows = found == summaries.end() ? RowsSummary{} : found->second;
    const json notes = noted(marks, s.id);
    const json contact = noted(contacts, s.id);
    const auto since = SinceHandInOf(s);
    // An absent time, hand-in or calculation goes out as null, while an absent mark, comment or
    // contact goes out as "".
    json v = {{"id", s.id},
              {"student", s.name},
              {"group", s.group},
              {"variant", s.variant},
              {"status", StatusOf(s, signed_in.contains(s.id), rows.count)},
              {"rows", rows.count},
              {"last_row", rows.count ? json(IsoTime(rows.last_taken)) : json()},
              {"handed_in", s.handed_in ? json(IsoTime(*s.handed_in)) : json()},
              {"verdict", s.verdict},
              {"since_hand_in", since ? json{{"rows", since->rows}, {"calculation", since->calculation}} : json()},
              {"calculation", CalculationCounts(s, rows.count)},
              {"reasons", ReasonTexts(s)},
              {"mark", notes.value("mark", "")},
              {"comment", notes.value("comment", "")},
              {"id_number", contact.value("id_number", "")},
              {"email", contact.value("email", "")}};
    students.push_back(v);
  }
  // TeacherClosing clears the time by storing "", so a key that is present but empty also means no
  // closing time, and stoll would throw on it.
  const auto closes = store_.Meta("closes_at");
  call.reply = {{"students", students},
                {"closes_at", closes && !closes->empty() ? json(IsoTime(std::stoll(*closes))) : json()},
                {"now", IsoTime(NowMs())}};
}

// Built from the stored rows and calculation at each call, so the text changes as the student goes
// on working.
std::string ClassServer::ProtocolNow(const ClassStudent& student) {
  return WriteProtocol(HeaderOf(student), RecordsOf(student), {},
                       SavedCalculation(store_.Calculation(student.id), student));
}

// Gives the text kept at the hand-in, so that later work does not reach the exports. With no
// hand-in the result is "", which is not a protocol; the callers here test handed_in first.
std::string ClassServer::ProtocolHandedIn(const ClassStudent& student) {
  // A hand-in made by a server that kept no file: its rows as they stand.
  if (!student.handed_in) return "";
  // The string sits inside the optional, so a plain return of *kept would copy it; the move avoids
  // that.
  if (auto kept = store_.HandedProtocol(student.id)) return std::move(*kept);
  return ProtocolNow(student);
}

void ClassServer::TeacherProtocol(Call& call) {
  const ClassStudent student = PathStudent(call);
  // One handler serves both downloads and tells them apart by the end of the path. Before a
  // hand-in both give the rows as they stand, but only this one is named as current:
  // protocol-7-current.csv against protocol-7.csv.
  const bool now = call.path.ends_with("/current.csv");
  call.file = now || !student.handed_in ? ProtocolNow(student) : ProtocolHandedIn(student);
  call.file_type = "text/csv; charset=utf-8";
  call.headers.emplace_back("Content-Disposition", "attachment; filename=\"protocol-" + std::to_string(student.id) +
                                                       (now ? "-current" : "") + ".csv\"");
}

void ClassServer::TeacherDerived(Call& call) {
  const ClassStudent student = PathStudent(call);
  const std::vector<ProtocolRecord> records = RecordsOf(student);
  json tables = json::array();
  // Without rows Derive is not called: the reply then has an empty list of tables and a null
  // calculation.
  if (!records.empty()) {
    const Derivation d = Derive(records);
    const char separator = d.separator;
    for (const TextTable& table :
         {InputImpedanceTable(d, separator), ImpedanceCheckTable(d, separator), CoefficientTable(d, separator),
          DerivedParameterTable(d, separator), LoadCheckTable(d, separator)}) {
      json rows = json::array();
      for (const auto& row : table.rows) {
        json cells = json::array();
        for (const TextCell& cell : row) cells.push_back({{"text", cell.text}, {"reason", cell.reason}});
        rows.push_back(cells);
      }
      tables.push_back({{"title", table.title}, {"header", table.header}, {"rows", rows}});
    }
  }
  // The student's own values, marked against these rows, beside the tables.
  json calculation;
  // The same condition as in CalculationCounts, tested on the records already read: where the
  // program shows the results, the calculation stays null.
  if (student.results != ResultsPolicy::kShown && !records.empty()) {
    const Derivation d = Derive(records);
    calculation =
        CheckJson(CheckCalculation(d, SavedCalculation(store_.Calculation(student.id), student)), d.separator, true);
  }
  call.reply = {
      {"tables", tables}, {"results", std::string(ResultsPolicyName(student.results))}, {"calculation", calculation}};
}

void ClassServer::TeacherMark(Call& call) {
  const ClassStudent student = PathStudent(call);
  // The whole note is replaced, so a field left out of the body reads as "" and clears the one
  // stored. Both fields are checked before SetMeta, so a refused comment leaves the old mark in
  // place. With an empty mark TeacherGrades falls back to the verdict.
  const json notes = {{"mark", TextField(call.body, "mark", kMaxMarkBytes)},
                      {"comment", TextField(call.body, "comment", kMaxCommentBytes, true)}};
  store_.SetMeta(NoteKey("mark", student.id), notes.dump());
  call.reply = notes;
}

void ClassServer::TeacherEditStudent(Call& call) {
  const ClassStudent student = PathStudent(call);
  const std::string name = TextField(call.body, "student", kMaxNameBytes);
  const std::string group = TextField(call.body, "group", kMaxNameBytes);
  // A name made only of spaces is refused like an empty one; the group may be empty.
  if (name.find_first_not_of(' ') == std::string::npos)
    throw BadRequest(Translated("twoport::ClassServer", "student: нужны фамилия и имя"));
  // The student's own record is skipped, so saving with the name unchanged passes. The comparison
  // is exact, and the same name in another group is not a duplicate.
  for (const ClassStudent& other : store_.Students())
    if (other.id != student.id && other.name == name && other.group == group)
      throw BadRequest(Translated("twoport::ClassServer", "student: такой студент в группе уже есть"));
  // Built before RenameStudent, so that a refused ID number or e-mail throws while nothing has
  // been changed yet.
  const json contact = {{"id_number", TextField(call.body, "id_number", kMaxNameBytes)},
                        {"email", TextField(call.body, "email", kMaxNameBytes)}};
  store_.RenameStudent(student.id, name, group);
  store_.SetMeta(NoteKey("contact", student.id), contact.dump());
  call.reply = {{"ok", true}};
}

void ClassServer::TeacherAddStudent(Call& call) {
  const std::string name = TextField(call.body, "student", kMaxNameBytes);
  const std::string group = TextField(call.body, "group", kMaxNameBytes);
  if (name.find_first_not_of(' ') == std::string::npos)
    throw BadRequest(Translated("twoport::ClassServer", "student: нужны фамилия и имя"));
  const std::vector<ClassStudent> students = store_.Students();
  for (const ClassStudent& other : students)
    if (other.name == name && other.group == group)
      throw BadRequest(Translated("twoport::ClassServer", "student: такой студент в группе уже есть"));
  // The next variant of the class's draw, as --assign would give the
  // student after the last of a longer list; no one else's changes.
  std::int32_t drawn = 0;
  for (const ClassStudent& other : students) drawn = std::max(drawn, other.variant);
  // Numbers of removed students count too. With variants 1 to 5 left in the class and 6 removed,
  // the kept number is 6, so 7 are drawn below and the new student gets the last.
  if (const auto kept = store_.Meta("variants_drawn"); kept && !kept->empty())
    drawn = std::max(drawn, std::stoi(*kept));
  if (drawn >= kMaxVariants)
    throw BadRequest(Translated("twoport::ClassServer", "в классе уже столько вариантов, сколько может быть"));
  const std::uint64_t seed = std::stoull(store_.Meta("seed").value_or("1"));
  const bool hidden = store_.Meta("hidden").value_or("0") == "1";
  // The sequence is drawn again from its start and only the last variant is used. Seed and voltage
  // have to be those of the class, or the result would come from another sequence than everyone
  // else's.
  const std::vector<Variant> variants = DrawVariants(drawn + 1, seed, kKeyVoltage, DecimalSeparator());
  const StudentVariant variant =
      AssignedVariant({.name = name, .group = group, .id_number = {}, .email = {}}, variants.back(), seed, hidden);
  ClassStudent member;
  member.name = variant.student;
  member.group = variant.group;
  member.variant = variant.number;
  member.values = variant.values;
  member.hidden = hidden;
  // The class's policy, as init set it for everyone.
  if (!students.empty()) {
    // Taken from the last student in the list; in an empty class both keep the defaults of
    // ClassStudent.
    member.results = students.back().results;
    member.tolerance = students.back().tolerance;
  }
  // A student is looked up by the code alone, so one that is already in use is drawn again.
  do member.code = NewSignInCode();
  while (store_.StudentByCode(member.code));
  const std::int64_t id = store_.AddStudent(member);
  // Written after AddStudent, so a failed insertion uses up no variant. If this write alone
  // failed, the new student's own variant would still hold the number, since the highest variant
  // in the class is counted as well.
  store_.SetMeta("variants_drawn", std::to_string(drawn + 1));
  call.reply = {{"id", id}, {"variant", member.variant}, {"code", member.code}};
}

void ClassServer::TeacherRemoveStudent(Call& call) {
  const ClassStudent student = PathStudent(call);
  // Its variant is not drawn again for a student added later.
  std::int32_t drawn = student.variant;
  // The kept number does not go down: removing variant 2 with 6 kept leaves 6. With nothing kept,
  // 2 is written, and TeacherAddStudent still takes the higher of that and the variants left in
  // the class.
  if (const auto kept = store_.Meta("variants_drawn"); kept && !kept->empty())
    drawn = std::max(drawn, std::stoi(*kept));
  store_.RemoveStudent(student.id);
  store_.SetMeta("variants_drawn", std::to_string(drawn));
  // The notes are emptied, not deleted; StoredJson reads "" as no notes.
  store_.SetMeta(NoteKey("mark", student.id), "");
  store_.SetMeta(NoteKey("contact", student.id), "");
  {
    // These sessions are held in memory, so removing the student from the store does not take them
    // out. The lock is needed because other requests use the same map.
    std::lock_guard lock(recent_mutex_);
    std::erase_if(recent_, [&](const auto& r) { return r.second.session.student_id == student.id; });
  }
  call.reply = {{"ok", true}};
}

void ClassServer::TeacherReissueCode(Call& call) {
  const ClassStudent student = PathStudent(call);
  std::string code;
  // The student's present code is still in the store at this point, so it counts as taken and the
  // new one has to differ from it.
  do code = NewSignInCode();
  while (store_.StudentByCode(code));
  store_.ReissueCode(student.id, code);
  {
    // Sessions held in memory are dropped as in TeacherRemoveStudent, so that none of this
    // student's entries there outlasts the change of code.
    std::lock_guard lock(recent_mutex_);
    std::erase_if(recent_, [&](const auto& r) { return r.second.session.student_id == student.id; });
  }
  // Shown to the teacher once, to hand over; never logged.
  call.reply = {{"code", code}};
}

void ClassServer::TeacherClosing(Call& call) {
  // A body without closes_at reads as null and so clears the closing time, just as an explicit
  // null does.
  const json at = call.body.value("closes_at", json());
  if (at.is_null()) {
    store_.SetMeta("closes_at", "");
  } else if (at.is_number_integer() && at.get<std::int64_t>() > 0) {
    // Only whole numbers above zero get here; 0, -5 and 1.5 are refused. The number is kept as
    // decimal text, which TeacherClass reads back with stoll.
    store_.SetMeta("closes_at", std::to_string(at.get<std::int64_t>()));
  } else {
    throw BadRequest(Translated("twoport::ClassServer", "closes_at: миллисекунды от начала эпохи или null"));
  }
  call.reply = {{"ok", true}};
}

void ClassServer::TeacherGrades(Call& call) {
  std::vector<GradeRow> rows;
  for (const ClassStudent& s : store_.Students()) {
    const json notes = StoredJson(store_.Meta(NoteKey("mark", s.id)));
    const json contact = StoredJson(store_.Meta(NoteKey("contact", s.id)));
    std::string grade = notes.value("mark", "");
    // The teacher's mark comes before the verdict. Without one, an accepted hand-in gives 1 and
    // another verdict 0, while a student who has handed in nothing keeps an empty grade, which is
    // not the same as 0.
    if (grade.empty() && s.handed_in) grade = s.verdict == "accepted" ? "1" : "0";
    std::string feedback = Feedback(s);
    const std::string comment = notes.value("comment", "");
    if (!comment.empty()) feedback += "; " + comment;
    rows.push_back({.id_number = contact.value("id_number", ""),
                    .email = contact.value("email", ""),
                    .student = s.name,
                    .group = s.group,
                    .grade = grade,
                    .feedback = feedback});
  }
  call.file = MoodleGradesCsv(rows);
  call.file_type = "text/csv; charset=utf-8";
  call.headers.emplace_back("Content-Disposition", "attachment; filename=\"grades.csv\"");
}

// Gives pairs of file name and text: one for each student who has handed in, then sheet.csv. The
// sheet has a row for everyone, so a student without a protocol is still listed with the name the
// file would have. TeacherZip packs these pairs and TeacherVerdicts checks them, so the two
// exports are built alike.
std::vector<std::pair<std::string, std::string>> ClassServer::ClassFiles() {
  const std::vector<ClassStudent> students = store_.Students();
  std::vector<std::string> names;
  names.reserve(students.size());
  for (const ClassStudent& s : students) names.push_back(s.name);
  // Named for the whole class in one call, so that files[i] belongs to students[i] and a name does
  // not depend on who has handed in so far.
  const std::vector<std::string> files = ProtocolFileNames(names);
  std::vector<std::pair<std::string, std::string>> zipped;
  std::vector<SheetRow> sheet;
  for (std::size_t i = 0; i < students.size(); ++i) {
    const ClassStudent& s = students[i];
    sheet.push_back({.student = s.name,
                     .group = s.group,
                     .file = files[i],
                     .hidden = s.hidden,
                     .variant = s.variant,
                     .values = s.values,
                     .results = s.results,
                     .tolerance = s.tolerance});
    // The protocols handed in; one never handed in is not the student's work yet.
    if (s.handed_in) zipped.emplace_back(files[i], ProtocolHandedIn(s));
  }
  zipped.emplace_back("sheet.csv", SheetCsv(sheet));
  return zipped;
}

void ClassServer::TeacherZip(Call& call) {
  call.file = ZipOf(ClassFiles());
  call.file_type = "application/zip";
  call.headers.emplace_back("Content-Disposition", "attachment; filename=\"protocols.zip\"");
}

// Writes the pairs of ClassFiles to disk, has the class check read them from there, and takes the
// folder's path out of the verdicts before they become CSV. The scratch folder has to live until
// the check is done; its destructor also removes it when a step throws.
void ClassServer::TeacherVerdicts(Call& call) {
  // The protocols as files, checked as --verify --assignments checks the ZIP.
  ScratchFolder scratch;
  std::string sheet_path;
  for (const auto& [name, text] : ClassFiles()) {
    const std::string path = scratch.Write(name, text);
    // ClassFiles adds the sheet even for an empty class, so the path is set once the loop ends.
    if (name == "sheet.csv") sheet_path = path;
  }
  // The folder as --verify lists it: the sheet in it skipped, as there.
  const std::vector<ClassFile> files = ProtocolPaths({scratch.Path()});
  const std::vector<Assignment> sheet = ReadAssignmentSheet(sheet_path);
  ClassVerdicts verdicts = CheckClass(files, &sheet, RequiredCalculation());
  const std::string prefix = scratch.Path() + "/";
  // Cuts out every occurrence of the scratch path, so that the teacher sees "a.csv" and not a path
  // on the server. After a cut the search goes on from the same position, because the rest of the
  // text has moved up to it.
  auto unscratched = [&](std::string text) {
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at))
      text.erase(at, prefix.size());
    return text;
  };
  for (FileVerdict& v : verdicts.files) {
    v.path = unscratched(v.path);
    // The texts of reasons and notes can name a file too, so they are cleaned like the path
    // itself.
    for (auto* list : {&v.reasons, &v.notes})
      for (VerdictReason& reason : *list) reason.text = unscratched(reason.text);
  }
  // The prefix ends in a slash, which the bare path of the scratch folder lacks; with one added it
  // matches and comes out as "".
  for (PassedOver& passed : verdicts.passed_over) passed.folder = unscratched(passed.folder + "/");
  std::ostringstream out;
  WriteClassVerdicts(verdicts, OutputFormat::kCsv, out);
  call.file = out.str();
  call.file_type = "text/csv; charset=utf-8";
  call.headers.emplace_back("Content-Disposition", "attachment; filename=\"verdicts.csv\"");
}

}  // namespace twoport::server
