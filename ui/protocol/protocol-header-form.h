// Above the protocol's tables: its header, to read and to edit, and the
// notice that a recording turned earlier rows into rows of other element
// values.
//
// The form shows the book's header (student, group, variant, date of work,
// program) in five fields; a field the student leaves after a change sets
// the header as one undo step, as a note does.
//
//   ProtocolHeaderForm form(book);   // fields "Иванов Иван", "ЭТ-21", "7", "2024-05-14", …
//   (type "ЭТ-22" into the group, leave it)  -> book.header().group == "ЭТ-22", Ctrl+Z undoes it
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include <QLabel>
#include <QWidget>

class ProtocolBook;
class QLineEdit;

class ProtocolHeaderForm : public QWidget {
  Q_OBJECT

 public:
  explicit ProtocolHeaderForm(ProtocolBook& book, QWidget* parent = nullptr);

  // The fields in kProtocolHeaderKeys order.
  QLineEdit* field(std::size_t key) const { return fields_[key]; }

 private:
  void ShowHeader();
  void Commit();

  ProtocolBook& book_;
  std::array<QLineEdit*, 5> fields_{};
};

// "Параметры элементов изменились: строки 1, 2 записаны при других
// значениях …": shown by Show(rows) after a recording made those rows
// rows of other element values, hidden again once no row is one.
class ElementsNotice : public QLabel {
  Q_OBJECT

 public:
  explicit ElementsNotice(ProtocolBook& book, QWidget* parent = nullptr);

  // rows: indices into the records, from 0.
  void Show(const std::vector<std::size_t>& rows);

  // The rows of the book's derivation that carry a mark (other element
  // values, or values that cannot be read), from 0.
  static std::vector<std::size_t> MarkedRows(const ProtocolBook& book);

 private:
  ProtocolBook& book_;
};
