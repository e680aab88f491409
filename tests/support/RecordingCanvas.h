// A canvas for tests: it records every operation with its arguments and the settings in force,
// and gives texts fixed metrics (every character kCharWidth wide, every text kTextHeight high), so
// text positions derived from widths can be checked exactly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "draw/Canvas.h"

namespace t555::test {

enum class Op { Line, Rectangle, Ellipse, Arc, Polygon, FillRect, Text, Pixel };

struct DrawCall {
  Op op = Op::Line;
  // Line: from, to. Rectangle, Ellipse: (x1, y1), (x2, y2). Arc: box corners, then the start and
  // end points of the rays. Polygon: its points. Text, Pixel: the point.
  std::vector<Point> points;
  Rect rect;         // FillRect
  std::string text;  // Text
  Color pen;
  int pen_width = 1;
  Color brush;
  Font font;
  Color pixel;  // Pixel

  Point from() const { return points.at(0); }
  Point to() const { return points.at(1); }
};

class RecordingCanvas : public Canvas {
 public:
  static constexpr int kCharWidth = 8;
  static constexpr int kTextHeight = 16;

  explicit RecordingCanvas(int width = 650, int height = 308) : width_(width), height_(height) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int TextWidth(std::string_view text) override {
    return static_cast<int>(text.size()) * kCharWidth;
  }
  int TextHeight(std::string_view) override { return kTextHeight; }

  const std::vector<DrawCall>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }

  std::vector<DrawCall> Of(Op op) const;
  std::vector<DrawCall> Lines() const { return Of(Op::Line); }
  std::vector<DrawCall> Texts() const { return Of(Op::Text); }
  std::vector<std::string> TextStrings() const;
  // The first text call that drew exactly `text`, or nullptr.
  const DrawCall* FindText(std::string_view text) const;
  // All texts drawn in `color`, in drawing order.
  std::vector<std::string> TextsIn(Color color) const;
  // True when a line was drawn from `from` to `to` (in that direction).
  bool HasLine(Point from, Point to) const;
  std::vector<Point> PixelsIn(Color color) const;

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
  DrawCall Make(Op op) const;
  int width_;
  int height_;
  std::vector<DrawCall> calls_;
};

}  // namespace t555::test
