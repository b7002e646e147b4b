// Shows an error that left an event handler.
//
// ReportError hands the error to the current reporter. Until a window
// installs a default of its own (the bench window's box with its hint,
// ui/bench/bench-error-box.h), the default is ShowErrorBox with no hint.
//
// ShowErrorBox first makes any widget holding the mouse let go, then shows a
// modal box owned by the active window (`fallback_owner` when none is
// active): the program's title, the stop icon, one OK button and
// ErrorBoxText(error) as plain text, since a field text is user input and
// never markup, with `hint` as a second line. A text too long for the screen
// shows its start and its end. It returns when the box is closed, gives the
// activation back to the owner and returns that owner (null when there was
// none, or it has gone).
//
//   EZeroDivide -> box "Floating point division by zero."
//   EConvertError for "<b>1</b>" -> box "'<b>1</b>' is not a valid floating point value."
#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace twoport {

class Exception;

using ErrorReporter = std::function<void(const Exception&)>;

void ReportError(const Exception& error);

// Puts `reporter` in place of the current one and returns that: empty
// while the default was in force. An empty reporter brings back the default.
ErrorReporter SetErrorReporter(ErrorReporter reporter);

// The default from now on; an empty `reporter`, the plain box.
void SetDefaultErrorReporter(ErrorReporter reporter);

QWidget* ShowErrorBox(const Exception& error, const QString& hint = {}, QWidget* fallback_owner = nullptr);

}  // namespace twoport
