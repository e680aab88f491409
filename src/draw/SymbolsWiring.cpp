// The op-amp and the small marks of the wiring: ground, ground stub and junction dot. Fixed sizes
// in pixels; only the ground stub's wire follows the grid.
#include "draw/Symbols.h"

namespace t555 {
namespace {

// A horizontal bar `half` pixels either side of the pen, `down` pixels below it.
struct Bar {
  int half;
  int down;
};

// clang-format off
constexpr Bar kGroundBars[] = {{8, 0}, {4, 3}, {1, 6}};
constexpr Bar kJunctionBars[] = {{1, -2}, {2, -1}, {2, 0}, {2, 1}, {1, 2}};
// clang-format on

template <std::size_t N>
void DrawBars(Canvas& canvas, Point pen, const Bar (&bars)[N]) {
  for (const Bar& b : bars) {
    canvas.MoveTo(pen.x - b.half, pen.y + b.down);
    canvas.LineTo(pen.x + b.half, pen.y + b.down);
  }
}

// The op-amp's inputs are 12 pixels apart; the back edge runs 9 pixels beyond each, the tip is
// 31 pixels out and the output lead ends 36 pixels out.
constexpr int kInputSpacing = 12;
constexpr int kBackOverhang = 9;
constexpr int kTipReach = 31;
constexpr int kOutputReach = 36;

void DrawInputSign(Canvas& canvas, int x, int s, int y, bool plus) {
  if (plus) canvas.SetPenColor(kRed);
  canvas.MoveTo(x + 4 * s, y);
  canvas.LineTo(x + 9 * s, y);
  if (plus) {
    canvas.MoveTo(x + 6 * s, y - 2);
    canvas.LineTo(x + 6 * s, y + 3);
    canvas.SetPenColor(kBlack);
  }
}

}  // namespace

void DrawOpAmp(SymbolContext& ctx) {
  Canvas& canvas = ctx.canvas;
  const int x = ctx.draw.PenX;
  const int y = ctx.draw.PenY;
  const int s = ctx.draw.OpAmpFacing == 1 ? 1 : -1;
  const bool pen_at_upper = ctx.draw.OpAmpAnchor == 0;
  const int upper = pen_at_upper ? y : y - kInputSpacing;
  const int lower = upper + kInputSpacing;
  const int middle = upper + kInputSpacing / 2;

  canvas.LineTo(x, upper - kBackOverhang);
  canvas.LineTo(x + kTipReach * s, middle);
  canvas.LineTo(x, lower + kBackOverhang);
  canvas.LineTo(x, y);
  canvas.MoveTo(x + kTipReach * s, middle);
  canvas.LineTo(x + kOutputReach * s, middle);

  // The sign of the input at the pen comes first; the plus sign leaves the pen black, so a minus
  // drawn after it is black and one drawn before it keeps the script's colour.
  const bool plus_upper = ctx.draw.OpAmpPlus == 0;
  const int other = pen_at_upper ? lower : upper;
  DrawInputSign(canvas, x, s, y, plus_upper == pen_at_upper);
  DrawInputSign(canvas, x, s, other, plus_upper != pen_at_upper);

  ctx.SetPen({x + kOutputReach * s, middle});
  ctx.MoveToPen();
}

void DrawGround(SymbolContext& ctx) {
  // No final MoveTo: the canvas position stays at the end of the last bar.
  DrawBars(ctx.canvas, ctx.Pen(), kGroundBars);
}

void DrawGroundStub(SymbolContext& ctx) {
  const Point corner{ctx.draw.PenX + 2 * ctx.draw.GridX, ctx.draw.PenY};
  const Point foot{corner.x, corner.y + ctx.draw.GridY};
  ctx.canvas.LineTo(corner.x, corner.y);
  ctx.canvas.LineTo(foot.x, foot.y);
  ctx.SetPen(foot);
  DrawGround(ctx);
}

void DrawJunction(SymbolContext& ctx) {
  DrawBars(ctx.canvas, ctx.Pen(), kJunctionBars);
  ctx.MoveToPen();
}

}  // namespace t555
