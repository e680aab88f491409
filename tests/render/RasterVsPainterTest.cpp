// The rasteriser's ellipses against Qt's painter with antialiasing off: the desktop drew them with
// the painter before, and the browser now draws them with the rasteriser, so both must give the
// painter's pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <string>

#include "render/ImageCanvas.h"

namespace t555 {
namespace {

// The ellipse of canvas box (x, y, w, h) drawn by the painter as the image canvas used to draw it.
QImage PainterEllipse(int x, int y, int w, int h, double ratio) {
  QImage image = ImageCanvas::NewImage(60, 60, ratio);
  const Rasterizer map(PixelBuffer{}, ratio);
  const QRect box(QPoint(map.Dev(x), map.Dev(y)), QPoint(map.Dev(x + w) - 1, map.Dev(y + h) - 1));
  const int pen = ratio == 1.0 ? 1 : std::max(1, static_cast<int>(ratio + 1e-9));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  if (pen == 1) {
    p.setPen(QPen(QColor(255, 0, 0), 0));
    p.setBrush(QColor(0, 0, 255));
    p.drawEllipse(box.adjusted(0, 0, -1, -1));
  } else {
    // A wider outline: the figure with a one-pixel pen in the pen colour, then the same figure pen
    // pixels inside in the brush colour.
    p.setPen(QPen(QColor(255, 0, 0), 0));
    p.setBrush(QColor(255, 0, 0));
    p.drawEllipse(box.adjusted(0, 0, -1, -1));
    p.setPen(QPen(QColor(0, 0, 255), 0));
    p.setBrush(QColor(0, 0, 255));
    p.drawEllipse(box.adjusted(pen, pen, -1 - pen, -1 - pen));
  }
  return image;
}

class RasterVsPainter : public testing::TestWithParam<double> {};

TEST_P(RasterVsPainter, EllipsesOfEverySizeAreThePaintersPixels) {
  const double ratio = GetParam();
  const Rasterizer map(PixelBuffer{}, ratio);
  for (int w = 3; w <= 40; ++w) {
    for (int h = 3; h <= 40; h += (w % 3) + 1) {
      QImage mine = ImageCanvas::NewImage(60, 60, ratio);
      ImageCanvas canvas(mine, ratio);
      canvas.SetPenColor(kRed);
      canvas.SetBrushColor(kBlue);
      canvas.Ellipse(5, 4, 5 + w, 4 + h);
      const QImage painter = PainterEllipse(5, 4, w, h, ratio);
      // The same pixels, except that the painter's walk over a flat box steps past the box's ends
      // and the rasteriser keeps the figure in its box.
      const QRect box(QPoint(map.Dev(5), map.Dev(4)),
                      QPoint(map.Dev(5 + w) - 1, map.Dev(4 + h) - 1));
      int differing = 0;
      for (int y = 0; y < mine.height(); ++y) {
        for (int x = 0; x < mine.width(); ++x) {
          const bool inside = box.contains(x, y);
          differing += inside ? mine.pixel(x, y) != painter.pixel(x, y)
                              : mine.pixel(x, y) != qRgb(255, 255, 255);
        }
      }
      ASSERT_EQ(differing, 0) << w << "x" << h;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Ratios, RasterVsPainter, testing::Values(1.0, 1.25, 1.5, 2.0, 3.0),
                         [](const auto& info) {
                           return "Ratio" + std::to_string(static_cast<int>(info.param * 100));
                         });

}  // namespace
}  // namespace t555
