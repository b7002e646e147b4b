// Dialogs tell assistive tools that they are modal.
//
// Qt's own interface of a dialog leaves the modal state out; a screen reader
// then cannot tell that the window behind refuses its actions. After this
// call every QDialog (the error box, the about window, the file dialogs)
// reports AT-SPI's state "modal" while it is modal; a message box keeps the
// role alert, every other dialog has the role dialog. Calling it again does
// nothing.
//
//   ExposeModalState();  box.exec();   // the error box: role alert, state modal
#pragma once

void ExposeModalState();
