#include "ui/bench/schematic-view.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

SchematicView::SchematicView(const QByteArray& svg, QWidget* parent) : QWidget(parent), renderer_(svg) {}

QSize SchematicView::sizeHint() const { return renderer_.isValid() ? renderer_.defaultSize() : QSize(128, 64); }

void SchematicView::paintEvent(QPaintEvent* /*event*/) {
  QStyleOption option;
  option.initFrom(this);
  QPainter painter(this);
  // A style sheet's background, as every plain widget draws it.
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
  renderer_.render(&painter);
}
