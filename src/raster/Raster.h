// The pixel rules of the window's images, without any toolkit: the desktop's image canvas and the
// browser's canvas both paint through this, so a page comes out as the same pixels in both.
//
// Pixels are 32-bit words 0xAARRGGBB in the machine's byte order (the layout of Qt's RGB32
// images); everything painted is opaque. `ToRgba8` gives the byte order R, G, B, A that a browser's
// image data wants.
//
// On a high-density screen the buffer has more pixels than the canvas: `ratio` device pixels per
// canvas pixel. Canvas pixel v covers device pixels round(v x ratio) up to round((v + 1) x ratio):
// fills, frames, single pixels and level or upright lines cover whole canvas pixels, so they join
// as they do at ratio 1; slopes, curves and glyphs are drawn with the device's own pixels.
// Nothing is blended but glyph edges, so at a fractional ratio lines stay crisp. At ratio 1 the
// mapping is the identity.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "draw/Canvas.h"

namespace t555 {

// Rows of 32-bit pixels the rasteriser paints on; it owns nothing.
struct PixelBuffer {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels from one row to the next
};

constexpr std::uint32_t ToArgb(Color c) {
  return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// The pixels of `buffer` as bytes R, G, B, A, row after row with no padding.
std::vector<std::uint8_t> ToRgba8(const PixelBuffer& buffer);
// The same bytes written over `rgba` (width x height x 4 bytes, the bytes of an earlier image of
// the same size or anything else): the box of the pixels whose bytes changed, right and bottom
// excluded, empty when none did.
Rect UpdateRgba8(const PixelBuffer& buffer, std::span<std::uint8_t> rgba);

// How much of each device pixel the glyphs of a text cover (0 none, 255 all), in a box whose
// top-left lies at device pixel (x, y).
struct GlyphMask {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;  // width x height, row after row
  // Whether the edges are blended in linear light (gamma 1.7), as desktop text engines do for
  // some faces, rather than straight on the colour values.
  bool gamma_corrected = false;
};

class Rasterizer {
 public:
  // `ratio` device pixels per canvas pixel; a ratio below 1 (or not a number) counts as 1.
  Rasterizer(const PixelBuffer& buffer, double ratio);

  // Device pixel where canvas pixel v starts.
  int Dev(int v) const;
  // Size of the buffer in canvas pixels.
  int CanvasWidth() const;
  int CanvasHeight() const;
  double Ratio() const { return ratio_; }

  // A line from `from` up to, not including, `to`, `pen` canvas pixels wide.
  void Line(Point from, Point to, int pen, Color color);
  // Outline and inside of the figure covering columns x1 .. x2-1 and rows y1 .. y2-1 (x1 <= x2,
  // y1 <= y2), with a one-pixel pen.
  void Rectangle(int x1, int y1, int x2, int y2, Color pen, Color brush);
  void Ellipse(int x1, int y1, int x2, int y2, Color pen, Color brush);
  // The outline of the box's ellipse counter-clockwise as seen on the screen from the ray from the
  // centre through `start` to the ray through `end`.
  void Arc(int x1, int y1, int x2, int y2, Point start, Point end, Color pen);
  void Polygon(std::span<const Point> points, Color pen, Color brush);
  // Left .. Right-1 x Top .. Bottom-1.
  void FillRect(const Rect& r, Color color);
  void SetPixel(int x, int y, Color color);
  // A text's background box of width x height canvas pixels at (x, y), then its glyphs blended
  // over it in `color`.
  void Text(int x, int y, int width, int height, Color background, const GlyphMask& glyphs,
            Color color);

 private:
  // Where the canvas pixel holding device pixel d ends, and the device width of a pen of canvas
  // width w (whole device pixels).
  int BlockEnd(int d) const;
  int DevPen(int w) const;
  // Device pixels [x0, x1) x [y0, y1), clipped to the buffer.
  void Fill(int x0, int y0, int x1, int y1, std::uint32_t argb);
  void Span(int y, int x0, int x1, std::uint32_t argb) { Fill(x0, y, x1, y + 1, argb); }
  enum class Stroke { kSquare, kAcross };
  // A Bresenham walk of device pixels from `from` towards `to`, plotting the first `count` steps:
  // squares `size` wide with their top-left on the walk, or runs `size` long across it.
  void Walk(Point from, Point to, int size, Stroke stroke, int count, std::uint32_t argb);
  // The device box of a canvas figure box, edges included.
  struct Box {
    int left, top, right, bottom;
  };
  Box FigureBox(int x1, int y1, int x2, int y2) const;

  PixelBuffer buffer_;
  double ratio_ = 1.0;
};

}  // namespace t555
