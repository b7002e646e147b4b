/*
 * Signing in to a class server and handing work in, as seen from the bench window's menu. A menu
 * command opens a modal dialog, which passes the typed address and code to the session and waits
 * for signInFinished: an empty problem closes the dialog, any other text is shown in it for
 * another try. The session's signedInChanged then shows or hides the commands for leaving and
 * handing in, and its handedIn brings up the verdict. No request is formed here, so what the
 * server answered reaches the student as the session worded it.
 */
#include "ui/app/class-commands.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app/class-session.h"
#include "ui/bench/Unit3.h"
#include "ui/common/announcer.h"
#include "ui/common/deferred-command.h"
#include "ui/protocol/protocol-book.h"

namespace {

// Serves twice: as the grey placeholder of the address field, and in Try as the address used when
// that field is left blank.
constexpr char kDefaultAddress[] = "http://127.0.0.1:8080";

}  // namespace

ClassSignInDialog::ClassSignInDialog(ClassSession& session, QWidget* parent) : QDialog(parent), session_(session) {
  setObjectName(QStringLiteral("classSignIn"));
  setWindowTitle(tr("Вход в класс"));
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(tr("Адрес сервера класса и личный код — на листке, который выдал преподаватель."), this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  auto* form = new QFormLayout;
  address_ = new QLineEdit(this);
  address_->setObjectName(QStringLiteral("classAddress"));
  address_->setAccessibleName(tr("Адрес сервера"));
  address_->setPlaceholderText(QString::fromLatin1(kDefaultAddress));
  form->addRow(tr("&Адрес сервера:"), address_);
  code_ = new QLineEdit(this);
  code_->setObjectName(QStringLiteral("classCode"));
  code_->setAccessibleName(tr("Личный код"));
  code_->setPlaceholderText(QStringLiteral("K7QF-2M9X-B4TR-8HZC"));
  // Typed from a sheet of paper, read back against it: not masked.
  code_->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhSensitiveData);
  form->addRow(tr("&Личный код:"), code_);
  layout->addLayout(form);
  problem_ = new QLabel(this);
  problem_->setObjectName(QStringLiteral("classProblem"));
  problem_->setWordWrap(true);
  problem_->setTextFormat(Qt::PlainText);
  problem_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  problem_->hide();
  layout->addWidget(problem_);
  buttons_ = new QDialogButtonBox(this);
  QPushButton* enter = buttons_->addButton(tr("Войти"), QDialogButtonBox::AcceptRole);
  enter->setObjectName(QStringLiteral("classEnter"));
  enter->setDefault(true);
  buttons_->addButton(tr("Отмена"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
  layout->addWidget(buttons_);
  // Room for a whole code and an address with its port, and for the
  // problem's lines below them.
  setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 36);
  connect(buttons_, &QDialogButtonBox::accepted, this, &ClassSignInDialog::Try);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(&session_, &ClassSession::signInFinished, this, &ClassSignInDialog::Finished);
}

// isVisible is also false while the dialog itself is hidden, so once the dialog has closed this
// gives an empty string even if a problem was shown.
QString ClassSignInDialog::problem() const { return problem_->isVisible() ? problem_->text() : QString(); }

// trying_ must be set before SignIn: the session can emit signInFinished within the call, for a
// blank code for example, and Finished drops a signal that comes while trying_ is false. The flag
// also holds back a second try until the first is answered.
void ClassSignInDialog::Try() {
  if (trying_) return;
  trying_ = true;
  buttons_->setEnabled(false);
  const QString address =
      address_->text().trimmed().isEmpty() ? QString::fromLatin1(kDefaultAddress) : address_->text();
  session_.SignIn(address, code_->text());
}

// The signal is the session's, not this dialog's, so one that no try from here is waiting for is
// ignored. A problem re-enables the buttons and leaves both texts in place for another try.
void ClassSignInDialog::Finished(const QString& problem) {
  if (!trying_) return;
  trying_ = false;
  buttons_->setEnabled(true);
  if (problem.isEmpty()) {
    accept();
    return;
  }
  problem_->setText(problem);
  problem_->show();
  adjustSize();
  // Said at once, and the field to mend next takes the focus.
  problem_->setAccessibleName(problem);
  AnnounceNear(parentWidget(), problem);
  const bool about_address =
      !session_.signed_in() && problem.contains(address_->text().trimmed()) && !address_->text().trimmed().isEmpty();
  QLineEdit* next = about_address ? address_ : code_;
  next->setFocus(Qt::OtherFocusReason);
  next->selectAll();
}

ClassCommands::ClassCommands(TForm3& window, ClassSession& session, ProtocolBook& book)
    : QObject(&window), window_(window), session_(session), book_(book) {
  sign_in_ = new QAction(tr("Войти в класс…"), this);
  sign_in_->setObjectName(QStringLiteral("classSignIn"));
  sign_out_ = new QAction(tr("Выйти из класса"), this);
  sign_out_->setObjectName(QStringLiteral("classSignOut"));
  hand_in_ = new QAction(tr("Сдать работу"), this);
  hand_in_->setObjectName(QStringLiteral("classHandIn"));
  for (QAction* command : {sign_in_, sign_out_, hand_in_}) window_.AddFileCommand(command);
  BindDeferred(sign_in_, [this] { SignIn(); });
  connect(sign_out_, &QAction::triggered, this, [this] { session_.SignOut(); });
  connect(hand_in_, &QAction::triggered, this, [this] { session_.HandIn(); });
  connect(&session_, &ClassSession::signedInChanged, this, &ClassCommands::ShowSignedIn);
  connect(&session_, &ClassSession::handedIn, this, &ClassCommands::ShowVerdict);
  // The session reports changes only, so the signed-out look has to be set once here.
  ShowSignedIn(false);
}

void ClassCommands::ShowSignedIn(bool signed_in) {
  sign_out_->setVisible(signed_in);
  hand_in_->setVisible(signed_in);
  sign_out_->setEnabled(signed_in);
  hand_in_->setEnabled(signed_in);
}

// The question is put only for unsaved rows the server does not hold. Rows of a class protocol are
// on the server already, so replacing them here needs no consent.
void ClassCommands::SignIn() {
  if (book_.unsaved() && !session_.protocol_is_servers()) {
    const auto answer = QMessageBox::question(
        &window_, tr("Вход в класс"),
        tr("В протоколе есть строки, не сохранённые в файл. В классе протокол ведёт сервер: окно начнёт новый "
           "протокол, и этих строк в нём не будет. Войти?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
  }
  ClassSignInDialog dialog(session_, &window_);
  // Empty the first time, which leaves the placeholder visible and the default address in force.
  // Later the address is known, so the focus goes to the code.
  dialog.address()->setText(last_address_);
  (last_address_.isEmpty() ? dialog.address() : dialog.code())->setFocus(Qt::OtherFocusReason);
  dialog.exec();
  // Read while the dialog still exists, and kept after a cancelled or failed try too, so a long
  // address is not typed twice.
  last_address_ = dialog.address()->text();
}

// A verdict other than the two known words, an empty one included, is shown as a warning that the
// work was not accepted.
void ClassCommands::ShowVerdict(const QString& verdict, const QStringList& reasons) {
  const bool accepted = verdict == QLatin1String("accepted");
  // "handed_in": the class's values are the teacher's to mark, the server tells nothing of them.
  const bool handed_in = verdict == QLatin1String("handed_in");
  QMessageBox box(accepted || handed_in ? QMessageBox::Information : QMessageBox::Warning, tr("Сдать работу"),
                  accepted    ? tr("Работа сдана и принята.")
                  : handed_in ? tr("Работа сдана: расчёт проверит преподаватель.")
                              : tr("Работа сдана, но не принята."),
                  QMessageBox::Ok, &window_);
  box.setObjectName(QStringLiteral("classVerdict"));
  // The reasons come from the server: as plain text their characters are shown literally and the
  // line breaks between them hold.
  box.setTextFormat(Qt::PlainText);
  if (!reasons.isEmpty()) box.setInformativeText(reasons.join(QLatin1Char('\n')));
  // Announced before exec, which returns only after the box has been closed.
  AnnounceNear(&window_, box.text() + QLatin1Char(' ') + reasons.join(QLatin1Char(' ')));
  box.exec();
}
