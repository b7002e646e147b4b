/*
 * Shows the page at kProcedurePage in a text browser that fills a window of its own; the
 * Qt::Window flag keeps it separate although it has an owner.
 */
#include "ui/procedure-help.h"

#include <QAction>
#include <QKeySequence>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr QSize kInitialSize(780, 820);

}  // namespace

ProcedureHelp::ProcedureHelp(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("procedureHelp"));
  setWindowTitle(QStringLiteral("Порядок выполнения работы"));
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("procedureText"));
  browser_->setAccessibleName(QStringLiteral("Порядок выполнения работы"));
  browser_->setOpenExternalLinks(false);
  browser_->setSource(QUrl(QString::fromLatin1(kProcedurePage)));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);

  // Closed from the keyboard like any reading window.
  auto* close = new QAction(QStringLiteral("Закрыть"), this);
  close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::Close});
  connect(close, &QAction::triggered, this, &QWidget::close);
  // A shortcut works once its action is added to a widget; being the action's parent is not
  // enough, so without this Escape would do nothing.
  addAction(close);
  resize(kInitialSize);
}
