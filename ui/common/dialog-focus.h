// The keyboard comes back after a dialog.
//
// Without a window manager, and under some, no window is active once a
// dialog has gone: Tab reaches nothing and a screen reader falls silent.
// After this call every dialog that closes (a file dialog, a question, an
// error box, the about window, the help) hands the activation back to the
// window it belongs to, and the keyboard to that window's last focused
// control, or else its first. Calling it again does nothing.
//
//   ReturnFocusAfterDialogs();
//   QFileDialog::getOpenFileName(&bench, …);   // closed
//   QApplication::activeWindow() -> &bench, a control of it focused
#pragma once

class QWidget;

void ReturnFocusAfterDialogs();

// What a closed dialog does: `window` active, the focus on a control of it.
void ReturnFocusTo(QWidget* window);
