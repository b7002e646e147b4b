/*
 * Draws the load characteristic as three plots and a legend, tells the same measured points as
 * text, and saves the picture as SVG or PNG. PaintLoadChart does the drawing for the widget and
 * both files alike: it splits the area into four cells, hands one Plot description after another
 * to DrawPlot and leaves the last cell to DrawLegend. LoadChart holds the data and the separator;
 * Show replaces them, renews the accessible description and asks for a repaint. Both save methods
 * build the whole file in memory first and pass the bytes to Written, which returns nothing on
 * success and a message for the user on failure.
 */
#include "ui/protocol/load-chart.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include "ui/common/whole-file.h"
#include "ui/diagram/phasor-diagram.h"

namespace {

using twoport::Connection;
using twoport::LoadCharacteristic;
using twoport::MeasuredLoadPoint;
using twoport::PredictedLoadPoint;

// Both the preferred size of the widget and the size of a saved picture when the widget is not
// visible.
constexpr QSize kChartSize(900, 620);
constexpr double kPad = 10;        // px around the chart
constexpr double kTickLength = 4;  // px
constexpr int kTicks = 5;          // about this many divisions an axis
constexpr double kMarkRadius = 3.5;
const char kPaper[] = "#ffffff";
const char kInk[] = "#202020";
const char kGridInk[] = "#dcdcdc";
// Direct and reverse: blue and red, told apart also by the mark's shape.
const char kSideInk[2][8] = {"#1f5fbf", "#c0392b"};

// Titles in Plots are only marked for translation and stay source text until DrawPlot passes them
// through here.
QString Tr(const char* text) { return QCoreApplication::translate("LoadChart", text); }
QString Unit(const char* unit) { return QString::fromStdString(twoport::Translated("twoport::Unit", unit)); }
QString Number(double v, char separator) { return QString::fromStdString(twoport::FormatNumber(v, separator)); }

constexpr double kPercentPerUnit = 100;

// What one plot shows of a point.
struct Plot {
  // Kept untranslated, since DrawPlot translates it when drawing. The axis names are finished
  // strings, already translated and with their units.
  const char* title;
  QString x_axis, y_axis;
  std::function<double(const MeasuredLoadPoint&)> measured_x;
  // Empty when the point has no such value. DrawPlot then draws no mark for it, though its x still
  // counts towards the length of the axis.
  std::function<std::optional<double>(const MeasuredLoadPoint&)> measured_y;
  std::function<double(const PredictedLoadPoint&)> predicted_x, predicted_y;
};

// The accessors let one DrawPlot serve different quantities. PaintLoadChart has four cells and
// gives the last to the legend, so a fourth entry here would be drawn under the legend and a fifth
// would index past the cells.
std::vector<Plot> Plots() {
  const QString ampere = Unit(twoport::kAmpere), volt = Unit(twoport::kVolt), ohm = Unit(twoport::kOhm);
  return {
      {QT_TRANSLATE_NOOP("LoadChart", "U2 от I2"), QStringLiteral("I2, ") + ampere, QStringLiteral("U2, ") + volt,
       [](const MeasuredLoadPoint& p) { return p.I2; }, [](const MeasuredLoadPoint& p) { return std::optional(p.U2); },
       [](const PredictedLoadPoint& p) { return p.I2; }, [](const PredictedLoadPoint& p) { return p.U2; }},
      {QT_TRANSLATE_NOOP("LoadChart", "I1 от I2"), QStringLiteral("I2, ") + ampere, QStringLiteral("I1, ") + ampere,
       [](const MeasuredLoadPoint& p) { return p.I2; }, [](const MeasuredLoadPoint& p) { return std::optional(p.I1); },
       [](const PredictedLoadPoint& p) { return p.I2; }, [](const PredictedLoadPoint& p) { return p.I1; }},
      // η in percent, as table 5 gives it.
      {QT_TRANSLATE_NOOP("LoadChart", "КПД η от Rн"),
       QCoreApplication::translate("LoadChart", "Rн") + QStringLiteral(", ") + ohm, QStringLiteral("η, %"),
       [](const MeasuredLoadPoint& p) { return double(p.rheostat); },
       [](const MeasuredLoadPoint& p) {
         // An efficiency of 0.85 becomes 85. An unknown one stays empty rather than turning into
         // 0, which would put a false mark on the axis.
         return p.efficiency.value ? std::optional(*p.efficiency.value * kPercentPerUnit) : std::nullopt;
       },
       [](const PredictedLoadPoint& p) { return p.rheostat; },
       [](const PredictedLoadPoint& p) { return p.efficiency * kPercentPerUnit; }},
  };
}

// Looks at measured points only: with none on either side, neither predicted curves nor axes are
// drawn, just the message.
bool Empty(const LoadCharacteristicPair& both) { return both[0].measured.empty() && both[1].measured.empty(); }

// From 0 to the largest value drawn, rounded up to a whole step.
struct Axis {
  double step = 1, end = 1;
};
// With largest = 0.93 and a step of 0.2, the quotient 4.65 rounds up to 5 and the axis ends at 1.
// Subtracting 1e-9 keeps a quotient that rounding has pushed just above a whole number from adding
// an empty division. The floor of 1e-9 keeps the requested step above zero when there is nothing
// but zeros; the end then comes out as 0 and is raised to one step, so the division by it in
// DrawPlot stays valid.
Axis AxisTo(double largest) {
  Axis axis;
  axis.step = double(phasor_diagram::ScaleStepAtLeast(std::max(largest, 1e-9) / kTicks));
  axis.end = std::ceil(largest / axis.step - 1e-9) * axis.step;
  if (axis.end <= 0) axis.end = axis.step;
  return axis;
}

// Works in two passes: the first finds the largest values over both sides, measured and predicted,
// so that all curves share one scale; the second draws the grid, the curves and the marks on it.
// The maxima start at 0, so a negative value never moves an axis, and its point falls outside the
// frame.
void DrawPlot(QPainter& painter, const QRectF& room, const Plot& plot, const LoadCharacteristicPair& both,
              char separator) {
  const QFontMetricsF metrics(painter.font());
  const double line = metrics.height();
  double x_max = 0, y_max = 0;
  for (const LoadCharacteristic& side : both) {
    for (const MeasuredLoadPoint& p : side.measured) {
      x_max = std::max(x_max, plot.measured_x(p));
      if (const auto y = plot.measured_y(p)) y_max = std::max(y_max, *y);
    }
    for (const auto* curve : {&side.from_tests, &side.from_elements}) {
      // A curve that is not known has no points to dereference; the check must come before each
      // use of the value. The legend gives the reason.
      if (!curve->points.known()) continue;
      for (const PredictedLoadPoint& p : *curve->points.value) {
        x_max = std::max(x_max, plot.predicted_x(p));
        y_max = std::max(y_max, plot.predicted_y(p));
      }
    }
  }
  const Axis x = AxisTo(x_max), y = AxisTo(y_max);
  QString widest;
  // The left margin must be known before the frame can be placed, so the tick texts are measured
  // ahead of drawing. The extra half step keeps rounding in the repeated sum from dropping the
  // last tick.
  for (double v = 0; v <= y.end + y.step / 2; v += y.step) {
    const QString text = Number(v, separator);
    if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest)) widest = text;
  }
  // Below the title and the axis's name, with room for half the top tick's text.
  const QRectF grid(room.left() + metrics.horizontalAdvance(widest) + kTickLength + 4, room.top() + 2.75 * line, 0, 0);
  // The grid rectangle has no size and only carries the top left corner; moving the right and
  // bottom edges leaves that corner where it is. Two text lines stay free below, for the tick
  // numbers and for the name of the x axis.
  QRectF frame = grid;
  frame.setRight(room.right() - 4);
  frame.setBottom(room.bottom() - 2 * line - kTickLength);
  // Maps values to pixels. Painter coordinates grow downwards, so y is subtracted from the bottom:
  // 0 lies on the lower edge and y.end on the upper one, while half of x.end lies in the middle of
  // the width.
  const auto at = [&](double vx, double vy) {
    return QPointF(frame.left() + vx / x.end * frame.width(), frame.bottom() - vy / y.end * frame.height());
  };

  painter.setPen(QColor(QString::fromLatin1(kInk)));
  painter.drawText(QRectF(room.left(), room.top(), room.width(), line), Qt::AlignHCenter, Tr(plot.title));
  painter.drawText(QRectF(room.left(), room.top() + line, room.width(), line), Qt::AlignLeft, plot.y_axis);
  painter.drawText(QRectF(room.left(), room.bottom() - line, room.width(), line), Qt::AlignRight, plot.x_axis);
  // Each tick is computed from its index, so rounding errors do not add up along the axis; the
  // half step of slack keeps the one at the end.
  for (int i = 0; x.step * i <= x.end + x.step / 2; ++i) {
    const double v = x.step * i;
    const QPointF p = at(v, 0);
    painter.setPen(QColor(QString::fromLatin1(kGridInk)));
    painter.drawLine(QPointF(p.x(), frame.top()), p);
    painter.setPen(QColor(QString::fromLatin1(kInk)));
    painter.drawLine(p, p + QPointF(0, kTickLength));
    painter.drawText(QRectF(p.x() - 40, p.y() + kTickLength, 80, line), Qt::AlignHCenter, Number(v, separator));
  }
  for (int i = 0; y.step * i <= y.end + y.step / 2; ++i) {
    const double v = y.step * i;
    const QPointF p = at(0, v);
    painter.setPen(QColor(QString::fromLatin1(kGridInk)));
    painter.drawLine(p, QPointF(frame.right(), p.y()));
    painter.setPen(QColor(QString::fromLatin1(kInk)));
    painter.drawLine(p, p - QPointF(kTickLength, 0));
    painter.drawText(QRectF(room.left(), p.y() - line / 2, p.x() - kTickLength - 2 - room.left(), line),
                     Qt::AlignRight | Qt::AlignVCenter, Number(v, separator));
  }
  // drawRect also fills with the current brush. The restore at the end of this function takes the
  // mark brush away again; without it the next plot's frame would be filled with ink over its
  // grid.
  painter.drawRect(frame);

  painter.save();
  // Widened by the mark's radius, so that a mark centred on an axis or at the end of the scale is
  // not cut in half.
  painter.setClipRect(frame.adjusted(-kMarkRadius, -kMarkRadius, kMarkRadius, kMarkRadius));
  // The index picks the data, the ink and the shape of the mark together; DrawLegend uses the same
  // order, and the two must agree.
  for (int s = 0; s < 2; ++s) {
    const LoadCharacteristic& side = both[std::size_t(s)];
    const QColor ink(QString::fromLatin1(kSideInk[s]));
    for (const auto* curve : {&side.from_tests, &side.from_elements}) {
      if (!curve->points.known()) continue;
      QPainterPath path;
      bool first = true;
      for (const PredictedLoadPoint& p : *curve->points.value) {
        const QPointF point = at(plot.predicted_x(p), plot.predicted_y(p));
        if (first)
          path.moveTo(point);
        else
          path.lineTo(point);
        first = false;
      }
      // Solid for the curve from the tests, dashed for the one from the elements, as styles 1 and
      // 2 of the legend.
      painter.setPen(QPen(ink, 1.5, curve == &side.from_tests ? Qt::SolidLine : Qt::DashLine));
      painter.setBrush(Qt::NoBrush);
      painter.drawPath(path);
    }
    painter.setPen(QPen(ink, 1));
    painter.setBrush(ink);
    for (const MeasuredLoadPoint& p : side.measured) {
      const auto vy = plot.measured_y(p);
      if (!vy) continue;
      const QPointF c = at(plot.measured_x(p), *vy);
      if (s == 0) {
        // Circles for the direct connection, squares for the reverse one, both with the same half
        // width.
        painter.drawEllipse(c, kMarkRadius, kMarkRadius);
      } else {
        painter.drawRect(QRectF(c.x() - kMarkRadius, c.y() - kMarkRadius, 2 * kMarkRadius, 2 * kMarkRadius));
      }
    }
  }
  painter.restore();
}

// Walks down the cell with `top` as the cursor: for each side a heading, then one entry each for
// the marks, the solid and the dashed line. An entry that wraps pushes the following ones down.
void DrawLegend(QPainter& painter, const QRectF& room, const LoadCharacteristicPair& both, char separator) {
  const QFontMetricsF metrics(painter.font());
  const double line = metrics.height() * 1.3;
  double top = room.top() + line;
  const double sample = 36;
  const QString side_name[2] = {QCoreApplication::translate("LoadChart", "Прямое включение"),
                                QCoreApplication::translate("LoadChart", "Обратное включение")};
  for (int s = 0; s < 2; ++s) {
    const LoadCharacteristic& side = both[std::size_t(s)];
    const QColor ink(QString::fromLatin1(kSideInk[s]));
    painter.setPen(QColor(QString::fromLatin1(kInk)));
    QString head = side_name[s];
    // U1 belongs to the measured series, so a side without points gets its name alone.
    if (!side.measured.empty()) {
      head += QCoreApplication::translate("LoadChart", ", U1 = %1 %2")
                  .arg(Number(side.U1, separator), Unit(twoport::kVolt));
    }
    painter.drawText(QRectF(room.left(), top, room.width(), line), Qt::AlignLeft | Qt::AlignVCenter, head);
    top += line;
    const struct {
      QString text;
      int style;  // 0 marks, 1 solid, 2 dashed
      std::string reason;
    } entries[] = {
        {QCoreApplication::translate("LoadChart", "измерено (точек: %n)", nullptr, int(side.measured.size())), 0, {}},
        {QCoreApplication::translate("LoadChart", "по A, B, C, D из опытов"), 1, side.from_tests.points.reason},
        {QCoreApplication::translate("LoadChart", "по параметрам элементов"), 2, side.from_elements.points.reason},
    };
    for (const auto& entry : entries) {
      const double mid = top + line / 2;
      if (entry.style == 0) {
        painter.setPen(QPen(ink, 1));
        painter.setBrush(ink);
        const QPointF c(room.left() + sample / 2, mid);
        if (s == 0)
          painter.drawEllipse(c, kMarkRadius, kMarkRadius);
        else
          painter.drawRect(QRectF(c.x() - kMarkRadius, c.y() - kMarkRadius, 2 * kMarkRadius, 2 * kMarkRadius));
      } else {
        painter.setPen(QPen(ink, 1.5, entry.style == 1 ? Qt::SolidLine : Qt::DashLine));
        painter.drawLine(QPointF(room.left(), mid), QPointF(room.left() + sample, mid));
      }
      painter.setPen(QColor(QString::fromLatin1(kInk)));
      QString text = entry.text;
      // A reason follows the entry's name after a colon, so that a curve missing from the plots is
      // explained here.
      if (!entry.reason.empty()) text += QStringLiteral(": ") + QString::fromStdString(entry.reason);
      const QRectF place(room.left() + sample + 6, top, room.width() - sample - 6, line * 3);
      // The wrapped height is measured first, because the next entry starts below it: a reason
      // that takes two lines moves the cursor by their height plus 2 px, a short text by one
      // legend line.
      const QRectF used = painter.boundingRect(place, Qt::AlignLeft | Qt::TextWordWrap, text);
      painter.drawText(place, Qt::AlignLeft | Qt::TextWordWrap, text);
      top += std::max(line, used.height() + 2);
    }
    top += line / 2;
  }
}

}  // namespace

void PaintLoadChart(QPainter& painter, const QRectF& area, const LoadCharacteristicPair& characteristics,
                    char separator) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Covers the whole area, padding included. SavePng depends on this, as its image starts out with
  // undefined pixels.
  painter.fillRect(area, QColor(QString::fromLatin1(kPaper)));
  const QRectF room = area.adjusted(kPad, kPad, -kPad, -kPad);
  if (Empty(characteristics)) {
    painter.setPen(QColor(QString::fromLatin1(kInk)));
    painter.drawText(room, Qt::AlignCenter | Qt::TextWordWrap, Tr(kNoLoadCharacteristic));
    painter.restore();
    return;
  }
  const std::vector<Plot> plots = Plots();
  const double w = room.width() / 2, h = room.height() / 2;
  // At 900 by 620 the padding leaves 880 by 600, so each cell is 440 by 300 and a plot gets 432 by
  // 292 after its margins.
  const QRectF cells[4] = {{room.left(), room.top(), w, h},
                           {room.left() + w, room.top(), w, h},
                           {room.left(), room.top() + h, w, h},
                           {room.left() + w, room.top() + h, w, h}};
  for (std::size_t i = 0; i < plots.size(); ++i) {
    DrawPlot(painter, cells[i].adjusted(4, 4, -4, -4), plots[i], characteristics, separator);
  }
  DrawLegend(painter, cells[3].adjusted(16, 4, -4, -4), characteristics, separator);
  painter.restore();
}

// One line a measured point, the direct side first; the predicted curves are not told. Without
// points it gives the same message as the painted chart.
QString LoadChartDescription(const LoadCharacteristicPair& characteristics, char separator) {
  if (Empty(characteristics)) return Tr(kNoLoadCharacteristic);
  QStringList lines;
  const QString side_name[2] = {QCoreApplication::translate("LoadChart", "Прямое включение"),
                                QCoreApplication::translate("LoadChart", "Обратное включение")};
  for (int s = 0; s < 2; ++s) {
    for (const MeasuredLoadPoint& p : characteristics[std::size_t(s)].measured) {
      // The nine values go in by a single arg call, which fills the markers in one pass; %5, the
      // ampere, serves both currents. An unknown efficiency is passed on unscaled, so that
      // FormatKnown still gets it as unknown.
      lines << QCoreApplication::translate("LoadChart", "%1: Rн = %2 %3, I2 = %4 %5, U2 = %6 %7, I1 = %8 %5, η = %9")
                   .arg(side_name[s], Number(p.rheostat, separator), Unit(twoport::kOhm), Number(p.I2, separator),
                        Unit(twoport::kAmpere), Number(p.U2, separator), Unit(twoport::kVolt), Number(p.I1, separator),
                        QString::fromStdString(twoport::FormatKnown(
                            p.efficiency.known() ? twoport::Known<double>::Of(*p.efficiency.value * kPercentPerUnit)
                                                 : p.efficiency,
                            separator, twoport::kPercent)));
    }
  }
  return lines.join(QLatin1Char('\n'));
}

LoadChart::LoadChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("loadCharacteristic"));
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(QCoreApplication::translate("LoadChart", "Нагрузочная характеристика"));
  setAccessibleDescription(LoadChartDescription(characteristics_, separator_));
}

// The description has to be renewed along with the data, since a screen reader gets nothing from
// the painting. update() only schedules the repaint, so several calls in a row can end in one.
void LoadChart::Show(LoadCharacteristicPair characteristics, char separator) {
  characteristics_ = std::move(characteristics);
  separator_ = separator;
  setAccessibleDescription(LoadChartDescription(characteristics_, separator_));
  update();
}

QSize LoadChart::sizeHint() const { return kChartSize; }

void LoadChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintLoadChart(painter, QRectF(rect()), characteristics_, separator_);
}

namespace {

// The length is passed explicitly because PNG data contains zero bytes, at which a plain C string
// would end.
std::optional<QString> Written(const QString& path, const QByteArray& bytes) {
  if (const auto why = WriteWholeFile(path, std::string_view(bytes.constData(), std::size_t(bytes.size())))) {
    // Both arguments go into one arg call, so a "%2" within the path is not mistaken for a marker.
    return QCoreApplication::translate("LoadChart", "Характеристика не сохранена в «%1»: %2")
        .arg(QDir::toNativeSeparators(path), *why);
  }
  return std::nullopt;
}

}  // namespace

std::optional<QString> LoadChart::SaveSvg(const QString& path) const {
  // A visible chart is saved at its size on the screen; a hidden one may never have been laid out,
  // so it gets the default size.
  const QSize size = width() > 0 && isVisible() ? this->size() : kChartSize;
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(), size));
  generator.setTitle(QCoreApplication::translate("LoadChart", "Нагрузочная характеристика"));
  generator.setDescription(LoadChartDescription(characteristics_, separator_));
  {
    // The generator writes the document out when its painter ends, so the painter's scope must
    // close before the buffer is read. The font is set by hand because a painter on a generator
    // does not take the widget's.
    QPainter painter(&generator);
    painter.setFont(font());
    PaintLoadChart(painter, QRectF(QPointF(), size), characteristics_, separator_);
  }
  return Written(path, buffer.data());
}

std::optional<QString> LoadChart::SavePng(const QString& path) const {
  const QSize size = width() > 0 && isVisible() ? this->size() : kChartSize;
  QImage image(size, QImage::Format_RGB32);
  {
    QPainter painter(&image);
    painter.setFont(font());
    PaintLoadChart(painter, QRectF(QPointF(), size), characteristics_, separator_);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Encoding goes to memory, so if it fails the file at `path` has not been touched.
  if (!image.save(&buffer, "PNG"))
    return QCoreApplication::translate("LoadChart",
                                       "Характеристика не сохранена в «%1»: изображение не закодировано в PNG")
        .arg(path);
  return Written(path, bytes);
}
