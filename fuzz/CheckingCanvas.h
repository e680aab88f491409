// A canvas for the fuzz targets: it draws nothing, allocates nothing, and holds the painters to
// the surface's contract: no figure with its corners unordered or a pen narrower than a pixel, no
// text in a size no face has, and (when asked) no text the user could not read.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "draw/Canvas.h"

namespace t555::fuzz {

class CheckingCanvas : public Canvas {
 public:
  // `printable_texts`: every text drawn must be printable ASCII (false where the texts come
  // straight from the fuzzed input, as a script's labels do).
  CheckingCanvas(int width, int height, bool printable_texts)
      : width_(width), height_(height), printable_texts_(printable_texts) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int TextWidth(std::string_view text) override {
    CheckFont();
    return static_cast<int>(text.size()) * 7;
  }
  int TextHeight(std::string_view) override {
    CheckFont();
    return 15;
  }

 protected:
  void DoLine(Point, Point) override { CheckPen(); }
  void DoRectangle(int x1, int y1, int x2, int y2) override { CheckBox(x1, y1, x2, y2); }
  void DoEllipse(int x1, int y1, int x2, int y2) override { CheckBox(x1, y1, x2, y2); }
  void DoArc(int x1, int y1, int x2, int y2, Point, Point) override { CheckBox(x1, y1, x2, y2); }
  void DoPolygon(std::span<const Point> points) override {
    Require(!points.empty(), "an empty polygon reached the surface");
  }
  void DoFillRect(const Rect& r) override {
    Require(r.Left < r.Right && r.Top < r.Bottom, "an empty fill reached the surface");
  }
  void DoTextOut(int, int, std::string_view text) override {
    CheckFont();
    if (printable_texts_) {
      Require(IsPrintable(text), "a text drawn with characters that cannot be shown",
              "\"" + std::string(text.substr(0, 200)) + "\"");
    }
  }
  void DoSetPixel(int, int, Color) override {}

 private:
  void CheckPen() const { Require(PenWidth() >= 1, "a pen narrower than one pixel"); }
  void CheckBox(int x1, int y1, int x2, int y2) const {
    CheckPen();
    Require(x1 <= x2 && y1 <= y2, "a figure reached the surface with its corners unordered");
  }
  void CheckFont() const {
    Require(FontHeight() != 0 && FontHeight() > -1000 && FontHeight() < 1000,
            "a text in a font size no face has");
  }

  int width_;
  int height_;
  bool printable_texts_;
};

}  // namespace t555::fuzz
