// Controls whose accessible events are withheld for a while.
//
// While a modal window blocks the bench window, an assistive tool can still
// set a field's text or a slider's value, and toggle a box: Qt calls the
// widget's setter directly, which announces the change before any handler
// can refuse it, and the window then takes the change back. An action
// refused behind a modal box must stay silent, so the change and its
// take-back reach no assistive tool: Silence(widget) withholds every
// accessible event whose object is that widget until Unsilence(widget).
// Events of every other object pass unchanged.
//
//   SilenceAccessibleEvents(field);    // setText: no text-changed event
//   UnsilenceAccessibleEvents(field);  // events again
#pragma once

class QObject;

void SilenceAccessibleEvents(QObject* object);
void UnsilenceAccessibleEvents(QObject* object);
