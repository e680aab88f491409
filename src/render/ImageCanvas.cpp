#include "render/ImageCanvas.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "render/Fonts.h"

namespace t555 {
namespace {

QColor ToQColor(Color c) {
  return QColor(c.r, c.g, c.b);
}

QString ToQString(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Angle of the ray from the centre through p, counter-clockwise as seen on the screen, in 1/16
// degrees as Qt's painter wants it.
int RayAngle16(double cx, double cy, Point p) {
  const double a = std::atan2(-(p.y - cy), p.x - cx) * 180.0 / std::numbers::pi;
  return static_cast<int>(std::lround(a * 16.0));
}

}  // namespace

unsigned ToRgb(Color c) {
  return qRgb(c.r, c.g, c.b);
}

void ImageCanvas::Plot(int x, int y, unsigned rgb) {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
  reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = rgb;
}

void ImageCanvas::Dot(int x, int y, unsigned rgb) {
  const int w = PenWidth();
  if (w <= 1) {
    Plot(x, y, rgb);
    return;
  }
  const int x0 = x - (w - 1) / 2;
  const int y0 = y - (w - 1) / 2;
  for (int dy = 0; dy < w; ++dy) {
    for (int dx = 0; dx < w; ++dx) Plot(x0 + dx, y0 + dy, rgb);
  }
}

void ImageCanvas::DoLine(Point from, Point to) {
  // Bresenham from `from` towards `to`, stopping before the end pixel.
  const unsigned rgb = ToRgb(PenColor());
  int x = from.x;
  int y = from.y;
  const int dx = std::abs(to.x - from.x);
  const int dy = -std::abs(to.y - from.y);
  const int sx = from.x < to.x ? 1 : -1;
  const int sy = from.y < to.y ? 1 : -1;
  int err = dx + dy;
  while (x != to.x || y != to.y) {
    Dot(x, y, rgb);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void ImageCanvas::DoRectangle(int x1, int y1, int x2, int y2) {
  if (x2 <= x1 || y2 <= y1) return;
  const unsigned fill = ToRgb(BrushColor());
  for (int y = y1 + 1; y < y2 - 1; ++y) {
    for (int x = x1 + 1; x < x2 - 1; ++x) Plot(x, y, fill);
  }
  const unsigned pen = ToRgb(PenColor());
  for (int x = x1; x < x2; ++x) {
    Plot(x, y1, pen);
    Plot(x, y2 - 1, pen);
  }
  for (int y = y1; y < y2; ++y) {
    Plot(x1, y, pen);
    Plot(x2 - 1, y, pen);
  }
}

void ImageCanvas::DoEllipse(int x1, int y1, int x2, int y2) {
  if (x2 - x1 < 1 || y2 - y1 < 1) return;
  QPainter p(&image_);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(ToQColor(PenColor()), 0));
  p.setBrush(ToQColor(BrushColor()));
  // An aliased one-pixel outline of QRect(x, y, w, h) covers x .. x + w.
  p.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void ImageCanvas::DoArc(int x1, int y1, int x2, int y2, Point start, Point end) {
  if (x2 - x1 < 1 || y2 - y1 < 1) return;
  const double cx = (x1 + x2) / 2.0;
  const double cy = (y1 + y2) / 2.0;
  const int a0 = RayAngle16(cx, cy, start);
  int span = RayAngle16(cx, cy, end) - a0;
  while (span <= 0) span += 360 * 16;
  QPainter p(&image_);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(ToQColor(PenColor()), 0));
  p.drawArc(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1), a0, span);
}

void ImageCanvas::DoPolygon(std::span<const Point> points) {
  QPolygon poly;
  for (const Point& pt : points) poly << QPoint(pt.x, pt.y);
  QPainter p(&image_);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(ToQColor(PenColor()), 0));
  p.setBrush(ToQColor(BrushColor()));
  p.drawPolygon(poly);
}

void ImageCanvas::DoFillRect(const Rect& r) {
  const unsigned fill = ToRgb(BrushColor());
  const int left = std::max(0, r.Left);
  const int right = std::min(image_.width(), r.Right);
  const int top = std::max(0, r.Top);
  const int bottom = std::min(image_.height(), r.Bottom);
  for (int y = top; y < bottom; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::fill(line + left, line + std::max(left, right), fill);
  }
}

const QFont& ImageCanvas::CurrentQFont() {
  if (!cached_for_ || *cached_for_ != CurrentFont()) {
    cached_for_ = CurrentFont();
    qfont_ = ToQFont(CurrentFont());
    metrics_.emplace(qfont_);
  }
  return qfont_;
}

const QFontMetrics& ImageCanvas::Metrics() {
  CurrentQFont();
  return *metrics_;
}

std::size_t ImageCanvas::WidthKeyHash::operator()(const WidthKey& key) const {
  const std::hash<std::string> hash;
  return hash(key.text) ^ (hash(key.face) << 1) ^ (static_cast<std::size_t>(key.height) << 8) ^
         static_cast<std::size_t>(key.style);
}

int ImageCanvas::TextWidth(std::string_view text) {
  const Font& font = CurrentFont();
  WidthKey key{font.name, font.height, font.style, std::string(text)};
  if (const auto it = widths_.find(key); it != widths_.end()) return it->second;
  // Every page together has a few hundred texts; the bound only keeps an endless stream of new
  // ones (values, typed numbers) in check.
  constexpr std::size_t kMaxWidths = 2048;
  if (widths_.size() >= kMaxWidths) widths_.clear();
  const int width = Metrics().horizontalAdvance(ToQString(text));
  widths_.emplace(std::move(key), width);
  return width;
}

int ImageCanvas::TextHeight(std::string_view) {
  return Metrics().height();
}

void ImageCanvas::DoTextOut(int x, int y, std::string_view text) {
  const QString s = ToQString(text);
  const int width = TextWidth(text);
  const QFontMetrics& m = Metrics();
  QPainter p(&image_);
  p.fillRect(QRect(x, y, width, m.height()), ToQColor(BrushColor()));
  p.setFont(CurrentQFont());
  p.setPen(ToQColor(FontColor()));
  p.drawText(QPoint(x, y + m.ascent()), s);
}

void ImageCanvas::DoSetPixel(int x, int y, Color c) {
  Plot(x, y, ToRgb(c));
}

}  // namespace t555
