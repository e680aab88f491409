// The canvas of an image: what the window's image controls show and what PNG export writes.
// Lines and rectangles are rasterised here pixel by pixel so their pixels are exact; ellipses,
// arcs, polygons and texts go through Qt's painter with antialiasing off for the figures.
//
// On a high-density screen the image has more pixels than the canvas: `ratio` image pixels per
// canvas pixel. The painters still work in canvas pixels and measure texts in them; every figure
// lands where it lands at ratio 1, scaled, with its edges and glyphs at the image's resolution.
// Canvas pixel v covers image pixels round(v x ratio) up to round((v + 1) x ratio): fills,
// frames, single pixels and level or upright lines cover whole canvas pixels, so they join as
// they do at ratio 1; slopes, curves and glyphs are drawn with the image's own pixels. Nothing is
// blended, so at a fractional ratio lines stay crisp. At ratio 1 the mapping is the identity and
// the pixels are exactly those of the plain canvas.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

#include "draw/Canvas.h"

namespace t555 {

class ImageCanvas : public Canvas {
 public:
  // Paints on `image`, which must outlive the canvas (format RGB32), `ratio` image pixels per
  // canvas pixel; a ratio below 1 counts as 1.
  explicit ImageCanvas(QImage& image, double ratio = 1.0)
      : image_(image), ratio_(ratio > 1.0 ? ratio : 1.0) {}

  // A white image for a canvas of width x height canvas pixels at `ratio`.
  static QImage NewImage(int width, int height, double ratio);

  int Width() const override;
  int Height() const override;
  int TextWidth(std::string_view text) override;
  int TextHeight(std::string_view text) override;

  QImage& Image() { return image_; }

 protected:
  void DoLine(Point from, Point to) override;
  void DoRectangle(int x1, int y1, int x2, int y2) override;
  void DoEllipse(int x1, int y1, int x2, int y2) override;
  void DoArc(int x1, int y1, int x2, int y2, Point start, Point end) override;
  void DoPolygon(std::span<const Point> points) override;
  void DoFillRect(const Rect& r) override;
  void DoTextOut(int x, int y, std::string_view text) override;
  void DoSetPixel(int x, int y, Color c) override;

 private:
  // Image pixel where canvas pixel v starts, where the canvas pixel holding image pixel d ends,
  // and the image width of a pen of canvas width w (whole image pixels).
  int Dev(int v) const;
  int BlockEnd(int d) const;
  int DevPen(int w) const;
  void Plot(int x, int y, unsigned rgb);
  // Image pixels [x0, x1) x [y0, y1), clipped to the image.
  void Fill(int x0, int y0, int x1, int y1, unsigned rgb);
  // A line of image pixels from `from` towards `to`, plotting the first `count` steps of the
  // walk: squares `size` wide with their top-left on the walk, or runs `size` long across it.
  enum class Stroke { kSquare, kAcross };
  void Walk(Point from, Point to, int size, Stroke stroke, int count, unsigned rgb);
  // The image pixels an ellipse or arc of the canvas box (x1, y1, x2, y2) covers, edges included.
  QRect FigureBox(int x1, int y1, int x2, int y2) const;
  const QFont& CurrentQFont();
  const QFontMetrics& Metrics();

  QImage& image_;
  double ratio_ = 1.0;
  std::optional<Font> cached_for_;
  QFont qfont_;
  std::optional<QFontMetrics> metrics_;
  // Widths of the texts measured so far, by face, height, style and text. A page measures a text
  // to place it, TextOut measures it again for its background and for the new position, and the
  // next showing of the page measures it all over; shaping the text is the costly part.
  struct WidthKey {
    std::string face;
    int height = 0;
    int style = 0;
    std::string text;
    friend bool operator==(const WidthKey&, const WidthKey&) = default;
  };
  struct WidthKeyHash {
    std::size_t operator()(const WidthKey& key) const;
  };
  std::unordered_map<WidthKey, int, WidthKeyHash> widths_;
};

// Qt's colour value for a canvas colour.
unsigned ToRgb(Color c);

}  // namespace t555
