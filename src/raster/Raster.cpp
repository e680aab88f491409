#include "raster/Raster.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>

#include "raster/Shapes.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace t555 {
namespace {

int ToDevice(int v, double ratio) {
  return ratio == 1.0 ? v : static_cast<int>(std::floor(v * ratio + 0.5));
}

// Angle of the direction (dx, dy) counter-clockwise as seen on the screen, in [0, 2 pi).
double ScreenAngle(double dx, double dy) {
  const double a = std::atan2(-dy, dx);
  return a < 0 ? a + 2 * std::numbers::pi : a;
}

// Glyph edges are blended in linear light with the gamma desktop text uses (1.7), so thin dark
// strokes on a light box keep their weight. A channel becomes a 16-bit linear value through a table
// of 16 steps per 8-bit step, and comes back through the inverse table, rounding as desktop text
// does, so both shells give the same pixels as the desktop's own text drawing.
constexpr double kTextGamma = 1.7;
constexpr int kTableSteps = 255 * 16;
constexpr double kTableScale = 255 * 256;

struct GammaTables {
  std::vector<std::uint32_t> to_linear, from_linear;
  GammaTables() : to_linear(kTableSteps + 1), from_linear(kTableSteps + 1) {
    for (int i = 0; i <= kTableSteps; ++i) {
      const double x = i / double(kTableSteps);
      to_linear[i] = static_cast<std::uint32_t>(std::lround(std::pow(x, kTextGamma) * kTableScale));
      from_linear[i] =
          static_cast<std::uint32_t>(std::lround(std::pow(x, 1 / kTextGamma) * kTableScale));
    }
  }
};

const GammaTables& Gamma() {
  static const GammaTables tables;
  return tables;
}

// x / 255 for x up to 255 x 65535, rounded.
std::uint32_t Div255(std::uint32_t x) {
  return (x + (x >> 8) + 0x80) >> 8;
}

// One colour channel of `over` laid on `under` with `alpha` of 255, rounded as an exact division
// by 255 would be.
std::uint32_t PlainChannel(std::uint32_t over, std::uint32_t under, std::uint32_t alpha) {
  return Div255(over * alpha) + Div255(under * (255 - alpha));
}

std::uint32_t GammaChannel(std::uint32_t over, std::uint32_t under, std::uint32_t alpha) {
  const GammaTables& g = Gamma();
  const auto linear = [&g](std::uint32_t v) {
    const std::uint32_t l = g.to_linear[v << 4];
    return l + (l >> 8);  // 0 .. 65535
  };
  std::uint32_t mixed = Div255(linear(over) * alpha) + Div255(linear(under) * (255 - alpha));
  mixed = std::min<std::uint32_t>(mixed, 65535);
  mixed -= mixed >> 8;
  return (g.from_linear[mixed >> 4] + 0x80) >> 8;
}

std::uint32_t Blend(std::uint32_t over, std::uint32_t under, std::uint32_t alpha, bool gamma) {
  std::uint32_t out = 0xFF000000u;
  const auto channel = gamma ? GammaChannel : PlainChannel;
  for (const int shift : {16, 8, 0}) {
    out |= channel((over >> shift) & 0xFF, (under >> shift) & 0xFF, alpha) << shift;
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> ToRgba8(const PixelBuffer& buffer) {
  const auto width = static_cast<std::size_t>(std::max(0, buffer.width));
  const auto height = static_cast<std::size_t>(std::max(0, buffer.height));
  std::vector<std::uint8_t> out(width * height * 4);
  std::uint8_t* o = out.data();
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint32_t* row = buffer.pixels + static_cast<std::ptrdiff_t>(y) * buffer.stride;
    for (std::size_t x = 0; x < width; ++x, o += 4) {
      const std::uint32_t p = row[x];
      o[0] = static_cast<std::uint8_t>(p >> 16);
      o[1] = static_cast<std::uint8_t>(p >> 8);
      o[2] = static_cast<std::uint8_t>(p);
      o[3] = static_cast<std::uint8_t>(p >> 24);
    }
  }
  return out;
}

namespace {

// The word whose bytes in memory are R, G, B, A for pixel p.
std::uint32_t Rgba8Word(std::uint32_t p) {
  return std::endian::native == std::endian::little
             ? (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16)
             : (p << 8) | (p >> 24);
}

// Writes the bytes of pixels [x, width) of `row` over `o` (the bytes of pixel x onwards) and
// widens [first, last] to the pixels whose bytes changed.
void UpdateRgba8Row(const std::uint32_t* row, int x, int width, std::uint8_t* o, int& first,
                    int& last) {
#if defined(__wasm_simd128__)
  // Four pixels at a time: the bytes of each pixel swapped into R, G, B, A order, compared with
  // the bytes there and written over them only where any differ.
  for (; x + 4 <= width; x += 4) {
    const v128_t p = wasm_v128_load(row + x);
    const v128_t want =
        wasm_i8x16_shuffle(p, p, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    std::uint8_t* at = o + static_cast<std::ptrdiff_t>(x) * 4;
    const v128_t have = wasm_v128_load(at);
    const std::uint32_t same = wasm_i32x4_bitmask(wasm_i32x4_eq(want, have));
    if (same == 0xF) continue;
    wasm_v128_store(at, want);
    const std::uint32_t differ = ~same & 0xFu;
    first = std::min(first, x + std::countr_zero(differ));
    last = x + 31 - std::countl_zero(differ);
  }
#endif
  for (; x < width; ++x) {
    const std::uint32_t want = Rgba8Word(row[x]);
    std::uint8_t* at = o + static_cast<std::ptrdiff_t>(x) * 4;
    std::uint32_t have = 0;
    std::memcpy(&have, at, 4);
    if (have != want) {
      std::memcpy(at, &want, 4);
      first = std::min(first, x);
      last = x;
    }
  }
}

}  // namespace

Rect UpdateRgba8(const PixelBuffer& buffer, std::span<std::uint8_t> rgba) {
  const int width = std::max(0, buffer.width);
  const int height = std::max(0, buffer.height);
  Rect changed{width, height, 0, 0};
  if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return Rect{};
  }
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = buffer.pixels + static_cast<std::ptrdiff_t>(y) * buffer.stride;
    int first = width;
    int last = -1;
    UpdateRgba8Row(row, 0, width, rgba.data() + static_cast<std::ptrdiff_t>(y) * width * 4, first,
                   last);
    if (last >= 0) {
      changed.Left = std::min(changed.Left, first);
      changed.Right = std::max(changed.Right, last + 1);
      changed.Top = std::min(changed.Top, y);
      changed.Bottom = y + 1;
    }
  }
  return changed.Right > changed.Left ? changed : Rect{};
}

Rasterizer::Rasterizer(const PixelBuffer& buffer, double ratio)
    : buffer_(buffer), ratio_(ratio > 1.0 ? ratio : 1.0) {}

int Rasterizer::Dev(int v) const {
  return ToDevice(v, ratio_);
}

int Rasterizer::CanvasWidth() const {
  return ratio_ == 1.0 ? buffer_.width : static_cast<int>(std::lround(buffer_.width / ratio_));
}

int Rasterizer::CanvasHeight() const {
  return ratio_ == 1.0 ? buffer_.height : static_cast<int>(std::lround(buffer_.height / ratio_));
}

int Rasterizer::BlockEnd(int d) const {
  // The canvas pixel v holding device pixel d has Dev(v) <= d < Dev(v + 1).
  int v = static_cast<int>(std::floor((d + 0.5) / ratio_));
  while (v > 0 && Dev(v) > d) --v;
  while (Dev(v + 1) <= d) ++v;
  return Dev(v + 1);
}

int Rasterizer::DevPen(int w) const {
  return ratio_ == 1.0 ? w : std::max(1, static_cast<int>(std::floor(w * ratio_ + 1e-9)));
}

void Rasterizer::Fill(int x0, int y0, int x1, int y1, std::uint32_t argb) {
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  x1 = std::min(buffer_.width, x1);
  y1 = std::min(buffer_.height, y1);
  if (x1 <= x0) return;
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* row = buffer_.pixels + static_cast<std::ptrdiff_t>(y) * buffer_.stride;
    std::fill(row + x0, row + x1, argb);
  }
}

void Rasterizer::Walk(Point from, Point to, int size, Stroke stroke, int count,
                      std::uint32_t argb) {
  // The walk never reaches `to` itself.
  const bool along_x = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
  int steps = 0;
  WalkLine(from.x, from.y, to.x, to.y, [&](int x, int y) {
    if (steps++ >= count || (x == to.x && y == to.y)) return false;
    if (stroke == Stroke::kSquare) {
      Fill(x, y, x + size, y + size, argb);
    } else if (along_x) {
      Fill(x, y, x + 1, y + std::max(size, BlockEnd(y) - y), argb);
    } else {
      Fill(x, y, x + std::max(size, BlockEnd(x) - x), y + 1, argb);
    }
    return true;
  });
}

void Rasterizer::Line(Point from, Point to, int pen, Color color) {
  if (from == to) return;
  const std::uint32_t argb = ToArgb(color);
  if (pen <= 1) {
    // A one-pixel line: the walk between the device pixels where the two points start, each step
    // as wide across as a one-pixel pen and reaching to the end of the canvas pixel it starts
    // in, so a level or upright line fills its canvas pixels (neighbouring lines join with no
    // gap) and a slope weighs what it weighs at ratio 1.
    Walk(Point{Dev(from.x), Dev(from.y)}, Point{Dev(to.x), Dev(to.y)}, DevPen(1), Stroke::kAcross,
         std::numeric_limits<int>::max(), argb);
    return;
  }
  // A wider pen is a square whose top-left lies (w - 1) / 2 pixels before the point, moved
  // along the line. The walk runs between the squares' corners in device pixels and leaves out
  // the device pixels of the last canvas step, so the line ends where it ends at ratio 1.
  const int off = (pen - 1) / 2;
  const Point a{Dev(from.x - off), Dev(from.y - off)};
  const Point b{Dev(to.x - off), Dev(to.y - off)};
  const bool along_x = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
  const int end = (along_x ? to.x : to.y) - off;
  const int back = (along_x ? to.x > from.x : to.y > from.y) ? -1 : 1;
  const int last_step = std::abs(Dev(end) - Dev(end + back));
  const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  Walk(a, b, DevPen(pen), Stroke::kSquare, std::max(1, steps - last_step + 1), argb);
}

void Rasterizer::Rectangle(int x1, int y1, int x2, int y2, Color pen, Color brush) {
  if (x2 <= x1 || y2 <= y1) return;
  // The outline covers the canvas pixels of columns x1 and x2 - 1 and rows y1 and y2 - 1, where
  // lines through them run.
  const int left = Dev(x1);
  const int top = Dev(y1);
  const int right = Dev(x2);
  const int bottom = Dev(y2);
  const int inner_left = Dev(x1 + 1);
  const int inner_top = Dev(y1 + 1);
  const int inner_right = Dev(x2 - 1);
  const int inner_bottom = Dev(y2 - 1);
  Fill(inner_left, inner_top, inner_right, inner_bottom, ToArgb(brush));
  const std::uint32_t argb = ToArgb(pen);
  Fill(left, top, right, inner_top, argb);
  Fill(left, inner_bottom, right, bottom, argb);
  Fill(left, top, inner_left, bottom, argb);
  Fill(inner_right, top, right, bottom, argb);
}

Rasterizer::Box Rasterizer::FigureBox(int x1, int y1, int x2, int y2) const {
  return Box{Dev(x1), Dev(y1), Dev(x2) - 1, Dev(y2) - 1};
}

void Rasterizer::Ellipse(int x1, int y1, int x2, int y2, Color pen, Color brush) {
  if (x2 - x1 < 1 || y2 - y1 < 1) return;
  if (x2 - x1 == 1 || y2 - y1 == 1) {
    // One canvas pixel thin, the figure is all outline.
    Fill(Dev(x1), Dev(y1), Dev(x2), Dev(y2), ToArgb(pen));
    return;
  }
  const Box box = FigureBox(x1, y1, x2, y2);
  const int w = box.right - box.left;
  const int h = box.bottom - box.top;
  const int pen_size = DevPen(1);
  // Runs are kept inside the box: the midpoint walk of a very flat box steps one pixel past its
  // ends.
  const auto clipped = [&](std::uint32_t argb) -> SpanSink {
    return [this, &box, argb](int y, int x0, int x1) {
      if (y >= box.top && y <= box.bottom) {
        Span(y, std::max(x0, box.left), std::min(x1, box.right + 1), argb);
      }
    };
  };
  if (pen_size == 1) {
    EllipseSpans(box.left, box.top, w, h, clipped(ToArgb(pen)), clipped(ToArgb(brush)));
    return;
  }
  // A wider outline: the whole figure in the pen colour, then the figure pen pixels inside it in
  // the brush colour.
  EllipseSpans(box.left, box.top, w, h, clipped(ToArgb(pen)), clipped(ToArgb(pen)));
  EllipseSpans(box.left + pen_size, box.top + pen_size, w - 2 * pen_size, h - 2 * pen_size,
               clipped(ToArgb(brush)), clipped(ToArgb(brush)));
}

void Rasterizer::Arc(int x1, int y1, int x2, int y2, Point start, Point end, Color pen) {
  if (x2 - x1 < 1 || y2 - y1 < 1) return;
  const Box box = FigureBox(x1, y1, x2, y2);
  const int w = box.right - box.left;
  const int h = box.bottom - box.top;
  const int pen_size = DevPen(1);
  // The outline of the whole ellipse, kept where it lies between the two rays.
  PixelMask mask(box.left, box.top, w + 1, h + 1);
  if (x2 - x1 == 1 || y2 - y1 == 1) {
    for (int y = box.top; y <= box.bottom; ++y) mask.Setter()(y, box.left, box.right + 1);
  } else if (pen_size == 1) {
    EllipseSpans(box.left, box.top, w, h, mask.Setter(), nullptr);
  } else {
    EllipseSpans(box.left, box.top, w, h, mask.Setter(), mask.Setter());
    EllipseSpans(box.left + pen_size, box.top + pen_size, w - 2 * pen_size, h - 2 * pen_size,
                 mask.Clearer(), mask.Clearer());
  }
  const double cx = (x1 + x2) / 2.0;
  const double cy = (y1 + y2) / 2.0;
  const double from = ScreenAngle(start.x - cx, start.y - cy);
  double span = ScreenAngle(end.x - cx, end.y - cy) - from;
  if (span <= 0) span += 2 * std::numbers::pi;
  const double dcx = (box.left + box.right + 1) / 2.0;
  const double dcy = (box.top + box.bottom + 1) / 2.0;
  const std::uint32_t argb = ToArgb(pen);
  mask.ForEach([&](int x, int y) {
    double a = ScreenAngle(x + 0.5 - dcx, y + 0.5 - dcy) - from;
    if (a < 0) a += 2 * std::numbers::pi;
    if (a <= span) Fill(x, y, x + 1, y + 1, argb);
  });
}

void Rasterizer::Polygon(std::span<const Point> points, Color pen, Color brush) {
  const int pen_size = DevPen(1);
  const std::uint32_t argb = ToArgb(pen);
  const std::uint32_t brush_argb = ToArgb(brush);
  const SpanSink fill = [&](int y, int x0, int x1) { Span(y, x0, x1, brush_argb); };
  std::vector<PointF> area;
  area.reserve(points.size());
  if (pen_size == 1) {
    for (const Point& pt : points) area.push_back({double(Dev(pt.x)), double(Dev(pt.y))});
    PolygonSpans(area, fill);
    PolylineOutline(area, [&](int x, int y) { Fill(x, y, x + 1, y + 1, argb); });
    return;
  }
  // A wider outline: fill through the middles of the outline's pen squares, then walk the
  // edges; each edge leaves its end to the next one, and the last closes the figure.
  for (const Point& pt : points) {
    area.push_back({Dev(pt.x) + pen_size / 2.0, Dev(pt.y) + pen_size / 2.0});
  }
  PolygonSpans(area, fill);
  const auto corner = [this](Point pt) { return Point{Dev(pt.x), Dev(pt.y)}; };
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point a = corner(points[i]);
    const Point b = corner(points[(i + 1) % points.size()]);
    Walk(a, b, pen_size, Stroke::kAcross, std::numeric_limits<int>::max(), argb);
  }
  if (points.size() == 1) {
    const Point a = corner(points[0]);
    Fill(a.x, a.y, a.x + pen_size, a.y + pen_size, argb);
  }
}

void Rasterizer::FillRect(const Rect& r, Color color) {
  Fill(Dev(r.Left), Dev(r.Top), Dev(r.Right), Dev(r.Bottom), ToArgb(color));
}

void Rasterizer::SetPixel(int x, int y, Color color) {
  Fill(Dev(x), Dev(y), Dev(x + 1), Dev(y + 1), ToArgb(color));
}

void Rasterizer::Text(int x, int y, int width, int height, Color background,
                      const GlyphMask& glyphs, Color color) {
  const std::uint32_t paper = ToArgb(background);
  Fill(Dev(x), Dev(y), Dev(x + width), Dev(y + height), paper);
  const std::uint32_t ink = ToArgb(color);
  // Most of a mask lies on the text's own background: the blend of each coverage over it is
  // worked out once.
  std::array<std::uint32_t, 256> on_paper{};
  std::array<bool, 256> known{};
  for (int row = 0; row < glyphs.height; ++row) {
    const int dy = glyphs.y + row;
    if (dy < 0 || dy >= buffer_.height) continue;
    std::uint32_t* line = buffer_.pixels + static_cast<std::ptrdiff_t>(dy) * buffer_.stride;
    const std::uint8_t* cover =
        glyphs.coverage.data() + static_cast<std::ptrdiff_t>(row) * glyphs.width;
    for (int col = 0; col < glyphs.width; ++col) {
      // Most of a mask is empty: runs of nothing are passed over eight at a time.
      if (std::uint64_t eight = 0; col + 8 <= glyphs.width) {
        std::memcpy(&eight, cover + col, sizeof eight);
        if (eight == 0) {
          col += 7;
          continue;
        }
      }
      const int dx = glyphs.x + col;
      if (dx < 0 || dx >= buffer_.width || cover[col] == 0) continue;
      const std::uint8_t c = cover[col];
      if (c == 255) {
        line[dx] = ink;
      } else if (line[dx] != paper) {
        line[dx] = Blend(ink, line[dx], c, glyphs.gamma_corrected);
      } else {
        if (!known[c]) {
          on_paper[c] = Blend(ink, paper, c, glyphs.gamma_corrected);
          known[c] = true;
        }
        line[dx] = on_paper[c];
      }
    }
  }
}

}  // namespace t555
