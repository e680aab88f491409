// The schematic symbols the circuit interpreter hands its tokens to, and the geometry they share.
// Every drawer reads the pen and the decoded symbol fields of the drawing state and draws at the
// pen; what each leaves behind (pen, canvas position, colours) is part of its contract, because
// the scripts carry on from there.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/DesignState.h"
#include "core/Geometry.h"
#include "draw/Canvas.h"
#include "draw/Circuit.h"
#include "draw/DrawState.h"

namespace t555 {

// What every drawer works with: the surface, the design values it prints and the pointer
// rectangles it records, the interpreter's pen and symbol fields, and whether values are printed.
struct SymbolContext {
  Canvas& canvas;
  DesignState& state;
  DrawState& draw;
  bool show_values = false;

  Point Pen() const { return {draw.PenX, draw.PenY}; }
  void SetPen(Point p) {
    draw.PenX = p.x;
    draw.PenY = p.y;
  }
  void MoveToPen() { canvas.MoveTo(draw.PenX, draw.PenY); }
};

// The face every schematic text is written in.
inline constexpr char kCircuitFace[] = "Comic Sans MS";
// The fault of a resistor whose number has no pointer rectangle.
inline constexpr char kRangeCheckError[] = "Range check error";

// The pen and the grid as most drawers read them on entry.
struct PenGrid {
  int x = 0;
  int y = 0;
  int gx = 0;
  int gy = 0;
};
inline PenGrid PenAndGrid(const DrawState& draw) {
  return {draw.PenX, draw.PenY, draw.GridX, draw.GridY};
}

// A separate stroke: MoveTo `from`, LineTo `to`.
inline void Segment(Canvas& canvas, Point from, Point to) {
  canvas.MoveTo(from.x, from.y);
  canvas.LineTo(to.x, to.y);
}

// Directions and label sides as the symbol fields code them.
enum Direction : std::uint8_t { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };

// A symbol drawn in one of four directions from `start`.
struct SymbolFrame {
  Point start;
  Direction dir = kRight;

  // The point `along` pixels in the drawing direction and `across` pixels to the side: across
  // runs downward for a horizontal symbol and to the right for a vertical one.
  Point At(int along, int across) const;
  bool Horizontal() const { return dir == kLeft || dir == kRight; }
};

// The frame of a resistor, capacitor, diode or LED at the pen, or nothing when its direction
// does not fit its axis (such a symbol draws nothing).
std::optional<SymbolFrame> FrameFor(const DrawState& draw);

// One step of an outline in frame coordinates: a MoveTo when `move`, otherwise a LineTo.
struct Stroke {
  bool move = false;
  int along = 0;
  int across = 0;
};
void Trace(Canvas& canvas, const SymbolFrame& frame, std::span<const Stroke> strokes);

// Where a text goes beside a four-direction symbol: centred `above_along` / `below_along` pixels
// along a horizontal one, at the heights given; `gap` pixels from the wire of a vertical one.
struct TextRule {
  int above_along = 0;
  int above_y = 0;
  int below_along = 0;
  int below_y = 0;
  int gap = 0;
  int up_y = 0;
  int down_y = 0;
};
// The top-left of a text `width` pixels wide on `side`, or nothing for a side the symbol does
// not print on.
std::optional<Point> PlaceText(const SymbolFrame& frame, std::uint8_t side, const TextRule& rule,
                               int width);

// The pointer rectangle of a symbol: from 9/6 to 27/6 of a grid unit along, and
// `half_width_sixths` sixths of a unit either side.
Rect HitRect(const SymbolFrame& frame, int grid_x, int grid_y, int half_width_sixths);

// Integrated circuits.
void DrawTimerChip(SymbolContext& ctx);
void DrawCounter(SymbolContext& ctx);
void DrawFlipFlop(SymbolContext& ctx);

// Discrete parts.
void DrawTransistor(SymbolContext& ctx);
void DrawRelay(SymbolContext& ctx);
void DrawTransformer(SymbolContext& ctx);
void DrawStepUpTransformer(SymbolContext& ctx);
void DrawSwitch(SymbolContext& ctx);
void DrawSpeaker(SymbolContext& ctx);

// Parts drawn in four directions. A resistor numbered outside 1..4 has no pointer rectangle and
// stops the drawing with kRangeCheckError after its zigzag and texts.
DrawResult DrawResistor(SymbolContext& ctx);
void DrawCapacitor(SymbolContext& ctx);
void DrawDiode(SymbolContext& ctx);
void DrawLed(SymbolContext& ctx);

// Amplifier, grounds and the junction dot.
void DrawOpAmp(SymbolContext& ctx);
void DrawGround(SymbolContext& ctx);
void DrawGroundStub(SymbolContext& ctx);
void DrawJunction(SymbolContext& ctx);

}  // namespace t555
