// The program's title: the bench window's caption, the error box's title and
// the name of the program's entry in the task bar.
#pragma once

inline constexpr char kApplicationTitle[] = "Исследование четырехполюсника";
