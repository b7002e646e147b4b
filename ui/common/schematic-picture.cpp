#include "ui/common/schematic-picture.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

namespace {

// The rheostat's subscript, the one text of the picture a language changes.
constexpr char kLoadSubscript[] = R"(font-size="10">н</text>)";

}  // namespace

QByteArray SchematicSvg() {
  QFile file(QStringLiteral(":/twoport-bench/schematic.svg"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray svg = file.readAll();
  const QString subscript = QCoreApplication::translate("Schematic", "н", "the load rheostat Rн: RL in English");
  return svg.replace(QByteArray(kLoadSubscript),
                     QByteArray(R"(font-size="10">)") + subscript.toHtmlEscaped().toUtf8() + "</text>");
}
