#include "ui/common/bench-font.h"

#include <QFontDatabase>
#include <QString>

namespace {

void EnsureTahoma() {
  const QString family = QString::fromLatin1(kBenchFontFamily);
  if (!QFontDatabase::hasFamily(family)) {
    // A failure leaves the fallback of BenchFont in force: nothing to report.
    QFontDatabase::addApplicationFont(QString::fromLatin1(kWineTahomaPath));
  }
}

}  // namespace

QFont BenchFont() {
  static const bool loaded = (EnsureTahoma(), true);
  (void)loaded;
  QFont font(QString::fromLatin1(kBenchFontFamily));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kBenchFontPixelSize);
  return font;
}
