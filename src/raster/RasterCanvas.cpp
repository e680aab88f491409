#include "raster/RasterCanvas.h"

namespace t555 {

void RasterCanvas::DoLine(Point from, Point to) {
  Raster().Line(from, to, PenWidth(), PenColor());
}

void RasterCanvas::DoRectangle(int x1, int y1, int x2, int y2) {
  Raster().Rectangle(x1, y1, x2, y2, PenColor(), BrushColor());
}

void RasterCanvas::DoEllipse(int x1, int y1, int x2, int y2) {
  Raster().Ellipse(x1, y1, x2, y2, PenColor(), BrushColor());
}

void RasterCanvas::DoArc(int x1, int y1, int x2, int y2, Point start, Point end) {
  Raster().Arc(x1, y1, x2, y2, start, end, PenColor());
}

void RasterCanvas::DoPolygon(std::span<const Point> points) {
  Raster().Polygon(points, PenColor(), BrushColor());
}

void RasterCanvas::DoFillRect(const Rect& r) {
  if (r.Left <= 0 && r.Top <= 0 && r.Right >= Width() && r.Bottom >= Height()) text_boxes_.clear();
  Raster().FillRect(r, BrushColor());
}

void RasterCanvas::DoTextOut(int x, int y, std::string_view text) {
  const Font& font = CurrentFont();
  const int width = glyphs_.TextWidth(font, text);
  const int height = glyphs_.TextHeight(font);
  text_boxes_.push_back(Rect{x, y, x + width, y + height});
  Raster().Text(x, y, width, height, BrushColor(), glyphs_.Glyphs(font, text, Point{x, y}, ratio_),
                FontColor());
}

void RasterCanvas::DoSetPixel(int x, int y, Color c) {
  Raster().SetPixel(x, y, c);
}

}  // namespace t555
