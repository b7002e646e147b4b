// Shows an error that left an event handler.
//
// The default reporter first makes any widget holding the mouse let go and
// stops a slider drag or held channel click, then shows a modal box owned by
// the active window (the bench window when none is active): the program's
// title, the stop icon, one OK button and ErrorBoxText(error) as plain text,
// since a field text is user input and never markup. When the error stopped
// the bench window's last recalculation, a second line says what to do
// (ui/bench/error-hint.h). A text too long for the screen shows its start and its
// end. It returns when the box is closed and gives the activation back to
// the owner. The hint comes from the bench given to TakeHintsFrom, which
// the reporter observes: the bench window gives its own bench when built.
// When the box belongs to the bench window and the error came from a field
// ("Поле R1: …", a zero C1), the focus goes to that field.
//
//   EZeroDivide -> box "Floating point division by zero."
//                  and "Ёмкость C1 равна нулю: задайте C1 больше нуля."
//   EConvertError for "<b>1</b>" -> box "'<b>1</b>' is not a valid floating point value."
#pragma once

#include <functional>

namespace twoport {

class Bench;
class Exception;

using ErrorReporter = std::function<void(const Exception&)>;

void ReportError(const Exception& error);

// Puts `reporter` in place of the current one and returns that. An empty
// reporter brings back the default.
ErrorReporter SetErrorReporter(ErrorReporter reporter);

// The default reporter.
void ShowErrorBox(const Exception& error);

// From now on the box's hint is that of `bench`'s last recalculation when
// that is the one the error stopped; until `bench` goes, or another is given.
void TakeHintsFrom(Bench& bench);

}  // namespace twoport
