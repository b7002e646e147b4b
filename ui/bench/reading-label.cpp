#include "ui/bench/reading-label.h"

#include <array>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetricsF>

namespace {

class ReadingInterface : public QAccessibleWidget {
 public:
  explicit ReadingInterface(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    const auto* label = static_cast<const QLabel*>(widget());
    if (t == QAccessible::Name) return label->accessibleName() + QStringLiteral(": ") + label->text();
    if (t == QAccessible::Value) return label->text();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* ReadingFor(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String("ReadingLabel") || !object->isWidgetType()) return nullptr;
  return new ReadingInterface(static_cast<QLabel*>(object));
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QString Pair(QChar a, QChar b) { return QString(a) + b; }

// A cache that a font with distinct digits fills with every text stays small.
constexpr qsizetype kMostSizes = 512;

}  // namespace

ReadingLabel::ReadingLabel(const QString& quantity, QWidget* parent) : QLabel(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(ReadingFor);
    return true;
  }();
  (void)installed;
  // A label with an accessible name of its own announces no change of its
  // text; the name set here stays, the interface adds the text.
  setAccessibleName(quantity);
}

void ReadingLabel::SetReading(const QString& text) {
  // With the size fixed, QLabel's setText asks its parent for no layout.
  setText(text);
  const QSize size = SizeFor(text);
  if (size != this->size() || minimumSize() != maximumSize()) setFixedSize(size);
}

void ReadingLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    ForgetSizes();
    if (minimumSize() == maximumSize()) setFixedSize(SizeFor(text()));
  }
}

void ReadingLabel::ForgetSizes() {
  sizes_.clear();
  digits_ = Digits::kUnknown;
  measured_.clear();
}

QSize ReadingLabel::SizeFor(const QString& text) {
  const QString key = ShapeOf(text);
  const auto known = sizes_.constFind(key);
  if (known != sizes_.constEnd()) return *known;
  if (sizes_.size() >= kMostSizes) sizes_.clear();
  // The hint of this very text, the one place the label lays it out; a hint
  // is never below the minimum size, which the last text fixed.
  setMinimumSize(0, 0);
  const QSize size = sizeHint();
  sizes_.insert(key, size);
  return size;
}

QString ReadingLabel::ShapeOf(const QString& text) {
  // A character alone is as wide as itself: the initial "0" measures nothing.
  if (text.size() < 2) return text;
  if (digits_ == Digits::kUnknown) {
    // Every digit as wide as "0", and every pair of digits, side by side in
    // "000102…99", as wide as the digits apart: no pair kerns, unless some
    // kerned closer and others as much wider, which no font does.
    const QFontMetricsF metrics(font());
    const qreal zero = metrics.horizontalAdvance(QChar(u'0'));
    QString pairs;
    digits_ = Digits::kInterchangeable;
    for (char16_t a = u'0'; a <= u'9'; ++a) {
      if (metrics.horizontalAdvance(QChar(a)) != zero) digits_ = Digits::kDistinct;
      for (char16_t b = u'0'; b <= u'9'; ++b) pairs += Pair(a, b);
    }
    if (metrics.horizontalAdvance(pairs) != qreal(pairs.size()) * zero) digits_ = Digits::kDistinct;
    like_.fill(QChar(u'0'));
  }
  if (digits_ == Digits::kDistinct) return text;
  // Only a digit's neighbours were measured: two other characters side by
  // side keep the text's own key.
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (IsDigit(text[i])) continue;
    if (i > 0 && !IsDigit(text[i - 1])) return text;
    if (!measured_.contains(text[i])) Measure(text[i]);
  }
  // A digit between digits kerns with neither; one beside another
  // character stands for those that kern with it as it does.
  QString shape = text;
  for (qsizetype i = 0; i < shape.size(); ++i) {
    if (!IsDigit(shape[i])) continue;
    const bool beside_other = (i > 0 && !IsDigit(text[i - 1])) || (i + 1 < text.size() && !IsDigit(text[i + 1]));
    shape[i] = beside_other ? like_[shape[i].unicode() - u'0'] : QChar(u'0');
  }
  return shape;
}

void ReadingLabel::Measure(QChar c) {
  measured_.append(c);
  const QFontMetricsF metrics(font());
  std::array<qreal, 10> before{}, after{};  // c before the digit, c after it
  for (int d = 0; d < 10; ++d) {
    const QChar digit(u'0' + d);
    before[d] = metrics.horizontalAdvance(Pair(c, digit));
    after[d] = metrics.horizontalAdvance(Pair(digit, c));
  }
  std::array<QChar, 10> like{};
  for (int d = 0; d < 10; ++d) {
    int e = 0;
    while (like_[e] != like_[d] || before[e] != before[d] || after[e] != after[d]) ++e;
    like[d] = QChar(u'0' + e);
  }
  if (like != like_) sizes_.clear();  // the keys change
  like_ = like;
}
