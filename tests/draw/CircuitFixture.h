// Draws script tokens through DrawCircuit with the pen placed at any pixel: the target rectangle
// is laid so that grid point (0, 0), two rows shifted, is the wanted pen point.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/DesignState.h"
#include "draw/Circuit.h"
#include "draw/DrawState.h"
#include "support/RecordingCanvas.h"

namespace t555::test {

class CircuitFixture : public ::testing::Test {
 protected:
  static constexpr int kW = RecordingCanvas::kCharWidth;
  static constexpr int kH = RecordingCanvas::kTextHeight;

  CircuitFixture() {
    state.R1 = 7213.475;
    state.R2 = 3606.737;
    state.C1 = 1e-7;
    state.C2 = 1e-8;
    state.C3 = 4.7e-6;
    state.C4 = 2.2e-11;
  }

  // A rectangle with a `grid`-pixel grid whose shifted grid point (0, 0) is `pen`.
  static Rect RectWithPenAt(Point pen, int grid = 9) {
    const int top = pen.y - 2 * grid;
    return {pen.x, top, pen.x + 70 * grid, top + 33 * grid};
  }

  // Moves the pen to `pen` with an M token, then runs `tokens` (one script line).
  DrawResult DrawAt(Point pen, std::string_view tokens, bool show_values = false, int grid = 9) {
    const ScriptLines lines = {"M0000 " + std::string(tokens)};
    return DrawCircuit(lines, canvas, RectWithPenAt(pen, grid), show_values, state, draw);
  }

  DrawResult Draw(const ScriptLines& lines, bool show_values = false) {
    return DrawCircuit(lines, canvas, kContent, show_values, state, draw);
  }

  Point Pen() const { return {draw.PenX, draw.PenY}; }

  // The content area of the window: a 9-pixel grid from (0, 0).
  static constexpr Rect kContent{0, 0, 650, 306};

  RecordingCanvas canvas;
  DesignState state;
  DrawState draw;
};

}  // namespace t555::test
