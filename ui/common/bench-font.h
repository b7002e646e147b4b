// The face of every text on both windows: Tahoma, 11 px high (8 pt at 96 dpi).
//
// Where fontconfig does not know Tahoma, the metric-compatible face of the
// fonts-wine package is loaded from its own directory; failing that, the
// system's plain sans-serif stands in.
#pragma once

#include <thread>

#include <QFont>

inline constexpr int kBenchFontPixelSize = 11;
inline constexpr char kBenchFontFamily[] = "Tahoma";
inline constexpr char kWineTahomaPath[] = "/usr/share/wine/fonts/tahoma.ttf";

// Needs a QGuiApplication. Loads the face on the first call.
QFont BenchFont();

// Loads fontconfig's configuration and font list on a thread of its own
// while it lives, from before the application object exists: Qt asks
// fontconfig for them when it first needs a font, the bench window at once,
// and finds them ready instead of waiting the 5 ms they take. The fonts
// chosen are the same.
//   int main(...) { FontsLoading fonts;  QApplication application(...); ... }
class FontsLoading {
 public:
  FontsLoading();
  ~FontsLoading();  // waits for the thread
  FontsLoading(const FontsLoading&) = delete;
  FontsLoading& operator=(const FontsLoading&) = delete;

 private:
  std::thread thread_;
};
