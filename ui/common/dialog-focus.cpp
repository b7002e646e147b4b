/*
 * Watches the whole application through an event filter for a dialog being hidden, and gives the
 * keyboard back to the window the dialog belongs to. The filter passes the owner's window to
 * ReturnFocusTo, which activates it and then looks for a control that can take Tab.
 */
#include "ui/common/dialog-focus.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

bool TakesTab(const QWidget* widget, const QWidget* window) {
  return (widget->focusPolicy() & Qt::TabFocus) != 0 && widget->isEnabled() && widget->isVisibleTo(window);
}

class DialogWatcher : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
      auto* dialog = qobject_cast<QDialog*>(watched);
      // A dialog embedded in another widget never held the activation, and one without a parent
      // has no window to return it to.
      if (dialog != nullptr && dialog->isWindow() && dialog->parentWidget() != nullptr) {
        ReturnFocusTo(dialog->parentWidget()->window());
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void ReturnFocusTo(QWidget* window) {
  if (window == nullptr || !window->isVisible()) return;
  // Another dialog still open over it takes the keyboard itself.
  const QWidget* modal = QApplication::activeModalWidget();
  if (modal != nullptr && modal != window && modal->isVisible()) return;
  // Qt's own notion at once, so that a box shown straight after the dialog
  // belongs to this window; the window system follows.
  QApplication::setActiveWindow(window);
  window->activateWindow();
  // The control focused last may have been disabled or hidden in the meantime; then the search
  // below takes over.
  QWidget* focus = window->focusWidget();
  if (focus != nullptr && TakesTab(focus, window)) {
    focus->setFocus(Qt::ActiveWindowFocusReason);
    return;
  }
  // The focus chain is a ring, so meeting `window` again means that no control qualifies.
  for (QWidget* next = window->nextInFocusChain(); next != nullptr && next != window; next = next->nextInFocusChain()) {
    if (next->window() == window && TakesTab(next, window)) {
      next->setFocus(Qt::ActiveWindowFocusReason);
      return;
    }
  }
}

void ReturnFocusAfterDialogs() {
  static DialogWatcher* const watcher = [] {
    auto* installed = new DialogWatcher(qApp);
    qApp->installEventFilter(installed);
    return installed;
  }();
  (void)watcher;
}
