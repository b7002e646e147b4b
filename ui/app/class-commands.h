// The class server in the bench window's menu «Файл»: «Войти в класс…»
// opens the sign-in dialog (the server's address and the personal code),
// «Выйти из класса» and «Сдать работу» act while signed in. The session
// (ui/app/class-session.h) does the work; these show it.
//
//   ClassCommands commands(window, session, book);   // window's child
//   commands.sign_in()->trigger()
//     -> dialog "classSignIn": address, code; «Войти» -> signed in, the dialog gone,
//        or the problem shown in it ("Неверный код: …"), the code field focused
#pragma once

#include <QDialog>
#include <QObject>
#include <QString>

class ClassSession;
class ProtocolBook;
class QAction;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class TForm3;

class ClassSignInDialog : public QDialog {
  Q_OBJECT

 public:
  ClassSignInDialog(ClassSession& session, QWidget* parent);

  QLineEdit* address() const { return address_; }
  QLineEdit* code() const { return code_; }
  // The problem of the last try, as shown; empty before one.
  QString problem() const;

 private:
  void Try();
  void Finished(const QString& problem);

  ClassSession& session_;
  QLineEdit* address_ = nullptr;
  QLineEdit* code_ = nullptr;
  QLabel* problem_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
  bool trying_ = false;
};

class ClassCommands : public QObject {
  Q_OBJECT

 public:
  ClassCommands(TForm3& window, ClassSession& session, ProtocolBook& book);

  QAction* sign_in() const { return sign_in_; }
  QAction* sign_out() const { return sign_out_; }
  QAction* hand_in() const { return hand_in_; }

  // The sign-in dialog, modal; returns once it has closed.
  void SignIn();

 private:
  void ShowSignedIn(bool signed_in);
  void ShowVerdict(const QString& verdict, const QStringList& reasons);

  TForm3& window_;
  ClassSession& session_;
  ProtocolBook& book_;
  QAction* sign_in_ = nullptr;
  QAction* sign_out_ = nullptr;
  QAction* hand_in_ = nullptr;
  QString last_address_;  // for the next dialog; the code is never kept
};
