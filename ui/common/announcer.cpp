#include "ui/common/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QAccessibleInterface* StatusBarFor(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String("Announcer") || !object->isWidgetType()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
}

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(StatusBarFor);
    return true;
  }();
  (void)installed;
  setObjectName(QStringLiteral("announcer"));
  setGeometry(0, 0, 1, 1);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Announcer::Say(const QString& text) { setAccessibleName(text); }
