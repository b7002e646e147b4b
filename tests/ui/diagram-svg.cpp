// The desktop's phasor diagram as an SVG file, painted by the window's own
// painter (phasor_diagram::Paint) for one bench state, for the page's
// browser test to compare its drawing with.
//   diagram-svg [--load] [--short] [--c0] [--reverse] [--u1 N] [--rn N] [--topographic] [--size W]
//               [--r1 TEXT] [--l1 TEXT] [--r TEXT] [--c1 TEXT]   (the element fields as typed, "," decimal)
//     -> the SVG on standard output, W × W px (default 460), in DejaVu Sans 11 px as the page
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>

#include "bench/memory-bench.h"
#include "ui/diagram/phasor-painter.h"

int main(int argc, char** argv) {
  // Qt's own options are not this program's: -reverse among them.
  int qt_argc = 1;
  QGuiApplication application(qt_argc, argv);
  twoport::BenchState state{.voltage = 100, .separator = ','};
  bool topographic = false;
  int size = 460;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    const bool has_value = i + 1 < argc;
    if (!std::strcmp(a, "--load"))
      state.load = true;
    else if (!std::strcmp(a, "--short"))
      state.short_circuit = true;
    else if (!std::strcmp(a, "--c0"))
      state.c0 = true;
    else if (!std::strcmp(a, "--reverse"))
      state.reverse = true;
    else if (!std::strcmp(a, "--topographic"))
      topographic = true;
    else if (!std::strcmp(a, "--u1") && has_value)
      state.voltage = std::atoi(argv[++i]);
    else if (!std::strcmp(a, "--rn") && has_value)
      state.rheostat = std::atoi(argv[++i]);
    else if (!std::strcmp(a, "--size") && has_value)
      size = std::atoi(argv[++i]);
    else if (!std::strcmp(a, "--r1") && has_value)
      state.fields.R1 = argv[++i];
    else if (!std::strcmp(a, "--l1") && has_value)
      state.fields.L1 = argv[++i];
    else if (!std::strcmp(a, "--r") && has_value)
      state.fields.R2 = argv[++i];
    else if (!std::strcmp(a, "--c1") && has_value)
      state.fields.C1 = argv[++i];
    else {
      std::fprintf(stderr, "diagram-svg: unknown argument %s\n", a);
      return 2;
    }
  }
  const twoport::Recalculation recalculation = twoport::RunState(state);
  if (!recalculation.succeeded()) {
    std::fprintf(stderr, "diagram-svg: the recalculation failed\n");
    return 1;
  }
  phasor_diagram::Content content{
      .kind = phasor_diagram::Content::Kind::kPhasors,
      .phasors = recalculation.phasors,
      .connection = recalculation.inputs.connection,
      .separator = ',',
      .form = topographic ? phasor_diagram::Form::kTopographic : phasor_diagram::Form::kFromOrigin};
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(QSize(size, size));
  generator.setViewBox(QRect(0, 0, size, size));
  {
    QPainter painter(&generator);
    // The page's face and size, so that both divide the same room alike.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    painter.setFont(font);
    phasor_diagram::Paint(painter, QRect(0, 0, size, size), content);
  }
  std::fwrite(buffer.data().constData(), 1, static_cast<std::size_t>(buffer.data().size()), stdout);
  return 0;
}
