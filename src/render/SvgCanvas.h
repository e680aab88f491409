// A canvas that writes SVG: every operation becomes one vector element (lines, rectangles,
// ellipses, arcs, polygons, texts; single pixels as 1 x 1 rectangles), in drawing order, on a
// white background. Texts are measured with the same font metrics as the image canvas, so a page
// lays out as it does in the window and in PNG export.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <optional>
#include <string>
#include <vector>

#include "draw/Canvas.h"

namespace t555 {

class SvgCanvas : public Canvas {
 public:
  SvgCanvas(int width, int height) : width_(width), height_(height) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int TextWidth(std::string_view text) override;
  int TextHeight(std::string_view text) override;

  // The whole document: the XML declaration, the svg element, the background and the elements.
  std::string Document() const;

 protected:
  void DoLine(Point from, Point to) override;
  void DoRectangle(int x1, int y1, int x2, int y2) override;
  void DoEllipse(int x1, int y1, int x2, int y2) override;
  void DoArc(int x1, int y1, int x2, int y2, Point start, Point end) override;
  void DoPolygon(std::span<const Point> points) override;
  void DoFillRect(const Rect& r) override;
  void DoTextOut(int x, int y, std::string_view text) override;
  void DoSetPixel(int x, int y, Color c) override;

 private:
  // One element. Outlines are drawn through pixel centres: `shift` is how far the element is
  // moved right and down for that (0 for fills), so its own coordinates stay whole pixels.
  struct Element {
    std::string markup;
    double shift = 0.0;
  };
  void Add(std::string markup, double shift = 0.0);
  std::string FontAttributes();
  const QFontMetrics& Metrics();

  int width_;
  int height_;
  std::vector<Element> elements_;
  std::optional<Font> cached_for_;
  QFont qfont_;
  std::optional<QFontMetrics> metrics_;
};

}  // namespace t555
