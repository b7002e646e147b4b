// Paints a table cell as its text in one line: the background (alternate
// rows, selection), the text in the cell's font and colour, the focus frame.
//
// The style's own item painting lays each text out several times over; a
// recording repaints the whole table, and this keeps that cheap. Fitting a
// column measures texts the same plain way. Editors are the usual ones,
// named for assistive tools by the cell's column and row:
// "Примечание, Строка 2: 1хх".
//
//   view->setItemDelegate(new TextCellDelegate(view));
#pragma once

#include <QStyledItemDelegate>

class TextCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The characters a cell's text editor takes at most (0: as Qt's own).
  void SetEditorMaxLength(int characters) { editor_max_length_ = characters; }

 private:
  int editor_max_length_ = 0;
};
