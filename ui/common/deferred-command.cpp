/*
 * Posts the command as a queued call on the action, so one still pending when the action is
 * destroyed is dropped with it.
 */
#include "ui/common/deferred-command.h"

#include <utility>

#include <QAction>
#include <QMetaObject>

void BindDeferred(QAction* action, std::function<void()> command) {
  QObject::connect(action, &QAction::triggered, action, [action, command = std::move(command)] {
    QMetaObject::invokeMethod(action, command, Qt::QueuedConnection);
  });
}
