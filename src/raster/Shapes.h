// The scan conversion of the curved and many-sided figures, in device pixels, as runs of pixels
// handed to a sink. Kept apart from the buffer so an arc can collect its ellipse first.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace t555 {

struct PointF {
  double x = 0;
  double y = 0;
};

// Receives the pixels [x0, x1) of row y.
using SpanSink = std::function<void(int y, int x0, int x1)>;
using PixelSink = std::function<void(int x, int y)>;

// Bresenham from (x0, y0) to (x1, y1), both ends included, until `visit(x, y)` answers false.
// Inline, so that the visit of each pixel is no call through a function object.
template <typename Visit>
void WalkLine(int x0, int y0, int x1, int y1, Visit&& visit) {
  const int dx = x1 > x0 ? x1 - x0 : x0 - x1;
  const int dy = y1 > y0 ? y0 - y1 : y1 - y0;
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    if (!visit(x0, y0) || (x0 == x1 && y0 == y1)) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// The ellipse of the box with top-left (x, y), w x h, by the integer midpoint method: the outline
// covers columns x .. x + w and rows y .. y + h; the inside runs between the outline's pixels of
// each row. Either sink may be empty. A row's inside comes before its outline.
void EllipseSpans(int x, int y, int w, int h, const SpanSink& outline, const SpanSink& inside);

// The pixels whose centres lie inside the polygon (even-odd rule).
void PolygonSpans(std::span<const PointF> points, const SpanSink& inside);

// The closed outline through the points, each edge with both its ends.
void PolylineOutline(std::span<const PointF> points, const PixelSink& plot);

// A small box of device pixels marked on or off, to collect a figure before it is painted.
class PixelMask {
 public:
  PixelMask(int left, int top, int width, int height);
  SpanSink Setter() { return Marker(1); }
  SpanSink Clearer() { return Marker(0); }
  void ForEach(const PixelSink& visit) const;

 private:
  SpanSink Marker(std::uint8_t value);
  int left_, top_, width_, height_;
  std::vector<std::uint8_t> on_;
};

}  // namespace t555
