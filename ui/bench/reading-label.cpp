#include "ui/bench/reading-label.h"

#include <QAccessible>
#include <QAccessibleWidget>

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
