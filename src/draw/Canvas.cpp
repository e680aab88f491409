/*
 * Passes the public drawing calls on to the concrete surface's Do methods, first ordering box
 * corners and dropping empty polygons and rectangles. Lines and text also advance the shared
 * current position.
 */
#include "draw/Canvas.h"

#include <algorithm>
#include <cstdlib>

namespace t555 {

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // Widened before multiplying, so two large ints cannot overflow.
  const long long product = static_cast<long long>(number) * numerator;
  long long q = product / denominator;
  const long long rem = product % denominator;
  // Round halves away from zero.
  if (2 * std::llabs(rem) >= std::llabs(static_cast<long long>(denominator))) {
    // The operands give the sign because q may be zero. For -13 * 72 / 96, q is -9 and rem -72,
    // giving -10.
    q += ((product < 0) != (denominator < 0)) ? -1 : 1;
  }
  return static_cast<int>(q);
}

void Canvas::LineTo(int x, int y) {
  DoLine(pos_, Point{x, y});
  pos_ = {x, y};
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
  DoRectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2) {
  DoEllipse(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

// Only the box is normalised; the start and end points keep their order.
void Canvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  DoArc(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), Point{x3, y3},
        Point{x4, y4});
}

void Canvas::Polygon(std::span<const Point> points) {
  if (!points.empty()) DoPolygon(points);
}

void Canvas::FillRect(const Rect& r) {
  if (r.Right > r.Left && r.Bottom > r.Top) DoFillRect(r);
}

void Canvas::TextOut(int x, int y, std::string_view text) {
  DoTextOut(x, y, text);
  pos_ = {x + TextWidth(text), y};
}

void Canvas::SetPixel(int x, int y, Color c) {
  DoSetPixel(x, y, c);
}

}  // namespace t555
