// The program's title: the bench window's caption, the error box's title and
// the name of the program's entry in the task bar, and the report's heading.
//
//   ApplicationTitle() -> "Исследование четырехполюсника" (Russian),
//                         "Two-Port Network Study" (English)
#pragma once

#include <QCoreApplication>
#include <QString>

inline constexpr char kApplicationTitle[] = QT_TRANSLATE_NOOP("ApplicationTitle", "Исследование четырехполюсника");

// The title in the program's language (translations/protocol_en.ts).
inline QString ApplicationTitle() { return QCoreApplication::translate("ApplicationTitle", kApplicationTitle); }
