// The window "Протокол измерений" and the protocol's commands.
//
// The window shows the book's rows (the measurements) above the four derived
// tables on tabs, each a QTableView that the keyboard reaches and a screen
// reader reads cell by cell. Its menus and tool bar hold the file commands,
// undo and redo, deleting rows and editing a note; every command has a
// shortcut. It only observes the bench, through the book.
//
//   auto* commands = new ProtocolCommands(window, *window.WorkMenu(), window.bench(), book);  // window's child;
//   Работа: Записать показания (Ctrl+R), … commands->record()->trigger();   // a row, or a box saying why not
//   commands->window()->OpenFile(path);  // as "Открыть протокол…" after its dialog
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include "exercise/protocol-record.h"

namespace twoport {
class Bench;
}

class ElementsNotice;
class LoadChart;
class MeasurementModel;
class ProcedureHelp;
class ProtocolBook;
class ProtocolHeaderForm;
class QAction;
class QLabel;
struct StudentCellView;
class QTabWidget;
class QMenu;
class QTableView;
class TextTableModel;

class ProtocolWindow : public QMainWindow {
  Q_OBJECT

 public:
  // record and help: the commands shared with the bench window, shown in
  // this window's menus too.
  ProtocolWindow(ProtocolBook& book, QAction* record, QAction* help, QWidget* parent = nullptr);
  ~ProtocolWindow() override;

  // What a file dialog is asked for; the chooser gives a path, or an empty
  // one when the student cancelled.
  enum class FileQuestion { kOpen, kSave, kPdf, kSvg, kPng };
  using FileChooser = std::function<QString(FileQuestion question, const QString& suggested)>;
  // Puts `chooser` in place of the file dialogs (an empty one brings them back).
  void SetFileChooser(FileChooser chooser);

  // The commands after their dialogs. Each reports a failure in a box and
  // leaves the protocol as it was; they throw nothing.
  void OpenFile(const QString& path);
  bool SaveFile(const QString& path);  // true when saved
  void ExportPdf(const QString& path);
  // Asked before the program ends: true when it may (nothing unsaved, or
  // the student saved or let the rows go: then the recovery copy goes too).
  bool MayQuit();
  // The load characteristic as SVG or PNG; a box says why when it could not be.
  void SaveChart(FileQuestion format, const QString& path);

  QTableView* measurements() const { return measurements_; }
  QTabWidget* tabs() const { return tabs_; }
  // The views of the tables 2 to 5, in order.
  QTableView* derived_view(int table) const;
  // The check Z1хх/Z2хх = Z1кз/Z2кз, under table 2 on its tab.
  QTableView* check_view() const;
  // The tab of the load characteristic.
  LoadChart* load_chart() const { return load_chart_; }
  // The line above the tables saying the protocol was restored, and from when.
  QLabel* notice() const { return notice_; }
  // «Проверить» (Ctrl+Enter): marks the student's cells under results = check.
  QAction* check_action() const { return check_; }
  // The header's form above the tables (ui/protocol/protocol-header-form.h).
  ProtocolHeaderForm* header_form() const { return header_form_; }
  // The line saying that rows (indices from 0) now hold other element
  // values than the newest row; also in the status bar.
  QLabel* elements_notice() const;
  void ShowElementsChanged(const std::vector<std::size_t>& rows);

 private:
  void BuildActions(QAction* record, QAction* help);
  void BuildViews();
  void ShowTables();
  void FitDerivedColumns(int table);
  void FitMeasurementColumns();
  void ShowState();
  void TellReplacedRows();
  QString Choose(FileQuestion question, const QString& suggested);
  // True when nothing would be lost by replacing the rows: none unsaved, or
  // the student saved or let them go.
  bool MayReplace(const QString& what);
  enum class Answer { kNothingUnsaved, kSaved, kDiscarded, kCancelled };
  Answer AskToSave(const QString& what);
  void NewProtocol();
  void Open();
  bool Save();
  bool SaveAs();
  void Export();
  void ExportChart(FileQuestion format);
  void Print();
  void DeleteSelectedRows();
  void EditNote();
  // A student's cell typed: refused in a box naming it when no value of its form.
  void EditCell(const StudentCellView& cell, const QString& text);
  void CheckCalculation();

  ProtocolBook& book_;
  FileChooser chooser_;
  MeasurementModel* measurement_model_ = nullptr;
  QTableView* measurements_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  TextTableModel* table_models_[4] = {};
  QTableView* table_views_[4] = {};
  TextTableModel* check_model_ = nullptr;
  QTableView* check_view_ = nullptr;
  QLabel* check_title_ = nullptr;
  bool unfitted_[4] = {};  // the texts changed since the columns were fitted
  int fitted_rows_ = 0;    // measurement rows the columns were fitted to
  bool refit_measurements_ = true;
  LoadChart* load_chart_ = nullptr;
  QLabel* notice_ = nullptr;
  ProtocolHeaderForm* header_form_ = nullptr;
  ElementsNotice* elements_notice_ = nullptr;
  QLabel* status_ = nullptr;
  QAction* check_ = nullptr;  // «Проверить», under results = check
  // The rows the four tests use (without and with C0) as last shown, and
  // how many rows there were: a recording that takes a test's place is told.
  std::array<std::optional<std::size_t>, 8> used_rows_{};
  std::optional<std::size_t> shown_rows_;
};

// The protocol's commands in the bench window's menu "Работа": "Записать
// показания" (Ctrl+R), "Протокол измерений…" (Ctrl+M) and "Порядок
// выполнения работы" (F1). The protocol window and the help window are built
// on first use, each a window of its own over the bench, and shown, raised
// and activated on each use. Lives as long as the bench window (its child);
// the book observes `bench`.
class ProtocolCommands : public QObject {
  Q_OBJECT

 public:
  ProtocolCommands(QWidget& bench_window, QMenu& work, twoport::Bench& bench, ProtocolBook& book);

  QAction* record() const { return record_; }
  QAction* open_protocol() const { return open_protocol_; }
  QAction* help() const { return help_; }

  ProtocolWindow* window();  // built on the first call
  ProcedureHelp* help_window();

  void ShowWindow();
  void ShowHelp();
  // A box over the bench with what the recovery found at start, when
  // anything, and why no copy can be kept, when none can.
  void ShowRecoveryWarnings();

  // Where «Записать показания» goes: `recorder` instead of the book (a
  // class server, which answers later), or the book again for an empty one.
  void SetRecorder(std::function<void()> recorder) { recorder_ = std::move(recorder); }
  // A row the recorder's end recorded: into the book, said as a recording.
  // Throws ProtocolError as ProtocolBook::Append does.
  void TakeRecorded(twoport::ProtocolRecord record);

 protected:
  // Quitting the bench with unsaved rows asks first (ProtocolWindow::MayQuit).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Record();
  void SayRecorded();

  QWidget& bench_window_;
  std::function<void()> recorder_;
  ProtocolBook& book_;
  QAction* record_ = nullptr;
  QAction* open_protocol_ = nullptr;
  QAction* help_ = nullptr;
  QPointer<ProtocolWindow> window_;
  QPointer<ProcedureHelp> help_window_;
  QPointer<QWidget> recorded_from_;  // the window of the last Ctrl+R
};
