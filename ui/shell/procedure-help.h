// "Порядок выполнения работы": the student's guide to the exercise on this
// bench — the four tests and how to set each up, the C0 test, what to record,
// the formulas, and how the protocol window uses them — as a page in the
// program (resources/procedure.html, in English resources/procedure-en.html,
// as the language installed: ui/shell/translations.h), shown in a window of its own.
//
//   ProcedureHelp help(&bench);  help.show();
//   help.browser()->toPlainText() -> "Порядок выполнения работы …"
//                                    ("Laboratory procedure …" in English)
#pragma once

#include <QWidget>

class QTextBrowser;

inline constexpr char kProcedurePage[] = "qrc:/twoport-bench/procedure.html";
inline constexpr char kEnglishProcedurePage[] = "qrc:/twoport-bench/procedure-en.html";

class ProcedureHelp : public QWidget {
  Q_OBJECT

 public:
  // A window of its own, over `owner`, not modal.
  explicit ProcedureHelp(QWidget* owner = nullptr);
  QTextBrowser* browser() const { return browser_; }

 private:
  QTextBrowser* browser_ = nullptr;
};
