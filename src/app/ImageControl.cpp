#include "app/ImageControl.h"

#include <QMouseEvent>
#include <QPainter>

namespace t555 {

ImageControl::ImageControl(QWidget* parent, int width, int height)
    : QWidget(parent), canvas_(image_) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetImageSize(width, height);
}

void ImageControl::SetImageSize(int width, int height) {
  image_ = QImage(width, height, QImage::Format_RGB32);
  image_.fill(Qt::white);
  setFixedSize(width, height);
  update();
}

void ImageControl::SetPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void ImageControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!picture_.isNull()) {
    p.fillRect(rect(), Qt::white);
    p.drawImage(rect(), picture_);
  } else {
    p.drawImage(0, 0, image_);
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
  if (rect().contains(event->position().toPoint())) emit Clicked();
}

}  // namespace t555
