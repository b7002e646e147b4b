// The bench's schematic: a vector picture drawn at its natural size from the
// widget's top-left corner, sharp at any screen scale.
//
// Its first drawing, the longest part of the window's first frame (its text
// above all), starts on a thread of its own when the widget is built, while
// the window builds the rest of itself; the first paint waits for it if it
// must. Drawn again, on the window's thread, when the screen's pixel ratio
// changes. The picture is opaque, so a drawing into an image and then onto
// the window gives the window's pixels exactly.
//
//   auto* schematic = new SchematicPicture(":/twoport-bench/schematic.svg", QSize(574, 219), image);
#pragma once

#include <future>

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

class SchematicPicture : public QWidget {
  Q_OBJECT

 public:
  // The fonts the picture names must be loaded before: the thread draws at once.
  SchematicPicture(const QString& path, QSize size, QWidget* parent);
  ~SchematicPicture() override;  // waits for the thread

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString path_;
  QSize size_;
  std::future<QImage> drawing_;  // the first drawing, until it is taken
  QImage image_;
};
