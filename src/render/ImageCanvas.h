// The canvas of an image: what the window's image controls show and what PNG export writes.
// Lines and rectangles are rasterised here pixel by pixel so their pixels are exact; ellipses,
// arcs, polygons and texts go through Qt's painter with antialiasing off for the figures.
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
  // Paints on `image`, which must outlive the canvas (format RGB32).
  explicit ImageCanvas(QImage& image) : image_(image) {}

  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }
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
  void Plot(int x, int y, unsigned rgb);
  void Dot(int x, int y, unsigned rgb);  // a pen-width square
  const QFont& CurrentQFont();
  const QFontMetrics& Metrics();

  QImage& image_;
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
