/*
 * Has assistive tools see lamps as static text, through an accessible factory that the first lamp
 * built installs for the whole process.
 */
#include "ui/bench/source-lamp.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

namespace {

QAccessibleInterface* LampInterface(const QString& class_name, QObject* object) {
  // Null leaves the object to the other factories.
  if (class_name != QLatin1String(SourceLamp::staticMetaObject.className()) || !object->isWidgetType()) {
    return nullptr;
  }
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StaticText);
}

}  // namespace

SourceLamp::SourceLamp(QWidget* parent) : QFrame(parent) {
  static const bool installed = (QAccessible::installFactory(LampInterface), true);
  (void)installed;
}
