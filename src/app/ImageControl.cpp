/*
 * Shows either an image painted through the canvas or a finished picture stretched over the
 * control. A non-null picture_ takes precedence in paintEvent, so the painted image stays hidden
 * while one is set.
 */
#include "app/ImageControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace t555 {

ImageControl::ImageControl(QWidget* parent, int width, int height, double ratio)
    : QWidget(parent),
      ratio_(std::max(1.0, ratio > 0 ? ratio : devicePixelRatioF())),
      canvas_(image_, ratio_) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetImageSize(width, height);
}

void ImageControl::SetImageSize(int width, int height) {
  image_ = ImageCanvas::NewImage(width, height, ratio_);
  setFixedSize(width, height);
  update();
}

void ImageControl::SetPicture(const QImage& picture,
                              const std::function<void(t555::Canvas&)>& draw) {
  if (ratio_ > 1.0 && draw) {
    // With picture_ cleared, paintEvent falls through to the image that draw paints.
    picture_ = QImage();
    draw(canvas_);
  } else {
    picture_ = picture;
  }
  update();
}

void ImageControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!picture_.isNull()) {
    p.fillRect(rect(), Qt::white);
    p.drawImage(rect(), picture_);
  } else if (ratio_ == 1.0) {
    p.drawImage(0, 0, image_);
  } else {
    // The image's pixels are the screen's: one image pixel to one screen pixel.
    p.drawImage(QRectF(0, 0, image_.width() / ratio_, image_.height() / ratio_), image_);
  }
}

void ImageControl::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  emit MouseDown(pos.x(), pos.y());
}

void ImageControl::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  emit MouseMove(pos.x(), pos.y());
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event) {
  // Qt sends the release to the pressed widget even when the pointer has left it, so a release
  // outside is not a click.
  if (rect().contains(event->position().toPoint())) emit Clicked();
}

}  // namespace t555
