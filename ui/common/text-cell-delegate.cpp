/*
 * Paints and measures table cells directly with QPainter and QFontMetrics. Painting and measuring
 * both let initStyleOption fill a copy of the option from the model and both use Margin, so a
 * column fitted by sizeHint has room for what paint draws. Editors come from the base class and
 * are only adjusted afterwards.
 */
#include "ui/common/text-cell-delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace {

// A view may carry a style other than the application's, so the application's serves only for an
// option without a widget.
const QStyle* StyleOf(const QStyleOptionViewItem& cell) {
  return cell.widget != nullptr ? cell.widget->style() : QApplication::style();
}

// The text's distance from the cell's left and right edges, as the style's
// own item painting keeps it.
int Margin(const QStyleOptionViewItem& cell) {
  return StyleOf(cell)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1;
}

}  // namespace

void TextCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  const QPalette::ColorGroup group = cell.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
  const bool selected = cell.state & QStyle::State_Selected;
  // Selection wins over the model's own background, and that over the alternate row colour;
  // otherwise nothing is filled and the view's base shows through.
  if (selected) {
    painter->fillRect(cell.rect, cell.palette.brush(group, QPalette::Highlight));
  } else if (cell.backgroundBrush.style() != Qt::NoBrush) {
    painter->fillRect(cell.rect, cell.backgroundBrush);
  } else if (cell.features & QStyleOptionViewItem::Alternate) {
    painter->fillRect(cell.rect, cell.palette.brush(group, QPalette::AlternateBase));
  }
  painter->setPen(cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
  painter->setFont(cell.font);
  const int margin = Margin(cell);
  // A line break in the text is drawn as a space, and a text too long for the cell is cut off
  // without an ellipsis.
  painter->drawText(cell.rect.adjusted(margin, 0, -margin, 0), int(cell.displayAlignment) | Qt::TextSingleLine,
                    cell.text);
  if (cell.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    // Copies just the common part, such as the rectangle, state and palette, into an option of
    // another type.
    focus.QStyleOption::operator=(cell);
    focus.backgroundColor = cell.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
    StyleOf(cell)->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, cell.widget);
  }
}

QSize TextCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  const QFontMetrics metrics(cell.font);
  const QSize text(metrics.horizontalAdvance(cell.text), metrics.height());
  const int margin = Margin(cell);
  // With a margin of 3, a text 40 wide and 13 high asks for 46 by 19.
  return QSize(text.width() + 2 * margin, text.height() + 2 * margin);
}

QWidget* TextCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  // The base class returns null for a value it has no editor for.
  if (editor != nullptr && index.model() != nullptr) {
    const QAbstractItemModel& model = *index.model();
    const QString column = model.headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
    const QString row = model.headerData(index.row(), Qt::Vertical, Qt::DisplayRole).toString();
    editor->setAccessibleName(row.isEmpty() ? column : column + QStringLiteral(", ") + row);
  }
  // Other editors, such as a number's spin box, have no such limit; a null editor stays null
  // through the cast and is skipped too.
  if (auto* line = qobject_cast<QLineEdit*>(editor); line != nullptr && editor_max_length_ > 0)
    line->setMaxLength(editor_max_length_);
  return editor;
}
