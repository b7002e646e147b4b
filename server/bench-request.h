// One recalculation asked of the server: the bench's controls as the page
// has them, run on the model exactly as the desktop runs its window's
// handler, and the texts the window would show.
//
//   {"fields": ["26", "0,2", "44", "90"], "switches": [false, true, false, false],
//    "sliders": [100, 100], "power": "on", "separator": ","}
//     -> labels "100", "1,21", "35,86", "0,36", "83,71", written 5, lamps [true, false], error "", hint ""
//   {"fields": ["abc", …], …, "power": "on"}
//     -> written 0, error "…", hint "Поле R1: введите число, например 0,2."
// The switches are in the model's Switch order (short circuit, load, C0,
// reverse), the sliders voltage then rheostat (0..180); "power" is "on" or
// "off" for the button last pressed, null before either.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/memory-bench.h"
#include "bench/recalculation.h"

namespace twoport::server {

// A request that is not a bench's state; what() says which member and why.
class BadRequest : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Power { kNotPressed, kOn, kOff };

struct BenchRequest {
  BenchState state;
  Power power = Power::kNotPressed;
};

// Throws BadRequest.
BenchRequest ParseBenchRequest(const nlohmann::json& body);

struct BenchAnswer {
  std::array<std::string, kReadingCount> labels;  // the first `written` are new; the rest keep what they showed
  std::size_t written = 0;
  std::array<bool, 2> lamps{};                 // green, red, as the window shows them
  std::string error, hint;                     // the error box's text and its hint; "" on success
  std::optional<Recalculation> recalculation;  // none before a button was pressed and nothing dispatched
};

// `fields`, when given, replaces the request's texts: a hidden variant's
// values, which the page never has.
BenchAnswer RunBenchRequest(const BenchRequest& request,
                            const std::optional<std::array<std::string, kFieldCount>>& fields);

// {"labels": […], "written": n, "lamps": [g, r], "error": "", "hint": ""}
nlohmann::json AnswerJson(const BenchAnswer& answer);

}  // namespace twoport::server
