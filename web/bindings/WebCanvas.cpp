#include "WebCanvas.h"

#include <emscripten/bind.h>
#include <algorithm>
#include <array>
#include <charconv>

namespace t555::web {

using emscripten::val;

val BrowserGlyphSource::FontObject(const Font& font) const {
  val object = val::object();
  object.set("name", font.name);
  object.set("height", font.height);
  object.set("style", font.style);
  return object;
}

namespace {

void AppendInt(std::string& out, int value) {
  std::array<char, 16> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}

}  // namespace

void BrowserGlyphSource::Key(const Font& font, std::string_view text) {
  key_.clear();
  key_ += font.name;
  key_ += '\n';
  AppendInt(key_, font.height);
  key_ += '\n';
  AppendInt(key_, font.style);
  key_ += '\n';
  key_ += text;
}

int BrowserGlyphSource::TextWidth(const Font& font, std::string_view text) {
  Key(font, text);
  if (const auto it = widths_.find(key_); it != widths_.end()) return it->second;
  // Values and typed numbers make an endless stream of new texts; the bound keeps it in check.
  constexpr std::size_t kMaxWidths = 2048;
  if (widths_.size() >= kMaxWidths) widths_.clear();
  const int width = glyphs_.call<int>("width", FontObject(font), std::string(text));
  widths_.emplace(key_, width);
  return width;
}

int BrowserGlyphSource::TextHeight(const Font& font) {
  if (height_ >= 0 && font == height_font_) return height_;
  Key(font, {});
  auto it = heights_.find(key_);
  if (it == heights_.end()) {
    it = heights_.emplace(key_, glyphs_.call<int>("height", FontObject(font))).first;
  }
  height_font_ = font;
  height_ = it->second;
  return height_;
}

const GlyphMask& BrowserGlyphSource::Glyphs(const Font& font, std::string_view text, Point at,
                                            double ratio) {
  Key(font, text);
  key_ += '\n';
  AppendInt(key_, at.x);
  key_ += ' ';
  AppendInt(key_, at.y);
  key_ += ' ';
  key_.append(reinterpret_cast<const char*>(&ratio), sizeof ratio);
  if (const auto it = masks_.find(key_); it != masks_.end()) return it->second;
  const val drawn =
      glyphs_.call<val>("draw", FontObject(font), std::string(text), at.x, at.y, ratio);
  GlyphMask mask;
  mask.x = drawn["x"].as<int>();
  mask.y = drawn["y"].as<int>();
  mask.width = std::max(0, drawn["width"].as<int>());
  mask.height = std::max(0, drawn["height"].as<int>());
  mask.coverage = emscripten::convertJSArrayToNumberVector<std::uint8_t>(drawn["coverage"]);
  // A mask that does not fill its box is not drawn rather than read past its end.
  if (mask.coverage.size() != static_cast<std::size_t>(mask.width) * mask.height) return none_;
  // The values a design prints make a stream of new texts: the bound keeps it in check.
  constexpr std::size_t kMaxMaskBytes = 4 << 20;
  if (mask_bytes_ + mask.coverage.size() > kMaxMaskBytes) {
    masks_.clear();
    mask_bytes_ = 0;
  }
  mask_bytes_ += mask.coverage.size() + key_.size();
  return masks_.emplace(key_, std::move(mask)).first->second;
}

void WebCanvas::Resize(int width, int height) {
  canvas_width_ = width;
  canvas_height_ = height;
  const Rasterizer scale(PixelBuffer{}, Ratio());
  width_ = scale.Dev(std::max(0, width));
  height_ = scale.Dev(std::max(0, height));
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                 ToArgb(kWhite));
  ClearTexts();
}

void WebCanvas::SetRatio(double ratio) {
  RasterCanvas::SetRatio(ratio);
  Resize(canvas_width_, canvas_height_);
}

PixelBuffer WebCanvas::Pixels() const {
  return PixelBuffer{const_cast<std::uint32_t*>(pixels_.data()), width_, height_, width_};
}

Rect WebCanvas::UpdateRgba() {
  // The bytes are kept from one call to the next, so that only the pixels painted differently
  // are handed over again; a new size starts from bytes no opaque pixel has.
  const std::size_t bytes = pixels_.size() * 4;
  if (rgba_.size() != bytes) rgba_.assign(bytes, 0);
  return UpdateRgba8(Pixels(), rgba_);
}

}  // namespace t555::web
