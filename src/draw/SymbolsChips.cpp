// The integrated circuits: the timer (a 555 or either half of a 556), the 4020/4040 ripple counter
// and the J-K flip-flop. Sizes follow the grid; the pen stays at the chip's reference pin.
#include <array>
#include <string>

#include "core/Scale.h"
#include "draw/Symbols.h"

namespace t555 {
namespace {

// Which edge of the timer body a pin leaves by; the lead runs one grid unit outward.
enum class Edge { kLeft, kTop, kRight, kBottom };

// A pin slot in grid units from the pen: `right` to the right, `up` upwards.
struct PinSlot {
  int right;
  int up;
  Edge edge;
};

// Trigger, threshold, discharge, reset, supply, output, ground, control voltage. The pen is the
// outer end of the trigger lead.
// clang-format off
constexpr std::array<PinSlot, 8> kTimerSlots = {{
    {1, 0, Edge::kLeft}, {1, 4, Edge::kLeft}, {1, 8, Edge::kLeft}, {4, 11, Edge::kTop},
    {8, 11, Edge::kTop}, {11, 4, Edge::kRight}, {8, -3, Edge::kBottom}, {4, -3, Edge::kBottom},
}};

struct TimerVariant {
  const char* name;
  std::array<int, 8> pins;  // pin number per slot
};
constexpr TimerVariant k555{"555", {2, 6, 7, 4, 8, 3, 1, 5}};
constexpr TimerVariant k556A{"556A", {6, 2, 1, 4, 14, 5, 7, 3}};
constexpr TimerVariant k556B{"556B", {8, 12, 13, 10, 14, 9, 7, 11}};
// clang-format on

const TimerVariant& VariantFor(std::uint8_t timer_kind) {
  if (timer_kind == 0) return k555;
  if (timer_kind == 2) return k556A;
  return k556B;
}

Point LeadEnd(Point p, Edge edge, int gx, int gy) {
  switch (edge) {
    case Edge::kLeft:
      return {p.x - gx, p.y};
    case Edge::kTop:
      return {p.x, p.y - gy};
    case Edge::kRight:
      return {p.x + gx, p.y};
    case Edge::kBottom:
      return {p.x, p.y + gy};
  }
  return p;
}

// Pin numbers sit inside the body next to their lead. `h` is the height of the schematic's main
// font, not of the smaller pin font. Two-digit numbers on the left edge sit closer to it.
Point PinLabelAt(Point p, Edge edge, int w, int h, std::size_t digits) {
  switch (edge) {
    case Edge::kBottom:
      return {p.x - Div(w, 2), p.y - Div(5 * h, 4)};
    case Edge::kRight:
      return {p.x - Div(3 * w, 2), p.y - Div(h, 2)};
    case Edge::kTop:
      return {p.x - Div(w, 2), p.y + Div(h, 4)};
    case Edge::kLeft:
      return {digits > 1 ? p.x + Div(w, 3) : p.x + w, p.y - Div(h, 2)};
  }
  return p;
}

void SetChipFont(Canvas& canvas, int points, const DesignState& state) {
  canvas.SetFontName(kCircuitFace);
  canvas.SetFontSize(ScaleTrunc(points, state.ScaleFactor));
}

// The text with its top-left at (x, y - h div 2): vertically centred on a lead at y.
void TextBeside(Canvas& canvas, int x, int y, const std::string& text) {
  canvas.TextOut(x, y - Div(canvas.TextHeight(text), 2), text);
}

void TextCentred(Canvas& canvas, int centre_x, int y, const std::string& text) {
  canvas.TextOut(centre_x - Div(canvas.TextWidth(text), 2), y, text);
}

}  // namespace

void DrawTimerChip(SymbolContext& ctx) {
  Canvas& canvas = ctx.canvas;
  const auto [x, y, gx, gy] = PenAndGrid(ctx.draw);
  const TimerVariant& variant = VariantFor(ctx.state.TimerKind);

  const int h = canvas.TextHeight(std::to_string(variant.pins[0]));
  canvas.SetFontColor(kNavy);
  SetChipFont(canvas, 8, ctx.state);
  // Filled with the brush, the body hides the wires that the script ran under it.
  canvas.Rectangle(x + gx, y - 11 * gy, x + 11 * gx, y + 3 * gy);
  for (std::size_t i = 0; i < kTimerSlots.size(); ++i) {
    const PinSlot& slot = kTimerSlots[i];
    const Point p{x + slot.right * gx, y - slot.up * gy};
    Segment(canvas, p, LeadEnd(p, slot.edge, gx, gy));
    const std::string label = std::to_string(variant.pins[i]);
    const Point at = PinLabelAt(p, slot.edge, canvas.TextWidth(label), h, label.size());
    canvas.TextOut(at.x, at.y, label);
  }
  SetChipFont(canvas, 10, ctx.state);
  canvas.SetFontColor(kRed);
  TextCentred(canvas, x + 6 * gx, y - 6 * gy, variant.name);
}

void DrawCounter(SymbolContext& ctx) {
  Canvas& canvas = ctx.canvas;
  const auto [x, y, gx, gy] = PenAndGrid(ctx.draw);

  canvas.SetFontColor(kNavy);
  canvas.LineTo(x + gx, y);
  canvas.Rectangle(x + gx, y - 4 * gy, x + 9 * gx, y + 4 * gy);
  TextBeside(canvas, x + gx + 3, y, "CLK");
  Segment(canvas, {x + 9 * gx, y}, {x + 10 * gx, y});
  TextBeside(canvas, x + 9 * gx - canvas.TextWidth("Qx") - 3, y, "Qx");
  Segment(canvas, {x + 5 * gx, y + 4 * gy}, {x + 5 * gx, y + 5 * gy});
  TextCentred(canvas, x + 5 * gx, y + 4 * gy - canvas.TextHeight("RST") - 3, "RST");
  canvas.SetFontColor(kRed);
  TextCentred(canvas, x + 5 * gx, y - 6 * gy, "4020/4040");
  ctx.draw.PenX = x + 10 * gx;
}

void DrawFlipFlop(SymbolContext& ctx) {
  Canvas& canvas = ctx.canvas;
  const auto [x, y, gx, gy] = PenAndGrid(ctx.draw);

  canvas.SetBrushColor(kWhite);
  canvas.LineTo(x + gx, y);
  canvas.Ellipse(x + gx - 6, y - 3, x + gx, y + 3);
  canvas.Rectangle(x + gx, y - 3 * gy, x + 7 * gx, y + 11 * gy);
  canvas.SetFontColor(kNavy);
  TextBeside(canvas, x + gx + 3, y, "CLK");
  Segment(canvas, {x, y + 4 * gy}, {x + gx, y + 4 * gy});
  TextBeside(canvas, x + gx + 3, y + 4 * gy, "J");
  Segment(canvas, {x, y + 8 * gy}, {x + gx, y + 8 * gy});
  TextBeside(canvas, x + gx + 3, y + 8 * gy, "K");
  Segment(canvas, {x + 4 * gx, y - 3 * gy}, {x + 4 * gx, y - 4 * gy});
  canvas.Ellipse(x + 4 * gx - 3, y - 3 * gy - 6, x + 4 * gx + 3, y - 3 * gy);
  TextCentred(canvas, x + 4 * gx, y - 3 * gy + 3, "CLR");
  Segment(canvas, {x + 7 * gx, y + 4 * gy}, {x + 8 * gx, y + 4 * gy});
  TextBeside(canvas, x + 7 * gx - canvas.TextWidth("Q") - 3, y + 4 * gy, "Q");
}

}  // namespace t555
