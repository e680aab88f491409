#include "support/RecordingCanvas.h"

namespace t555::test {

DrawCall RecordingCanvas::Make(Op op) const {
  DrawCall c;
  c.op = op;
  c.pen = PenColor();
  c.pen_width = PenWidth();
  c.brush = BrushColor();
  c.font = CurrentFont();
  return c;
}

void RecordingCanvas::DoLine(Point from, Point to) {
  DrawCall c = Make(Op::Line);
  c.points = {from, to};
  calls_.push_back(std::move(c));
}

void RecordingCanvas::DoRectangle(int x1, int y1, int x2, int y2) {
  DrawCall c = Make(Op::Rectangle);
  c.points = {{x1, y1}, {x2, y2}};
  calls_.push_back(std::move(c));
}

void RecordingCanvas::DoEllipse(int x1, int y1, int x2, int y2) {
  DrawCall c = Make(Op::Ellipse);
  c.points = {{x1, y1}, {x2, y2}};
  calls_.push_back(std::move(c));
}

void RecordingCanvas::DoArc(int x1, int y1, int x2, int y2, Point start, Point end) {
  DrawCall c = Make(Op::Arc);
  c.points = {{x1, y1}, {x2, y2}, start, end};
  calls_.push_back(std::move(c));
}

void RecordingCanvas::DoPolygon(std::span<const Point> points) {
  DrawCall c = Make(Op::Polygon);
  c.points.assign(points.begin(), points.end());
  calls_.push_back(std::move(c));
}

void RecordingCanvas::DoFillRect(const Rect& r) {
  DrawCall c = Make(Op::FillRect);
  c.rect = r;
  calls_.push_back(std::move(c));
}

void RecordingCanvas::DoTextOut(int x, int y, std::string_view text) {
  DrawCall c = Make(Op::Text);
  c.points = {{x, y}};
  c.text = std::string(text);
  calls_.push_back(std::move(c));
}

void RecordingCanvas::DoSetPixel(int x, int y, Color color) {
  DrawCall c = Make(Op::Pixel);
  c.points = {{x, y}};
  c.pixel = color;
  calls_.push_back(std::move(c));
}

std::vector<DrawCall> RecordingCanvas::Of(Op op) const {
  std::vector<DrawCall> out;
  for (const auto& c : calls_) {
    if (c.op == op) out.push_back(c);
  }
  return out;
}

std::vector<std::string> RecordingCanvas::TextStrings() const {
  std::vector<std::string> out;
  for (const auto& c : calls_) {
    if (c.op == Op::Text) out.push_back(c.text);
  }
  return out;
}

const DrawCall* RecordingCanvas::FindText(std::string_view text) const {
  for (const auto& c : calls_) {
    if (c.op == Op::Text && c.text == text) return &c;
  }
  return nullptr;
}

std::vector<std::string> RecordingCanvas::TextsIn(Color color) const {
  std::vector<std::string> out;
  for (const auto& c : calls_) {
    if (c.op == Op::Text && c.font.color == color) out.push_back(c.text);
  }
  return out;
}

bool RecordingCanvas::HasLine(Point from, Point to) const {
  for (const auto& c : calls_) {
    if (c.op == Op::Line && c.points[0] == from && c.points[1] == to) return true;
  }
  return false;
}

std::vector<Point> RecordingCanvas::PixelsIn(Color color) const {
  std::vector<Point> out;
  for (const auto& c : calls_) {
    if (c.op == Op::Pixel && c.pixel == color) out.push_back(c.points[0]);
  }
  return out;
}

}  // namespace t555::test
