// A canvas that paints on a pixel buffer through the rasteriser, with its glyphs from a platform's
// glyph source. The desktop's image canvas and the browser's canvas are both one of these.
#pragma once

#include <string>
#include <vector>

#include "draw/Canvas.h"
#include "raster/GlyphSource.h"
#include "raster/Raster.h"

namespace t555 {

// A text the painting left on the canvas: its cell in canvas pixels (right and bottom excluded),
// which holds its background and glyphs.
struct TextBox {
  Rect box;
  std::string text;
};

class RasterCanvas : public Canvas {
 public:
  // `glyphs` must outlive the canvas; `ratio` device pixels per canvas pixel (below 1 counts
  // as 1).
  RasterCanvas(GlyphSource& glyphs, double ratio)
      : glyphs_(glyphs), ratio_(ratio > 1 ? ratio : 1) {}

  int Width() const override { return Raster().CanvasWidth(); }
  int Height() const override { return Raster().CanvasHeight(); }
  int TextWidth(std::string_view text) override { return glyphs_.TextWidth(CurrentFont(), text); }
  int TextHeight(std::string_view) override { return glyphs_.TextHeight(CurrentFont()); }
  double Ratio() const { return ratio_; }
  // The texts still showing, in the order painted: a fill that covers a text's whole box removes
  // it, a text drawn again in the same box replaces it. The glyphs are the platform's; every pixel
  // outside these boxes is the rasteriser's alone.
  const std::vector<TextBox>& Texts() const { return texts_; }

 protected:
  // The pixels to paint on, asked for before every operation: the owner may have replaced them.
  virtual PixelBuffer Pixels() const = 0;
  // The owner has replaced the pixels with a blank surface.
  void ClearTexts() { texts_.clear(); }
  // A new resolution, for pixels the owner replaces next.
  void SetRatio(double ratio) { ratio_ = ratio > 1 ? ratio : 1; }

  void DoLine(Point from, Point to) override;
  void DoRectangle(int x1, int y1, int x2, int y2) override;
  void DoEllipse(int x1, int y1, int x2, int y2) override;
  void DoArc(int x1, int y1, int x2, int y2, Point start, Point end) override;
  void DoPolygon(std::span<const Point> points) override;
  void DoFillRect(const Rect& r) override;
  void DoTextOut(int x, int y, std::string_view text) override;
  void DoSetPixel(int x, int y, Color c) override;

 private:
  Rasterizer Raster() const { return Rasterizer(Pixels(), ratio_); }

  GlyphSource& glyphs_;
  double ratio_;
  std::vector<TextBox> texts_;
};

}  // namespace t555
