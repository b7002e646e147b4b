// Binds a menu command that opens a modal window, so that it runs after the
// trigger has returned.
//
// A modal window runs an event loop of its own; run from the trigger, that
// loop would hold up whoever triggered the command until the window closed:
// an assistive tool's action call would get its reply only then. Posted to
// the action instead, the command starts from the event loop a moment later.
//
//   BindDeferred(save_as, [this] { SaveAs(); });
//   save_as->trigger();   // returns at once; the file dialog opens next
//
// A test runs the posted command at once, nothing else with it, by
// QCoreApplication::sendPostedEvents(action, QEvent::MetaCall).
#pragma once

#include <functional>

class QAction;

void BindDeferred(QAction* action, std::function<void()> command);
