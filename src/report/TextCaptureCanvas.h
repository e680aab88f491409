// A surface that paints nothing and keeps the texts written on it since its last whole-surface
// fill: what a panel shows in words. The design command runs the engine on these, so it needs no
// fonts and no display, and reads the Vout texts the engine itself wrote.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "draw/Canvas.h"

namespace t555::cli {

class TextCaptureCanvas : public Canvas {
 public:
  // Fixed text metrics: positions do not matter where nothing is shown.
  static constexpr int kCharWidth = 8;
  static constexpr int kTextHeight = 16;

  TextCaptureCanvas(int width, int height) : width_(width), height_(height) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int TextWidth(std::string_view text) override {
    return static_cast<int>(text.size()) * kCharWidth;
  }
  int TextHeight(std::string_view) override { return kTextHeight; }

  const std::vector<std::string>& Texts() const { return texts_; }
  // The last text shown that begins with `prefix`.
  std::optional<std::string> TextStartingWith(std::string_view prefix) const;

 protected:
  void DoLine(Point, Point) override {}
  void DoRectangle(int, int, int, int) override {}
  void DoEllipse(int, int, int, int) override {}
  void DoArc(int, int, int, int, Point, Point) override {}
  void DoPolygon(std::span<const Point>) override {}
  void DoFillRect(const Rect& r) override;
  void DoTextOut(int, int, std::string_view text) override { texts_.emplace_back(text); }
  void DoSetPixel(int, int, Color) override {}

 private:
  int width_;
  int height_;
  std::vector<std::string> texts_;
};

}  // namespace t555::cli
