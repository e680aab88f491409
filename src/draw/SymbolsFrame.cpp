// The one mapping from a symbol's own (along, across) coordinates to canvas pixels, and what the
// resistor, capacitor, diode and LED build on it: outlines, text places and pointer rectangles.
#include "core/Scale.h"
#include "draw/Symbols.h"

namespace t555 {

// Reversing the direction flips only `along`, so left mirrors right instead of rotating it. From
// (100, 50), along 10 and across 3 give (90, 53) for left and (103, 40) for up.
Point SymbolFrame::At(int along, int across) const {
  switch (dir) {
    case kLeft:
      return {start.x - along, start.y + across};
    case kRight:
      return {start.x + along, start.y + across};
    case kUp:
      return {start.x + across, start.y - along};
    case kDown:
      return {start.x + across, start.y + along};
  }
  return start;
}

std::optional<SymbolFrame> FrameFor(const DrawState& draw) {
  // An axis value other than 1 counts as vertical.
  const bool horizontal = draw.SymAxis == 1;
  const bool fits = horizontal ? (draw.SymDir == kLeft || draw.SymDir == kRight)
                               : (draw.SymDir == kUp || draw.SymDir == kDown);
  if (!fits) return std::nullopt;
  return SymbolFrame{{draw.PenX, draw.PenY}, static_cast<Direction>(draw.SymDir)};
}

// An outline that opens without a move continues from the current canvas position. The drawing
// state's pen is not touched.
void Trace(Canvas& canvas, const SymbolFrame& frame, std::span<const Stroke> strokes) {
  for (const Stroke& s : strokes) {
    const Point p = frame.At(s.along, s.across);
    if (s.move) {
      canvas.MoveTo(p.x, p.y);
    } else {
      canvas.LineTo(p.x, p.y);
    }
  }
}

std::optional<Point> PlaceText(const SymbolFrame& frame, std::uint8_t side, const TextRule& rule,
                               int width) {
  const Point pen = frame.start;
  if (frame.Horizontal()) {
    // For a horizontal symbol, up means above the wire and down below it; left and right yield no
    // place.
    if (side != kUp && side != kDown) return std::nullopt;
    const bool above = side == kUp;
    const int along = above ? rule.above_along : rule.below_along;
    // The offset follows the drawing direction: with the pen at 100, along 20 and width 30, the
    // text starts at 105 for right, 65 for left.
    const int centre = frame.dir == kRight ? pen.x + along : pen.x - along;
    return Point{centre - Div(width, 2), pen.y + (above ? rule.above_y : rule.below_y)};
  }
  if (side != kLeft && side != kRight) return std::nullopt;
  // On the left, subtracting the width puts the text's right edge `gap` pixels from the wire.
  const int x = side == kLeft ? pen.x - rule.gap - width : pen.x + rule.gap;
  // The height depends on the symbol's direction, not on the label side.
  return Point{x, pen.y + (frame.dir == kUp ? rule.up_y : rule.down_y)};
}

Rect HitRect(const SymbolFrame& frame, int grid_x, int grid_y, int half_width_sixths) {
  const Point pen = frame.start;
  const int near_x = Div(9 * grid_x, 6);
  const int far_x = 27 * Div(grid_x, 6);
  const int near_y = Div(9 * grid_y, 6);
  const int far_y = Div(27 * grid_y, 6);
  const int half_x = Div(half_width_sixths * grid_x, 6);
  const int half_y = Div(half_width_sixths * grid_y, 6);
  // Left and up put the far edge first, keeping Left below Right and Top below Bottom for a
  // positive grid. With a 12-pixel grid, six sixths and the pen at (100, 50), right gives (118,
  // 38, 154, 62) and left (46, 38, 82, 62).
  switch (frame.dir) {
    case kLeft:
      return {pen.x - far_x, pen.y - half_y, pen.x - near_x, pen.y + half_y};
    case kRight:
      return {pen.x + near_x, pen.y - half_y, pen.x + far_x, pen.y + half_y};
    case kUp:
      return {pen.x - half_x, pen.y - far_y, pen.x + half_x, pen.y - near_y};
    case kDown:
      return {pen.x - half_x, pen.y + near_y, pen.x + half_x, pen.y + far_y};
  }
  return {};
}

}  // namespace t555
