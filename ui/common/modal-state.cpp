#include "ui/common/modal-state.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QMessageBox>

namespace {

// A message box stays an alert, as Qt has it: a screen reader speaks an
// alert's text as it appears.
class DialogInterface : public QAccessibleWidget {
 public:
  explicit DialogInterface(QWidget* dialog)
      : QAccessibleWidget(
            dialog, qobject_cast<QMessageBox*>(dialog) != nullptr ? QAccessible::AlertMessage : QAccessible::Dialog) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.modal = widget()->isModal();
    return state;
  }
};

// Asked first with the most derived class name: it stands in for every
// interface Qt has of a dialog class.
QAccessibleInterface* DialogFor(const QString&, QObject* object) {
  if (qobject_cast<QDialog*>(object) == nullptr) return nullptr;
  return new DialogInterface(static_cast<QWidget*>(object));
}

}  // namespace

void ExposeModalState() {
  static const bool installed = [] {
    QAccessible::installFactory(DialogFor);
    return true;
  }();
  (void)installed;
}
