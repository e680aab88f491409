// A canvas that paints on a pixel buffer through the rasteriser, with its glyphs from a platform's
// glyph source. The desktop's image canvas and the browser's canvas are both one of these.
#pragma once

#include <vector>

#include "draw/Canvas.h"
#include "raster/GlyphSource.h"
#include "raster/Raster.h"

namespace t555 {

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
  // Where the texts painted since the whole surface was last filled lie, in canvas pixels: each
  // text's cell, its background and glyphs, in the order painted. The glyphs are the platform's;
  // every pixel outside these boxes is the rasteriser's alone.
  const std::vector<Rect>& TextBoxes() const { return text_boxes_; }

 protected:
  // The pixels to paint on, asked for before every operation: the owner may have replaced them.
  virtual PixelBuffer Pixels() const = 0;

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
  std::vector<Rect> text_boxes_;
};

}  // namespace t555
