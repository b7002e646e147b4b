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

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/error-hint.h"
#include "bench/errors.h"
#include "bench/memory-bench.h"
#include "bench/translation.h"
#include "exercise/derivation.h"
#include "exercise/protocol-file.h"
#include "exercise/protocol-record.h"

namespace twoport {
namespace {

using emscripten::val;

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

class WebBench {
 public:
  explicit WebBench(const std::string& separator) {
    bench_.UseSeparator(SeparatorOf(separator));
    bench_.field_text = InitialFieldTexts(SeparatorOf(separator));
  }

  void setSeparator(const std::string& separator) { bench_.UseSeparator(SeparatorOf(separator)); }
  std::string field(int i) const { return bench_.field_text.at(i); }
  void setField(int i, const std::string& text) { bench_.field_text.at(i) = text; }
  void setChecked(int i, bool checked) { bench_.checked.at(i) = checked; }
  void setPosition(int i, int position) { bench_.position.at(i) = position; }
  int position(int i) const { return bench_.position.at(i); }

  // Runs one event handler of the window, as the desktop does: an error
  // stops it and is given back as its box's text and hint.
  val press(const std::string& event) {
    std::string error, hint;
    try {
      if (event == "on") bench_.Button1Click();
      else if (event == "off") bench_.Button2Click();
      else if (event == "c0") bench_.c0checkClick();
      else if (event == "load") bench_.hhcheckClick();
      else if (event == "short") bench_.kzcheckClick();
      else if (event == "reverse") bench_.obratnoecheckClick();
      else if (event == "voltage") bench_.U1trackChange();
      else if (event == "rheostat") bench_.rntrackChange();
    } catch (const Exception& fault) {
      error = ErrorBoxText(fault);
      if (bench_.recalculated() && bench_.last_recalculation().error == error) {
        hint = ErrorHintText(bench_.last_recalculation());
      }
    }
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
        {"U1", &p.U1},   {"I1", &p.I1},   {"Iin", &p.Iin}, {"IC0", &p.IC0},
        {"UR1", &p.UR1}, {"UL1", &p.UL1}, {"UR2", &p.UR2}, {"IR2", &p.IR2},
        {"UC1", &p.UC1}, {"U2", &p.U2},   {"I2", &p.I2}};
    for (const auto& [name, phasor] : named) v.set(name, PhasorValue(*phasor));
    return v;
  }

  const MemoryBench& bench() const { return bench_; }

 private:
  MemoryBench bench_;
};

val CellsOf(const TextTable& table) {
  val v = val::object();
  v.set("title", table.title);
  v.set("header", Strings(table.header));
  val rows = val::array();
  for (const auto& row : table.rows) {
    val cells = val::array();
    for (const TextCell& cell : row) {
      val c = val::object();
      c.set("text", cell.text);
      c.set("reason", cell.reason);
      cells.call<void>("push", c);
    }
    rows.call<void>("push", cells);
  }
  v.set("rows", rows);
  return v;
}

// The measurement protocol: its rows, its file and what is derived from it.
class WebProtocol {
 public:
  // The row of the bench's last recalculation; "" when recorded, else why
  // not: "nothing", "source-off", "full", or "failed" (the page words it).
  std::string record(const WebBench& web) {
    const MemoryBench& bench = web.bench();
    if (!bench.recalculated()) return "nothing";
    const Recalculation& last = bench.last_recalculation();
    if (!last.succeeded()) return "failed";
    if (!last.inputs.power_on) return "source-off";
    if (records_.size() >= kMaxProtocolRows) return "full";
    records_.push_back(RecordOf(last));
    return "";
  }

  int size() const { return static_cast<int>(records_.size()); }
  void remove(int row) {
    if (row >= 0 && row < size()) records_.erase(records_.begin() + row);
  }
  void clear() { records_.clear(); }
  void setNote(int row, const std::string& note) {
    if (row >= 0 && row < size()) records_[row].note = note;
  }

  // One row's texts as the measurement table shows them.
  val row(int i) const {
    const ProtocolRecord& r = records_.at(i);
    val v = val::object();
    v.set("test", TestName(r));
    v.set("connection", ConnectionName(r.connection));
    v.set("c0", r.c0);
    v.set("labels", Strings(r.labels));
    v.set("rn", LoadResistanceText(r));
    v.set("fields", Strings(r.fields));
    v.set("note", r.note);
    return v;
  }

  std::string file() const { return WriteProtocol(records_); }

  // Replaces the rows by a file's: "" when read, else the reader's message
  // naming the line; the rows stay as they were then.
  std::string read(const std::string& text) {
    try {
      records_ = ReadProtocol(text);
      return "";
    } catch (const ProtocolFileError& fault) {
      return fault.what();
    }
  }

  // The derivation: the row marks and the four tables.
  val derived() const {
    const Derivation d = Derive(records_);
    val v = val::object();
    val marks = val::array();
    for (const RowUse& use : d.rows) marks.call<void>("push", use.mark);
    v.set("marks", marks);
    val tables = val::array();
    tables.call<void>("push", CellsOf(InputImpedanceTable(d, d.separator)));
    tables.call<void>("push", CellsOf(CoefficientTable(d, d.separator)));
    tables.call<void>("push", CellsOf(DerivedParameterTable(d, d.separator)));
    tables.call<void>("push", CellsOf(LoadCheckTable(d, d.separator)));
    v.set("tables", tables);
    return v;
  }

 private:
  std::vector<ProtocolRecord> records_;
};

}  // namespace
}  // namespace twoport

EMSCRIPTEN_BINDINGS(twoport_bench) {
  using namespace emscripten;
  using twoport::WebBench;
  using twoport::WebProtocol;
  function("useTranslations", &twoport::UseTranslations);
  class_<WebBench>("WebBench")
      .constructor<std::string>()
      .function("setSeparator", &WebBench::setSeparator)
      .function("field", &WebBench::field)
      .function("setField", &WebBench::setField)
      .function("setChecked", &WebBench::setChecked)
      .function("setPosition", &WebBench::setPosition)
      .function("position", &WebBench::position)
      .function("press", &WebBench::press)
      .function("phasors", &WebBench::phasors);
  class_<WebProtocol>("WebProtocol")
      .constructor<>()
      .function("record", &WebProtocol::record)
      .function("size", &WebProtocol::size)
      .function("remove", &WebProtocol::remove)
      .function("clear", &WebProtocol::clear)
      .function("setNote", &WebProtocol::setNote)
      .function("row", &WebProtocol::row)
      .function("file", &WebProtocol::file)
      .function("read", &WebProtocol::read)
      .function("derived", &WebProtocol::derived);
}
