// The page's one way into the model: a bench, its protocol and the
// derivation, bound to JavaScript with embind. The page keeps its controls;
// every text it shows of a reading, an error or a table is made here.
//
//   const bench = new Module.WebBench(",");
//   bench.setChecked(1, true); bench.setPosition(0, 100);
//   bench.press("on") -> {labels: ["100", "1,21", "35,86", "0,36", "83,71"],
//                         lamps: [true, false], succeeded: true, error: "", hint: ""}
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/error-hint.h"
#include "bench/errors.h"
#include "bench/format-general.h"
#include "bench/memory-bench.h"
#include "bench/translation.h"
#include "diagram/phasor-geometry.h"
#include "exercise/calculation-check.h"
#include "exercise/derivation.h"
#include "exercise/derived-text.h"
#include "exercise/load-characteristic.h"
#include "exercise/measurement-table.h"
#include "exercise/protocol-file.h"
#include "exercise/protocol-record.h"
#include "exercise/results-policy.h"
#include "exercise/student-calculation.h"
#include "exercise/student-value.h"
#include "exercise/variant-file.h"
#include "version.h"

namespace twoport {
namespace {

using emscripten::val;

// The diagram's numbers: significant digits, as the desktop's table and drawing.
inline constexpr int kDiagramDigits = 4;

// The English texts of the translations' files, by context and source.
std::map<std::pair<std::string, std::string>, std::string>& Translations() {
  static std::map<std::pair<std::string, std::string>, std::string> table;
  return table;
}

std::string TranslateFromTable(const char* context, const char* source) {
  const auto found = Translations().find({context, source});
  return found == Translations().end() || found->second.empty() ? source : found->second;
}

// entries: [[context, source, translation], …]; english false puts the
// Russian sources back.
void UseTranslations(val entries, bool english) {
  auto& table = Translations();
  table.clear();
  const auto count = entries["length"].as<unsigned>();
  for (unsigned i = 0; i < count; ++i) {
    val entry = entries[i];
    // A plural message's forms are the page's own to choose (texts.js).
    if (!entry[2].isString()) continue;
    table[{entry[0].as<std::string>(), entry[1].as<std::string>()}] = entry[2].as<std::string>();
  }
  InstallTextTranslator(english ? TranslateFromTable : nullptr);
}

char SeparatorOf(const std::string& text) { return text == "," ? ',' : '.'; }

val Strings(const auto& texts) {
  val array = val::array();
  for (const auto& text : texts) array.call<void>("push", std::string(text));
  return array;
}

val PhasorValue(const Phasor& p) {
  val v = val::object();
  v.set("re", static_cast<double>(p.real()));
  v.set("im", static_cast<double>(p.imag()));
  return v;
}

// The phasor diagram's geometry (diagram/phasor-geometry.h) in the plot
// rectangle, the desktop's for the same content: {kind: "nothing",
// "source-off", "zero" or "phasors", stale, reverse, and with phasors:
// arrows [{name, voltage, main, mid, x1, y1, x2, y2}], cell, origin {x, y},
// grid {left, top, width, height}, volts and amperes a division (0: none
// drawn), phi (degrees, null when none), u1 and i1 (their tips)}.
val DiagramValue(phasor_diagram::Content content, bool topographic, const phasor_diagram::Rect& plot,
                 const std::string& separator_text) {
  const char separator = SeparatorOf(separator_text);
  const auto number = [separator](long double value) { return FormatGeneral(value, kDiagramDigits, separator); };
  using phasor_diagram::Content;
  content.form = topographic ? phasor_diagram::Form::kTopographic : phasor_diagram::Form::kFromOrigin;
  val v = val::object();
  v.set("stale", content.stale);
  v.set("reverse", content.connection == Connection::kReverse);
  if (content.kind != Content::Kind::kPhasors) {
    v.set("kind", std::string(content.kind == Content::Kind::kNothingYet ? "nothing" : "source-off"));
    return v;
  }
  if (phasor_diagram::AllZero(content.phasors)) {
    v.set("kind", std::string("zero"));
    return v;
  }
  v.set("kind", std::string("phasors"));
  const auto arrows = phasor_diagram::Arrows(content);
  const auto layout = phasor_diagram::Fit(arrows, plot);
  val list = val::array();
  for (const auto& a : arrows) {
    const auto from = phasor_diagram::At(layout, a.from, a.voltage), to = phasor_diagram::At(layout, a.to, a.voltage);
    val item = val::object();
    item.set("name", a.name);
    item.set("voltage", a.voltage);
    item.set("main", a.main);
    item.set("mid", a.mid_label);
    item.set("x1", from.x);
    item.set("y1", from.y);
    item.set("x2", to.x);
    item.set("y2", to.y);
    list.call<void>("push", item);
  }
  v.set("arrows", list);
  v.set("cell", layout.cell);
  val origin = val::object();
  origin.set("x", layout.origin.x);
  origin.set("y", layout.origin.y);
  v.set("origin", origin);
  val grid = val::object();
  grid.set("left", layout.grid.left);
  grid.set("top", layout.grid.top);
  grid.set("width", layout.grid.width);
  grid.set("height", layout.grid.height);
  v.set("grid", grid);
  v.set("volts", static_cast<double>(layout.volts));
  v.set("amperes", static_cast<double>(layout.amperes));
  v.set("voltsText", number(layout.volts));
  v.set("amperesText", number(layout.amperes));
  const auto phi = phasor_diagram::Phi1Degrees(content.phasors);
  v.set("phi", phi ? val(static_cast<double>(*phi)) : val::null());
  v.set("phiText", phi ? number(*phi) : std::string());
  // The table beside the drawing: name, modulus, angle in degrees, Re, Im.
  val rows = val::array();
  for (const phasor_diagram::Quantity& q : phasor_diagram::kQuantities) {
    const Phasor z = content.phasors.*q.member;
    val row = val::array();
    row.call<void>("push", std::string(q.name));
    row.call<void>("push", number(std::abs(z)));
    row.call<void>("push", z == Phasor() ? std::string("—") : number(phasor_diagram::Degrees(std::arg(z))));
    row.call<void>("push", number(z.real()));
    row.call<void>("push", number(z.imag()));
    row.call<void>("push", q.voltage);
    rows.call<void>("push", row);
  }
  v.set("table", rows);
  val zero = val::array();
  for (const phasor_diagram::Quantity& q : phasor_diagram::kQuantities)
    if (content.phasors.*q.member == Phasor()) zero.call<void>("push", std::string(q.name));
  v.set("zero", zero);
  const auto u1 = phasor_diagram::At(layout, content.phasors.U1, true);
  const auto i1 = phasor_diagram::At(layout, content.phasors.I1, false);
  v.set("u1", val::array(std::vector<double>{u1.x, u1.y}));
  v.set("i1", val::array(std::vector<double>{i1.x, i1.y}));
  return v;
}

class WebBench {
 public:
  explicit WebBench(const std::string& separator) : separator_(SeparatorOf(separator)) {
    bench_.bench().UseSeparator(separator_);
    bench_.field_text = InitialFieldTexts(separator_);
  }

  // The fields' texts follow: a number typed under the old separator reads
  // the same under the new one ("0,2" -> "0.2").
  void setSeparator(const std::string& separator) {
    const char old_separator = separator_;
    separator_ = SeparatorOf(separator);
    bench_.bench().UseSeparator(separator_);
    if (hidden_) {
      bench_.field_text = FieldTextsOf(*hidden_, separator_);
      return;
    }
    for (std::string& text : bench_.field_text) std::replace(text.begin(), text.end(), old_separator, separator_);
  }
  std::string field(int i) const { return bench_.field_text.at(i); }
  // A hidden variant's values stay what the file gave, whatever the page shows.
  void setField(int i, const std::string& text) {
    if (!hidden_) bench_.field_text.at(i) = text;
  }
  bool hidden() const { return hidden_.has_value(); }

  // Reads a variant file, to be put in force by applyVariant: gives
  // {error: ""} and the variant (student, group, variant, hidden, fields:
  // the texts to show under `separator`, none for a hidden one), or
  // {error: the box's text, naming the file and the line}, and nothing changes.
  val readVariant(const std::string& text, const std::string& file_name, const std::string& separator) {
    val result = val::object();
    try {
      pending_ = ReadVariant(text, file_name);
    } catch (const VariantFileError& fault) {
      pending_.reset();
      result.set("error", ErrorBoxText(fault));
      return result;
    }
    const StudentVariant& variant = *pending_;
    result.set("error", std::string());
    result.set("student", variant.student);
    result.set("group", variant.group);
    result.set("variant", std::to_string(variant.number));
    result.set("hidden", variant.hidden);
    result.set("results", std::string(ResultsPolicyName(variant.results)));
    result.set("fields", variant.hidden ? val::array() : Strings(FieldTextsOf(variant, SeparatorOf(separator))));
    return result;
  }
  // The fields take the variant read last, kept here alone when it is hidden.
  void applyVariant() {
    if (!pending_) return;
    bench_.field_text = FieldTextsOf(*pending_, separator_);
    policy_ = VariantPolicy{pending_->results, pending_->tolerance};
    if (pending_->hidden) {
      hidden_ = pending_;
    } else {
      hidden_.reset();
    }
  }
  const std::optional<StudentVariant>& pending() const { return pending_; }
  void setChecked(int i, bool checked) { bench_.checked.at(i) = checked; }
  void setPosition(int i, int position) { bench_.position.at(i) = position; }
  int position(int i) const { return bench_.position.at(i); }

  // Runs one event handler of the window, as the desktop does: an error
  // stops it and is given back as its box's text and hint.
  val press(const std::string& event) {
    std::string error, hint;
    try {
      if (event == "on")
        bench_.Button1Click();
      else if (event == "off")
        bench_.Button2Click();
      else if (event == "c0")
        bench_.c0checkClick();
      else if (event == "load")
        bench_.hhcheckClick();
      else if (event == "short")
        bench_.kzcheckClick();
      else if (event == "reverse")
        bench_.obratnoecheckClick();
      else if (event == "voltage")
        bench_.U1trackChange();
      else if (event == "rheostat")
        bench_.rntrackChange();
    } catch (const Exception& fault) {
      error = ErrorBoxText(fault);
      if (bench_.recalculated() && bench_.last_recalculation().error == error) {
        hint = ErrorHintText(bench_.last_recalculation());
      }
    }
    if (bench_.recalculated() && bench_.last_recalculation().succeeded()) {
      const Recalculation& last = bench_.last_recalculation();
      shown_ = {.kind = !last.inputs.power_on ? phasor_diagram::Content::Kind::kSourceOff
                                              : phasor_diagram::Content::Kind::kPhasors,
                .phasors = last.phasors,
                .connection = last.inputs.connection};
    }
    shown_.stale = bench_.recalculated() && !bench_.last_recalculation().succeeded();
    val result = val::object();
    result.set("labels", Strings(bench_.text));
    val lamps = val::array();
    lamps.call<void>("push", bench_.lamp_visible[Index(Lamp::kOn)]);
    lamps.call<void>("push", bench_.lamp_visible[Index(Lamp::kOff)]);
    result.set("lamps", lamps);
    result.set("succeeded", error.empty());
    result.set("error", error);
    result.set("hint", hint);
    return result;
  }

  // The phasors of the last successful recalculation (volts, amperes), for
  // the diagram; nothing before one.
  val phasors() const {
    if (!bench_.recalculated() || !bench_.last_recalculation().succeeded()) return val::null();
    const Phasors& p = bench_.last_recalculation().phasors;
    val v = val::object();
    const std::pair<const char*, const Phasor*> named[] = {
        {"U1", &p.U1},   {"I1", &p.I1},   {"Iin", &p.Iin}, {"IC0", &p.IC0}, {"UR1", &p.UR1}, {"UL1", &p.UL1},
        {"UR2", &p.UR2}, {"IR2", &p.IR2}, {"UC1", &p.UC1}, {"U2", &p.U2},   {"I2", &p.I2}};
    for (const auto& [name, phasor] : named) v.set(name, PhasorValue(*phasor));
    return v;
  }

  // The phasor diagram of the bench's last successful recalculation
  // (DiagramValue), stale after a failed one.
  val diagram(bool topographic, double left, double top, double width, double height,
              const std::string& separator_text) const {
    return DiagramValue(shown_, topographic, {left, top, width, height}, separator_text);
  }

  const MemoryBench& bench() const { return bench_; }
  // Who computes, as the variant in force sets it; nothing before one.
  struct VariantPolicy {
    ResultsPolicy results;
    Tolerance tolerance;
  };
  const std::optional<VariantPolicy>& policy() const { return policy_; }

 private:
  MemoryBench bench_;
  std::optional<VariantPolicy> policy_;
  char separator_;
  std::optional<StudentVariant> hidden_;   // the variant whose values the page does not show
  std::optional<StudentVariant> pending_;  // read, not yet in force
  phasor_diagram::Content shown_;          // what the diagram shows: the last successful recalculation
};

// A cell of the student's own calculation as the page shows it: its mark,
// and whether the policy lets the student see it (MarkShown).
struct ShownStudentCell {
  std::size_t column = 0;
  CellMark cell;
  bool mark_shown = false;

  bool operator==(const ShownStudentCell& o) const {
    return column == o.column && cell.cell.name == o.cell.cell.name && cell.text == o.cell.text &&
           cell.mark == o.cell.mark && cell.why == o.cell.why && mark_shown == o.mark_shown;
  }
};

// Whether two checks under load make the same row of table 5: every value
// with its sign, as -0 and 0 are written apart (a NaN is never the same).
bool SameValue(const Known<double>& a, const Known<double>& b) {
  return a.reason == b.reason && a.value.has_value() == b.value.has_value() &&
         (!a.value || (*a.value == *b.value && std::signbit(*a.value) == std::signbit(*b.value)));
}
bool SameReading(const CheckedReading& a, const CheckedReading& b) {
  return SameValue(a.measured, b.measured) && SameValue(a.calculated, b.calculated) &&
         SameValue(a.difference_percent, b.difference_percent) && a.label == b.label;
}
bool SameCheck(const LoadCheck& a, const LoadCheck& b) {
  return a.row == b.row && a.connection == b.connection && a.rheostat == b.rheostat && SameReading(a.U1, b.U1) &&
         SameReading(a.I1, b.I1) && SameReading(a.P, b.P) && a.separator == b.separator &&
         SameValue(a.efficiency, b.efficiency);
}

// A derived table as sent to the page; `students` by row, none for a table
// of the program's own values.
struct ShownTable {
  TextTable table;
  std::vector<std::vector<ShownStudentCell>> students;
};

// "76,8∠5,5° Ом — верно": the text typed with the mark the policy shows, as
// the desktop's table and report write it.
std::string StudentCellText(const ShownStudentCell& shown) {
  if (!shown.mark_shown) return shown.cell.text;
  return shown.cell.text + " — " + MarkText(shown.cell.mark);
}

// A table row's cells: [{text, reason}, …]; a student's cell has beside
// them student: {name, mark ("right", "wrong", … or "" when not shown),
// markText ("верно", "неверно" or ""), why (a wrong text's reason, when
// shown), printed (StudentCellText)}.
val CellsOf(const std::vector<TextCell>& row, const std::vector<ShownStudentCell>& students) {
  val cells = val::array();
  for (std::size_t column = 0; column < row.size(); ++column) {
    const TextCell& cell = row[column];
    val c = val::object();
    c.set("text", cell.text);
    c.set("reason", cell.reason);
    for (const ShownStudentCell& shown : students) {
      if (shown.column != column) continue;
      val student = val::object();
      student.set("name", shown.cell.cell.name);
      student.set("mark", shown.mark_shown ? std::string(MarkName(shown.cell.mark)) : std::string());
      student.set("markText", shown.mark_shown ? MarkText(shown.cell.mark) : std::string());
      student.set("why", shown.mark_shown && shown.cell.mark == Mark::kWrong ? shown.cell.why : std::string());
      student.set("printed", StudentCellText(shown));
      c.set("student", student);
    }
    cells.call<void>("push", c);
  }
  return cells;
}

bool SameCells(const std::vector<TextCell>& a, const std::vector<TextCell>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const TextCell& x, const TextCell& y) { return x.text == y.text && x.reason == y.reason; });
}

// The text of an editor as the student means it: control characters (a
// pasted tab or line break) as blanks, none at either end.
std::string TypedText(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The measurement protocol: its rows, its file, what is derived from it and
// its undo history. Every change goes through Apply as one step the page
// can undo and redo, as the desktop's book does.
//
//   p.record(bench) -> "" (row 1);  p.undo() -> 0 rows;  p.redo() -> row 1 again
//
// On a class server each row also carries the server's number of it (0
// for a row of the student's own, recorded or opened here): the server
// keeps every row it recorded, so a row deleted here is still its number
// there, a row brought back by an undo is that number again, and a note
// goes to the number, never to the row's place.
//
//   p.restoreRows(server's file of rows 1..3);  p.remove([0]) -> numbers 2, 3
//   p.takeRecorded(server's file of rows 1..4, 4) -> numbers 2, 3, 4
//   p.undo() (the row), p.undo() (the deletion) -> numbers 1, 2, 3
class WebProtocol {
 public:
  // The row of the bench's last recalculation; "" when recorded, else the
  // refusal as the student reads it (RecordRefusalText).
  std::string record(const WebBench& web) {
    const MemoryBench& bench = web.bench();
    const Recalculation* last = bench.recalculated() ? &bench.last_recalculation() : nullptr;
    if (const auto refusal = RecordRefusalOf(last, records_.size())) {
      return RecordRefusalText(*refusal, last != nullptr && last->error ? *last->error : "");
    }
    Step step{.kind = Step::kInsert, .name = Translated("ProtocolBook", "запись показаний")};
    step.rows.push_back({records_.size(), RecordOf(*last)});
    Apply(std::move(step));
    return "";
  }

  int size() const { return static_cast<int>(records_.size()); }

  // The rows (numbered from 1) recorded with other element values than the
  // variant the bench read last, as the desktop asks about them.
  val rowsRecordedOtherwise(const WebBench& web) const {
    val rows = val::array();
    if (!web.pending()) return rows;
    for (std::size_t row = 0; row < records_.size(); ++row) {
      if (!RecordedWith(records_[row], *web.pending())) rows.call<void>("push", static_cast<int>(row + 1));
    }
    return rows;
  }

  // Removes the rows (any order, each once), as one step.
  void remove(val rows) {
    std::vector<std::size_t> picked;
    const auto count = rows["length"].as<unsigned>();
    for (unsigned i = 0; i < count; ++i) {
      const int row = rows[i].as<int>();
      if (row >= 0 && row < size()) picked.push_back(static_cast<std::size_t>(row));
    }
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    if (picked.empty()) return;
    Step step{.kind = Step::kRemove,
              .name = picked.size() == 1 ? Translated("ProtocolBook", "удаление строки")
                                         : Translated("ProtocolBook", "удаление строк")};
    for (const std::size_t row : picked) step.rows.push_back({row, records_[row], numbers_[row]});
    Apply(std::move(step));
  }

  // The class server's number of row i; 0 for a row of the student's own.
  double number(int i) const { return static_cast<double>(numbers_.at(i)); }
  // The row that is the server's row `number`; -1 when none is (deleted here).
  int rowOfNumber(double number) const {
    const auto found = std::find(numbers_.begin(), numbers_.end(), static_cast<std::int64_t>(number));
    return number >= 1 && found != numbers_.end() ? static_cast<int>(found - numbers_.begin()) : -1;
  }
  // The rows that are the server's, for a page that says when some leave.
  int serverRows() const {
    return static_cast<int>(std::count_if(numbers_.begin(), numbers_.end(), [](std::int64_t n) { return n != 0; }));
  }
  // Each row's number, for a store that gives them back to restoreNumbered.
  val numbers() const {
    val list = val::array();
    for (const std::int64_t n : numbers_) list.call<void>("push", static_cast<double>(n));
    return list;
  }

  // The row the server recorded as `number`, as its file (/api/protocol)
  // holds it, added at the end as one step («запись показаний»): "" when
  // taken, else why not. A number the protocol has already is not taken twice.
  std::string takeRecorded(const std::string& text, double number) {
    std::vector<ProtocolRecord> records;
    try {
      records = ReadProtocol(text);
    } catch (const ProtocolFileError& fault) {
      return Substituted(Translated("ClassSession", "Строка %1 записана на сервере, но его протокол не прочитан: %2"),
                         {std::to_string(static_cast<long long>(number)), fault.what()});
    }
    if (number < 1 || number > static_cast<double>(records.size()))
      return Substituted(Translated("ClassSession", "Строка %1 записана на сервере, но в его протоколе её нет"),
                         {std::to_string(static_cast<long long>(number))});
    if (rowOfNumber(number) >= 0) return "";
    Step step{.kind = Step::kInsert, .name = Translated("ProtocolBook", "запись показаний")};
    step.rows.push_back(
        {records_.size(), std::move(records[static_cast<std::size_t>(number) - 1]), static_cast<std::int64_t>(number)});
    Apply(std::move(step));
    return "";
  }

  // A new protocol: no rows, no signs, nothing calculated, the header and
  // who computes as they were; one step.
  void clear() {
    if (records_.empty() && signs_ == HandSigns{} && calculation_.texts.empty() && calculation_.checks == 0) return;
    ProtocolDocument fresh{.header = header_};
    fresh.calculation.results = calculation_.results;
    fresh.calculation.tolerance = calculation_.tolerance;
    ReplaceBy(std::move(fresh), Translated("ProtocolWindow", "Новый протокол"));
  }

  void setNote(int row, const std::string& note) {
    if (row < 0 || row >= size() || records_[row].note == note) return;
    Step step{.kind = Step::kNote, .name = Translated("ProtocolBook", "примечание")};
    step.rows.push_back({static_cast<std::size_t>(row), records_[row]});
    step.rows.back().record.note = note;
    Apply(std::move(step));
  }

  // Table 1's column titles, the element columns left out for a hidden
  // variant; the note is the last.
  val measurementHeader(bool hidden) const {
    val titles = val::array();
    for (const MeasurementColumn column : Columns(hidden)) titles.call<void>("push", MeasurementHeaderText(column));
    return titles;
  }
  // Row i of table 1 as its cells' texts under `separator`, in the
  // columns of measurementHeader.
  val measurementRow(int i, bool hidden, const std::string& separator) const {
    val cells = val::array();
    for (const MeasurementColumn column : Columns(hidden))
      cells.call<void>("push", MeasurementCellText(records_.at(i), i, column, SeparatorOf(separator)));
    return cells;
  }
  std::string note(int i) const { return records_.at(i).note; }

  // The header's values by kProtocolHeaderKeys: {student, group, variant, date, program}.
  val header() const {
    val v = val::object();
    const auto values = header_.Values();
    for (std::size_t k = 0; k < kProtocolHeaderKeys.size(); ++k) v.set(std::string(kProtocolHeaderKeys[k]), *values[k]);
    return v;
  }
  void setHeader(const std::string& key, const std::string& value) {
    ProtocolHeader header = header_;
    std::string* const members[] = {&header.student, &header.group, &header.variant, &header.date,
                                    &header.program};  // in kProtocolHeaderKeys order
    static_assert(std::size(members) == kProtocolHeaderKeys.size());
    for (std::size_t k = 0; k < kProtocolHeaderKeys.size(); ++k) {
      if (kProtocolHeaderKeys[k] == key) *members[k] = value;
    }
    SetHeader(std::move(header));
  }
  // A variant's student, group and number, the date of the work and this
  // program, as the window's header takes them.
  void useVariant(const std::string& student, const std::string& group, const std::string& variant,
                  const std::string& date) {
    SetHeader({.student = student,
               .group = group,
               .variant = variant,
               .date = date,
               .program = std::string("twoport-bench ") + kVersion});
  }

  // The sign of φ set by hand for test 0..3 (1хх, 1кз, 2хх, 2кз):
  // "inductive", "capacitive", or "" to take it away; one step.
  void setSign(int test, const std::string& sign) {
    if (test < 0 || test >= static_cast<int>(signs_.size())) return;
    HandSigns signs = signs_;
    signs[test] = sign == kInductiveValue    ? std::optional(Reactance::kInductive)
                  : sign == kCapacitiveValue ? std::optional(Reactance::kCapacitive)
                                             : std::nullopt;
    if (signs == signs_) return;
    Step step{.kind = Step::kSigns, .name = Translated("ProtocolBook", "знак φ, заданный вручную")};
    step.signs = signs;
    Apply(std::move(step));
  }
  std::string sign(int test) const {
    if (test < 0 || test >= static_cast<int>(signs_.size()) || !signs_[test]) return "";
    return std::string(*signs_[test] == Reactance::kInductive ? kInductiveValue : kCapacitiveValue);
  }

  // The file, the student's calculation after the rows.
  std::string file() const { return WriteProtocol(header_, records_, signs_, calculation_); }
  // Row i's line as file() has it, and what follows the rows (the
  // calculation's section, "" without one), for a page that keeps the file
  // and puts the row it recorded before that.
  std::string rowLine(int i) const { return ProtocolRowLine(records_.at(i), i + 1); }
  std::string fileTail() const {
    if (calculation_ == StudentCalculation{}) return "";
    // A file of no rows is its column line and then the section.
    const std::string bare = WriteProtocol({}, {}, {}, calculation_);
    return bare.substr(bare.find('\n') + 1);
  }

  // The decimal separator of the newest row, as the class
  // server's tables write them ("." for no rows).
  std::string recordedSeparator() const { return std::string(1, Derive(records_, signs_).separator); }

  // Replaces the protocol by a file's, as one step: "" when read, else the
  // reader's message naming the line; the protocol stays as it was then.
  std::string read(const std::string& text) {
    try {
      ProtocolDocument document = ReadProtocolDocument(text);
      KeepPolicy(document.calculation);
      calculation_problem_ = std::move(document.calculation_problem);
      ReplaceBy(std::move(document), Translated("ProtocolWindow", "Открыть протокол"));
      return "";
    } catch (const ProtocolFileError& fault) {
      return fault.what();
    }
  }
  // The same at the start or from another tab's store: no step, the history
  // forgotten.
  std::string restore(const std::string& text) { return Restore(text, false, val::undefined()); }
  // The same from a class server's file, which has the rows alone: the
  // calculation stays the page's; row i is the server's number i + 1.
  std::string restoreRows(const std::string& text) { return Restore(text, true, val::undefined()); }
  // The same from a store that kept the rows' numbers beside the file
  // (numbers()); a list that is not one number a row makes every row the
  // student's own, whose notes stay here.
  std::string restoreNumbered(const std::string& text, val numbers) { return Restore(text, true, numbers); }

  // Undo and redo: false when there is nothing to; the names of the steps
  // ("" for none), for "Отменить: %1".
  bool undo() { return Move(undo_, redo_, &WebProtocol::Unapply); }
  bool redo() { return Move(redo_, undo_, &WebProtocol::Reapply); }
  // The row whose note the last undo or redo changed, -1 when it changed
  // none: a class server is told of it as of a note typed.
  int noteMoved() const { return note_moved_; }
  std::string undoName() const { return undo_.empty() ? "" : undo_.back().name; }
  std::string redoName() const { return redo_.empty() ? "" : redo_.back().name; }

  // The derivation (the row marks and the tables, the check under table 2
  // among them), without what comes from the element values for a hidden
  // variant, its numbers under `separator_text` whatever the rows were
  // recorded under: what changed since the last call, or all with `whole`, so that
  // a row recorded at 10,000 rows sends a row, not the tables. Gives
  // {markCount, marks: [[row, mark], …], tables: [{whole, title, header,
  // count, rows: [[row, cells], …]}, …]}; a table is whole when it is new
  // or its title or columns changed, and every row is then in it. Under the
  // student's own calculation (results check or hidden) the tables are the
  // student's (StudentTableOf): each derived cell the text typed, with its
  // student part (CellsOf).
  val derivedChanges(bool hidden, bool whole, const std::string& separator_text) {
    const ElementColumns elements = hidden ? ElementColumns::kHidden : ElementColumns::kShown;
    const Derivation d = Derive(records_, signs_);
    const char separator = SeparatorOf(separator_text);
    if (whole || hidden != shown_hidden_) {
      shown_marks_.clear();
      shown_tables_.clear();
      shown_checks_.clear();
    }
    shown_hidden_ = hidden;
    val v = val::object();
    val marks = val::array();
    for (std::size_t i = 0; i < d.rows.size(); ++i) {
      if (i < shown_marks_.size() && shown_marks_[i] == d.rows[i].mark) continue;
      marks.call<void>("push", val::array(std::vector<val>{val(static_cast<int>(i)), val(d.rows[i].mark)}));
    }
    shown_marks_.resize(d.rows.size());
    for (std::size_t i = 0; i < d.rows.size(); ++i) shown_marks_[i] = d.rows[i].mark;
    v.set("markCount", static_cast<int>(d.rows.size()));
    v.set("marks", marks);
    std::vector<ShownTable> tables;
    if (students()) {
      for (const StudentTableKind kind : kStudentTables) {
        StudentTable student = StudentTableOf(kind, d, calculation_, separator);
        ShownTable shown{.table = std::move(student.table)};
        shown.students.resize(shown.table.rows.size());
        for (CellMark& cell : student.cells) {
          const bool mark_shown = MarkShown(calculation_, cell);
          const std::size_t row = cell.cell.row, column = cell.cell.column;
          shown.students[row].push_back({column, std::move(cell), mark_shown});
        }
        tables.push_back(std::move(shown));
      }
      shown_checks_.clear();
    } else {
      const auto program = [&](TextTable table) { tables.push_back({.table = std::move(table), .students = {}}); };
      program(InputImpedanceTable(d, separator));
      program(ImpedanceCheckTable(d, separator));
      program(CoefficientTable(d, separator, elements));
      program(DerivedParameterTable(d, separator, elements));
      program(LoadTable(d, separator));
      shown_checks_ = d.load_checks;
      shown_separator_ = separator;
    }
    static const std::vector<ShownStudentCell> kNone;
    const auto students_of = [](const ShownTable& t, std::size_t i) -> const std::vector<ShownStudentCell>& {
      return i < t.students.size() ? t.students[i] : kNone;
    };
    val list = val::array();
    for (std::size_t k = 0; k < tables.size(); ++k) {
      const TextTable& table = tables[k].table;
      const ShownTable* before = k < shown_tables_.size() ? &shown_tables_[k] : nullptr;
      const bool new_table =
          before == nullptr || before->table.title != table.title || before->table.header != table.header;
      val t = val::object();
      t.set("whole", new_table);
      t.set("title", table.title);
      t.set("header", Strings(table.header));
      t.set("count", static_cast<int>(table.rows.size()));
      val rows = val::array();
      for (std::size_t i = 0; i < table.rows.size(); ++i) {
        if (!new_table && i < before->table.rows.size() && SameCells(before->table.rows[i], table.rows[i]) &&
            students_of(*before, i) == students_of(tables[k], i))
          continue;
        rows.call<void>("push", val::array(std::vector<val>{val(static_cast<int>(i)),
                                                            CellsOf(table.rows[i], students_of(tables[k], i))}));
      }
      t.set("rows", rows);
      list.call<void>("push", t);
    }
    shown_tables_ = std::move(tables);
    v.set("tables", list);
    return v;
  }

  // Who computes the derived tables: "shown", "check" or "hidden".
  std::string results() const { return std::string(ResultsPolicyName(InForce())); }
  // The variant in force sets who computes from now on; a file read or
  // restored then keeps it, as the desktop keeps the variant's. Without a
  // variant the program computes, as on the desktop, and a file's section
  // is written back as it was read.
  void useResults(const WebBench& web) {
    variant_policy_ = web.policy();
    KeepPolicy(calculation_);
  }

  // The student's text for a cell (by its name, StudentCells'), as one
  // step: "" when taken (a text of blanks empties the cell), else why not,
  // naming the cell and giving an example of its form; nothing changes
  // then. A text changed is no longer what the last check marked.
  //   setCellText("z 1хх", "94,3 Ом", ",") -> ""
  //   setCellText("z 1хх", "94,3 См", ",") ->
  //     "Ячейка «z 1хх»: «94,3 См» не принято: единица «См» не подходит: здесь Ом; пример: 77,25 Ом"
  std::string setCellText(const std::string& name, const std::string& typed, const std::string& separator_text) {
    if (!students()) return "";
    const std::string text = TypedText(typed);
    const std::vector<StudentCell> cells = StudentCells(Derive(records_, signs_));
    const auto cell = std::find_if(cells.begin(), cells.end(), [&](const StudentCell& c) { return c.name == name; });
    if (cell == cells.end()) return "";
    if (!text.empty()) {
      const Known<Complex> value = ReadStudentValue(text, cell->quantity, cell->shape, SeparatorOf(separator_text));
      if (!value.known()) {
        return Substituted(Translated("ProtocolWindow", "Ячейка «%1»: «%2» не принято: %3"),
                           {name, text, value.reason});
      }
    }
    const auto found = calculation_.texts.find(name);
    if ((found == calculation_.texts.end() ? std::string() : found->second) == text) return "";
    Step step{.kind = Step::kCell,
              .name = Substituted(Translated("ProtocolBook", "расчёт: %1"), {name}),
              .cell = name,
              .text = text};
    Apply(std::move(step));
    return "";
  }

  // «Проверить» under check: every filled cell marked by this check, one
  // check more; no step, as a check is not taken back. Gives what the
  // status says, "Проверка 2: расчёт: 20 из 42 верно; неверно: B, …"; ""
  // under another policy, and nothing changes.
  std::string checkCalculation() {
    if (InForce() != ResultsPolicy::kCheck) return "";
    calculation_.checked.clear();
    for (const auto& [cell, text] : calculation_.texts) calculation_.checked.insert(cell);
    ++calculation_.checks;
    const CalculationCheck check = CheckCalculation(Derive(records_, signs_), calculation_);
    return Substituted(Translated("ProtocolWindow", "Проверка %1: %2"),
                       {std::to_string(calculation_.checks), CalculationSummary(check)});
  }

  // The calculation for a class server: {results, texts: {cell name: text
  // as typed}, checks, checked: [cells whose text the last check marked]}.
  val calculation() const {
    val v = val::object();
    v.set("results", results());
    val texts = val::object();
    for (const auto& [cell, text] : calculation_.texts) texts.set(cell, text);
    v.set("texts", texts);
    v.set("checks", static_cast<double>(calculation_.checks));
    val checked = val::array();
    for (const std::string& cell : calculation_.checked) checked.call<void>("push", cell);
    v.set("checked", checked);
    return v;
  }
  // The texts, the count of checks and the cells the last check covered as
  // a class server kept them, in place of the page's, no step: each text
  // the server took is the student's own, and the marks come back as the
  // student last saw them. A name checked without a text is passed over.
  // The policy stays.
  //   takeCalculation({"z 1хх": "94,3"}, 1, ["z 1хх", "B"]) -> texts {z 1хх}, checks 1, checked {z 1хх}
  void takeCalculation(val texts, double checks, val checked) {
    calculation_.texts.clear();
    calculation_.checked.clear();
    const val keys = val::global("Object").call<val>("keys", texts);
    const auto count = keys["length"].as<unsigned>();
    for (unsigned i = 0; i < count; ++i) {
      const std::string cell = keys[i].as<std::string>();
      if (!texts[cell].isString()) continue;
      const std::string text = TypedText(texts[cell].as<std::string>());
      if (!text.empty() && calculation_.texts.size() < kMaxCalculationCells) calculation_.texts[cell] = text;
    }
    calculation_.checks = checks >= 0 && checks < 4e9 ? static_cast<std::uint32_t>(checks) : 0;
    if (!val::global("Array").call<bool>("isArray", checked)) return;
    const auto marked = checked["length"].as<unsigned>();
    for (unsigned i = 0; i < marked; ++i) {
      if (!checked[i].isString()) continue;
      const std::string cell = checked[i].as<std::string>();
      if (calculation_.texts.contains(cell)) calculation_.checked.insert(cell);
    }
  }
  // What was wrong with the calculation's section of the file read or
  // restored last, as the desktop says it; "" when it read whole.
  std::string calculationProblem() const {
    if (calculation_problem_.empty()) return "";
    return Substituted(Translated("ProtocolWindow",
                                  "Раздел расчёта в файле повреждён (%1): строки протокола открыты, "
                                  "из расчёта взято то, что читается."),
                       {calculation_problem_});
  }
  // The report's line under table 5 under check: "Расчёт студента;
  // проверок: 2."; "" under another policy.
  std::string calculationNote() const {
    if (InForce() != ResultsPolicy::kCheck) return "";
    return Substituted(Translated("ProtocolReport", "Расчёт студента; проверок: %1."),
                       {std::to_string(calculation_.checks)});
  }

  // The rows whose diagrams the report shows (DiagramRowsOf), each as
  // [row, "Векторная диаграмма: 1хх, строка 1"].
  val reportDiagrams() const {
    val list = val::array();
    for (const std::size_t row : DiagramRowsOf(records_, Derive(records_, signs_))) {
      const std::string caption = Substituted(Translated("ProtocolReport", "Векторная диаграмма: %1, строка %2"),
                                              {TestName(records_[row]), std::to_string(row + 1)});
      list.call<void>("push", val::array(std::vector<val>{val(static_cast<int>(row)), val(caption)}));
    }
    return list;
  }
  // Row i's diagram, its phasors the bench model's again for the row's
  // recorded state, as the desktop's report draws it.
  val rowDiagram(int i, bool topographic, double left, double top, double width, double height,
                 const std::string& separator) const {
    const ProtocolRecord& record = records_.at(i);
    phasor_diagram::Content content{.connection = record.connection};
    if (!record.power_on) {
      content.kind = phasor_diagram::Content::Kind::kSourceOff;
    } else if (const Recalculation again = RunState(StateOf(record)); again.succeeded()) {
      content.kind = phasor_diagram::Content::Kind::kPhasors;
      content.phasors = again.phasors;
    }
    return DiagramValue(content, topographic, {left, top, width, height}, separator);
  }

  // The load characteristic of both connections, direct first
  // (LoadCharacteristics): [{U1, measured: [[Rн, U2, I2, I1, η or null], …],
  // fromTests, fromElements: {points: [[Rн, U2, I2, I1, η], …] or null, reason}}, …];
  // the measured points alone under the student's own calculation.
  val loadCharacteristic(bool hidden) const {
    const Derivation d = Derive(records_, signs_);
    const auto both = students()
                          ? StudentsLoadCharacteristics(records_, d)
                          : LoadCharacteristics(records_, d, hidden ? ElementColumns::kHidden : ElementColumns::kShown);
    const auto curve = [](const LoadCurve& c) {
      val v = val::object();
      v.set("reason", c.points.reason);
      if (!c.points.known()) {
        v.set("points", val::null());
        return v;
      }
      val points = val::array();
      for (const PredictedLoadPoint& p : *c.points.value)
        points.call<void>("push", val::array(std::vector<double>{p.rheostat, p.U2, p.I2, p.I1, p.efficiency}));
      v.set("points", points);
      return v;
    };
    val sides = val::array();
    for (const LoadCharacteristic& side : both) {
      val v = val::object();
      v.set("U1", side.U1);
      val measured = val::array();
      for (const MeasuredLoadPoint& p : side.measured) {
        val point = val::array(std::vector<double>{static_cast<double>(p.rheostat), p.U2, p.I2, p.I1});
        point.call<void>("push", p.efficiency.known() ? val(*p.efficiency.value) : val::null());
        measured.call<void>("push", point);
      }
      v.set("measured", measured);
      v.set("fromTests", curve(side.from_tests));
      v.set("fromElements", curve(side.from_elements));
      sides.call<void>("push", v);
    }
    return sides;
  }

 private:
  static std::vector<MeasurementColumn> Columns(bool hidden) {
    std::vector<MeasurementColumn> columns;
    for (int c = 0; c < kMeasurementColumnCount; ++c) {
      const auto column = static_cast<MeasurementColumn>(c);
      if (!hidden || !IsElementColumn(column)) columns.push_back(column);
    }
    return columns;
  }

  // `numbers`: undefined for the server's own numbering, 1 onwards, under
  // rows_only; else each row's as numbers() gave them.
  std::string Restore(const std::string& text, bool rows_only, val numbers) {
    try {
      ProtocolDocument document = ReadProtocolDocument(text);
      header_ = std::move(document.header);
      records_ = std::move(document.records);
      signs_ = document.signs;
      numbers_.assign(records_.size(), 0);
      if (rows_only && numbers.isUndefined()) {
        for (std::size_t i = 0; i < numbers_.size(); ++i) numbers_[i] = static_cast<std::int64_t>(i) + 1;
      } else if (rows_only && val::global("Array").call<bool>("isArray", numbers) &&
                 numbers["length"].as<unsigned>() == records_.size()) {
        for (std::size_t i = 0; i < numbers_.size(); ++i) {
          const val n = numbers[static_cast<unsigned>(i)];
          numbers_[i] = n.isNumber() && n.as<double>() >= 1 && n.as<double>() < 1e15
                            ? static_cast<std::int64_t>(n.as<double>())
                            : 0;
        }
      }
      if (!rows_only) {
        calculation_ = std::move(document.calculation);
        KeepPolicy(calculation_);
        calculation_problem_ = std::move(document.calculation_problem);
      }
      undo_.clear();
      redo_.clear();
      return "";
    } catch (const ProtocolFileError& fault) {
      return fault.what();
    }
  }

  // Who computes: the variant's, which calculation_ then carries; without
  // one the program.
  ResultsPolicy InForce() const { return variant_policy_ ? calculation_.results : ResultsPolicy::kShown; }
  bool students() const { return InForce() != ResultsPolicy::kShown; }
  void KeepPolicy(StudentCalculation& calculation) const {
    if (!variant_policy_) return;
    calculation.results = variant_policy_->results;
    calculation.tolerance = variant_policy_->tolerance;
  }

  // One change, with what it takes to make it and to take it back.
  struct Step {
    enum Kind { kInsert, kRemove, kNote, kHeader, kSigns, kReplace, kCell } kind;
    std::string name;
    // kInsert, kRemove: the rows by their index before the removal (after
    // the insertion), ascending, each with its server's number; kNote: the
    // row with its other note.
    struct Row {
      std::size_t index;
      ProtocolRecord record;
      std::int64_t number = 0;
    };
    std::vector<Row> rows;
    ProtocolHeader header;              // kHeader: the other header
    HandSigns signs{};                  // kSigns: the other signs
    ProtocolDocument document;          // kReplace: the other protocol
    std::vector<std::int64_t> numbers;  // kReplace: its rows' numbers
    // kCell: the cell, its other text ("" for none), and whether the last
    // check marked that text.
    std::string cell, text;
    bool checked = false;
  };

  void SetHeader(ProtocolHeader header) {
    if (header == header_) return;
    Step step{.kind = Step::kHeader, .name = Translated("ProtocolBook", "заголовок протокола")};
    step.header = std::move(header);
    Apply(std::move(step));
  }
  // The rows that come are the student's own.
  void ReplaceBy(ProtocolDocument document, std::string name) {
    Step step{.kind = Step::kReplace, .name = std::move(name)};
    step.numbers.assign(document.records.size(), 0);
    step.document = std::move(document);
    Apply(std::move(step));
  }

  void Apply(Step step) {
    Reapply(step);
    undo_.push_back(std::move(step));
    redo_.clear();
  }
  bool Move(std::vector<Step>& from, std::vector<Step>& to, void (WebProtocol::*run)(Step&)) {
    if (from.empty()) return false;
    Step step = std::move(from.back());
    from.pop_back();
    (this->*run)(step);
    note_moved_ = step.kind == Step::kNote ? static_cast<int>(step.rows[0].index) : -1;
    to.push_back(std::move(step));
    return true;
  }
  // Makes the change; the swaps leave in the step what undoes it.
  void Reapply(Step& step) {
    switch (step.kind) {
      case Step::kInsert:
        Insert(step);
        break;
      case Step::kRemove:
        Erase(step);
        break;
      default:
        Swap(step);
    }
  }
  void Unapply(Step& step) {
    switch (step.kind) {
      case Step::kInsert:
        Erase(step);
        break;
      case Step::kRemove:
        Insert(step);
        break;
      default:
        Swap(step);
    }
  }
  // The step's rows into their places, each with its number; out again.
  void Insert(const Step& step) {
    for (const Step::Row& row : step.rows) {
      records_.insert(records_.begin() + row.index, row.record);
      numbers_.insert(numbers_.begin() + row.index, row.number);
    }
  }
  void Erase(const Step& step) {
    for (auto row = step.rows.rbegin(); row != step.rows.rend(); ++row) {
      records_.erase(records_.begin() + row->index);
      numbers_.erase(numbers_.begin() + row->index);
    }
  }
  void Swap(Step& step) {
    switch (step.kind) {
      case Step::kNote:
        std::swap(records_[step.rows[0].index].note, step.rows[0].record.note);
        break;
      case Step::kHeader:
        std::swap(header_, step.header);
        break;
      case Step::kSigns:
        std::swap(signs_, step.signs);
        break;
      case Step::kReplace:
        std::swap(header_, step.document.header);
        std::swap(records_, step.document.records);
        std::swap(numbers_, step.numbers);
        std::swap(signs_, step.document.signs);
        std::swap(calculation_, step.document.calculation);
        KeepPolicy(calculation_);
        break;
      case Step::kCell: {
        const auto found = calculation_.texts.find(step.cell);
        std::string text = found == calculation_.texts.end() ? std::string() : found->second;
        const bool checked = calculation_.checked.contains(step.cell);
        if (step.text.empty()) {
          calculation_.texts.erase(step.cell);
        } else {
          calculation_.texts[step.cell] = step.text;
        }
        if (step.checked) {
          calculation_.checked.insert(step.cell);
        } else {
          calculation_.checked.erase(step.cell);
        }
        step.text = std::move(text);
        step.checked = checked;
        break;
      }
      default:
        break;
    }
  }

  ProtocolHeader header_;
  std::vector<ProtocolRecord> records_;
  std::vector<std::int64_t> numbers_;  // the server's number of each row, 0 for the student's own
  HandSigns signs_{};
  StudentCalculation calculation_{};
  std::optional<WebBench::VariantPolicy> variant_policy_;  // the variant's, when one is in force
  std::string calculation_problem_;                        // of the file read or restored last
  std::vector<Step> undo_, redo_;
  int note_moved_ = -1;
  // Table 5, the rows of checks unchanged since derivedChanges made the
  // last one taken from it: a record at 10,000 rows formats its own row,
  // not the 2,000 under load.
  TextTable LoadTable(const Derivation& d, char separator) {
    TextTable table = LoadCheckTableHead();
    const std::string note = LoadCheckNote(d);
    const TextTable* before = shown_tables_.size() == 5 && !shown_checks_.empty() ? &shown_tables_[4].table : nullptr;
    const bool reuse = before != nullptr && separator == shown_separator_ && before->title == table.title &&
                       before->header == table.header && before->rows.size() == shown_checks_.size();
    table.rows.reserve(d.load_checks.size());
    for (std::size_t i = 0; i < d.load_checks.size(); ++i) {
      const LoadCheck& c = d.load_checks[i];
      // The note is in the test's cell, so a changed one makes every row again.
      if (reuse && i < shown_checks_.size() && SameCheck(c, shown_checks_[i]) && note == shown_note_)
        table.rows.push_back(before->rows[i]);
      else
        table.rows.push_back(LoadCheckRow(c, note, separator));
    }
    shown_note_ = note;
    return table;
  }

  // What derivedChanges sent last.
  bool shown_hidden_ = false;
  std::vector<std::string> shown_marks_;
  std::vector<ShownTable> shown_tables_;
  std::vector<LoadCheck> shown_checks_;  // table 5's rows' checks, when it is the program's
  char shown_separator_ = '.';
  std::string shown_note_;
};

// Places the diagram's labels where the desktop's painter would
// (phasor_diagram::Labels): bounds and the arrows' lines in, a rectangle out.
class DiagramLabels {
 public:
  DiagramLabels(double left, double top, double width, double height, val lines)
      : labels_({left, top, width, height}, Segments(lines)) {}
  void reserve(double left, double top, double width, double height) { labels_.Reserve({left, top, width, height}); }
  val place(double width, double height, double x, double y, double angle) {
    const phasor_diagram::Rect r = labels_.Place({width, height}, {x, y}, angle);
    return val::array(std::vector<double>{r.left, r.top, r.width, r.height});
  }

 private:
  static std::vector<phasor_diagram::Segment> Segments(val lines) {
    std::vector<phasor_diagram::Segment> segments;
    const auto count = lines["length"].as<unsigned>();
    for (unsigned i = 0; i < count; ++i) {
      val l = lines[i];
      segments.push_back({{l[0].as<double>(), l[1].as<double>()}, {l[2].as<double>(), l[3].as<double>()}});
    }
    return segments;
  }
  phasor_diagram::Labels labels_;
};

// A chart's numbers and steps, as the desktop's charts write and choose them.
std::string ChartNumber(double value, const std::string& separator) {
  return FormatNumber(value, SeparatorOf(separator));
}
double ChartStep(double value) { return static_cast<double>(phasor_diagram::ScaleStepAtLeast(value)); }

}  // namespace
}  // namespace twoport

EMSCRIPTEN_BINDINGS(twoport_bench) {
  using namespace emscripten;
  using twoport::WebBench;
  using twoport::WebProtocol;
  function("useTranslations", &twoport::UseTranslations);
  // The sliders' range, defined once in C++, for the page's sliders.
  constant("maxSliderPosition", static_cast<double>(twoport::kMaxSliderPosition));
  class_<WebBench>("WebBench")
      .constructor<std::string>()
      .function("setSeparator", &WebBench::setSeparator)
      .function("field", &WebBench::field)
      .function("setField", &WebBench::setField)
      .function("setChecked", &WebBench::setChecked)
      .function("setPosition", &WebBench::setPosition)
      .function("position", &WebBench::position)
      .function("press", &WebBench::press)
      .function("phasors", &WebBench::phasors)
      .function("diagram", &WebBench::diagram)
      .function("hidden", &WebBench::hidden)
      .function("readVariant", &WebBench::readVariant)
      .function("applyVariant", &WebBench::applyVariant);
  function("chartNumber", &twoport::ChartNumber);
  function("chartStep", &twoport::ChartStep);
  class_<twoport::DiagramLabels>("DiagramLabels")
      .constructor<double, double, double, double, val>()
      .function("reserve", &twoport::DiagramLabels::reserve)
      .function("place", &twoport::DiagramLabels::place);
  class_<WebProtocol>("WebProtocol")
      .constructor<>()
      .function("record", &WebProtocol::record)
      .function("size", &WebProtocol::size)
      .function("rowsRecordedOtherwise", &WebProtocol::rowsRecordedOtherwise)
      .function("remove", &WebProtocol::remove)
      .function("clear", &WebProtocol::clear)
      .function("setNote", &WebProtocol::setNote)
      .function("measurementHeader", &WebProtocol::measurementHeader)
      .function("measurementRow", &WebProtocol::measurementRow)
      .function("note", &WebProtocol::note)
      .function("file", &WebProtocol::file)
      .function("rowLine", &WebProtocol::rowLine)
      .function("fileTail", &WebProtocol::fileTail)
      .function("read", &WebProtocol::read)
      .function("restore", &WebProtocol::restore)
      .function("restoreRows", &WebProtocol::restoreRows)
      .function("restoreNumbered", &WebProtocol::restoreNumbered)
      .function("number", &WebProtocol::number)
      .function("rowOfNumber", &WebProtocol::rowOfNumber)
      .function("serverRows", &WebProtocol::serverRows)
      .function("numbers", &WebProtocol::numbers)
      .function("takeRecorded", &WebProtocol::takeRecorded)
      .function("noteMoved", &WebProtocol::noteMoved)
      .function("recordedSeparator", &WebProtocol::recordedSeparator)
      .function("derivedChanges", &WebProtocol::derivedChanges)
      .function("loadCharacteristic", &WebProtocol::loadCharacteristic)
      .function("reportDiagrams", &WebProtocol::reportDiagrams)
      .function("rowDiagram", &WebProtocol::rowDiagram)
      .function("header", &WebProtocol::header)
      .function("setHeader", &WebProtocol::setHeader)
      .function("useVariant", &WebProtocol::useVariant)
      .function("setSign", &WebProtocol::setSign)
      .function("sign", &WebProtocol::sign)
      .function("undo", &WebProtocol::undo)
      .function("redo", &WebProtocol::redo)
      .function("undoName", &WebProtocol::undoName)
      .function("redoName", &WebProtocol::redoName)
      .function("results", &WebProtocol::results)
      .function("useResults", &WebProtocol::useResults)
      .function("setCellText", &WebProtocol::setCellText)
      .function("checkCalculation", &WebProtocol::checkCalculation)
      .function("calculation", &WebProtocol::calculation)
      .function("takeCalculation", &WebProtocol::takeCalculation)
      .function("calculationNote", &WebProtocol::calculationNote)
      .function("calculationProblem", &WebProtocol::calculationProblem);
}
