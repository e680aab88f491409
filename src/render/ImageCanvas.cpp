#include "render/ImageCanvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "render/Fonts.h"

namespace t555 {
namespace {

QString ToQString(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

unsigned ToRgb(Color c) {
  return ToArgb(c);
}

QImage ImageCanvas::NewImage(int width, int height, double ratio) {
  const Rasterizer scale(PixelBuffer{}, ratio);
  QImage image(scale.Dev(width), scale.Dev(height), QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

PixelBuffer ImageCanvas::Pixels() const {
  if (image_.format() != QImage::Format_RGB32 && image_.format() != QImage::Format_ARGB32) {
    image_.convertTo(QImage::Format_RGB32);
  }
  // bits() detaches the image from any copy that shares its pixels.
  return PixelBuffer{reinterpret_cast<std::uint32_t*>(image_.bits()), image_.width(),
                     image_.height(), static_cast<int>(image_.bytesPerLine() / 4)};
}

const QFont& QtGlyphSource::QtFont(const Font& font) {
  if (!cached_for_ || *cached_for_ != font) {
    cached_for_ = font;
    qfont_ = ToQFont(font);
    metrics_.emplace(qfont_);
  }
  return qfont_;
}

const QFontMetrics& QtGlyphSource::Metrics(const Font& font) {
  QtFont(font);
  return *metrics_;
}

std::size_t QtGlyphSource::WidthKeyHash::operator()(const WidthKey& key) const {
  const std::hash<std::string> hash;
  return hash(key.text) ^ (hash(key.face) << 1) ^ (static_cast<std::size_t>(key.height) << 8) ^
         static_cast<std::size_t>(key.style);
}

int QtGlyphSource::TextWidth(const Font& font, std::string_view text) {
  WidthKey key{font.name, font.height, font.style, std::string(text)};
  if (const auto it = widths_.find(key); it != widths_.end()) return it->second;
  // Every page together has a few hundred texts; the bound only keeps an endless stream of new
  // ones (values, typed numbers) in check.
  constexpr std::size_t kMaxWidths = 2048;
  if (widths_.size() >= kMaxWidths) widths_.clear();
  const int width = Metrics(font).horizontalAdvance(ToQString(text));
  widths_.emplace(std::move(key), width);
  return width;
}

int QtGlyphSource::TextHeight(const Font& font) {
  return Metrics(font).height();
}

QImage QtGlyphSource::Draw(const QString& text, QPoint baseline, const QRect& box, double ratio,
                           QImage::Format format, const QColor& ink, const QColor& ground) {
  QImage image(box.size(), format);
  image.fill(ground);
  QPainter p(&image);
  p.translate(-box.left(), -box.top());
  // The glyphs are laid out in canvas pixels and drawn at the device's resolution.
  if (ratio != 1.0) p.scale(ratio, ratio);
  p.setPen(ink);
  p.setFont(qfont_);
  p.drawText(baseline, text);
  return image;
}

bool QtGlyphSource::GammaCorrected(const Font& font) {
  WidthKey key{font.name, font.height, font.style, {}};
  if (const auto it = gamma_.find(key); it != gamma_.end()) return it->second;
  // Black on white and white on nothing: where the edges blend straight, the two add up to white.
  QtFont(font);
  const QString probe = QStringLiteral("Wgs");
  const QRect box(0, 0, 3 * Metrics(font).height(), 2 * Metrics(font).height());
  const QPoint baseline(2, Metrics(font).ascent() + 2);
  const QImage opaque = Draw(probe, baseline, box, 1.0, QImage::Format_RGB32, Qt::black, Qt::white);
  const QImage mask = Draw(probe, baseline, box, 1.0, QImage::Format_ARGB32_Premultiplied,
                           Qt::white, Qt::transparent);
  bool gamma = false;
  for (int y = 0; y < box.height() && !gamma; ++y) {
    for (int x = 0; x < box.width(); ++x) {
      if (qRed(opaque.pixel(x, y)) + qAlpha(mask.pixel(x, y)) != 255) gamma = true;
    }
  }
  gamma_.emplace(std::move(key), gamma);
  return gamma;
}

const GlyphMask& QtGlyphSource::Glyphs(const Font& font, std::string_view text, Point at,
                                       double ratio) {
  const QString s = ToQString(text);
  const QFontMetrics& m = Metrics(font);
  const QPoint baseline(at.x, at.y + m.ascent());
  // The glyphs' box in canvas pixels with room for overhangs and antialiased edges, then in
  // whole device pixels.
  const QRect cell(0, -m.ascent(), m.horizontalAdvance(s), m.height());
  // Overhangs reach a line's height beyond the cell at most; Qt's box of a text of tabs alone
  // spans some hundred thousand pixels, whose image would not fit in memory.
  const int reach = m.height();
  const QRect ink = m.boundingRect(s).intersected(cell.adjusted(-reach, -reach, reach, reach));
  const QRect canvas_box = ink.united(cell).translated(baseline).adjusted(-2, -2, 2, 2);
  GlyphMask& mask = mask_;
  mask.x = static_cast<int>(std::floor(canvas_box.left() * ratio));
  mask.y = static_cast<int>(std::floor(canvas_box.top() * ratio));
  mask.width = static_cast<int>(std::ceil((canvas_box.right() + 1) * ratio)) - mask.x;
  mask.height = static_cast<int>(std::ceil((canvas_box.bottom() + 1) * ratio)) - mask.y;
  mask.gamma_corrected = GammaCorrected(font);
  // Drawn in white on a transparent image, the alpha of each pixel is the glyphs' coverage.
  const QImage image = Draw(s, baseline, QRect(mask.x, mask.y, mask.width, mask.height), ratio,
                            QImage::Format_ARGB32_Premultiplied, Qt::white, Qt::transparent);
  mask.coverage.resize(static_cast<std::size_t>(mask.width) *
                       static_cast<std::size_t>(mask.height));
  for (int y = 0; y < mask.height; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < mask.width; ++x) {
      mask.coverage[static_cast<std::size_t>(y * mask.width + x)] =
          static_cast<std::uint8_t>(qAlpha(row[x]));
    }
  }
  return mask;
}

}  // namespace t555
