// An image control: a fixed-size picture the program paints through a canvas and the widget
// shows. It reports mouse presses, moves and clicks in its own pixels.
#pragma once

#include <QImage>
#include <QWidget>

#include "render/ImageCanvas.h"

namespace t555 {

class ImageControl : public QWidget {
  Q_OBJECT

 public:
  ImageControl(QWidget* parent, int width, int height);

  // A new white image of this size; the control takes the size too.
  void SetImageSize(int width, int height);
  QImage& Image() { return image_; }
  ImageCanvas& Canvas() { return canvas_; }
  // A picture shown stretched to the control instead of the painted image.
  void SetPicture(const QImage& picture);
  // Repaints the widget from the image; call after painting on the canvas.
  void Refresh() { update(); }

 signals:
  void MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void Clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage image_;
  ImageCanvas canvas_;
  QImage picture_;
};

}  // namespace t555
