// The bench window's error box: the plain box (ui/common/report-error.h)
// with a second line that says what to do when the error stopped the bench
// window's last recalculation (ui/bench/error-hint.h). Before the box, a
// slider drag or a held channel click is stopped; when the box belonged to
// the bench window and the error came from a field ("Поле R1: …", a zero
// C1), the focus goes to that field. With no window active the box belongs
// to the bench window.
//
//   EZeroDivide -> box "Floating point division by zero."
//                  and "Ёмкость C1 равна нулю: задайте C1 больше нуля."
#pragma once

#include <string>

#include <QString>

class TForm3;

namespace twoport {

class Bench;
class Exception;

// Makes the box of `window`, whose bench is `bench`, the default reporter;
// the hints come from `bench`'s last recalculation until `bench` goes, or
// another window is given.
void UseBenchErrorBox(TForm3& window, Bench& bench);

void ShowBenchErrorBox(const Exception& error);
// The same box for an error the bench's model did not raise here (a
// reading source's answer): its text as the box shows it, and its hint.
void ShowSourceErrorBox(const std::string& text, const QString& hint);

}  // namespace twoport
