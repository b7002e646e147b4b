#include "ui/diagram/phasor-painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <QColor>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QStringList>

#include "ui/diagram/phasor-texts.h"

namespace phasor_diagram {
namespace {

using twoport::Phasor;

QString Utf8(const char* text) { return QString::fromUtf8(text); }

constexpr QRgb kTextInk = qRgb(0, 0, 0);
constexpr QRgb kGridInk = qRgb(228, 228, 228);
constexpr QRgb kAxisInk = qRgb(90, 90, 90);
constexpr QRgb kBannerFill = qRgb(255, 244, 200);

// Lengths in the drawing's own pixels (device-independent: QPainter scales
// them with the screen).
constexpr double kPad = 8;
constexpr double kMainPen = 2.4;  // U1 and I1
constexpr double kPen = 1.6;
constexpr double kHeadLength = 10;
constexpr double kHeadHalfWidth = 4;

QPointF ToQt(Point p) { return {p.x, p.y}; }
QRectF ToQt(const Rect& r) { return {r.left, r.top, r.width, r.height}; }
Rect FromQt(const QRectF& r) { return {r.left(), r.top(), r.width(), r.height()}; }
Point FromQt(QPointF p) { return {p.x(), p.y()}; }
// Where `z` falls, in Qt's type.
QPointF OnScreen(const Layout& layout, Phasor z, bool voltage) { return ToQt(At(layout, z, voltage)); }

// The geometry's placement of labels, in Qt's types.
class QtLabels {
 public:
  QtLabels(const QRectF& bounds, const std::vector<Segment>& lines) : labels_(FromQt(bounds), lines) {}
  void Reserve(const QRectF& rect) { labels_.Reserve(FromQt(rect)); }
  QRectF Place(const QSizeF& size, QPointF anchor, double angle) {
    return ToQt(labels_.Place({size.width(), size.height()}, FromQt(anchor), angle));
  }

 private:
  Labels labels_;
};

// Flat caps end a line exactly at its points, so the scale bar in DrawScale measures one division
// and no more.
QPen Pen(QColor ink, double width, bool dashed) {
  return QPen(ink, width, dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

void DrawArrow(QPainter& painter, QPointF from, QPointF to, QColor ink, double width, bool dashed) {
  const QPointF d = to - from;
  const double length = std::hypot(d.x(), d.y());
  // Too short to have a direction: dividing by a length near zero gives no usable unit vector, so
  // a dot of radius `width` marks the place.
  if (length < 0.5) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(to, width, width);
    return;
  }
  const QPointF u = d / length;
  const QPointF n(-u.y(), u.x());
  // A short arrow gets a smaller head so that more than half of it remains shaft: a length of 12
  // px gives a head of 5.4 px instead of 10.
  const double head = std::min(kHeadLength, length * 0.45);
  const double half = kHeadHalfWidth * head / kHeadLength + width / 2;
  const QPointF base = to - u * head;
  painter.setPen(Pen(ink, width, dashed));
  painter.setBrush(Qt::NoBrush);
  // The shaft ends half a pixel inside the head: far enough in to leave no seam under
  // antialiasing, and short of the tip so that its square end does not blunt the point.
  painter.drawLine(from, base + u * 0.5);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  const QPointF head_points[] = {to, base + n * half, base - n * half};
  painter.drawPolygon(head_points, 3);
}

// Writes the drawing's texts, laid out once in the cache given.
class Writer {
 public:
  Writer(QPainter& painter, TextCache& cache) : painter_(painter), cache_(cache) {}

  // The text's size; wrapped at `width` when that is positive.
  QSizeF Size(const QString& text, double width = -1) { return Get(text, width).size(); }

  // Into `rect`, aligned left, right or centred and vertically centred.
  void Draw(const QRectF& rect, Qt::Alignment align, const QString& text, double width = -1) {
    // A caller that measured with Size passes the same width here, and so gets the same layout and
    // the size it made room for.
    const QStaticText& laid = Get(text, width);
    const QSizeF size = laid.size();
    double x = rect.left();
    if (align & Qt::AlignRight) x = rect.right() - size.width();
    if (align & Qt::AlignHCenter) x = rect.center().x() - size.width() / 2;
    painter_.drawStaticText(QPointF(x, rect.center().y() - size.height() / 2), laid);
  }

 private:
  const QStaticText& Get(const QString& text, double width) { return cache_.Get(text, painter_.font(), width); }

  QPainter& painter_;
  TextCache& cache_;
};

void DrawLabel(QPainter& painter, Writer& writer, const QRectF& rect, const QString& text, QColor ink) {
  painter.setPen(Qt::NoPen);
  // Mostly opaque white, 210 of 255: a line under the label fades but can still be followed.
  painter.setBrush(QColor(255, 255, 255, 210));
  painter.drawRect(rect);
  painter.setPen(ink);
  writer.Draw(rect, Qt::AlignHCenter, text);
}

// A scale bar one division long, then its text.
void DrawScale(QPainter& painter, Writer& writer, QPointF at, double cell, double line, QColor ink, bool dashed,
               const QString& text) {
  const double y = at.y() + line / 2;
  // The bar takes the style of the arrows it stands for, dashed for currents; the end ticks get a
  // solid pen so that they show whole.
  painter.setPen(Pen(ink, kPen, dashed));
  painter.drawLine(QPointF(at.x(), y), QPointF(at.x() + cell, y));
  painter.setPen(Pen(ink, kPen, false));
  painter.drawLine(QPointF(at.x(), y - 4), QPointF(at.x(), y + 4));
  painter.drawLine(QPointF(at.x() + cell, y - 4), QPointF(at.x() + cell, y + 4));
  painter.setPen(QColor(kTextInk));
  writer.Draw(QRectF(at.x() + cell + 6, at.y(), 0, line), Qt::AlignLeft, text);
}

void DrawMessage(QPainter& painter, Writer& writer, const QRectF& room, const QString& text) {
  painter.setPen(QColor(kTextInk));
  const QRectF inner = room.adjusted(kPad, kPad, -kPad, -kPad);
  writer.Draw(inner, Qt::AlignHCenter, text, inner.width());
}

}  // namespace

// The reference points into the cache and a later call may clear it, so use it at once. The font
// is not part of the key: a change of font empties the cache instead.
const QStaticText& TextCache::Get(const QString& text, const QFont& font, double width) {
  // A drag that turns I1 writes a new φ1 at every step: keep the cache small.
  constexpr qsizetype kKept = 256;
  if (font != font_ || texts_.size() > kKept) {
    texts_.clear();
    font_ = font;
  }
  const std::pair<QString, int> key(text, width > 0 ? static_cast<int>(width) : -1);
  auto found = texts_.find(key);
  if (found == texts_.end()) {
    QStaticText laid(text);
    // With the default format QStaticText guesses, and could take a text for markup.
    laid.setTextFormat(Qt::PlainText);
    if (width > 0) laid.setTextWidth(width);
    // Lays the text out in this font now, so that size() is right before anything has been drawn.
    laid.prepare(QTransform(), font);
    found = texts_.insert(key, laid);
  }
  return *found;
}

// ---- painting --------------------------------------------------------------

namespace {

// The inks of a drawing: grey, all of them, when it is not current.
struct Inks {
  QColor voltage, current, text;
};

Inks InksOf(const Content& content) {
  if (content.stale) return {QColor(kStaleInk), QColor(kStaleInk), QColor(kStaleInk)};
  return {QColor(kVoltageInk), QColor(kCurrentInk), QColor(kTextInk)};
}

// The head: a banner when the drawing is not current, then what it shows,
// above `room`, which loses their height. False when there is nothing else
// to draw (a message said why).
bool DrawHead(QPainter& painter, Writer& writer, QRectF& room, const Content& content) {
  if (content.stale) {
    const double wrap = room.width() - 8;
    const QString stale = StaleText();
    const QRectF banner(room.left(), room.top(), room.width(), writer.Size(stale, wrap).height() + 4);
    painter.fillRect(banner, QColor(kBannerFill));
    painter.setPen(QColor(kBannerInk));
    writer.Draw(banner.adjusted(4, 2, -4, -2), Qt::AlignLeft, stale, wrap);
    room.setTop(banner.bottom() + 4);
  }
  using Kind = Content::Kind;
  if (content.kind == Kind::kNothingYet) {
    DrawMessage(painter, writer, room, StatusText(content));
    return false;
  }
  if (content.kind == Kind::kSourceOff) {
    DrawMessage(painter, writer, room, SourceOffText());
    return false;
  }
  painter.setPen(QColor(kTextInk));
  const QString title = ConnectionText(content);
  const double title_height = writer.Size(title, room.width()).height();
  writer.Draw(QRectF(room.left(), room.top(), room.width(), title_height), Qt::AlignLeft, title, room.width());
  room.setTop(room.top() + title_height + 4);
  if (AllZero(content.phasors)) {
    DrawMessage(painter, writer, room, ZeroVoltageText());
    return false;
  }
  return true;
}

// Where the parts of a drawing with phasors go in its room.
struct Frame {
  double line = 0;    // a line of text
  double margin = 0;  // room for a label around the grid
  QRectF foot;        // the scales and the phasors of zero length
  Layout layout;      // the grid, the origin and the scales
  QRectF grid_area;
  QPointF origin;
  // Where the axes' texts go.
  QRectF RealAxisText() const { return {grid_area.right(), origin.y() + 2, margin, line}; }
  QRectF ImaginaryAxisText() const { return {origin.x() + 6, grid_area.top() - line, margin, line}; }
};

Frame FrameOf(Writer& writer, const QRectF& room, double line, int foot_lines, const std::vector<Arrow>& arrows) {
  Frame f;
  f.line = line;
  f.foot = QRectF(room.left(), room.bottom() - foot_lines * line, room.width(), foot_lines * line);
  f.margin = writer.Size(QStringLiteral("UR2 = U2")).width() / 2 + kLabelGap;
  const QRectF plot = QRectF(room.left(), room.top(), room.width(), f.foot.top() - room.top() - 4)
                          .adjusted(f.margin, line, -f.margin, -line);
  f.layout = Fit(arrows, FromQt(plot));
  f.grid_area = ToQt(f.layout.grid);
  f.origin = ToQt(f.layout.origin);
  return f;
}

// The grid, then the axes through the origin. The grid lies on whole
// pixels and needs no antialiasing, which would cost more than all the
// rest of the drawing.
void DrawGrid(QPainter& painter, Writer& writer, const Frame& f) {
  const QColor grid_ink(kGridInk);
  const QRect grid = f.grid_area.toRect();
  const int cell = static_cast<int>(f.layout.cell);
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int x = grid.left(); x <= grid.right() + 1; x += cell)
    painter.fillRect(QRect(x, grid.top(), 1, grid.height()), grid_ink);
  for (int y = grid.top(); y <= grid.bottom() + 1; y += cell)
    painter.fillRect(QRect(grid.left(), y, grid.width(), 1), grid_ink);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor axis_ink(kAxisInk);
  const QPointF o = f.origin;
  DrawArrow(painter, QPointF(f.grid_area.left(), o.y()), QPointF(f.grid_area.right() + f.margin * 0.6, o.y()), axis_ink,
            1, false);
  DrawArrow(painter, QPointF(o.x(), f.grid_area.bottom()), QPointF(o.x(), f.grid_area.top() - f.line * 0.6), axis_ink,
            1, false);
  painter.setPen(axis_ink);
  writer.Draw(f.RealAxisText(), Qt::AlignRight, QStringLiteral("+1"));
  writer.Draw(f.ImaginaryAxisText(), Qt::AlignLeft, QStringLiteral("+j"));
}

// The labels' placement: inside the area and above the foot, clear of the
// arrows' lines and of the axes' texts.
QtLabels LabelsOf(const QRect& area, const QRectF& room, const Frame& f, const std::vector<Arrow>& arrows) {
  std::vector<Segment> lines;
  lines.reserve(arrows.size());
  for (const Arrow& a : arrows) {
    lines.push_back({At(f.layout, a.from, a.voltage), At(f.layout, a.to, a.voltage)});
  }
  QtLabels labels(
      QRectF(area).adjusted(2, 2, -2, -2) & QRectF(room.left(), room.top(), room.width(), f.foot.top() - room.top()),
      lines);
  labels.Reserve(f.RealAxisText());
  labels.Reserve(f.ImaginaryAxisText());
  return labels;
}

// φ1: the arc from U1 to I1 at the origin, and its value.
void DrawPhi1(QPainter& painter, Writer& writer, QtLabels& labels, const Frame& f, const Content& content,
              const Inks& inks) {
  const auto phi = Phi1Degrees(content.phasors);
  if (!phi) return;
  const QPointF o = f.origin;
  const QPointF u1 = OnScreen(f.layout, content.phasors.U1, true) - o;
  const QPointF i1 = OnScreen(f.layout, content.phasors.I1, false) - o;
  const double radius =
      std::clamp(0.3 * std::min(std::hypot(u1.x(), u1.y()), std::hypot(i1.x(), i1.y())), 14.0, 3.0 * f.layout.cell);
  const QRectF circle(o.x() - radius, o.y() - radius, 2 * radius, 2 * radius);
  QPainterPath arc;
  arc.arcMoveTo(circle, 0);
  arc.arcTo(circle, 0, -static_cast<double>(*phi));
  painter.setPen(QPen(inks.text, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(arc);
  const QString text = Utf8("φ1 = ") + Number(*phi, content.separator) + Utf8("°");
  const double middle = static_cast<double>(*phi) / 2 * std::numbers::pi / 180;  // screen: y down
  const QSizeF size(writer.Size(text).width() + 4, f.line);
  const QRectF rect = labels.Place(size, o + QPointF(std::cos(middle), std::sin(middle)) * radius, middle);
  DrawLabel(painter, writer, rect, text, inks.text);
}

// The arrows first, all of them, so that no arrow covers a label; then
// their names.
void DrawArrows(QPainter& painter, Writer& writer, QtLabels& labels, const Frame& f, const std::vector<Arrow>& arrows,
                const Inks& inks) {
  for (const Arrow& a : arrows) {
    DrawArrow(painter, OnScreen(f.layout, a.from, a.voltage), OnScreen(f.layout, a.to, a.voltage),
              a.voltage ? inks.voltage : inks.current, a.main ? kMainPen : kPen, !a.voltage);
  }
  for (const Arrow& a : arrows) {
    const QPointF from = OnScreen(f.layout, a.from, a.voltage), to = OnScreen(f.layout, a.to, a.voltage);
    const QPointF d = to - from;
    const double angle = std::atan2(d.y(), d.x());
    const QString name = QString::fromStdString(a.name);
    const QSizeF size(writer.Size(name).width() + 4, f.line);
    const QRectF rect =
        a.mid_label ? labels.Place(size, (from + to) / 2, angle - std::numbers::pi / 2) : labels.Place(size, to, angle);
    DrawLabel(painter, writer, rect, name, a.voltage ? inks.voltage : inks.current);
  }
}

// The foot: the two scales, then the phasors of zero length.
void DrawFoot(QPainter& painter, Writer& writer, const Frame& f, const QStringList& zero, char separator,
              const Inks& inks) {
  double y = f.foot.top();
  if (f.layout.volts > 0) {
    DrawScale(painter, writer, QPointF(f.foot.left(), y), f.layout.cell, f.line, inks.voltage, false,
              QCoreApplication::translate("phasor_diagram::Window", "напряжения: 1 дел. = %1 %2")
                  .arg(Number(f.layout.volts, separator), Volt()));
  }
  y += f.line;
  if (f.layout.amperes > 0) {
    DrawScale(painter, writer, QPointF(f.foot.left(), y), f.layout.cell, f.line, inks.current, true,
              QCoreApplication::translate("phasor_diagram::Window", "токи: 1 дел. = %1 %2")
                  .arg(Number(f.layout.amperes, separator), Ampere()));
  }
  y += f.line;
  if (!zero.isEmpty()) {
    painter.setPen(QColor(kTextInk));
    writer.Draw(
        QRectF(f.foot.left(), y, f.foot.width(), f.line), Qt::AlignLeft,
        QCoreApplication::translate("phasor_diagram::Window", "равны нулю: %1").arg(zero.join(QStringLiteral(", "))));
  }
}

}  // namespace

void Paint(QPainter& painter, const QRect& area, const Content& content, TextCache* cache) {
  TextCache own;
  Writer writer(painter, cache != nullptr ? *cache : own);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.fillRect(area, QColor(kPaper));
  const double line = std::ceil(QFontMetricsF(painter.font()).height());
  QRectF room = QRectF(area).adjusted(kPad, kPad, -kPad, -kPad);
  if (!DrawHead(painter, writer, room, content)) {
    painter.restore();
    return;
  }
  const std::vector<Arrow> arrows = Arrows(content);
  QStringList zero;
  for (const Quantity& q : kQuantities) {
    if (content.phasors.*q.member == Phasor()) zero << Utf8(q.name);
  }
  const Frame frame = FrameOf(writer, room, line, 2 + (zero.isEmpty() ? 0 : 1), arrows);
  const Inks inks = InksOf(content);
  DrawGrid(painter, writer, frame);
  QtLabels labels = LabelsOf(area, room, frame, arrows);
  DrawPhi1(painter, writer, labels, frame, content, inks);
  DrawArrows(painter, writer, labels, frame, arrows, inks);
  DrawFoot(painter, writer, frame, zero, content.separator, inks);
  painter.restore();
}

}  // namespace phasor_diagram
