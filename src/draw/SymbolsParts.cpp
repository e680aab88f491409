// The discrete parts other than the four-direction symbols: transistor, relay, the two
// transformers, switch and loudspeaker. Sizes follow the grid, with a few fixed pixel sizes for
// contacts and terminals.
#include <array>
#include <string>

#include "core/Scale.h"
#include "draw/Symbols.h"

namespace t555 {
namespace {

// A 6-pixel terminal circle whose left edge touches (x, y).
void Terminal(Canvas& canvas, int x, int y) {
  canvas.Ellipse(x, y - 3, x + 6, y + 3);
}

// A half turn of a winding in the box (x1, y1)-(x2, y2), drawn counter-clockwise from the ray
// through `from` to the ray through `to`.
void HalfTurn(Canvas& canvas, int x1, int y1, int x2, int y2, Point from, Point to) {
  canvas.Arc(x1, y1, x2, y2, from.x, from.y, to.x, to.y);
}

// Primary winding of three turns bulging right and the two core lines; common to both
// transformers.
void DrawPrimaryAndCore(SymbolContext& ctx) {
  Canvas& canvas = ctx.canvas;
  const auto [x, y, gx, gy] = PenAndGrid(ctx.draw);
  canvas.LineTo(x + 2 * gx, y);
  for (int k = 0; k <= 2; ++k) {
    const int top = y + 2 * k * gy;
    const int bottom = y + (2 * k + 2) * gy;
    HalfTurn(canvas, x + gx, top, x + 3 * gx, bottom, {x + 2 * gx, bottom}, {x + 2 * gx, top});
  }
  Segment(canvas, {x + 2 * gx, y + 6 * gy}, {x, y + 6 * gy});
  Segment(canvas, {x + 4 * gx, y}, {x + 4 * gx, y + 6 * gy});
  Segment(canvas, {x + 5 * gx, y}, {x + 5 * gx, y + 6 * gy});
}

// Secondary winding of half turns k = highest .. lowest bulging left, bottom to top, each turn
// two grid rows high starting at row 2k; the pen ends at its upper lead.
void DrawSecondary(SymbolContext& ctx, int lowest, int highest) {
  Canvas& canvas = ctx.canvas;
  const auto [x, y, gx, gy] = PenAndGrid(ctx.draw);
  const int bottom_lead = y + (2 * highest + 2) * gy;
  const int top_lead = y + 2 * lowest * gy;
  Segment(canvas, {x + 9 * gx, bottom_lead}, {x + 7 * gx, bottom_lead});
  for (int k = highest; k >= lowest; --k) {
    const int top = y + 2 * k * gy;
    const int bottom = y + (2 * k + 2) * gy;
    HalfTurn(canvas, x + 6 * gx, top, x + 8 * gx, bottom, {x + 7 * gx, top}, {x + 7 * gx, bottom});
  }
  Segment(canvas, {x + 7 * gx, top_lead}, {x + 9 * gx, top_lead});
  ctx.SetPen({x + 9 * gx, top_lead});
}

}  // namespace

void DrawTransistor(SymbolContext& ctx) {
  Canvas& canvas = ctx.canvas;
  const std::uint8_t dir = ctx.draw.SymDir;
  // A transistor faces left or right only; any other direction draws nothing.
  if (dir != kLeft && dir != kRight) {
    ctx.MoveToPen();
    return;
  }
  const auto [x, y, gx, gy] = PenAndGrid(ctx.draw);
  const int s = dir == kRight ? 1 : -1;
  const int base = x + 2 * gx * s;
  const int leads = x + 4 * gx * s;

  canvas.SetBrushColor(kBlack);
  canvas.LineTo(base, y);
  Segment(canvas, {base, y - 2 * gy}, {base, y + 2 * gy});
  canvas.MoveTo(base, y);
  canvas.LineTo(leads, y + 2 * gy);
  canvas.LineTo(leads, y + 4 * gy);
  canvas.MoveTo(base, y);
  canvas.LineTo(leads, y - 2 * gy);
  canvas.LineTo(leads, y - 4 * gy);
  // The NPN arrow points out along the lower lead, the PNP arrow in along the upper one.
  const std::array<Point, 3> arrow =
      ctx.draw.TransistorType == 0
          ? std::array<Point, 3>{{{leads, y + 2 * gy},
                                  {x + Div(5 * gx, 2) * s, y + 2 * gy},
                                  {leads, y + Div(gy, 2)}}}
          : std::array<Point, 3>{
                {{base, y}, {base, y - Div(3 * gy, 2)}, {x + Div(7 * gx, 2) * s, y}}};
  canvas.Polygon(arrow);

  canvas.SetBrushColor(kWhite);
  canvas.SetFontColor(kBlack);
  const std::string label = "T" + std::to_string(ctx.draw.SymNumber);
  const int w = canvas.TextWidth(label);
  const int h = canvas.TextHeight(label);
  // Facing left the label stands half a unit left of the pen, not the mirror of one unit right.
  const int centre = dir == kRight ? x + gx : x - Div(gx, 2);
  canvas.TextOut(centre - Div(w, 2), y - 3 - h, label);
  ctx.SetPen({leads, y + 4 * gy});
  ctx.MoveToPen();
}

void DrawRelay(SymbolContext& ctx) {
  Canvas& canvas = ctx.canvas;
  const auto [x, y, gx, gy] = PenAndGrid(ctx.draw);

  // Two contacts with their tips, 8 and 4 rows above the pen, and the armature between them.
  struct Contact {
    int rows_up;
    int tip_half_rows_up;
  };
  constexpr Contact kContacts[] = {{8, 15}, {4, 9}};
  for (const Contact& c : kContacts) {
    const int cy = y - c.rows_up * gy;
    canvas.MoveTo(x + gx, cy);
    canvas.LineTo(x + Div(3 * gx, 2), y - Div(c.tip_half_rows_up * gy, 2));
    canvas.LineTo(x + 2 * gx, cy);
    Segment(canvas, {x + gx, cy}, {x + 5 * gx, cy});
    Terminal(canvas, x + 5 * gx, cy);
  }
  Segment(canvas, {x + gx, y - 7 * gy}, {x + 5 * gx, y - 6 * gy});
  Terminal(canvas, x + 5 * gx, y - 6 * gy);

  Segment(canvas, {x, y}, {x + 4 * gx, y});
  canvas.Rectangle(x + 2 * gx, y - gy, x + 4 * gx, y + 7 * gy);
  Segment(canvas, {x + 2 * gx, y + 4 * gy}, {x + 4 * gx, y + 4 * gy});
  Segment(canvas, {x + 2 * gx, y + 6 * gy}, {x, y + 6 * gy});
  HalfTurn(canvas, x + 3 * gx, y, x + 5 * gx, y + 2 * gy, {x + 4 * gx, y + 2 * gy},
           {x + 4 * gx, y});
  HalfTurn(canvas, x + gx, y + 2 * gy, x + 3 * gx, y + 4 * gy, {x + 2 * gx, y + 2 * gy},
           {x + 2 * gx, y + 4 * gy});
  HalfTurn(canvas, x + 3 * gx, y + 4 * gy, x + 5 * gx, y + 6 * gy, {x + 4 * gx, y + 6 * gy},
           {x + 4 * gx, y + 4 * gy});
  ctx.draw.PenY = y + 6 * gy;
}

void DrawTransformer(SymbolContext& ctx) {
  DrawPrimaryAndCore(ctx);
  DrawSecondary(ctx, 0, 2);
}

void DrawStepUpTransformer(SymbolContext& ctx) {
  DrawPrimaryAndCore(ctx);
  DrawSecondary(ctx, -1, 3);
}

void DrawSwitch(SymbolContext& ctx) {
  Canvas& canvas = ctx.canvas;
  const auto [x, y, gx, gy] = PenAndGrid(ctx.draw);
  const int lower = y - 2 * gy;
  const int upper = y - 5 * gy;
  canvas.LineTo(x, lower + 3);
  canvas.Ellipse(x - 3, lower + 3, x + 3, lower - 3);
  Segment(canvas, {x + 1, lower - 2}, {x + gx, y - Div(9 * gy, 2)});
  canvas.Ellipse(x - 3, upper + 3, x + 3, upper - 3);
  Segment(canvas, {x, upper - 3}, {x, y - 7 * gy});
  ctx.draw.PenY = y - 7 * gy;
}

void DrawSpeaker(SymbolContext& ctx) {
  Canvas& canvas = ctx.canvas;
  const auto [x, y, gx, gy] = PenAndGrid(ctx.draw);
  canvas.LineTo(x, y - 6 * gy);
  // Filled with the brush, the magnet hides the wire inside it.
  canvas.Rectangle(x - gx, y - 4 * gy, x + gx, y - 2 * gy);
  canvas.MoveTo(x + gx, y - 2 * gy);
  canvas.LineTo(x + 2 * gx, y - gy);
  canvas.LineTo(x + 2 * gx, y - 5 * gy);
  canvas.LineTo(x + gx - 1, y - 4 * gy + 1);
  // The canvas position stays at the cone's tip, away from the pen.
  ctx.draw.PenY = y - 6 * gy;
}

}  // namespace t555
