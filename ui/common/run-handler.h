// Runs the windows' event handlers.
//
// This is the one place that catches what leaves a handler: an error of the
// bench goes to ReportError and the event is over. Anything else is a bug;
// as the function is noexcept it ends the program here instead of unwinding
// through Qt's signal and event machinery.
//
//   RunHandler([&] { window.Button1Click(); });  // a bad field -> error box
#pragma once

#include <functional>

namespace twoport {

void RunHandler(const std::function<void()>& handler) noexcept;

}  // namespace twoport
