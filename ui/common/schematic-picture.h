// The bench's schematic (resources/schematic.svg) as an SVG document in the
// language installed: the load rheostat is Rн in Russian and RL in English,
// as every other text names it. The bench window and the PDF report draw it.
//
//   SchematicSvg()  -> "<svg …>…<text …>R</text><text … font-size=\"10\">L</text>…" (English)
#pragma once

#include <QByteArray>

QByteArray SchematicSvg();
