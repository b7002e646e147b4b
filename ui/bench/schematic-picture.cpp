/*
 * Renders an SVG file to an image on a worker thread, which the first paint collects through a
 * future; later paints reuse that image until the pixel ratio differs.
 */
#include "ui/bench/schematic-picture.h"

#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>

namespace {

QImage Draw(const QString& path, QSize size, qreal ratio) {
  // Sized in device pixels: 574 × 219 at ratio 2 gives 1148 × 438, while the painter below still
  // works in logical units.
  QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  // A new QImage holds uninitialised pixels.
  image.fill(Qt::transparent);
  QSvgRenderer renderer(path);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

}  // namespace

SchematicPicture::SchematicPicture(const QString& path, QSize size, QWidget* parent)
    : QWidget(parent), path_(path), size_(size) {
  resize(size);
  // std::async copies the arguments, so the thread never touches the widget.
  drawing_ = std::async(std::launch::async, Draw, path_, size_, devicePixelRatioF());
}

SchematicPicture::~SchematicPicture() {
  if (drawing_.valid()) drawing_.wait();
}

void SchematicPicture::paintEvent(QPaintEvent*) {
  // get() leaves the future invalid, so this runs once.
  if (drawing_.valid()) image_ = drawing_.get();
  if (image_.devicePixelRatio() != devicePixelRatioF()) image_ = Draw(path_, size_, devicePixelRatioF());
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), image_);
}
