// An image control: a fixed-size picture the program paints through a canvas and the widget
// shows. It reports mouse presses, moves and clicks in its own pixels.
//
// On a high-density screen the image holds the screen's pixels: the canvas keeps the control's
// own pixels for the painters and the mouse, and draws at the screen's resolution.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "render/ImageCanvas.h"

namespace t555 {

class ImageControl : public QWidget {
  Q_OBJECT

 public:
  // `ratio`: screen pixels per control pixel; 0 takes the screen's.
  ImageControl(QWidget* parent, int width, int height, double ratio = 0);

  // A new white image of this size; the control takes the size too.
  void SetImageSize(int width, int height);
  QImage& Image() { return image_; }
  ImageCanvas& Canvas() { return canvas_; }
  // A picture shown stretched to the control instead of the painted image. On a high-density
  // screen `draw`, when given, paints the same picture on the canvas instead, at the screen's
  // resolution.
  void SetPicture(const QImage& picture, const std::function<void(t555::Canvas&)>& draw = {});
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
  double ratio_;
  QImage image_;
  ImageCanvas canvas_;
  QImage picture_;
};

}  // namespace t555
