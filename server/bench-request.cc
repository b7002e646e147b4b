/*
 * Runs one bench event for a request. ParseBenchRequest checks the JSON member by member and
 * throws BadRequest at the first that does not fit; RunBenchRequest builds a bench from the
 * resulting state, replays the event and gathers texts, lamps and error; AnswerJson puts these
 * into the reply. A fault of the model is thus part of a normal answer, while a malformed request
 * leaves as an exception.
 */
#include "server/bench-request.h"

#include "bench/circuit-constants.h"
#include "bench/error-hint.h"
#include "bench/errors.h"
#include "bench/translation.h"

namespace twoport::server {

using nlohmann::json;

namespace {

// Returns a reference into `object`, valid only while that lives. A `size` of 0 means the size is
// not checked.
const json& Member(const json& object, const char* name, json::value_t type, std::size_t size = 0) {
  const auto found = object.find(name);
  if (found == object.end())
    throw BadRequest(Substituted(Translated("twoport::ClassServer", "state: нет «%1»"), {name}));
  // The JSON library gives a non-negative integer read from text the type number_unsigned, so
  // comparing with number_integer alone would refuse it.
  const bool right = found->type() == type || (type == json::value_t::number_integer && found->is_number_integer());
  if (!right || (size && found->size() != size))
    throw BadRequest(Substituted(Translated("twoport::ClassServer", "state: «%1» не того вида"), {name}));
  return *found;
}

}  // namespace

BenchRequest ParseBenchRequest(const json& body) {
  if (!body.is_object()) throw BadRequest(Translated("twoport::ClassServer", "state: не объект"));
  BenchRequest request;
  BenchState& state = request.state;
  const json& fields = Member(body, "fields", json::value_t::array, kFieldCount);
  for (std::size_t f = 0; f < kFieldCount; ++f) {
    if (!fields[f].is_string()) throw BadRequest(Translated("twoport::ClassServer", "state: поле — не текст"));
    // A text longer than a field holds is refused by the bench itself, as on
    // the desktop (kMaxFieldCharacters); the body's limit bounds the request.
    state.fields[static_cast<Field>(f)] = fields[f].get<std::string>();
  }
  const json& switches = Member(body, "switches", json::value_t::array, kSwitchCount);
  for (const json& s : switches)
    if (!s.is_boolean())
      throw BadRequest(Translated("twoport::ClassServer", "state: переключатель — не true и не false"));
  // get<bool>() throws the library's own exception on another type, so the loop above checks every
  // switch first.
  state.short_circuit = switches[Index(Switch::kShortCircuit)].get<bool>();
  state.load = switches[Index(Switch::kLoad)].get<bool>();
  state.c0 = switches[Index(Switch::kC0)].get<bool>();
  state.reverse = switches[Index(Switch::kReverse)].get<bool>();
  const json& sliders = Member(body, "sliders", json::value_t::array, kSliderCount);
  std::array<std::int32_t, kSliderCount> positions{};
  for (std::size_t i = 0; i < kSliderCount; ++i) {
    if (!sliders[i].is_number_integer())
      throw BadRequest(Translated("twoport::ClassServer", "state: движок — не целое число"));
    const auto p = sliders[i].get<std::int64_t>();
    // The range is checked in 64 bits, before the narrowing: 4294967396 cast to 32 bits first
    // would become 100 and pass as a valid position.
    if (p < 0 || p > kMaxSliderPosition)
      throw BadRequest(Translated("twoport::ClassServer", "state: движок вне своего диапазона"));
    positions[i] = static_cast<std::int32_t>(p);
  }
  state.voltage = positions[Index(Slider::kVoltage)];
  state.rheostat = positions[Index(Slider::kRheostat)];
  const auto power = body.find("power");
  // An absent "power" and a null one mean the same; any other value that is neither word, a number
  // or a boolean included, is refused below.
  if (power == body.end() || power->is_null()) {
    request.power = Power::kNotPressed;
  } else if (*power == "on") {
    request.power = Power::kOn;
  } else if (*power == "off") {
    request.power = Power::kOff;
  } else {
    throw BadRequest(Translated("twoport::ClassServer", "state: «power» — не «on», не «off» и не null"));
  }
  const auto separator = body.find("separator");
  if (separator == body.end() || !separator->is_string() || (*separator != "," && *separator != "."))
    throw BadRequest(Translated("twoport::ClassServer", "state: «separator» — не «,» и не «.»"));
  // The check above leaves only a one-character string, so the first character is the whole
  // separator.
  state.separator = separator->get<std::string>()[0];
  return request;
}

BenchAnswer RunBenchRequest(const BenchRequest& request,
                            const std::optional<std::array<std::string, kFieldCount>>& fields) {
  // A copy, so that the replaced fields do not get into the caller's request.
  BenchState state = request.state;
  if (fields) {
    for (std::size_t f = 0; f < kFieldCount; ++f) state.fields[static_cast<Field>(f)] = (*fields)[f];
  }
  MemoryBench bench(state);
  BenchAnswer answer;
  // The bench keeps nothing but the power flag between events, so a fresh
  // one with these controls and the last button pressed again is the
  // desktop's bench after any event.
  try {
    switch (request.power) {
      case Power::kOn:
        bench.Button1Click();
        break;
      case Power::kOff:
        bench.Button2Click();
        break;
      case Power::kNotPressed:
        // With no button pressed yet, the event replayed is the C0 switch's handler.
        bench.c0checkClick();
        break;
    }
  } catch (const Exception& fault) {
    answer.error = ErrorBoxText(fault);
    // The hint is made from the last recalculation, so it is given only when that one's error is
    // the text just caught; a fault from elsewhere goes out without a hint.
    if (bench.recalculated() && bench.last_recalculation().error == answer.error)
      answer.hint = ErrorHintText(bench.last_recalculation());
  }
  // Done after the catch, so a recalculation that failed partway still reports how many labels it
  // wrote.
  if (bench.recalculated()) {
    answer.recalculation = bench.last_recalculation();
    answer.written = answer.recalculation->labels_written;
  }
  answer.labels = bench.text;
  answer.lamps = {bench.lamp_visible[Index(Lamp::kOn)], bench.lamp_visible[Index(Lamp::kOff)]};
  return answer;
}

json AnswerJson(const BenchAnswer& answer) {
  json labels = json::array();
  // Labels past `written` go out as null, not as old text: with written 2, the first two are texts
  // and the rest null.
  for (std::size_t i = 0; i < kReadingCount; ++i)
    labels.push_back(i < answer.written ? json(answer.labels[i]) : json());
  // The library reads a braced list as an object only if each element is a pair starting with a
  // string; the two lamps are booleans, so they become an array.
  return {{"labels", labels},
          {"written", answer.written},
          {"lamps", {answer.lamps[0], answer.lamps[1]}},
          {"error", answer.error},
          {"hint", answer.hint}};
}

}  // namespace twoport::server
