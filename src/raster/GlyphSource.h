// Where a raster canvas gets its texts from: each platform measures and draws glyphs with its own
// text engine (Qt's fonts on the desktop, the browser's text drawing in the page), in the faces
// the program names. Everything else about a text (its background box, where the current position
// goes) is the rasteriser's.
#pragma once

#include <string_view>

#include "draw/Canvas.h"
#include "raster/Raster.h"

namespace t555 {

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  GlyphSource() = default;
  GlyphSource(const GlyphSource&) = delete;
  GlyphSource& operator=(const GlyphSource&) = delete;

  // Width of `text` in `font`, spaces included, and the font's cell height, in canvas pixels.
  virtual int TextWidth(const Font& font, std::string_view text) = 0;
  virtual int TextHeight(const Font& font) = 0;
  // The glyphs of `text` with the top-left of its cell at canvas point `at`, laid out in canvas
  // pixels and drawn at `ratio` device pixels per canvas pixel; the mask is in device pixels. The
  // source keeps the mask until its next call.
  virtual const GlyphMask& Glyphs(const Font& font, std::string_view text, Point at,
                                  double ratio) = 0;
};

}  // namespace t555
