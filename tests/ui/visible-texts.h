// Every text a person can see or hear in a window, each with where it was
// found: the string properties of its widgets and actions (texts, titles,
// tool tips, status tips, accessible names and descriptions, place holders),
// the actions of its menus and tool bars, the tabs, the models' headers and
// cells in the roles that are shown or spoken, and the whole accessibility
// tree. For the tests that a language leaves no text of another behind.
//
//   CyrillicTexts(VisibleTexts(window)) -> "" when no text holds a Cyrillic letter,
//     else one "where: text" a line
#pragma once

#include <algorithm>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QList>
#include <QMenu>
#include <QMetaProperty>
#include <QPointer>
#include <QStringList>
#include <QTabBar>
#include <QToolBar>
#include <QWidget>

struct VisibleText {
  QString where, text;
};

// Any letter of the Cyrillic script; symbols and units (Ω, µ, №, °) are not.
inline bool HasCyrillic(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

inline QString NameOf(const QObject& object) {
  return QString::fromLatin1(object.metaObject()->className()) + QLatin1Char(' ') + object.objectName();
}

inline void TakeProperties(const QObject& object, QList<VisibleText>& found) {
  const QMetaObject* meta = object.metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    // The object name is the program's, not the user's.
    if (QLatin1String(property.name()) == QLatin1String("objectName")) continue;
    const QVariant value = property.read(&object);
    const QString where = NameOf(object) + QLatin1Char('.') + QString::fromLatin1(property.name());
    if (value.typeId() == QMetaType::QString) {
      found.push_back({where, value.toString()});
    } else if (value.typeId() == QMetaType::QStringList) {
      for (const QString& text : value.toStringList()) found.push_back({where, text});
    }
  }
}

inline void TakeAccessible(QAccessibleInterface* face, const QString& where, QList<VisibleText>& found, int depth = 0) {
  constexpr int kMaxDepth = 16;
  if (face == nullptr || depth > kMaxDepth) return;
  for (const QAccessible::Text kind :
       {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help}) {
    found.push_back({where + QStringLiteral(" [accessible %1]").arg(int(kind)), face->text(kind)});
  }
  for (int i = 0; i < face->childCount(); ++i) {
    TakeAccessible(face->child(i), where + QLatin1Char('/') + QString::number(i), found, depth + 1);
  }
}

inline void TakeModel(const QAbstractItemView& view, QList<VisibleText>& found) {
  const QAbstractItemModel* model = view.model();
  if (model == nullptr) return;
  const QString where = NameOf(view);
  const int roles[] = {Qt::DisplayRole,   Qt::ToolTipRole,        Qt::StatusTipRole,
                       Qt::WhatsThisRole, Qt::AccessibleTextRole, Qt::AccessibleDescriptionRole};
  for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
    const int sections = orientation == Qt::Horizontal ? model->columnCount() : model->rowCount();
    for (int section = 0; section < sections; ++section) {
      for (const int role : roles) {
        found.push_back({where + QStringLiteral(" header %1").arg(section),
                         model->headerData(section, orientation, role).toString()});
      }
    }
  }
  for (int row = 0; row < model->rowCount(); ++row) {
    for (int column = 0; column < model->columnCount(); ++column) {
      for (const int role : roles) {
        found.push_back({where + QStringLiteral(" cell %1,%2").arg(row).arg(column),
                         model->index(row, column).data(role).toString()});
      }
    }
  }
}

inline QList<VisibleText> VisibleTexts(QWidget& window) {
  QList<VisibleText> found;
  // Reading a property may replace an object's inner parts (a label's text
  // layout), so the list is of guarded pointers.
  QList<QPointer<QObject>> objects{&window};
  for (QObject* child : window.findChildren<QObject*>()) objects.push_back(child);
  for (const QPointer<QObject>& guarded : objects) {
    const QObject* object = guarded.data();
    if (object == nullptr) continue;
    if (object->isWidgetType() || qobject_cast<const QAction*>(object) != nullptr) TakeProperties(*object, found);
    // Actions shown here that another object owns (commands shared with other windows).
    QList<QAction*> shown;
    if (const auto* menu = qobject_cast<const QMenu*>(object)) shown = menu->actions();
    if (const auto* bar = qobject_cast<const QToolBar*>(object)) shown = bar->actions();
    for (const QAction* action : shown) TakeProperties(*action, found);
    if (const auto* tabs = qobject_cast<const QTabBar*>(object)) {
      for (int i = 0; i < tabs->count(); ++i) {
        found.push_back({NameOf(*tabs) + QStringLiteral(" tab"), tabs->tabText(i)});
        found.push_back({NameOf(*tabs) + QStringLiteral(" tab tool tip"), tabs->tabToolTip(i)});
      }
    }
    if (const auto* view = qobject_cast<const QAbstractItemView*>(object)) TakeModel(*view, found);
  }
  TakeAccessible(QAccessible::queryAccessibleInterface(&window), NameOf(window), found);
  return found;
}

inline QString CyrillicTexts(const QList<VisibleText>& found) {
  QStringList lines;
  for (const VisibleText& f : found) {
    if (HasCyrillic(f.text)) lines << f.where + QStringLiteral(": ") + f.text;
  }
  lines.removeDuplicates();
  return lines.join(QLatin1Char('\n'));
}

inline bool HasText(const QList<VisibleText>& found, const QString& text) {
  return std::any_of(found.begin(), found.end(), [&](const VisibleText& f) { return f.text == text; });
}

inline bool ContainsText(const QList<VisibleText>& found, const QString& part) {
  return std::any_of(found.begin(), found.end(), [&](const VisibleText& f) { return f.text.contains(part); });
}
