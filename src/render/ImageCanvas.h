// The canvas of an image: what the window's image controls show and what PNG export writes.
// Every figure is painted by the Qt-free rasteriser, the same one the browser's canvas uses, so
// both draw the same pixels; only the glyphs come from Qt's fonts.
//
// On a high-density screen the image has more pixels than the canvas: `ratio` image pixels per
// canvas pixel. The painters still work in canvas pixels and measure texts in them; every figure
// lands where it lands at ratio 1, scaled, with its edges and glyphs at the image's resolution
// (the rasteriser's header tells how canvas pixels map to image pixels).
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

#include "raster/RasterCanvas.h"

namespace t555 {

// Texts measured and drawn with Qt's fonts, in the faces the program names.
class QtGlyphSource : public GlyphSource {
 public:
  int TextWidth(const Font& font, std::string_view text) override;
  int TextHeight(const Font& font) override;
  const GlyphMask& Glyphs(const Font& font, std::string_view text, Point at, double ratio) override;

 private:
  const QFont& QtFont(const Font& font);
  const QFontMetrics& Metrics(const Font& font);
  // Whether Qt blends this font's glyph edges in linear light: it does so for some faces and not
  // for others, so it is found out once per font by drawing a probe both ways.
  bool GammaCorrected(const Font& font);
  QImage Draw(const QString& text, QPoint baseline, const QRect& box, double ratio,
              QImage::Format format, const QColor& ink, const QColor& ground);

  std::optional<Font> cached_for_;
  QFont qfont_;
  std::optional<QFontMetrics> metrics_;
  // Widths of the texts measured so far, by face, height, style and text. A page measures a text
  // to place it, TextOut measures it again for its background and for the new position, and the
  // next showing of the page measures it all over; shaping the text is the costly part.
  struct WidthKey {
    std::string face;
    int height = 0;
    int style = 0;
    std::string text;
    friend bool operator==(const WidthKey&, const WidthKey&) = default;
  };
  struct WidthKeyHash {
    std::size_t operator()(const WidthKey& key) const;
  };
  std::unordered_map<WidthKey, int, WidthKeyHash> widths_;
  std::unordered_map<WidthKey, bool, WidthKeyHash> gamma_;
  GlyphMask mask_;  // the last text's glyphs
};

namespace detail {
// Holds the glyph source so that it exists before the canvas that refers to it.
struct QtGlyphs {
  QtGlyphSource glyph_source;
};
}  // namespace detail

class ImageCanvas : private detail::QtGlyphs, public RasterCanvas {
 public:
  // Paints on `image`, which must outlive the canvas (format RGB32), `ratio` image pixels per
  // canvas pixel; a ratio below 1 counts as 1.
  explicit ImageCanvas(QImage& image, double ratio = 1.0)
      : RasterCanvas(glyph_source, ratio), image_(image) {}

  // A white image for a canvas of width x height canvas pixels at `ratio`.
  static QImage NewImage(int width, int height, double ratio);

  QImage& Image() { return image_; }

 protected:
  PixelBuffer Pixels() const override;

 private:
  QImage& image_;
};

// Qt's colour value for a canvas colour.
unsigned ToRgb(Color c);

}  // namespace t555
