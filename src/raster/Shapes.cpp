/*
 * Turns ellipses, polygons and closed outlines into runs or single pixels for the caller's sinks.
 * The ellipse walks one quarter and mirrors its runs into the other three, while the polygon cuts
 * each row at its centre height and fills between pairs of crossings. PixelMask supplies sinks
 * that mark a box, to be read back pixel by pixel once the figure is complete.
 */
#include "raster/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace t555 {
namespace {

// Places the runs of one step of the midpoint walk in all four quarters. The walk runs over the
// top-right quarter with (px, py) relative to the centre, y upward; `run` pixels end at px.
class EllipseQuarters {
 public:
  EllipseQuarters(int x, int y, int w, int h, const SpanSink& outline, const SpanSink& inside)
      : w_(w),
        h_(h),
        mid_x_(x + (w + 1) / 2),
        mid_y_(y + (h + 1) / 2),
        outline_(outline),
        inside_(inside) {}

  void Put(int px, int py, int run) const {
    if (run == 0) return;
    const int right = mid_x_ + px;
    const int top = mid_y_ - py;
    // An odd size puts the centre between two pixels, hence the extra one taken off the mirrored
    // side: with y = 0 and h = 5, mid_y_ is 3, so py = 3 gives top 0 and bottom 5.
    const int bottom = 2 * mid_y_ - top - (h_ & 1);
    const int left = 2 * mid_x_ - right - (run - 1) - (w_ & 1);
    // Near the centre column the mirrored run can reach into the right one; it is cut short so
    // that the two don't overlap.
    const int left_run = std::min(run, right - left);
    const bool two_rows = top < bottom;
    if (inside_ && left + left_run < right) {
      // The inside starts on the left run's last pixel, which the outline then paints over, so the
      // inside has to be sent first.
      const int from = left + left_run - 1;
      inside_(top, from, std::max(from, right));
      if (two_rows) inside_(bottom, from, std::max(from, right));
    }
    if (outline_) {
      outline_(top, left, left + left_run);
      outline_(top, right, right + run);
      if (two_rows) {
        outline_(bottom, left, left + left_run);
        outline_(bottom, right, right + run);
      }
    }
  }

 private:
  int w_, h_, mid_x_, mid_y_;
  // Held by reference: both sinks must outlive this object.
  const SpanSink& outline_;
  const SpanSink& inside_;
};

}  // namespace

void EllipseSpans(int x, int y, int w, int h, const SpanSink& outline, const SpanSink& inside) {
  if (w < 0 || h < 0) return;
  const EllipseQuarters quarters(x, y, w, h, outline, inside);
  const double a2 = (w / 2.0) * (w / 2.0);
  const double b = h / 2.0;
  const double b2 = b * b;
  int px = 0;
  int py = (h + 1) / 2;
  int run_start = 0;
  // Where the slope is shallower than one: step right, and down when the midpoint falls outside.
  double d = b2 - a2 * b + 0.25 * a2;
  // The slope test at the next midpoint, b2 * (px + 1) < a2 * (py - 0.5), multiplied by two.
  while (a2 * (2 * py - 1) > 2 * b2 * (px + 1)) {
    if (d < 0) {
      d += b2 * (2 * px + 3);
      ++px;
    } else {
      d += b2 * (2 * px + 3) + a2 * (2 - 2 * py);
      // A row's run is sent only when the walk leaves that row, as its length isn't known earlier.
      quarters.Put(run_start, py, px - run_start + 1);
      run_start = ++px;
      --py;
    }
  }
  // The loop ends with a run still open; without this its row would be missing.
  quarters.Put(run_start, py, px - run_start + 1);
  // Where it is steeper: step down, and right when the midpoint falls inside.
  d = b2 * (px + 0.5) * (px + 0.5) + a2 * ((py - 1) * (py - 1) - b2);
  // With an odd height, py = 1 already gives the two middle rows, and py = 0 would repeat them;
  // with an even height, py = 0 is the single middle row.
  const int last_row = h & 1;
  while (py > last_row) {
    if (d < 0) {
      d += b2 * (2 * px + 2) + a2 * (3 - 2 * py);
      ++px;
    } else {
      d += a2 * (3 - 2 * py);
    }
    --py;
    quarters.Put(px, py, 1);
  }
}

void PolygonSpans(std::span<const PointF> points, const SpanSink& inside) {
  if (points.size() < 3) return;
  double min_y = points[0].y;
  double max_y = points[0].y;
  for (const PointF& p : points) {
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
  std::vector<double> crossings;
  for (int row = static_cast<int>(std::floor(min_y)); row < std::ceil(max_y); ++row) {
    const double yc = row + 0.5;
    crossings.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const PointF& p = points[i];
      const PointF& q = points[(i + 1) % points.size()];
      // A level edge has no single crossing, and would divide by zero below.
      if (p.y == q.y) continue;
      const double lo = std::min(p.y, q.y);
      const double hi = std::max(p.y, q.y);
      // The upper end counts and the lower doesn't, so a corner exactly at the centre height,
      // shared by a falling pair of edges, is crossed once and the crossings stay paired.
      if (yc < lo || yc >= hi) continue;
      crossings.push_back(p.x + (yc - p.y) * (q.x - p.x) / (q.y - p.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // A pixel belongs to the run when its centre is at or right of the first crossing and left
      // of the second: crossings 1.5 and 4.5 give pixels 1, 2 and 3.
      const int x0 = static_cast<int>(std::ceil(crossings[i] - 0.5));
      const int x1 = static_cast<int>(std::ceil(crossings[i + 1] - 0.5));
      if (x1 > x0) inside(row, x0, x1);
    }
  }
}

// The last point is joined back to the first. Corners are visited by both their edges, so `plot`
// must bear repeats.
void PolylineOutline(std::span<const PointF> points, const PixelSink& plot) {
  const auto round = [](double v) { return static_cast<int>(std::lround(v)); };
  for (std::size_t i = 0; i < points.size(); ++i) {
    const PointF& p = points[i];
    const PointF& q = points[(i + 1) % points.size()];
    WalkLine(round(p.x), round(p.y), round(q.x), round(q.y), [&](int x, int y) {
      plot(x, y);
      return true;
    });
  }
}

PixelMask::PixelMask(int left, int top, int width, int height)
    : left_(left),
      top_(top),
      width_(std::max(0, width)),
      height_(std::max(0, height)),
      on_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

SpanSink PixelMask::Marker(std::uint8_t value) {
  // The sink points back at this mask, so it must not outlive it. Spans are clipped to the box,
  // and later marks overwrite earlier ones.
  return [this, value](int y, int x0, int x1) {
    const int row = y - top_;
    if (row < 0 || row >= height_) return;
    const int from = std::max(0, x0 - left_);
    const int to = std::min(width_, x1 - left_);
    for (int col = from; col < to; ++col) on_[static_cast<std::size_t>(row * width_ + col)] = value;
  };
}

void PixelMask::ForEach(const PixelSink& visit) const {
  for (int row = 0; row < height_; ++row) {
    for (int col = 0; col < width_; ++col) {
      if (on_[static_cast<std::size_t>(row * width_ + col)]) visit(left_ + col, top_ + row);
    }
  }
}

}  // namespace t555
