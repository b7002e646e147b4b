// The face of every text on both windows: Tahoma, 11 px high (8 pt at 96 dpi).
//
// Where fontconfig does not know Tahoma, the metric-compatible face of the
// fonts-wine package is loaded from its own directory; failing that, the
// system's plain sans-serif stands in.
#pragma once

#include <QFont>

inline constexpr int kBenchFontPixelSize = 11;
inline constexpr char kBenchFontFamily[] = "Tahoma";
inline constexpr char kWineTahomaPath[] = "/usr/share/wine/fonts/tahoma.ttf";

// Needs a QGuiApplication. Loads the face on the first call.
QFont BenchFont();
