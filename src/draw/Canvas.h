// The drawing surface every page, symbol and panel paints on.
//
// Settings (pen, brush, font) live in this base class and last until they are changed; the
// operations are virtual and are carried out by a concrete surface: an image for the window and
// PNG files, SVG for vector export, and a recorder for tests.
//
// Pixel rules that the painters rely on:
//  - LineTo paints from the current position up to, not including, the end pixel.
//  - Rectangle and Ellipse cover columns x1 .. x2-1 and rows y1 .. y2-1; corners may come in
//    either order. The outline is drawn with the pen, the inside filled with the brush.
//  - FillRect covers Left .. Right-1 and Top .. Bottom-1 with the brush, no outline.
//  - TextOut paints the text on a background of the brush colour, TextWidth x TextHeight, and
//    moves the current position to (x + TextWidth, y).
//  - Font sizes are points at 96 pixels per inch.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/Geometry.h"

namespace t555 {

struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend constexpr bool operator==(Color, Color) = default;
};

inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlue{0, 0, 255};
inline constexpr Color kRed{255, 0, 0};
inline constexpr Color kGreen{0, 128, 0};
inline constexpr Color kNavy{0, 0, 128};
// The face colour of push buttons: the light grey of the classic desktop.
inline constexpr Color kButtonFace{240, 240, 240};

enum FontStyle : int {
  kStyleNone = 0,
  kStyleBold = 1,
  kStyleUnderline = 2,
};

// A font as the surface sees it. Height follows the classic convention: a negative height is the
// character height in pixels (what a size in points gives), a positive height the whole cell.
struct Font {
  std::string name = "Technical";
  int height = -13;  // 10 points at 96 pixels per inch
  int style = kStyleNone;
  Color color = kBlack;
  friend bool operator==(const Font&, const Font&) = default;
};

// Points to pixels at 96 per inch, rounded as the classic MulDiv does (halves away from zero).
int MulDiv(int number, int numerator, int denominator);

class Canvas {
 public:
  virtual ~Canvas() = default;
  Canvas() = default;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Size of the surface in pixels; the clip rectangle is always the whole surface.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  Rect ClipRect() const { return Rect{0, 0, Width(), Height()}; }

  // --- settings ---
  void SetPenColor(Color c) { pen_color_ = c; }
  Color PenColor() const { return pen_color_; }
  void SetPenWidth(int w) { pen_width_ = w < 1 ? 1 : w; }
  int PenWidth() const { return pen_width_; }
  void SetBrushColor(Color c) { brush_color_ = c; }
  Color BrushColor() const { return brush_color_; }

  void SetFontName(std::string_view name) { font_.name = std::string(name); }
  const std::string& FontName() const { return font_.name; }
  // Size in points; stored as a negative (character) height in pixels.
  void SetFontSize(int points) { font_.height = -MulDiv(points, 96, 72); }
  int FontSize() const { return -MulDiv(font_.height, 72, 96); }
  // Height in pixels: positive for the character cell, negative for the character height.
  void SetFontHeight(int pixels) { font_.height = pixels; }
  int FontHeight() const { return font_.height; }
  void SetFontStyle(int style) { font_.style = style; }
  int FontStyle() const { return font_.style; }
  void SetFontColor(Color c) { font_.color = c; }
  Color FontColor() const { return font_.color; }
  const Font& CurrentFont() const { return font_; }
  void SetFont(const Font& f) { font_ = f; }

  Point PenPos() const { return pos_; }

  // --- operations ---
  void MoveTo(int x, int y) { pos_ = {x, y}; }
  void LineTo(int x, int y);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Ellipse(int x1, int y1, int x2, int y2);
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void Polygon(std::span<const Point> points);
  void FillRect(const Rect& r);
  void TextOut(int x, int y, std::string_view text);
  void SetPixel(int x, int y, Color c);
  virtual int TextWidth(std::string_view text) = 0;
  virtual int TextHeight(std::string_view text) = 0;

 protected:
  // What a concrete surface paints. Rectangles arrive normalised (x1 <= x2, y1 <= y2) and
  // exclusive of x2 and y2. Settings are read through the getters above.
  virtual void DoLine(Point from, Point to) = 0;
  virtual void DoRectangle(int x1, int y1, int x2, int y2) = 0;
  virtual void DoEllipse(int x1, int y1, int x2, int y2) = 0;
  virtual void DoArc(int x1, int y1, int x2, int y2, Point start, Point end) = 0;
  virtual void DoPolygon(std::span<const Point> points) = 0;
  virtual void DoFillRect(const Rect& r) = 0;
  virtual void DoTextOut(int x, int y, std::string_view text) = 0;
  virtual void DoSetPixel(int x, int y, Color c) = 0;

 private:
  Color pen_color_ = kBlack;
  int pen_width_ = 1;
  Color brush_color_ = kWhite;
  Font font_;
  Point pos_{0, 0};
};

}  // namespace t555
