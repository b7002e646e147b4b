// The protocol's tables as item models: the measurements, over the book's
// rows, and each derived table, over its TextTable. The PDF report shows the
// same texts (MeasurementText).
//
// An unknown cell shows its text ("неизвестно", or a partial value) and
// gives its reason as tooltip and as accessible description, so a screen
// reader says "неизвестно" and then, once, "опыт 1хх не записан". Each row
// has a header for assistive tools (the views hide it): a derived table's
// row is named by its first cell ("Т-схема: R1"), a measurement by its
// number and test ("Строка 2: 1хх"). A row of the
// measurements with other element values than the newest row shows grey,
// its mark ("другие параметры элементов") the same way. A row the tables
// use (a test's row with or without C0, a row under load) shows bold, with
// kUsedRow as tooltip and accessible description. While the book's element
// values are hidden, the columns R1, L1, R, C1 say «скрыто».
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractTableModel>
#include <QString>

#include "exercise/calculation-check.h"
#include "exercise/derivation.h"
#include "exercise/measurement-table.h"
#include "exercise/protocol-record.h"

class ProtocolBook;

inline constexpr char kUsedRow[] = QT_TRANSLATE_NOOP("MeasurementModel", "строка используется в таблицах");

// The columns of the measurements, in table order (exercise/measurement-table.h).
using twoport::IsElementColumn;
using twoport::kMeasurementColumnCount;
using twoport::MeasurementColumn;

//   MeasurementHeader(MeasurementColumn::kU1) -> "U1, В"
QString MeasurementHeader(MeasurementColumn column);
// The text of one cell of the row `row` (from 0; № counts from 1), numbers
// in the separator in force (twoport::DecimalSeparator, exercise/one-separator.h):
//   a 1кз row:  kTest -> "1кз", kConnection -> "прямое", kC0 -> "нет", kRn -> "—"
//   under load: kTest -> "Rн = 100 Ом", kRn -> "100"
QString MeasurementText(const twoport::ProtocolRecord& record, std::size_t row, MeasurementColumn column);

// A derived cell's text as shown (the window and the PDF). In English, as
// an English text writes numbers: a real minus sign and powers of ten; the
// Russian keeps the model's text.
//   English: "1 - j0.8042"  -> "1 − j0.8042"
//            "j4.969E-5 S"  -> "j4.969×10⁻⁵ S",  "4.16∠-46.2°" -> "4.16∠−46.2°"
//   Russian: "1 - j0,8042"  -> "1 - j0,8042"
QString DerivedCellText(const std::string& text);

class MeasurementModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Follows the book's changes row by row (a recording repaints one row);
  // edits of the note go to the book as undo steps.
  explicit MeasurementModel(ProtocolBook& book, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  void ShowMarks();

  ProtocolBook& book_;
  std::size_t rows_ = 0;
  std::vector<std::string> marks_;  // as shown, one a row
  std::vector<bool> used_;          // the tables use the row
  bool marks_whole_ = true;         // every row is to be looked at, not only those that changed
};

// A cell of a derived table that the student fills (exercise/calculation-check.h).
struct StudentCellView {
  std::string name;  // "B"
  twoport::Quantity quantity = twoport::Quantity::kRatio;
  twoport::Shape shape = twoport::Shape::kReal;
  std::string text;  // as typed
  twoport::Mark mark = twoport::Mark::kEmpty;
  bool mark_shown = false;  // the policy lets the student see it (MarkShown)
};

// "76,8∠5,5° Ом — верно": the student's text with the mark the policy shows.
QString StudentCellText(const StudentCellView& cell);

class TextTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TextTableModel(QObject* parent = nullptr);

  void SetTable(twoport::TextTable table);
  const twoport::TextTable& table() const { return table_; }

  // The student's cells by row and column, editable; an edit goes to
  // `edit` with the text typed. None: the table is the program's alone.
  // Set before SetTable, whose texts show them.
  using CellEdit = std::function<void(const StudentCellView& cell, const QString& text)>;
  void SetStudentCells(std::map<std::pair<int, int>, StudentCellView> cells, CellEdit edit);
  const StudentCellView* student_cell(const QModelIndex& index) const;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  twoport::TextTable table_;
  std::map<std::pair<int, int>, StudentCellView> student_;
  CellEdit edit_;
};
