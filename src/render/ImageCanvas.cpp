#include "render/ImageCanvas.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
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

int ToDevice(int v, double ratio) {
  return ratio == 1.0 ? v : static_cast<int>(std::floor(v * ratio + 0.5));
}

}  // namespace

unsigned ToRgb(Color c) {
  return qRgb(c.r, c.g, c.b);
}

QImage ImageCanvas::NewImage(int width, int height, double ratio) {
  ratio = std::max(1.0, ratio);
  QImage image(ToDevice(width, ratio), ToDevice(height, ratio), QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

int ImageCanvas::Width() const {
  return ratio_ == 1.0 ? image_.width() : static_cast<int>(std::lround(image_.width() / ratio_));
}

int ImageCanvas::Height() const {
  return ratio_ == 1.0 ? image_.height() : static_cast<int>(std::lround(image_.height() / ratio_));
}

int ImageCanvas::Dev(int v) const {
  return ToDevice(v, ratio_);
}

int ImageCanvas::BlockEnd(int d) const {
  // The canvas pixel v holding image pixel d has Dev(v) <= d < Dev(v + 1).
  int v = static_cast<int>(std::floor((d + 0.5) / ratio_));
  while (v > 0 && Dev(v) > d) --v;
  while (Dev(v + 1) <= d) ++v;
  return Dev(v + 1);
}

int ImageCanvas::DevPen(int w) const {
  return ratio_ == 1.0 ? w : std::max(1, static_cast<int>(std::floor(w * ratio_ + 1e-9)));
}

void ImageCanvas::Plot(int x, int y, unsigned rgb) {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
  reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = rgb;
}

void ImageCanvas::Fill(int x0, int y0, int x1, int y1, unsigned rgb) {
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  x1 = std::min(image_.width(), x1);
  y1 = std::min(image_.height(), y1);
  if (x1 <= x0) return;
  for (int y = y0; y < y1; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::fill(line + x0, line + x1, rgb);
  }
}

void ImageCanvas::Walk(Point from, Point to, int size, Stroke stroke, int count, unsigned rgb) {
  // Bresenham from `from` towards `to`, never reaching `to` itself.
  int x = from.x;
  int y = from.y;
  const int dx = std::abs(to.x - from.x);
  const int dy = -std::abs(to.y - from.y);
  const int sx = from.x < to.x ? 1 : -1;
  const int sy = from.y < to.y ? 1 : -1;
  const bool along_x = dx >= -dy;
  int err = dx + dy;
  for (int i = 0; i < count && (x != to.x || y != to.y); ++i) {
    if (stroke == Stroke::kSquare) {
      Fill(x, y, x + size, y + size, rgb);
    } else if (along_x) {
      Fill(x, y, x + 1, y + std::max(size, BlockEnd(y) - y), rgb);
    } else {
      Fill(x, y, x + std::max(size, BlockEnd(x) - x), y + 1, rgb);
    }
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

void ImageCanvas::DoLine(Point from, Point to) {
  if (from == to) return;
  const int w = PenWidth();
  const unsigned rgb = ToRgb(PenColor());
  if (w == 1) {
    // A one-pixel line: the walk between the image pixels where the two points start, each step
    // as wide across as a one-pixel pen and reaching to the end of the canvas pixel it starts
    // in, so a level or upright line fills its canvas pixels (neighbouring lines join with no
    // gap) and a slope weighs what it weighs at ratio 1.
    Walk(Point{Dev(from.x), Dev(from.y)}, Point{Dev(to.x), Dev(to.y)}, DevPen(1), Stroke::kAcross,
         std::numeric_limits<int>::max(), rgb);
    return;
  }
  // A wider pen is a square whose top-left lies (w - 1) / 2 pixels before the point, moved
  // along the line. The walk runs between the squares' corners in image pixels and leaves out
  // the image pixels of the last canvas step, so the line ends where it ends at ratio 1.
  const int off = (w - 1) / 2;
  const Point a{Dev(from.x - off), Dev(from.y - off)};
  const Point b{Dev(to.x - off), Dev(to.y - off)};
  const bool along_x = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
  const int end = (along_x ? to.x : to.y) - off;
  const int back = (along_x ? to.x > from.x : to.y > from.y) ? -1 : 1;
  const int last_step = std::abs(Dev(end) - Dev(end + back));
  const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  Walk(a, b, DevPen(w), Stroke::kSquare, std::max(1, steps - last_step + 1), rgb);
}

void ImageCanvas::DoRectangle(int x1, int y1, int x2, int y2) {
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
  Fill(inner_left, inner_top, inner_right, inner_bottom, ToRgb(BrushColor()));
  const unsigned rgb = ToRgb(PenColor());
  Fill(left, top, right, inner_top, rgb);
  Fill(left, inner_bottom, right, bottom, rgb);
  Fill(left, top, inner_left, bottom, rgb);
  Fill(inner_right, top, right, bottom, rgb);
}

QRect ImageCanvas::FigureBox(int x1, int y1, int x2, int y2) const {
  return QRect(QPoint(Dev(x1), Dev(y1)), QPoint(Dev(x2) - 1, Dev(y2) - 1));
}

void ImageCanvas::DoEllipse(int x1, int y1, int x2, int y2) {
  if (x2 - x1 < 1 || y2 - y1 < 1) return;
  const QRect box = FigureBox(x1, y1, x2, y2);
  const int pen = DevPen(1);
  QPainter p(&image_);
  p.setRenderHint(QPainter::Antialiasing, false);
  if (pen == 1) {
    p.setPen(QPen(ToQColor(PenColor()), 0));
    p.setBrush(ToQColor(BrushColor()));
    // An aliased one-pixel outline of QRect(x, y, w, h) covers x .. x + w.
    p.drawEllipse(box.adjusted(0, 0, -1, -1));
    return;
  }
  // A wider outline: the whole figure in the pen colour, then the inside in the brush colour.
  const QRectF outer(box);
  p.setPen(Qt::NoPen);
  p.setBrush(ToQColor(PenColor()));
  p.drawEllipse(outer);
  p.setBrush(ToQColor(BrushColor()));
  p.drawEllipse(outer.adjusted(pen, pen, -pen, -pen));
}

void ImageCanvas::DoArc(int x1, int y1, int x2, int y2, Point start, Point end) {
  if (x2 - x1 < 1 || y2 - y1 < 1) return;
  const double cx = (x1 + x2) / 2.0;
  const double cy = (y1 + y2) / 2.0;
  const int a0 = RayAngle16(cx, cy, start);
  int span = RayAngle16(cx, cy, end) - a0;
  while (span <= 0) span += 360 * 16;
  const QRect box = FigureBox(x1, y1, x2, y2);
  const int pen = DevPen(1);
  QPainter p(&image_);
  p.setRenderHint(QPainter::Antialiasing, false);
  if (pen == 1) {
    p.setPen(QPen(ToQColor(PenColor()), 0));
    p.drawArc(box.adjusted(0, 0, -1, -1), a0, span);
    return;
  }
  // A wider outline: the band between the figure's edge and the same edge pen pixels inside.
  const QRectF outer(box);
  const QRectF inner = outer.adjusted(pen, pen, -pen, -pen);
  QPainterPath band;
  band.arcMoveTo(outer, a0 / 16.0);
  band.arcTo(outer, a0 / 16.0, span / 16.0);
  band.arcTo(inner, (a0 + span) / 16.0, -span / 16.0);
  band.closeSubpath();
  p.fillPath(band, ToQColor(PenColor()));
}

void ImageCanvas::DoPolygon(std::span<const Point> points) {
  const int pen = DevPen(1);
  const unsigned rgb = ToRgb(PenColor());
  {
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(ToQColor(BrushColor()));
    if (pen == 1) {
      QPolygon poly;
      for (const Point& pt : points) poly << QPoint(Dev(pt.x), Dev(pt.y));
      p.setPen(QPen(ToQColor(PenColor()), 0));
      p.drawPolygon(poly);
      return;
    }
    // A wider outline: fill through the middles of the outline's pen squares, then walk the
    // edges; each edge leaves its end to the next one, and the last closes the figure.
    QPolygonF area;
    for (const Point& pt : points) area << QPointF(Dev(pt.x) + pen / 2.0, Dev(pt.y) + pen / 2.0);
    p.setPen(Qt::NoPen);
    p.drawPolygon(area);
  }
  const auto corner = [this](Point pt) { return Point{Dev(pt.x), Dev(pt.y)}; };
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point a = corner(points[i]);
    const Point b = corner(points[(i + 1) % points.size()]);
    Walk(a, b, pen, Stroke::kAcross, std::numeric_limits<int>::max(), rgb);
  }
  if (points.size() == 1) {
    const Point a = corner(points[0]);
    Fill(a.x, a.y, a.x + pen, a.y + pen, rgb);
  }
}

void ImageCanvas::DoFillRect(const Rect& r) {
  Fill(Dev(r.Left), Dev(r.Top), Dev(r.Right), Dev(r.Bottom), ToRgb(BrushColor()));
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
  Fill(Dev(x), Dev(y), Dev(x + width), Dev(y + m.height()), ToRgb(BrushColor()));
  QPainter p(&image_);
  // The glyphs are laid out in canvas pixels and drawn at the image's resolution.
  if (ratio_ != 1.0) p.scale(ratio_, ratio_);
  p.setFont(CurrentQFont());
  p.setPen(ToQColor(FontColor()));
  p.drawText(QPoint(x, y + m.ascent()), s);
}

void ImageCanvas::DoSetPixel(int x, int y, Color c) {
  Fill(Dev(x), Dev(y), Dev(x + 1), Dev(y + 1), ToRgb(c));
}

}  // namespace t555
