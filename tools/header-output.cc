/*
 * Prints a protocol's header values and the hand-set signs of φ in three formats: labelled text,
 * CSV lines and a JSON object. The functions walk parallel arrays by one index k, so a value, its
 * key and its readable name must keep the same order; the signs do the same with kFourTests and
 * kHandSignKeys. Text and CSV skip what is absent and may return an empty string, while JSON keeps
 * a member for each slot.
 */
#include "tools/header-output.h"

#include "bench/translation.h"
#include "exercise/protocol-file.h"
#include "exercise/row-selection.h"
#include "tools/readings-output.h"

namespace twoport {

namespace {

// The names a person reads, in kProtocolHeaderKeys order.
constexpr std::array<const char*, kProtocolHeaderKeys.size()> kHeaderNames = {
    TWOPORT_TRANSLATABLE("twoport::Readings", "Студент"), TWOPORT_TRANSLATABLE("twoport::Readings", "Группа"),
    TWOPORT_TRANSLATABLE("twoport::Readings", "Вариант"), TWOPORT_TRANSLATABLE("twoport::Readings", "Дата работы"),
    TWOPORT_TRANSLATABLE("twoport::Readings", "Программа")};

}  // namespace

std::string HeaderText(const ProtocolHeader& header) {
  std::string text;
  const auto values = header.Values();
  // Escaping keeps a value with a line break in it on its own line, so that it cannot pass for
  // another labelled line.
  for (std::size_t k = 0; k < values.size(); ++k)
    if (!values[k]->empty())
      text += Translated("twoport::Readings", kHeaderNames[k]) + ": " + EscapedControls(*values[k]) + "\n";
  return text;
}

std::string HeaderCsv(const ProtocolHeader& header) {
  std::string csv;
  const auto values = header.Values();
  for (std::size_t k = 0; k < values.size(); ++k)
    if (!values[k]->empty()) csv += std::string(kProtocolHeaderKeys[k]) + "," + CsvField(*values[k]) + "\r\n";
  return csv;
}

std::string HeaderJson(const ProtocolHeader& header) {
  std::string json = "{";
  const auto values = header.Values();
  // The separator goes before each member but the first: k = 0 adds none, and the object has no
  // trailing comma.
  for (std::size_t k = 0; k < values.size(); ++k)
    json += (k ? ", " : "") + JsonString(std::string(kProtocolHeaderKeys[k])) + ": " + JsonString(*values[k]);
  return json + "}";
}

std::string HandSignsText(const HandSigns& signs) {
  std::string text;
  for (std::size_t k = 0; k < signs.size(); ++k)
    if (signs[k])
      text += Substituted(Translated("twoport::Readings", "Знак φ %1 задан вручную: %2"),
                          {TestKindText(kFourTests[k]), *signs[k] == Reactance::kInductive ? "L" : "C"}) +
              "\n";
  return text;
}

std::string HandSignsCsv(const HandSigns& signs) {
  std::string csv;
  // An unset sign leaves no line; a set one other than kInductive is written as kCapacitiveValue.
  for (std::size_t k = 0; k < signs.size(); ++k)
    if (signs[k])
      csv += std::string(kHandSignKeys[k]) + "," +
             std::string(*signs[k] == Reactance::kInductive ? kInductiveValue : kCapacitiveValue) + "\r\n";
  return csv;
}

std::string HandSignsJson(const HandSigns& signs) {
  std::string json = "{";
  for (std::size_t k = 0; k < signs.size(); ++k) {
    json += (k ? ", " : "") + JsonString(std::string(TestKindName(kFourTests[k]))) + ": ";
    // An unset sign becomes a bare null and not a string, so a reader can tell it from a chosen
    // value.
    json += signs[k] ? JsonString(std::string(*signs[k] == Reactance::kInductive ? kInductiveValue : kCapacitiveValue))
                     : std::string("null");
  }
  return json + "}";
}

}  // namespace twoport
