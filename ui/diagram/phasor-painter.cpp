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

QPen Pen(QColor ink, double width, bool dashed) {
  return QPen(ink, width, dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

void DrawArrow(QPainter& painter, QPointF from, QPointF to, QColor ink, double width, bool dashed) {
  const QPointF d = to - from;
  const double length = std::hypot(d.x(), d.y());
  if (length < 0.5) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(to, width, width);
    return;
  }
  const QPointF u = d / length;
  const QPointF n(-u.y(), u.x());
  const double head = std::min(kHeadLength, length * 0.45);
  const double half = kHeadHalfWidth * head / kHeadLength + width / 2;
  const QPointF base = to - u * head;
  painter.setPen(Pen(ink, width, dashed));
  painter.setBrush(Qt::NoBrush);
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
  painter.setBrush(QColor(255, 255, 255, 210));
  painter.drawRect(rect);
  painter.setPen(ink);
  writer.Draw(rect, Qt::AlignHCenter, text);
}

// A scale bar one division long, then its text.
void DrawScale(QPainter& painter, Writer& writer, QPointF at, double cell, double line, QColor ink, bool dashed,
               const QString& text) {
  const double y = at.y() + line / 2;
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
    laid.setTextFormat(Qt::PlainText);
    if (width > 0) laid.setTextWidth(width);
    laid.prepare(QTransform(), font);
    found = texts_.insert(key, laid);
  }
  return *found;
}

// ---- painting --------------------------------------------------------------

void Paint(QPainter& painter, const QRect& area, const Content& content, TextCache* cache) {
  TextCache own;
  Writer writer(painter, cache != nullptr ? *cache : own);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.fillRect(area, QColor(kPaper));
  const QFontMetricsF metrics(painter.font());
  const double line = std::ceil(metrics.height());
  QRectF room = QRectF(area).adjusted(kPad, kPad, -kPad, -kPad);

  // The head: a banner when the drawing is not current, then what it shows.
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
    painter.restore();
    return;
  }
  if (content.kind == Kind::kSourceOff) {
    DrawMessage(painter, writer, room, SourceOffText());
    painter.restore();
    return;
  }
  painter.setPen(QColor(kTextInk));
  const QString title = ConnectionText(content);
  const double title_height = writer.Size(title, room.width()).height();
  writer.Draw(QRectF(room.left(), room.top(), room.width(), title_height), Qt::AlignLeft, title, room.width());
  room.setTop(room.top() + title_height + 4);
  if (AllZero(content.phasors)) {
    DrawMessage(painter, writer, room, ZeroVoltageText());
    painter.restore();
    return;
  }

  const std::vector<Arrow> arrows = Arrows(content);
  QStringList zero;
  for (const Quantity& q : kQuantities) {
    if (content.phasors.*q.member == Phasor()) zero << Utf8(q.name);
  }
  // The foot: the two scales and the phasors of zero length.
  const int foot_lines = 2 + (zero.isEmpty() ? 0 : 1);
  const QRectF foot(room.left(), room.bottom() - foot_lines * line, room.width(), foot_lines * line);
  // Room for a label around the grid.
  const double margin = writer.Size(QStringLiteral("UR2 = U2")).width() / 2 + kLabelGap;
  const QRectF plot =
      QRectF(room.left(), room.top(), room.width(), foot.top() - room.top() - 4).adjusted(margin, line, -margin, -line);
  const Layout layout = Fit(arrows, FromQt(plot));
  const QRectF grid_area = ToQt(layout.grid);

  const bool stale = content.stale;
  const QColor voltage_ink(stale ? kStaleInk : kVoltageInk);
  const QColor current_ink(stale ? kStaleInk : kCurrentInk);

  // The grid, then the axes through the origin. The grid lies on whole
  // pixels and needs no antialiasing, which would cost more than all the
  // rest of the drawing.
  const QColor grid_ink(kGridInk);
  const QRect grid = grid_area.toRect();
  const int cell = static_cast<int>(layout.cell);
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int x = grid.left(); x <= grid.right() + 1; x += cell)
    painter.fillRect(QRect(x, grid.top(), 1, grid.height()), grid_ink);
  for (int y = grid.top(); y <= grid.bottom() + 1; y += cell)
    painter.fillRect(QRect(grid.left(), y, grid.width(), 1), grid_ink);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor axis_ink(kAxisInk);
  const QPointF o = ToQt(layout.origin);
  DrawArrow(painter, QPointF(grid_area.left(), o.y()), QPointF(grid_area.right() + margin * 0.6, o.y()), axis_ink, 1,
            false);
  DrawArrow(painter, QPointF(o.x(), grid_area.bottom()), QPointF(o.x(), grid_area.top() - line * 0.6), axis_ink, 1,
            false);
  painter.setPen(axis_ink);
  writer.Draw(QRectF(grid_area.right(), o.y() + 2, margin, line), Qt::AlignRight, QStringLiteral("+1"));
  writer.Draw(QRectF(o.x() + 6, grid_area.top() - line, margin, line), Qt::AlignLeft, QStringLiteral("+j"));

  std::vector<Segment> lines;
  lines.reserve(arrows.size());
  for (const Arrow& a : arrows) {
    lines.push_back({At(layout, a.from, a.voltage), At(layout, a.to, a.voltage)});
  }
  QtLabels labels(
      QRectF(area).adjusted(2, 2, -2, -2) & QRectF(room.left(), room.top(), room.width(), foot.top() - room.top()),
      lines);
  labels.Reserve(QRectF(grid_area.right(), o.y() + 2, margin, line));
  labels.Reserve(QRectF(o.x() + 6, grid_area.top() - line, margin, line));

  // φ1: the arc from U1 to I1 at the origin, and its value.
  if (const auto phi = Phi1Degrees(content.phasors)) {
    const QPointF u1 = OnScreen(layout, content.phasors.U1, true) - o;
    const QPointF i1 = OnScreen(layout, content.phasors.I1, false) - o;
    const double radius =
        std::clamp(0.3 * std::min(std::hypot(u1.x(), u1.y()), std::hypot(i1.x(), i1.y())), 14.0, 3.0 * layout.cell);
    const QRectF circle(o.x() - radius, o.y() - radius, 2 * radius, 2 * radius);
    QPainterPath arc;
    arc.arcMoveTo(circle, 0);
    arc.arcTo(circle, 0, -static_cast<double>(*phi));
    painter.setPen(QPen(stale ? QColor(kStaleInk) : QColor(kTextInk), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arc);
    const QString text = Utf8("φ1 = ") + Number(*phi, content.separator) + Utf8("°");
    const double middle = static_cast<double>(*phi) / 2 * std::numbers::pi / 180;  // screen: y down
    const QSizeF size(writer.Size(text).width() + 4, line);
    const QRectF rect = labels.Place(size, o + QPointF(std::cos(middle), std::sin(middle)) * radius, middle);
    DrawLabel(painter, writer, rect, text, stale ? QColor(kStaleInk) : QColor(kTextInk));
  }

  // The arrows first, all of them, so that no arrow covers a label.
  for (const Arrow& a : arrows) {
    DrawArrow(painter, OnScreen(layout, a.from, a.voltage), OnScreen(layout, a.to, a.voltage),
              a.voltage ? voltage_ink : current_ink, a.main ? kMainPen : kPen, !a.voltage);
  }
  for (const Arrow& a : arrows) {
    const QPointF from = OnScreen(layout, a.from, a.voltage), to = OnScreen(layout, a.to, a.voltage);
    const QPointF d = to - from;
    const double angle = std::atan2(d.y(), d.x());
    const QString name = QString::fromStdString(a.name);
    const QSizeF size(writer.Size(name).width() + 4, line);
    const QRectF rect =
        a.mid_label ? labels.Place(size, (from + to) / 2, angle - std::numbers::pi / 2) : labels.Place(size, to, angle);
    DrawLabel(painter, writer, rect, name, a.voltage ? voltage_ink : current_ink);
  }

  // The foot.
  double y = foot.top();
  const char separator = content.separator;
  if (layout.volts > 0) {
    DrawScale(painter, writer, QPointF(foot.left(), y), layout.cell, line, voltage_ink, false,
              QCoreApplication::translate("phasor_diagram::Window", "напряжения: 1 дел. = %1 %2")
                  .arg(Number(layout.volts, separator), Volt()));
  }
  y += line;
  if (layout.amperes > 0) {
    DrawScale(painter, writer, QPointF(foot.left(), y), layout.cell, line, current_ink, true,
              QCoreApplication::translate("phasor_diagram::Window", "токи: 1 дел. = %1 %2")
                  .arg(Number(layout.amperes, separator), Ampere()));
  }
  y += line;
  if (!zero.isEmpty()) {
    painter.setPen(QColor(kTextInk));
    writer.Draw(
        QRectF(foot.left(), y, foot.width(), line), Qt::AlignLeft,
        QCoreApplication::translate("phasor_diagram::Window", "равны нулю: %1").arg(zero.join(QStringLiteral(", "))));
  }
  painter.restore();
}

}  // namespace phasor_diagram
