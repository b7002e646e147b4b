#include "ui/diagram/phasor-diagram.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QSplitter>
#include <QStandardPaths>
#include <QStaticText>
#include <QSvgGenerator>
#include <QTableView>
#include <QVBoxLayout>

#include "bench/format-general.h"
#include "ui/bench/Unit3.h"
#include "ui/shell/deferred-command.h"
#include "ui/protocol/text-cell-delegate.h"

namespace phasor_diagram {
namespace {

using twoport::Connection;
using twoport::Phasor;
using twoport::Phasors;

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The phasors in the order of twoport::Phasors, with what each is. The
// names are the same in every language. Every text of the diagram is the
// window's for the translators, also those the free functions write.
enum Which : std::size_t { kU1, kI1, kIin, kIC0, kUR1, kUL1, kUR2, kIR2, kUC1, kU2, kI2 };
struct Quantity {
  const char* name;
  Phasor Phasors::*member;
  bool voltage;
  const char* meaning;
};
constexpr Quantity kQuantities[kPhasorCount] = {
    {"U1", &Phasors::U1, true, QT_TRANSLATE_NOOP("phasor_diagram::Window", "напряжение источника, вольтметр V1")},
    {"I1", &Phasors::I1, false, QT_TRANSLATE_NOOP("phasor_diagram::Window", "ток линии, амперметр A1 (с током C0)")},
    {"Iin", &Phasors::Iin, false, QT_TRANSLATE_NOOP("phasor_diagram::Window", "входной ток четырехполюсника")},
    {"IC0", &Phasors::IC0, false, QT_TRANSLATE_NOOP("phasor_diagram::Window", "ток конденсатора C0")},
    {"UR1", &Phasors::UR1, true, QT_TRANSLATE_NOOP("phasor_diagram::Window", "напряжение на R1")},
    {"UL1", &Phasors::UL1, true, QT_TRANSLATE_NOOP("phasor_diagram::Window", "напряжение на L1")},
    {"UR2", &Phasors::UR2, true, QT_TRANSLATE_NOOP("phasor_diagram::Window", "напряжение на R2")},
    {"IR2", &Phasors::IR2, false, QT_TRANSLATE_NOOP("phasor_diagram::Window", "ток через R2")},
    {"UC1", &Phasors::UC1, true, QT_TRANSLATE_NOOP("phasor_diagram::Window", "напряжение на C1")},
    {"U2", &Phasors::U2, true, QT_TRANSLATE_NOOP("phasor_diagram::Window", "напряжение на выходе, вольтметр V2")},
    {"I2", &Phasors::I2, false, QT_TRANSLATE_NOOP("phasor_diagram::Window", "ток нагрузки, амперметр A2")},
};

//: the unit of voltage, after a number
QString Volt() { return Window::tr("В"); }
//: the unit of current, after a number
QString Ampere() { return Window::tr("А"); }
const char kNoAngle[] = "—";

QString WindowTitle() { return Window::tr("Векторная диаграмма"); }
const char kWaiting[] =
    QT_TRANSLATE_NOOP("phasor_diagram::Window",
                      "Диаграмма появится после пересчёта: включите источник кнопкой ON на стенде");
const char kFailedFirst[] =
    QT_TRANSLATE_NOOP("phasor_diagram::Window",
                      "Последний пересчёт завершился ошибкой, диаграммы ещё нет: исправьте параметры на стенде");
const char kStale[] =
    QT_TRANSLATE_NOOP("phasor_diagram::Window", "Диаграмма не текущая: последний пересчёт завершился ошибкой");
const char kSourceOff[] = QT_TRANSLATE_NOOP("phasor_diagram::Window", "Источник выключен");
const char kZeroVoltage[] =
    QT_TRANSLATE_NOOP("phasor_diagram::Window", "Напряжение ЛАТР равно нулю: все напряжения и токи равны нулю");

// The white paper of the diagram and its inks. Voltages blue and solid,
// currents vermilion and dashed: told apart in grey print and by the
// colour-blind as well.
constexpr QRgb kPaper = qRgb(255, 255, 255);
constexpr QRgb kVoltageInk = qRgb(0, 90, 170);
constexpr QRgb kCurrentInk = qRgb(200, 70, 0);
constexpr QRgb kStaleInk = qRgb(150, 150, 150);
constexpr QRgb kTextInk = qRgb(0, 0, 0);
constexpr QRgb kGridInk = qRgb(228, 228, 228);
constexpr QRgb kAxisInk = qRgb(90, 90, 90);
constexpr QRgb kBannerInk = qRgb(160, 0, 0);
constexpr QRgb kBannerFill = qRgb(255, 244, 200);

// Lengths in the drawing's own pixels (device-independent: QPainter scales
// them with the screen).
constexpr double kPad = 8;
constexpr double kMainPen = 2.4;  // U1 and I1
constexpr double kPen = 1.6;
constexpr double kHeadLength = 10;
constexpr double kHeadHalfWidth = 4;
constexpr double kLabelGap = 3;
constexpr int kTargetCells = 10;  // grid cells along the shorter side
constexpr double kMinCell = 14, kMaxCell = 56;

constexpr QSize kDefaultWindowSize(860, 600);
constexpr int kBesideGap = 8;

const char kGeometryKey[] = "phasorDiagram/geometry";
const char kSplitterKey[] = "phasorDiagram/splitter";
const char kFormKey[] = "phasorDiagram/form";
const char kFolderKey[] = "phasorDiagram/folder";

QString Number(long double value, char separator) {
  return QString::fromStdString(twoport::FormatGeneral(value, kDigits, separator));
}

long double Degrees(long double radians) { return radians * 180 / std::numbers::pi_v<long double>; }

std::unique_ptr<QSettings> OpenSettings() {
  // The program names only its application; its settings go under that name.
  const QString application = QCoreApplication::applicationName();
  QString organisation = QCoreApplication::organizationName();
  if (organisation.isEmpty()) organisation = application;
  return std::make_unique<QSettings>(organisation, application);
}

QString ConnectionText(const Content& content) {
  const QString connection = content.connection == Connection::kDirect
                                 ? Window::tr("Прямое включение")
                                 : Window::tr("Обратное включение, питание со стороны C1");
  const QString form = content.form == Form::kFromOrigin ? Window::tr("векторы из начала координат")
                                                         : Window::tr("топографическая диаграмма напряжений");
  return connection + QStringLiteral(", ") + form;
}

bool AllZero(const Phasors& p) { return p.U1 == Phasor() && p.I1 == Phasor(); }

// ---- geometry of the drawing -------------------------------------------

// One arrow: from `from` to `to`, in volts or amperes.
struct Arrow {
  Phasor from, to;
  QString name;
  bool voltage = false;
  bool main = false;      // U1, I1: drawn heavier
  bool mid_label = false; // a link of a chain: labelled beside its middle
};

void Add(std::vector<Arrow>& arrows, Which which, Phasor from, Phasor to, bool mid_label) {
  if (to == from) return;
  const Quantity& q = kQuantities[which];
  // Two phasors on one and the same arrow share it and its label.
  for (Arrow& a : arrows) {
    if (a.from == from && a.to == to && a.voltage == q.voltage) {
      a.name += QStringLiteral(" = ") + Utf8(q.name);
      return;
    }
  }
  arrows.push_back({from, to, Utf8(q.name), q.voltage, which == kU1 || which == kI1, mid_label});
}

std::vector<Arrow> Arrows(const Content& c) {
  const Phasors& p = c.phasors;
  std::vector<Arrow> arrows;
  const auto value = [&p](Which which) { return p.*kQuantities[which].member; };
  if (c.form == Form::kFromOrigin) {
    for (Which which : {kU1, kUR1, kUL1, kUR2, kUC1, kU2}) Add(arrows, which, {}, value(which), false);
  } else {
    // The source side's drops end to end to the tip of U1 (the common rail),
    // the load side's from the middle node, U2 ending at the rail.
    Add(arrows, kU1, {}, p.U1, false);
    const bool direct = c.connection == Connection::kDirect;
    const std::vector<Which> source_side = direct ? std::vector{kUR1, kUL1} : std::vector{kUC1};
    const std::vector<Which> load_side = direct ? std::vector{kUC1} : std::vector{kUR1, kUL1};
    Phasor at{};
    for (Which which : source_side) {
      Add(arrows, which, at, at + value(which), true);
      at += value(which);
    }
    const Phasor middle = at;
    const Phasor rail = middle + p.UR2;
    Add(arrows, kUR2, middle, rail, true);
    for (Which which : load_side) {
      Add(arrows, which, at, at + value(which), true);
      at += value(which);
    }
    Add(arrows, kU2, rail - p.U2, rail, true);
  }
  for (Which which : {kI1, kIin, kIC0, kIR2, kI2}) Add(arrows, which, {}, value(which), false);
  return arrows;
}

// Extents from the origin, each >= 0.
struct Extent {
  long double left = 0, right = 0, down = 0, up = 0;
  void Take(Phasor z) {
    left = std::max(left, -z.real());
    right = std::max(right, z.real());
    down = std::max(down, -z.imag());
    up = std::max(up, z.imag());
  }
  bool empty() const { return left == 0 && right == 0 && down == 0 && up == 0; }
};

struct Cells {
  int left = 0, right = 0, down = 0, up = 0;
};

Cells CellsOf(const Extent& e, long double step) {
  if (step == 0) return {};
  const auto n = [step](long double v) { return static_cast<int>(std::ceil(v / step)); };
  return {n(e.left), n(e.right), n(e.down), n(e.up)};
}

long double NextStep(long double step) { return ScaleStepAtLeast(step * (1 + 1e-6L)); }

struct Layout {
  double cell = 0;  // px a division
  QPointF origin;
  QRectF grid;
  long double volts = 0, amperes = 0;  // a division; 0 when nothing of that kind is drawn
};

Layout Fit(const std::vector<Arrow>& arrows, const QRectF& room) {
  Extent voltages, currents;
  for (const Arrow& a : arrows) {
    Extent& e = a.voltage ? voltages : currents;
    e.Take(a.from);
    e.Take(a.to);
  }
  Layout l;
  l.cell = std::clamp(std::floor(std::min(room.width(), room.height()) / kTargetCells), kMinCell, kMaxCell);
  const int nx = std::max(2, static_cast<int>(room.width() / l.cell));
  const int ny = std::max(2, static_cast<int>(room.height() / l.cell));
  const auto first = [nx, ny](const Extent& e) {
    if (e.empty()) return 0.0L;
    return ScaleStepAtLeast(std::max((e.left + e.right) / nx, (e.down + e.up) / ny));
  };
  l.volts = first(voltages);
  l.amperes = first(currents);
  Cells v, i;
  // Both kinds share the origin and the grid: coarsen whichever spans more
  // of the side that does not fit, until both fit.
  for (int guard = 0; guard < 400; ++guard) {
    v = CellsOf(voltages, l.volts);
    i = CellsOf(currents, l.amperes);
    const int wide = std::max(v.left, i.left) + std::max(v.right, i.right);
    const int high = std::max(v.down, i.down) + std::max(v.up, i.up);
    if (wide <= nx && high <= ny) break;
    const int v_span = (wide > nx ? v.left + v.right : 0) + (high > ny ? v.down + v.up : 0);
    const int i_span = (wide > nx ? i.left + i.right : 0) + (high > ny ? i.down + i.up : 0);
    if ((v_span >= i_span && l.volts > 0) || l.amperes == 0) {
      l.volts = NextStep(l.volts);
    } else {
      l.amperes = NextStep(l.amperes);
    }
  }
  const int left = std::max(v.left, i.left), right = std::max(v.right, i.right);
  const int down = std::max(v.down, i.down), up = std::max(v.up, i.up);
  // The used cells centred, the origin on a grid node, the grid filling the room.
  // Whole pixels, so that the grid lines need no antialiasing.
  const double x0 = std::round(room.left() + (room.width() - (left + right) * l.cell) / 2 + left * l.cell);
  const double y0 = std::round(room.top() + (room.height() - (down + up) * l.cell) / 2 + up * l.cell);
  l.origin = QPointF(x0, y0);
  const double gl = x0 - std::floor((x0 - room.left()) / l.cell) * l.cell;
  const double gt = y0 - std::floor((y0 - room.top()) / l.cell) * l.cell;
  const double gr = x0 + std::floor((room.right() - x0) / l.cell) * l.cell;
  const double gb = y0 + std::floor((room.bottom() - y0) / l.cell) * l.cell;
  l.grid = QRectF(QPointF(gl, gt), QPointF(gr, gb));
  return l;
}

QPointF At(const Layout& l, Phasor z, bool voltage) {
  const long double step = voltage ? l.volts : l.amperes;
  if (step == 0) return l.origin;
  return l.origin + QPointF(static_cast<double>(z.real() / step) * l.cell,
                            -static_cast<double>(z.imag() / step) * l.cell);
}

bool Crosses(const QLineF& line, const QRectF& rect) {
  if (rect.contains(line.p1()) || rect.contains(line.p2())) return true;
  const QLineF edges[] = {{rect.topLeft(), rect.topRight()},
                          {rect.topRight(), rect.bottomRight()},
                          {rect.bottomRight(), rect.bottomLeft()},
                          {rect.bottomLeft(), rect.topLeft()}};
  return std::any_of(std::begin(edges), std::end(edges),
                     [&](const QLineF& edge) { return line.intersects(edge) == QLineF::BoundedIntersection; });
}

// Places labels near their anchors where they hide no other label and,
// if it can, no line.
class Labels {
 public:
  Labels(const QRectF& bounds, const std::vector<QLineF>& lines) : bounds_(bounds) {
    for (const QLineF& line : lines) lines_.push_back({line, QRectF(line.p1(), line.p2()).normalized()});
  }

  void Reserve(const QRectF& rect) { taken_.push_back(rect); }

  // Beside `anchor`, preferably in the direction `angle` (radians, screen).
  QRectF Place(const QSizeF& size, QPointF anchor, double angle) {
    constexpr double kTurns[] = {0, 0.5, -0.5, 1, -1, 1.5, -1.5, 2};  // in quarter turns
    // A hidden label costs most, then a line through it, then the distance
    // from the anchor, then the turn away from the wished direction.
    constexpr double kLabelCost = 1000, kLineCost = 40, kFarCost = 6, kTurnCost = 1;
    QRectF best;
    double best_cost = std::numeric_limits<double>::infinity();
    int far = 0;
    for (double distance : {kLabelGap, kLabelGap + size.height(), kLabelGap + 2 * size.height()}) {
      int order = 0;
      for (double turn : kTurns) {
        const double a = angle + turn * std::numbers::pi / 2;
        const QPointF u(std::cos(a), std::sin(a));
        const double support = std::abs(u.x()) * size.width() / 2 + std::abs(u.y()) * size.height() / 2;
        QRectF rect(QPointF(), size);
        rect.moveCenter(anchor + u * (distance + support));
        if (!bounds_.contains(rect)) continue;
        const auto labels = std::count_if(taken_.begin(), taken_.end(),
                                          [&](const QRectF& t) { return t.intersects(rect); });
        const auto lines = std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
          // An axis-parallel line has an empty box: compare the edges.
          const QRectF& box = l.box;
          return box.left() <= rect.right() && rect.left() <= box.right() && box.top() <= rect.bottom() &&
                 rect.top() <= box.bottom() && Crosses(l.line, rect);
        });
        const double cost = kLabelCost * labels + kLineCost * lines + kFarCost * far + kTurnCost * order++;
        if (cost < best_cost) {
          best_cost = cost;
          best = rect;
        }
      }
      ++far;
    }
    if (best.isNull()) {
      // Nowhere near fits: keep to the bounds at least.
      best = QRectF(QPointF(), size);
      best.moveCenter(anchor);
      best.moveLeft(std::clamp(best.left(), bounds_.left(), std::max(bounds_.left(), bounds_.right() - size.width())));
      best.moveTop(std::clamp(best.top(), bounds_.top(), std::max(bounds_.top(), bounds_.bottom() - size.height())));
    }
    taken_.push_back(best);
    return best;
  }

 private:
  struct Line {
    QLineF line;
    QRectF box;
  };
  QRectF bounds_;
  std::vector<Line> lines_;
  std::vector<QRectF> taken_;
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

// ---- texts ---------------------------------------------------------------

std::array<Row, kPhasorCount> Rows(const Phasors& phasors, char separator) {
  std::array<Row, kPhasorCount> rows;
  const QString volt = Volt(), ampere = Ampere();
  for (std::size_t k = 0; k < kPhasorCount; ++k) {
    const Quantity& q = kQuantities[k];
    const Phasor z = phasors.*q.member;
    Row& row = rows[k];
    row.name = Utf8(q.name);
    row.voltage = q.voltage;
    row.modulus = Number(std::abs(z), separator) + QLatin1Char(' ') + (q.voltage ? volt : ampere);
    row.angle = z == Phasor() ? Utf8(kNoAngle) : Number(Degrees(std::arg(z)), separator);
    row.re = Number(z.real(), separator);
    row.im = Number(z.imag(), separator);
  }
  return rows;
}

std::optional<long double> Phi1Degrees(const Phasors& phasors) {
  if (phasors.U1 == Phasor() || phasors.I1 == Phasor()) return std::nullopt;
  // U1 is real and positive: the angle between them is I1's, negated.
  return -Degrees(std::arg(phasors.I1 / phasors.U1));
}

long double ScaleStepAtLeast(long double value) {
  if (!(value > 0)) return 0;
  const long double power = std::pow(10.0L, std::floor(std::log10(value)));
  // A value a hair above a step, from the logarithm's rounding, is that step.
  constexpr long double kSlack = 1 + 1e-12L;
  for (int mantissa : {1, 2, 5}) {
    if (value <= mantissa * power * kSlack) return mantissa * power;
  }
  return 10 * power;
}

QString StatusText(const Content& content) {
  using Kind = Content::Kind;
  switch (content.kind) {
    case Kind::kNothingYet:
      return Window::tr(content.stale ? kFailedFirst : kWaiting);
    case Kind::kSourceOff:
      return content.stale ? Window::tr(kSourceOff) + QStringLiteral("; ") + Window::tr(kStale).toLower()
                           : Window::tr(kSourceOff);
    case Kind::kPhasors:
      return content.stale ? Window::tr(kStale) : ConnectionText(content);
  }
  return {};
}

QString Description(const Content& content) {
  QStringList lines;
  lines << StatusText(content) + QLatin1Char('.');
  if (content.kind == Content::Kind::kNothingYet) return lines.join(QLatin1Char('\n'));
  if (content.stale) lines << ConnectionText(content) + QLatin1Char('.');
  if (content.kind == Content::Kind::kSourceOff || AllZero(content.phasors)) {
    lines << Window::tr("Все напряжения и токи равны нулю.");
  }
  if (const auto phi = Phi1Degrees(content.phasors)) {
    const QString relation = *phi > 0   ? Window::tr("ток I1 отстаёт от напряжения U1")
                             : *phi < 0 ? Window::tr("ток I1 опережает напряжение U1")
                                        : Window::tr("ток I1 в фазе с напряжением U1");
    lines << Utf8("φ1 = ") + Number(*phi, content.separator) + Utf8("°: ") + relation + QLatin1Char('.');
  }
  const QString angle = Window::tr(", угол %1°");
  for (const Row& row : Rows(content.phasors, content.separator)) {
    QString line = row.name + QStringLiteral(": ") + row.modulus;
    if (row.angle != Utf8(kNoAngle)) line += angle.arg(row.angle);
    line += QStringLiteral(", Re ") + row.re + QStringLiteral(", Im ") + row.im;
    lines << line;
  }
  return lines.join(QLatin1Char('\n'));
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
    const QString stale = Window::tr(kStale);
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
    DrawMessage(painter, writer, room, Window::tr(kSourceOff));
    painter.restore();
    return;
  }
  painter.setPen(QColor(kTextInk));
  const QString title = ConnectionText(content);
  const double title_height = writer.Size(title, room.width()).height();
  writer.Draw(QRectF(room.left(), room.top(), room.width(), title_height), Qt::AlignLeft, title, room.width());
  room.setTop(room.top() + title_height + 4);
  if (AllZero(content.phasors)) {
    DrawMessage(painter, writer, room, Window::tr(kZeroVoltage));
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
  const QRectF plot = QRectF(room.left(), room.top(), room.width(), foot.top() - room.top() - 4)
                          .adjusted(margin, line, -margin, -line);
  const Layout layout = Fit(arrows, plot);

  const bool stale = content.stale;
  const QColor voltage_ink(stale ? kStaleInk : kVoltageInk);
  const QColor current_ink(stale ? kStaleInk : kCurrentInk);

  // The grid, then the axes through the origin. The grid lies on whole
  // pixels and needs no antialiasing, which would cost more than all the
  // rest of the drawing.
  const QColor grid_ink(kGridInk);
  const QRect grid = layout.grid.toRect();
  const int cell = static_cast<int>(layout.cell);
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int x = grid.left(); x <= grid.right() + 1; x += cell) painter.fillRect(QRect(x, grid.top(), 1, grid.height()), grid_ink);
  for (int y = grid.top(); y <= grid.bottom() + 1; y += cell) painter.fillRect(QRect(grid.left(), y, grid.width(), 1), grid_ink);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor axis_ink(kAxisInk);
  const QPointF o = layout.origin;
  DrawArrow(painter, QPointF(layout.grid.left(), o.y()), QPointF(layout.grid.right() + margin * 0.6, o.y()),
            axis_ink, 1, false);
  DrawArrow(painter, QPointF(o.x(), layout.grid.bottom()), QPointF(o.x(), layout.grid.top() - line * 0.6),
            axis_ink, 1, false);
  painter.setPen(axis_ink);
  writer.Draw(QRectF(layout.grid.right(), o.y() + 2, margin, line), Qt::AlignRight, QStringLiteral("+1"));
  writer.Draw(QRectF(o.x() + 6, layout.grid.top() - line, margin, line), Qt::AlignLeft, QStringLiteral("+j"));

  std::vector<QLineF> lines;
  for (const Arrow& a : arrows) lines.emplace_back(At(layout, a.from, a.voltage), At(layout, a.to, a.voltage));
  Labels labels(QRectF(area).adjusted(2, 2, -2, -2) & QRectF(room.left(), room.top(), room.width(),
                                                              foot.top() - room.top()),
                lines);
  labels.Reserve(QRectF(layout.grid.right(), o.y() + 2, margin, line));
  labels.Reserve(QRectF(o.x() + 6, layout.grid.top() - line, margin, line));

  // φ1: the arc from U1 to I1 at the origin, and its value.
  if (const auto phi = Phi1Degrees(content.phasors)) {
    const QPointF u1 = At(layout, content.phasors.U1, true) - o;
    const QPointF i1 = At(layout, content.phasors.I1, false) - o;
    const double radius = std::clamp(0.3 * std::min(std::hypot(u1.x(), u1.y()), std::hypot(i1.x(), i1.y())),
                                     14.0, 3.0 * layout.cell);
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
    DrawArrow(painter, At(layout, a.from, a.voltage), At(layout, a.to, a.voltage),
              a.voltage ? voltage_ink : current_ink, a.main ? kMainPen : kPen, !a.voltage);
  }
  for (const Arrow& a : arrows) {
    const QPointF from = At(layout, a.from, a.voltage), to = At(layout, a.to, a.voltage);
    const QPointF d = to - from;
    const double angle = std::atan2(d.y(), d.x());
    const QSizeF size(writer.Size(a.name).width() + 4, line);
    const QRectF rect = a.mid_label ? labels.Place(size, (from + to) / 2, angle - std::numbers::pi / 2)
                                    : labels.Place(size, to, angle);
    DrawLabel(painter, writer, rect, a.name, a.voltage ? voltage_ink : current_ink);
  }

  // The foot.
  double y = foot.top();
  const char separator = content.separator;
  if (layout.volts > 0) {
    DrawScale(painter, writer, QPointF(foot.left(), y), layout.cell, line, voltage_ink, false,
              Window::tr("напряжения: 1 дел. = %1 %2").arg(Number(layout.volts, separator), Volt()));
  }
  y += line;
  if (layout.amperes > 0) {
    DrawScale(painter, writer, QPointF(foot.left(), y), layout.cell, line, current_ink, true,
              Window::tr("токи: 1 дел. = %1 %2").arg(Number(layout.amperes, separator), Ampere()));
  }
  y += line;
  if (!zero.isEmpty()) {
    painter.setPen(QColor(kTextInk));
    writer.Draw(QRectF(foot.left(), y, foot.width(), line), Qt::AlignLeft,
                Window::tr("равны нулю: %1").arg(zero.join(QStringLiteral(", "))));
  }
  painter.restore();
}

// ---- the table -------------------------------------------------------------

bool TableModel::Show(const Content& content) {
  const bool shown = content.kind != Content::Kind::kNothingYet;
  const bool whole = shown != shown_ || content.stale != stale_;  // every cell looks different
  bool longer = false;
  shown_ = shown;
  stale_ = content.stale;
  if (shown) {
    // Only the cells that changed are told, so that only they are painted
    // again: a drag of the voltage leaves the names and angles as they are.
    const auto rows = Rows(content.phasors, content.separator);
    for (std::size_t r = 0; r < kPhasorCount; ++r) {
      const QString was[] = {rows_[r].modulus, rows_[r].angle, rows_[r].re, rows_[r].im};
      rows_[r] = rows[r];
      const QString* now[] = {&rows_[r].modulus, &rows_[r].angle, &rows_[r].re, &rows_[r].im};
      for (int c = 0; c < 4; ++c) {
        if (was[c] == *now[c]) continue;
        // The columns fit the longest text seen; texts of 4 digits change
        // their length all the time, and a refit measures every cell.
        if (now[c]->size() > longest_[c]) {
          longest_[c] = now[c]->size();
          longer = true;
        }
        if (!whole) {
          const QModelIndex cell = index(static_cast<int>(r), c + 1);
          emit dataChanged(cell, cell);
        }
      }
    }
  }
  if (whole) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  return longer;
}

int TableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kPhasorCount);
}

int TableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 5; }

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const std::size_t r = static_cast<std::size_t>(index.row());
  const Row& row = rows_[r];
  switch (role) {
    case Qt::DisplayRole:
      if (index.column() == 0) return Utf8(kQuantities[r].name);
      if (!shown_) return QString();
      switch (index.column()) {
        case 1: return row.modulus;
        case 2: return row.angle;
        case 3: return row.re;
        case 4: return row.im;
      }
      return {};
    case Qt::ToolTipRole:
      return Utf8(kQuantities[r].name) + Utf8(" — ") + Window::tr(kQuantities[r].meaning);
    case Qt::TextAlignmentRole:
      return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                 : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
      if (stale_) return QColor(kStaleInk);
      if (index.column() == 0) return QColor(kQuantities[r].voltage ? kVoltageInk : kCurrentInk);
      return {};
  }
  return {};
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const kHeads[] = {QT_TR_NOOP("Вектор"), QT_TR_NOOP("Модуль"), QT_TR_NOOP("Угол, °"), "Re",
                                       "Im"};
  return section >= 0 && section < 5 ? tr(kHeads[section]) : QVariant();
}

// ---- the drawing -------------------------------------------------------------

Drawing::Drawing(QWidget* parent) : QWidget(parent), texts_(std::make_unique<TextCache>()) {
  setObjectName(QStringLiteral("phasorDrawing"));
  setAccessibleName(WindowTitle());
  setFocusPolicy(Qt::StrongFocus);  // a screen reader reaches it with Tab
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  Show(content_);
}

void Drawing::Show(const Content& content) {
  content_ = content;
  setAccessibleDescription(Description(content_));
  update();
}

Drawing::~Drawing() = default;

QSize Drawing::sizeHint() const { return {500, 480}; }
QSize Drawing::minimumSizeHint() const { return {240, 220}; }

void Drawing::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  Paint(painter, rect(), content_, texts_.get());
}

// ---- the window -------------------------------------------------------------

Window::Window(TForm3& bench) : QMainWindow(&bench, Qt::Window), bench_(bench) {
  setObjectName(QStringLiteral("phasorDiagram"));
  setWindowTitle(WindowTitle());

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("phasorSplitter"));
  splitter->setChildrenCollapsible(false);
  drawing_ = new Drawing(splitter);

  auto* panel = new QWidget(splitter);
  auto* column = new QVBoxLayout(panel);
  status_ = new QLabel(panel);
  status_->setObjectName(QStringLiteral("phasorStatus"));
  status_->setWordWrap(true);
  status_->setTextFormat(Qt::PlainText);
  auto* forms = new QGroupBox(tr("Напряжения"), panel);
  auto* forms_column = new QVBoxLayout(forms);
  from_origin_ = new QRadioButton(tr("&из начала координат"), forms);
  from_origin_->setObjectName(QStringLiteral("fromOrigin"));
  topographic_ = new QRadioButton(tr("&топографическая диаграмма"), forms);
  topographic_->setObjectName(QStringLiteral("topographic"));
  forms_column->addWidget(from_origin_);
  forms_column->addWidget(topographic_);
  model_ = new TableModel(this);
  table_ = new QTableView(panel);
  table_->setObjectName(QStringLiteral("phasorTable"));
  table_->setAccessibleName(tr("Векторы: модуль, угол, Re, Im"));
  table_->setModel(model_);
  table_->setItemDelegate(new TextCellDelegate(table_));
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setTabKeyNavigation(false);
  table_->setWordWrap(false);
  table_->verticalHeader()->hide();
  // Im takes the rest of the width; the refit in ShowContent leaves it alone.
  table_->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
  column->addWidget(status_);
  column->addWidget(forms);
  column->addWidget(table_, 1);
  splitter->addWidget(drawing_);
  splitter->addWidget(panel);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 0);
  setCentralWidget(splitter);
  setTabOrder(from_origin_, topographic_);
  setTabOrder(topographic_, table_);
  setTabOrder(table_, drawing_);

  QMenu* file = menuBar()->addMenu(tr("&Файл"));
  QAction* svg = file->addAction(tr("Сохранить как &SVG…"));
  svg->setObjectName(QStringLiteral("saveSvg"));
  svg->setShortcut(QKeySequence::Save);
  QAction* png = file->addAction(tr("Сохранить как &PNG…"));
  png->setObjectName(QStringLiteral("savePng"));
  png->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  QAction* copy = file->addAction(tr("&Копировать изображение"));
  copy->setObjectName(QStringLiteral("copyDiagram"));
  copy->setShortcut(QKeySequence::Copy);
  file->addSeparator();
  QAction* close_action = file->addAction(tr("&Закрыть"));
  close_action->setObjectName(QStringLiteral("closeDiagram"));
  close_action->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)});
  // The file dialog is modal: it opens after the trigger has returned.
  BindDeferred(svg, [this] { AskAndSave(Format::kSvg); });
  BindDeferred(png, [this] { AskAndSave(Format::kPng); });
  connect(copy, &QAction::triggered, this, [this] { Copy(); });
  connect(close_action, &QAction::triggered, this, &QWidget::close);

  const auto settings = OpenSettings();
  content_.form = settings->value(QString::fromLatin1(kFormKey)).toString() == QStringLiteral("topographic")
                      ? Form::kTopographic
                      : Form::kFromOrigin;
  (content_.form == Form::kTopographic ? topographic_ : from_origin_)->setChecked(true);
  connect(from_origin_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ChooseForm(Form::kFromOrigin);
  });
  connect(topographic_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ChooseForm(Form::kTopographic);
  });

  if (!restoreGeometry(settings->value(QString::fromLatin1(kGeometryKey)).toByteArray())) PlaceBesideBench();
  if (!splitter->restoreState(settings->value(QString::fromLatin1(kSplitterKey)).toByteArray())) {
    splitter->setSizes({width() - 360, 360});
  }
  ShowContent();
}

Window::~Window() {
  if (isVisible()) SaveGeometry();
}

void Window::PlaceBesideBench() {
  resize(kDefaultWindowSize);
  const QRect bench = bench_.frameGeometry();
  const QScreen* screen = bench_.screen();
  const QRect free = screen != nullptr ? screen->availableGeometry() : QRect(QPoint(), kDefaultWindowSize);
  int x = bench.right() + 1 + kBesideGap;
  if (x + kDefaultWindowSize.width() > free.right() + 1) {
    x = std::max(free.left(), free.right() + 1 - kDefaultWindowSize.width());
  }
  move(x, std::max(free.top(), bench.top()));
}

void Window::SaveGeometry() const {
  const auto settings = OpenSettings();
  settings->setValue(QString::fromLatin1(kGeometryKey), saveGeometry());
  if (const auto* splitter = findChild<QSplitter*>(QStringLiteral("phasorSplitter"))) {
    settings->setValue(QString::fromLatin1(kSplitterKey), splitter->saveState());
  }
}

void Window::showEvent(QShowEvent* event) {
  // Listens only while shown; what happened meanwhile is the bench's last
  // recalculation.
  if (!observing_) {
    observing_ = connect(&bench_, &TForm3::recalculated, this, &Window::Observe);
    // The signal recalculated() hides the bench's question of the same name.
    const twoport::Bench& bench = bench_;
    if (bench.recalculated()) Observe(bench.last_recalculation());
  }
  QMainWindow::showEvent(event);
}

void Window::hideEvent(QHideEvent* event) {
  disconnect(observing_);
  observing_ = {};
  SaveGeometry();
  QMainWindow::hideEvent(event);
}

void Window::Observe(const twoport::Recalculation& recalculation) {
  if (recalculation.succeeded()) {
    content_.kind = recalculation.inputs.power_on ? Content::Kind::kPhasors : Content::Kind::kSourceOff;
    content_.phasors = recalculation.phasors;
    content_.connection = recalculation.inputs.connection;
    content_.separator = recalculation.inputs.separator;
    content_.stale = false;
  } else {
    content_.stale = true;  // the last drawing stays, marked
  }
  ShowContent();
}

void Window::ShowContent() {
  drawing_->Show(content_);
  // Fitting a column measures every cell in it: only when its longest text
  // grew, not at every step of a drag.
  if (model_->Show(content_)) {
    for (int column = 0; column < 4; ++column) table_->resizeColumnToContents(column);
  }
  // The drawing heads itself with what it shows; beside the table the
  // status is needed only when there is no current drawing.
  const bool current = content_.kind == Content::Kind::kPhasors && !content_.stale;
  status_->setVisible(!current);
  const QString status = StatusText(content_);
  if (status_->text() != status) {
    status_->setText(status);
    QPalette look = status_->palette();
    look.setColor(QPalette::WindowText, content_.stale ? QColor(kBannerInk) : palette().color(QPalette::WindowText));
    status_->setPalette(look);
  }
}

void Window::ChooseForm(Form form) {
  if (content_.form == form) return;
  content_.form = form;
  ShowContent();
  OpenSettings()->setValue(QString::fromLatin1(kFormKey),
                           form == Form::kTopographic ? QStringLiteral("topographic") : QStringLiteral("fromOrigin"));
}

QImage Window::Image() const {
  QImage image(drawing_->size(), QImage::Format_ARGB32_Premultiplied);
  // The drawing's resolution, so that its fonts in points come out as on screen.
  constexpr double kInchesPerMetre = 1 / 0.0254;
  image.setDotsPerMeterX(qRound(drawing_->logicalDpiX() * kInchesPerMetre));
  image.setDotsPerMeterY(qRound(drawing_->logicalDpiY() * kInchesPerMetre));
  image.fill(QColor(kPaper));
  QPainter painter(&image);
  painter.setFont(drawing_->font());
  Paint(painter, image.rect(), content_);
  return image;
}

namespace {

QString SaveFailed(const QString& path, const QString& reason) {
  return Window::tr("Не удалось сохранить «%1»: %2").arg(QDir::toNativeSeparators(path), reason);
}

// Writes `bytes` to `path` through a temporary file renamed into place.
std::optional<QString> WriteWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return SaveFailed(path, file.errorString());
  if (file.write(bytes) != bytes.size()) return SaveFailed(path, file.errorString());
  if (!file.commit()) return SaveFailed(path, file.errorString());
  return std::nullopt;
}

}  // namespace

std::optional<QString> Window::SaveSvg(const QString& path) const {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(drawing_->size());
  generator.setViewBox(QRect(QPoint(), drawing_->size()));
  generator.setResolution(drawing_->logicalDpiY());
  generator.setTitle(WindowTitle());
  generator.setDescription(Description(content_));
  {
    QPainter painter(&generator);
    painter.setFont(drawing_->font());
    Paint(painter, QRect(QPoint(), drawing_->size()), content_);
  }
  return WriteWhole(path, buffer.data());
}

std::optional<QString> Window::SavePng(const QString& path) const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!Image().save(&buffer, "PNG")) return SaveFailed(path, tr("изображение не закодировано в PNG"));
  return WriteWhole(path, bytes);
}

void Window::SaveReporting(Format format, const QString& path) {
  const std::optional<QString> error = format == Format::kSvg ? SaveSvg(path) : SavePng(path);
  if (!error) return;
  QMessageBox box(QMessageBox::Warning, WindowTitle(), *error, QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("saveError"));
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void Window::AskAndSave(Format format) {
  const bool svg = format == Format::kSvg;
  const auto settings = OpenSettings();
  QString folder = settings->value(QString::fromLatin1(kFolderKey)).toString();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  }
  QFileDialog dialog(this, svg ? tr("Сохранить диаграмму как SVG") : tr("Сохранить диаграмму как PNG"), folder);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(svg ? tr("Рисунок SVG (*.svg)") : tr("Рисунок PNG (*.png)"));
  dialog.setDefaultSuffix(svg ? QStringLiteral("svg") : QStringLiteral("png"));
  //: the file name offered, in the language of the window
  dialog.selectFile(svg ? tr("векторная-диаграмма.svg") : tr("векторная-диаграмма.png"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().constFirst();
  settings->setValue(QString::fromLatin1(kFolderKey), QFileInfo(path).absolutePath());
  SaveReporting(format, path);
}

void Window::Copy() const {
  auto* data = new QMimeData;
  data->setImageData(Image());
  data->setText(Description(content_));
  QGuiApplication::clipboard()->setMimeData(data);
}

void AddCommand(TForm3& bench) {
  QAction* command = bench.WorkMenu()->addAction(Window::tr("Векторная диаграмма…"));
  command->setObjectName(QStringLiteral("phasorDiagramCommand"));
  command->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  QObject::connect(command, &QAction::triggered, &bench, [&bench] {
    auto* window = bench.findChild<Window*>(QString(), Qt::FindDirectChildrenOnly);
    if (window == nullptr) window = new Window(bench);
    window->show();
    window->raise();
    window->activateWindow();
  });
}

}  // namespace phasor_diagram
