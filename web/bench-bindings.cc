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
#include <optional>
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
#include "exercise/variant-file.h"
#include "version.h"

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
    bench_.bench().UseSeparator(SeparatorOf(separator));
    bench_.field_text = InitialFieldTexts(SeparatorOf(separator));
  }

  void setSeparator(const std::string& separator) {
    bench_.bench().UseSeparator(SeparatorOf(separator));
    if (hidden_) bench_.field_text = FieldTextsOf(*hidden_, SeparatorOf(separator));
  }
  std::string field(int i) const { return bench_.field_text.at(i); }
  // A hidden variant's values stay what the file gave, whatever the page shows.
  void setField(int i, const std::string& text) {
    if (!hidden_) bench_.field_text.at(i) = text;
  }
  bool hidden() const { return hidden_.has_value(); }

  // Reads a variant file; the fields take its values under `separator`,
  // kept here alone when the variant is hidden. Gives {error: ""} and the
  // variant (student, group, variant, hidden, fields: the texts to show,
  // none for a hidden one), or {error: the box's text, naming the file and
  // the line}, and nothing changes.
  val openVariant(const std::string& text, const std::string& file_name, const std::string& separator) {
    val result = val::object();
    StudentVariant variant;
    try {
      variant = ReadVariant(text, file_name);
    } catch (const VariantFileError& fault) {
      result.set("error", ErrorBoxText(fault));
      return result;
    }
    const auto texts = FieldTextsOf(variant, SeparatorOf(separator));
    bench_.field_text = texts;
    if (variant.hidden) {
      hidden_ = variant;
    } else {
      hidden_.reset();
    }
    result.set("error", std::string());
    result.set("student", variant.student);
    result.set("group", variant.group);
    result.set("variant", std::to_string(variant.number));
    result.set("hidden", variant.hidden);
    result.set("fields", variant.hidden ? val::array() : Strings(texts));
    return result;
  }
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

  const MemoryBench& bench() const { return bench_; }

 private:
  MemoryBench bench_;
  std::optional<StudentVariant> hidden_;  // the variant whose values the page does not show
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
  // not: "nothing", "source-off", "zero-voltage", "full", or
  // "failed" (the page words it).
  std::string record(const WebBench& web) {
    const MemoryBench& bench = web.bench();
    const Recalculation* last = bench.recalculated() ? &bench.last_recalculation() : nullptr;
    if (const auto refusal = RecordRefusalOf(last, records_.size())) {
      switch (*refusal) {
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
    }
    records_.push_back(RecordOf(*last));
    return "";
  }

  int size() const { return static_cast<int>(records_.size()); }
  void remove(int row) {
    if (row >= 0 && row < size()) records_.erase(records_.begin() + row);
  }
  // A new protocol: no rows, the header as it was.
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

  // The header's values by kProtocolHeaderKeys: {student, group, variant, date, program}.
  val header() const {
    val v = val::object();
    const auto values = header_.Values();
    for (std::size_t k = 0; k < kProtocolHeaderKeys.size(); ++k) v.set(std::string(kProtocolHeaderKeys[k]), *values[k]);
    return v;
  }
  void setHeader(const std::string& key, const std::string& value) {
    std::string* const members[] = {&header_.student, &header_.group, &header_.variant, &header_.date,
                                    &header_.program};  // in kProtocolHeaderKeys order
    static_assert(std::size(members) == kProtocolHeaderKeys.size());
    for (std::size_t k = 0; k < kProtocolHeaderKeys.size(); ++k) {
      if (kProtocolHeaderKeys[k] == key) *members[k] = value;
    }
  }
  // A variant's student, group and number, the date of the work and this
  // program, as the window's header takes them.
  void useVariant(const std::string& student, const std::string& group, const std::string& variant,
                  const std::string& date) {
    header_ = {.student = student,
               .group = group,
               .variant = variant,
               .date = date,
               .program = std::string("twoport-bench ") + kVersion};
  }

  std::string file() const { return WriteProtocol(header_, records_); }

  // Replaces the header and the rows by a file's: "" when read, else the
  // reader's message naming the line; the protocol stays as it was then.
  std::string read(const std::string& text) {
    try {
      ProtocolDocument document = ReadProtocolDocument(text);
      header_ = std::move(document.header);
      records_ = std::move(document.records);
      return "";
    } catch (const ProtocolFileError& fault) {
      return fault.what();
    }
  }

  // The derivation: the row marks and the tables (the check under table 2), without what comes
  // from the element values for a hidden variant.
  val derived(bool hidden) const {
    const ElementColumns elements = hidden ? ElementColumns::kHidden : ElementColumns::kShown;
    const Derivation d = Derive(records_);
    val v = val::object();
    val marks = val::array();
    for (const RowUse& use : d.rows) marks.call<void>("push", use.mark);
    v.set("marks", marks);
    val tables = val::array();
    tables.call<void>("push", CellsOf(InputImpedanceTable(d, d.separator)));
    tables.call<void>("push", CellsOf(ImpedanceCheckTable(d, d.separator)));
    tables.call<void>("push", CellsOf(CoefficientTable(d, d.separator, elements)));
    tables.call<void>("push", CellsOf(DerivedParameterTable(d, d.separator, elements)));
    tables.call<void>("push", CellsOf(LoadCheckTable(d, d.separator)));
    v.set("tables", tables);
    return v;
  }

 private:
  ProtocolHeader header_;
  std::vector<ProtocolRecord> records_;
};

}  // namespace
}  // namespace twoport

EMSCRIPTEN_BINDINGS(twoport_bench) {
  using namespace emscripten;
  using twoport::WebBench;
  using twoport::WebProtocol;
  function("useTranslations", &twoport::UseTranslations);
  // The limits the page words its refusals with, defined once in C++.
  constant("maxProtocolRows", static_cast<double>(twoport::kMaxProtocolRows));
  constant("maxFieldCharacters", static_cast<double>(twoport::kMaxFieldCharacters));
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
      .function("hidden", &WebBench::hidden)
      .function("openVariant", &WebBench::openVariant);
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
      .function("derived", &WebProtocol::derived)
      .function("header", &WebProtocol::header)
      .function("setHeader", &WebProtocol::setHeader)
      .function("useVariant", &WebProtocol::useVariant);
}
