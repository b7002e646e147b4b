/*
 * Turns a student's calculation from JSON into a StudentCalculation and back. CalculationOfBody
 * reads what a client sent and throws BadRequest at the first fault, while SavedCalculation reads
 * the stored text and drops what does not fit. Both fill texts before checked, because a checked
 * name counts only when its text was kept. CalculationWire writes the shape both of them read;
 * CheckJson goes one way, from a finished check to JSON.
 */
#include "server/calculation-json.h"

#include <limits>
#include <set>

#include "bench/translation.h"
#include "exercise/plain-text.h"
#include "exercise/protocol-file.h"
#include "exercise/student-value.h"
#include "server/bench-request.h"

namespace twoport::server {

using nlohmann::json;

namespace {

// C0, DEL and C1: none is part of a value, and each would reach the
// teacher's files and page.
bool HasControl(const std::string& text) {
  // Works on bytes of UTF-8. C1 (U+0080 to U+009F) is written as C2 80 to C2 9F, so C2 needs a
  // look at the byte after it; C2 A0, the no-break space, passes.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return true;
    if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9f) return true;
  }
  return false;
}

}  // namespace

StudentCalculation CalculationOfBody(const json& calculation, const std::vector<StudentCell>& cells) {
  // Comes first because value() below throws json's own type error on anything but an object, and
  // that would not be a BadRequest.
  if (!calculation.is_object())
    throw BadRequest(Translated("twoport::ClassServer", "calculation: объект из «texts», «checks» и «checked»"));
  // An unknown member is refused, not ignored: a client that sends a tolerance or marks learns
  // that they have no effect.
  for (const auto& [member, value] : calculation.items())
    if (member != "texts" && member != "checks" && member != "checked")
      throw BadRequest(Substituted(Translated("twoport::ClassServer",
                                              "calculation.%1: не член объекта (он из «texts», «checks» и «checked»; "
                                              "значения отмечает сам сервер)"),
                                   {EscapedControls(member)}));
  StudentCalculation result;
  const json texts = calculation.value("texts", json::object());
  if (!texts.is_object())
    throw BadRequest(Translated("twoport::ClassServer", "calculation.texts: объект из имён ячеек и их текстов"));
  // Counted before the loop, so the work below is bounded. Exactly kMaxCalculationCells passes,
  // and empty texts count too.
  if (texts.size() > kMaxCalculationCells)
    throw BadRequest(Substituted(Translated("twoport::ClassServer", "calculation.texts: больше %1 ячеек"),
                                 {std::to_string(kMaxCalculationCells)}));
  // Views into the names held by the caller's cells, which outlive this set.
  std::set<std::string_view> known;
  for (const StudentCell& cell : cells) known.insert(cell.name);
  for (const auto& [name, text] : texts.items()) {
    const std::string member = "calculation.texts." + EscapedControls(name);
    if (!known.contains(name))
      throw BadRequest(Substituted(
          Translated("twoport::ClassServer", "calculation.texts: в таблицах записанных строк нет ячейки «%1»"),
          {EscapedControls(name)}));
    if (!text.is_string()) throw BadRequest(Substituted(Translated("twoport::ClassServer", "%1: не текст"), {member}));
    const std::string typed = text.get<std::string>();
    // The limit is in bytes, not letters: a Cyrillic letter takes two.
    if (typed.size() > kMaxStudentTextBytes)
      throw BadRequest(Substituted(Translated("twoport::ClassServer", "%1: длиннее %2 байт"),
                                   {member, std::to_string(kMaxStudentTextBytes)}));
    // Must precede HasControl, whose test of the byte after C2 means C1 only in well-formed UTF-8.
    if (!IsUtf8(typed))
      throw BadRequest(Substituted(Translated("twoport::ClassServer", "%1: не текст в UTF-8"), {member}));
    if (HasControl(typed))
      throw BadRequest(Substituted(Translated("twoport::ClassServer", "%1: управляющий символ"), {member}));
    // An empty text passes the checks but is not kept, so {"B": ""} together with "checked": ["B"]
    // is refused further down.
    if (!typed.empty()) result.texts[name] = typed;
  }
  const json checks = calculation.value("checks", json(0));
  // A fraction such as 2.0 is no integer to json and is refused. An unsigned value too big for
  // int64 turns negative in get and fails the first comparison; 4294967295 is the largest
  // accepted.
  if (!checks.is_number_integer() || checks.get<std::int64_t>() < 0 ||
      checks.get<std::int64_t>() > std::numeric_limits<std::uint32_t>::max())
    throw BadRequest(Translated("twoport::ClassServer", "calculation.checks: целое число от 0"));
  result.checks = static_cast<std::uint32_t>(checks.get<std::int64_t>());
  // Which texts the student's last check covered: names, no marks.
  const json checked = calculation.value("checked", json::array());
  if (!checked.is_array())
    throw BadRequest(Translated("twoport::ClassServer", "calculation.checked: массив имён ячеек"));
  for (const json& name : checked) {
    if (!name.is_string())
      throw BadRequest(Translated("twoport::ClassServer", "calculation.checked: массив имён ячеек"));
    const std::string cell = name.get<std::string>();
    // Compared with the texts kept above, not with the known cells: a cell without a text cannot
    // have been checked.
    if (!result.texts.contains(cell))
      throw BadRequest(
          Substituted(Translated("twoport::ClassServer", "calculation.checked: «%1» — не ячейка с текстом"),
                      {EscapedControls(cell)}));
    result.checked.insert(cell);
  }
  return result;
}

json CalculationWire(const StudentCalculation& calculation) {
  json texts = json::object();
  for (const auto& [name, text] : calculation.texts) texts[name] = text;
  // The policy and tolerance stay out; SavedCalculation takes them from the student again.
  json wire = {{"texts", texts}, {"checks", calculation.checks}};
  // As a client that knows nothing of it sent it: left out when empty.
  if (!calculation.checked.empty()) wire["checked"] = calculation.checked;
  return wire;
}

StudentCalculation SavedCalculation(const std::optional<std::string>& stored, const ClassStudent& student) {
  StudentCalculation calculation;
  // Set before the first return, so that a result without cells still carries the student's policy
  // and tolerance.
  calculation.results = student.results;
  calculation.tolerance = student.tolerance;
  // Under shown nothing of the student's is judged (a class made before the
  // policy kept whatever the page sent).
  if (!stored || student.results == ResultsPolicy::kShown) return calculation;
  // With exceptions off a broken text gives a discarded value, which is no object and leaves by
  // the next line.
  const json saved = json::parse(*stored, nullptr, false);
  if (!saved.is_object()) return calculation;
  const json texts = saved.value("texts", json::object());
  // Each entry is judged alone, so one bad text does not cost the others. Names are not compared
  // with the derivation's cells, as no list of them is at hand here.
  if (texts.is_object())
    for (const auto& [name, text] : texts.items())
      if (text.is_string() && !text.get<std::string>().empty() &&
          text.get<std::string>().size() <= kMaxStudentTextBytes && !HasControl(name) &&
          !HasControl(text.get<std::string>()))
        calculation.texts[name] = text.get<std::string>();
  const json checks = saved.value("checks", json(0));
  // The parser stores whole numbers from 0 as unsigned, so this one test drops -1 and 2.0. The
  // default json(0) is signed and fails it as well, which leaves checks at its initial value.
  if (checks.is_number_unsigned() && checks.get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max())
    calculation.checks = checks.get<std::uint32_t>();
  // A calculation saved before "checked" was kept has none.
  const json checked = saved.value("checked", json::array());
  // Needs calculation.texts filled above: a name whose text was dropped is dropped here too.
  if (checked.is_array())
    for (const json& name : checked)
      if (name.is_string() && calculation.texts.contains(name.get<std::string>()))
        calculation.checked.insert(name.get<std::string>());
  return calculation;
}

json CheckJson(const CalculationCheck& check, char separator, bool with_cells) {
  json v = {{"right", check.right},
            {"wrong", check.wrong},
            {"empty", check.empty},
            {"uncounted", check.uncounted},
            {"wrong_cells", check.wrong_names}};
  // The short form still names the wrong cells; the texts, references and marks come only with
  // with_cells.
  if (!with_cells) return v;
  json cells = json::array();
  for (const CellMark& mark : check.cells)
    cells.push_back({{"name", mark.cell.name},
                     {"table", TableNumber(mark.cell.table)},
                     {"text", mark.text},
                     {"reference", ReferenceText(mark.cell, separator)},
                     {"mark", std::string(MarkName(mark.mark))},
                     {"why", mark.why}});
  v["cells"] = cells;
  return v;
}

}  // namespace twoport::server
