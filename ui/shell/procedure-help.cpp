/*
 * Shows one of two built-in HTML pages in a text browser that fills the window. The page is picked
 * once, in the constructor, so the language must be installed before the window is built.
 */
#include "ui/shell/procedure-help.h"

#include <QAction>
#include <QKeySequence>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/shell/translations.h"

namespace {

constexpr QSize kInitialSize(780, 820);

}  // namespace

ProcedureHelp::ProcedureHelp(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("procedureHelp"));
  setWindowTitle(tr("Порядок выполнения работы"));
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("procedureText"));
  browser_->setAccessibleName(tr("Порядок выполнения работы"));
  browser_->setOpenExternalLinks(false);
  const bool english = InstalledLanguage() == UiLanguage::kEnglish;
  // Any language other than English gets the Russian page.
  browser_->setSource(QUrl(QString::fromLatin1(english ? kEnglishProcedurePage : kProcedurePage)));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);

  // Closed from the keyboard like any reading window.
  auto* close = new QAction(tr("Закрыть"), this);
  close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::Close});
  // Closing only hides the window, as it is not set to delete itself, so it can be shown again.
  connect(close, &QAction::triggered, this, &QWidget::close);
  // The action is in no menu; its shortcuts work only once it is added to the widget.
  addAction(close);
  resize(kInitialSize);
}
