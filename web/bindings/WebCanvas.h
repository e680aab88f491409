// The page's canvases: a raster canvas on its own pixel buffer, with its glyphs from the browser's
// text drawing.
#pragma once

#include <emscripten/val.h>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "raster/RasterCanvas.h"

namespace t555::web {

// Texts measured and drawn by the page: `glyphs` is a JS object with
//   height(font) -> the cell height,  width(font, text) -> the advance,
//   draw(font, text, x, y, ratio) -> {x, y, width, height, coverage: Uint8Array}
// where font is {name, height, style}; sizes in canvas pixels, the mask in device pixels.
class BrowserGlyphSource : public GlyphSource {
 public:
  explicit BrowserGlyphSource(emscripten::val glyphs) : glyphs_(std::move(glyphs)) {}

  int TextWidth(const Font& font, std::string_view text) override;
  int TextHeight(const Font& font) override;
  const GlyphMask& Glyphs(const Font& font, std::string_view text, Point at, double ratio) override;

 private:
  emscripten::val FontObject(const Font& font) const;
  // Writes the key of `text` in `font` into key_, which keeps its room from one text to the next:
  // a text found in a map costs no allocation.
  void Key(const Font& font, std::string_view text);

  emscripten::val glyphs_;
  std::string key_;
  // A page measures a text to place it and again to draw it; the calls into the page cost more.
  std::unordered_map<std::string, int> widths_;
  std::unordered_map<std::string, int> heights_;
  // The font of the last height asked for: a page draws run after run of texts in one font.
  Font height_font_;
  int height_ = -1;
  // The masks drawn, by font, text, place and ratio: a page painted again (the values after each
  // Calculate, a page opened again) asks for the same masks, which then cost no call at all.
  std::unordered_map<std::string, GlyphMask> masks_;
  std::size_t mask_bytes_ = 0;
  GlyphMask none_;  // for a text the page could not draw
};

class WebCanvas : public RasterCanvas {
 public:
  WebCanvas(GlyphSource& glyphs, double ratio) : RasterCanvas(glyphs, ratio) {}

  // A white canvas of width x height canvas pixels.
  void Resize(int width, int height);
  // The same size at `ratio` device pixels per canvas pixel, white.
  void SetRatio(double ratio);
  // Brings the pixels' bytes R, G, B, A up to date; the device pixels whose bytes this changed
  // from the call before: the whole canvas on the first call after a change of size, empty when
  // none changed.
  Rect UpdateRgba();
  // The bytes as of the last UpdateRgba(), in the module's memory: where they start and their
  // number.
  const std::uint8_t* RgbaData() const { return rgba_.data(); }
  std::size_t RgbaSize() const { return rgba_.size(); }
  int DeviceWidth() const { return width_; }
  int DeviceHeight() const { return height_; }

 protected:
  PixelBuffer Pixels() const override;

 private:
  std::vector<std::uint32_t> pixels_;
  std::vector<std::uint8_t> rgba_;
  int width_ = 0;
  int height_ = 0;
  int canvas_width_ = 0;  // as asked for, in canvas pixels
  int canvas_height_ = 0;
};

}  // namespace t555::web
