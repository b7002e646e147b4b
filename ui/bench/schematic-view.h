// The bench's schematic drawn in the window from its SVG document, scaled
// to the widget's rectangle, as Qt's own SVG widget draws it, without that
// widget's library to load at every start.
//
//   auto* view = new SchematicView(SchematicSvg(), parent);
//   view->setGeometry(QRect(0, 0, 902, 290));  -> the whole picture in 902 × 290
#pragma once

#include <QByteArray>
#include <QSvgRenderer>
#include <QWidget>

class SchematicView : public QWidget {
 public:
  SchematicView(const QByteArray& svg, QWidget* parent);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSvgRenderer renderer_;
};
