// "Порядок выполнения работы": the student's guide to the exercise on this
// bench — the four tests and how to set each up, the C0 test, what to record,
// the formulas, and how the protocol window uses them — as a page in the
// program (resources/procedure.html, in English resources/procedure-en.html,
// as the language installed: ui/common/translations.h), shown in a dialog of its own.
//
//   ProcedureHelp help(&bench);  help.show();
//   help.browser()->toPlainText() -> "Порядок выполнения работы …"
//                                    ("Laboratory procedure …" in English)
#pragma once

#include <QDialog>

class QPushButton;
class QShowEvent;
class QTextBrowser;

inline constexpr char kProcedurePage[] = "qrc:/twoport-bench/procedure.html";
inline constexpr char kEnglishProcedurePage[] = "qrc:/twoport-bench/procedure-en.html";

class ProcedureHelp : public QDialog {
  Q_OBJECT

 public:
  // A dialog of its own over `owner`, not modal: the student follows it on
  // the bench. Each showing puts the focus in the page, where the arrow keys
  // move a caret line by line (Tab goes on to the Close button); Escape
  // closes it too.
  explicit ProcedureHelp(QWidget* owner = nullptr);
  QTextBrowser* browser() const { return browser_; }

 private:
  void showEvent(QShowEvent* event) override;

  QTextBrowser* browser_ = nullptr;
  QPushButton* close_button_ = nullptr;
};
