/*
 * Builds the help dialog, a read-only page above a row with one button. The page is chosen from
 * the installed language once, in the constructor, so a dialog already built keeps its page.
 */
#include "ui/common/procedure-help.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/common/translations.h"

namespace {

constexpr QSize kInitialSize(780, 820);

}  // namespace

ProcedureHelp::ProcedureHelp(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                         Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("procedureHelp"));
  setWindowTitle(tr("Порядок выполнения работы"));
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("procedureText"));
  browser_->setAccessibleName(tr("Порядок выполнения работы"));
  browser_->setOpenExternalLinks(false);
  // A caret, so that the arrow keys move through the page line by line and a
  // screen reader reads each line.
  browser_->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
  const bool english = InstalledLanguage() == UiLanguage::kEnglish;
  browser_->setSource(QUrl(QString::fromLatin1(english ? kEnglishProcedurePage : kProcedurePage)));
  auto* layout = new QVBoxLayout(this);
  // The page reaches the dialog's edges; the button row below brings margins of its own.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  auto* buttons = new QDialogButtonBox(this);
  buttons->setContentsMargins(8, 4, 8, 8);
  close_button_ = buttons->addButton(tr("Закрыть"), QDialogButtonBox::RejectRole);
  close_button_->setObjectName(QStringLiteral("closeButton"));
  // Enter presses the button when the focused control does not use the key itself.
  close_button_->setDefault(true);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // Closed from the keyboard like any reading window: Escape, Ctrl+W.
  auto* close = new QAction(tr("Закрыть"), this);
  // Ends like the button: QDialog turns closing a visible dialog into reject().
  close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::Close});
  connect(close, &QAction::triggered, this, &QWidget::close);
  // Without this the action belongs to no widget's action list and its shortcuts never fire.
  addAction(close);
  resize(kInitialSize);
}

void ProcedureHelp::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Done at every showing, as a dialog shown again would otherwise keep the focus where it was,
  // for instance on the button.
  browser_->setFocus();
}
