#include "render/SvgCanvas.h"

#include <QString>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/CNumber.h"
#include "render/Fonts.h"

namespace t555 {
namespace {

// Outlines of one pixel's width run through pixel centres.
constexpr double kOutlineShift = 0.5;

std::string Num(double value) {
  return CNumber(value, 10);
}

std::string Hex(Color c) {
  std::array<char, 8> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "#%02x%02x%02x", c.r, c.g, c.b);
  return buffer.data();
}

// The program's texts are single-byte (Latin-1); the document is UTF-8.
std::string XmlText(std::string_view text) {
  const QByteArray utf8 =
      QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())).toUtf8();
  std::string out;
  for (const char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Attr(std::string_view name, const std::string& value) {
  return std::string(" ") + std::string(name) + "=\"" + value + "\"";
}

std::string Attr(std::string_view name, int value) {
  return Attr(name, std::to_string(value));
}

std::string RectMarkup(int x, int y, int w, int h, Color fill) {
  return "<rect" + Attr("x", x) + Attr("y", y) + Attr("width", w) + Attr("height", h) +
         Attr("fill", Hex(fill)) + "/>";
}

// Where the ray from the centre at `angle` (radians, counter-clockwise on the screen) meets the
// ellipse with radii rx and ry.
std::pair<double, double> OnEllipse(double cx, double cy, double rx, double ry, double angle) {
  const double t = std::atan2(rx * std::sin(angle), ry * std::cos(angle));
  return {cx + rx * std::cos(t), cy - ry * std::sin(t)};
}

}  // namespace

void SvgCanvas::Add(std::string markup, double shift) {
  elements_.push_back({std::move(markup), shift});
}

const QFontMetrics& SvgCanvas::Metrics() {
  if (!cached_for_ || *cached_for_ != CurrentFont()) {
    cached_for_ = CurrentFont();
    qfont_ = ToQFont(CurrentFont());
    metrics_.emplace(qfont_);
  }
  return *metrics_;
}

int SvgCanvas::TextWidth(std::string_view text) {
  return Metrics().horizontalAdvance(
      QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

int SvgCanvas::TextHeight(std::string_view) {
  return Metrics().height();
}

void SvgCanvas::DoLine(Point from, Point to) {
  if (from == to) return;  // the end pixel is never painted, so nothing is
  // A pen of w pixels covers x - (w - 1) / 2 .. x + w / 2 around each point, as on the image.
  const int w = PenWidth();
  const double shift = w / 2.0 - (w - 1) / 2;
  std::string markup = "<line" + Attr("x1", from.x) + Attr("y1", from.y) + Attr("x2", to.x) +
                       Attr("y2", to.y) + Attr("stroke", Hex(PenColor()));
  if (w != 1) markup += Attr("stroke-width", w);
  Add(markup + "/>", shift);
}

void SvgCanvas::DoRectangle(int x1, int y1, int x2, int y2) {
  if (x2 <= x1 || y2 <= y1) return;
  Add("<rect" + Attr("x", x1) + Attr("y", y1) + Attr("width", x2 - x1 - 1) +
          Attr("height", y2 - y1 - 1) + Attr("fill", Hex(BrushColor())) +
          Attr("stroke", Hex(PenColor())) + "/>",
      kOutlineShift);
}

void SvgCanvas::DoEllipse(int x1, int y1, int x2, int y2) {
  if (x2 - x1 < 1 || y2 - y1 < 1) return;
  Add("<ellipse" + Attr("cx", Num((x1 + x2 - 1) / 2.0)) + Attr("cy", Num((y1 + y2 - 1) / 2.0)) +
          Attr("rx", Num((x2 - x1 - 1) / 2.0)) + Attr("ry", Num((y2 - y1 - 1) / 2.0)) +
          Attr("fill", Hex(BrushColor())) + Attr("stroke", Hex(PenColor())) + "/>",
      kOutlineShift);
}

void SvgCanvas::DoArc(int x1, int y1, int x2, int y2, Point start, Point end) {
  if (x2 - x1 < 1 || y2 - y1 < 1) return;
  // The rays leave the box's centre; the outline runs through the pixel centres of the box.
  const double box_cx = (x1 + x2) / 2.0;
  const double box_cy = (y1 + y2) / 2.0;
  const double a0 = std::atan2(-(start.y - box_cy), start.x - box_cx);
  const double a1 = std::atan2(-(end.y - box_cy), end.x - box_cx);
  double span = a1 - a0;
  while (span <= 0) span += 2 * std::numbers::pi;
  const double cx = (x1 + x2 - 1) / 2.0;
  const double cy = (y1 + y2 - 1) / 2.0;
  const double rx = (x2 - x1 - 1) / 2.0;
  const double ry = (y2 - y1 - 1) / 2.0;
  const std::string stroke = Attr("fill", "none") + Attr("stroke", Hex(PenColor())) + "/>";
  if (span >= 2 * std::numbers::pi - 1e-9) {  // the same ray twice: the whole outline
    Add("<ellipse" + Attr("cx", Num(cx)) + Attr("cy", Num(cy)) + Attr("rx", Num(rx)) +
            Attr("ry", Num(ry)) + stroke,
        kOutlineShift);
    return;
  }
  const auto [sx, sy] = OnEllipse(cx, cy, rx, ry, a0);
  const auto [ex, ey] = OnEllipse(cx, cy, rx, ry, a0 + span);
  // Counter-clockwise on the screen is SVG's negative sweep.
  const std::string path = "M " + Num(sx) + " " + Num(sy) + " A " + Num(rx) + " " + Num(ry) +
                           " 0 " + (span > std::numbers::pi ? "1" : "0") + " 0 " + Num(ex) + " " +
                           Num(ey);
  Add("<path" + Attr("d", path) + stroke, kOutlineShift);
}

void SvgCanvas::DoPolygon(std::span<const Point> points) {
  std::string list;
  for (const Point& p : points) {
    if (!list.empty()) list += ' ';
    list += std::to_string(p.x) + "," + std::to_string(p.y);
  }
  Add("<polygon" + Attr("points", list) + Attr("fill", Hex(BrushColor())) +
          Attr("stroke", Hex(PenColor())) + "/>",
      kOutlineShift);
}

void SvgCanvas::DoFillRect(const Rect& r) {
  // A fill of the whole surface hides everything before it.
  if (r.Left <= 0 && r.Top <= 0 && r.Right >= width_ && r.Bottom >= height_) elements_.clear();
  Add(RectMarkup(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, BrushColor()));
}

std::string SvgCanvas::FontAttributes() {
  Metrics();  // brings qfont_ up to date
  const Font& font = CurrentFont();
  const QFont& qfont = qfont_;
  std::string family = "'" + XmlText(qfont.family().toStdString()) + "'";
  if (qfont.family().toStdString() != font.name) family += ", '" + XmlText(font.name) + "'";
  std::string attrs = Attr("font-family", family + ", sans-serif") +
                      Attr("font-size", std::to_string(qfont.pixelSize()) + "px");
  if (font.style & kStyleBold) attrs += Attr("font-weight", "bold");
  if (font.style & kStyleUnderline) attrs += Attr("text-decoration", "underline");
  return attrs + Attr("fill", Hex(font.color));
}

void SvgCanvas::DoTextOut(int x, int y, std::string_view text) {
  if (text.empty()) return;
  const QFontMetrics& m = Metrics();
  const int w = TextWidth(text);
  Add(RectMarkup(x, y, w, m.height(), BrushColor()));
  // textLength holds the text to the measured width where a viewer lacks the face.
  Add("<text" + Attr("x", x) + Attr("y", y + m.ascent()) + FontAttributes() +
      Attr("textLength", w) + Attr("lengthAdjust", "spacingAndGlyphs") +
      Attr("xml:space", "preserve") + ">" + XmlText(text) + "</text>");
}

void SvgCanvas::DoSetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Add(RectMarkup(x, y, 1, 1, c));
}

std::string SvgCanvas::Document() const {
  std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  doc += "<svg xmlns=\"http://www.w3.org/2000/svg\"" + Attr("width", width_) +
         Attr("height", height_) +
         Attr("viewBox", "0 0 " + std::to_string(width_) + " " + std::to_string(height_)) +
         Attr("shape-rendering", "crispEdges") + Attr("stroke-linecap", "square") + ">\n";
  doc += RectMarkup(0, 0, width_, height_, kWhite) + "\n";
  // Runs of elements with the same shift share one translated group.
  std::optional<double> open_shift;
  for (const Element& e : elements_) {
    if (open_shift && *open_shift != e.shift) {
      doc += "</g>\n";
      open_shift.reset();
    }
    if (!open_shift && e.shift != 0.0) {
      doc += "<g transform=\"translate(" + Num(e.shift) + " " + Num(e.shift) + ")\">\n";
      open_shift = e.shift;
    }
    doc += e.markup + "\n";
  }
  if (open_shift) doc += "</g>\n";
  return doc + "</svg>\n";
}

}  // namespace t555
