/*
 * Hands the canvas operations to a rasteriser built afresh for each one, adding the current pen,
 * brush or font where a figure needs it, while fills and texts also keep texts_ in step; the other
 * figures leave that record alone.
 */
#include "raster/RasterCanvas.h"

#include <vector>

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
  // Only a box wholly inside the fill goes, equal edges included: a fill over columns 0 to 10
  // drops a text at 0 to 10 but keeps one at 5 to 12.
  std::erase_if(texts_, [&r](const TextBox& t) {
    return r.Left <= t.box.Left && r.Top <= t.box.Top && t.box.Right <= r.Right &&
           t.box.Bottom <= r.Bottom;
  });
  Raster().FillRect(r, BrushColor());
}

void RasterCanvas::DoTextOut(int x, int y, std::string_view text) {
  const Font& font = CurrentFont();
  const int width = glyphs_.TextWidth(font, text);
  const int height = glyphs_.TextHeight(font);
  const Rect box{x, y, x + width, y + height};
  // Erasing before appending moves a redrawn text to the end, which keeps the list in painting
  // order.
  std::erase_if(texts_, [&box](const TextBox& t) { return t.box == box; });
  texts_.push_back(TextBox{box, std::string(text)});
  Raster().Text(x, y, width, height, BrushColor(), glyphs_.Glyphs(font, text, Point{x, y}, ratio_),
                FontColor());
}

void RasterCanvas::DoSetPixel(int x, int y, Color c) {
  Raster().SetPixel(x, y, c);
}

}  // namespace t555
