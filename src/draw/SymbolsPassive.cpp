// Resistor, capacitor, diode and LED: the symbols a script draws in any of four directions. Their
// sizes are fixed in pixels (a 9-pixel grid makes the resistor and capacitor four units long);
// only the pointer rectangles follow the grid.
#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "core/Engineering.h"
#include "core/Scale.h"
#include "draw/Symbols.h"

namespace t555 {
namespace {

constexpr int kPassiveLength = 36;
constexpr int kDiodeLength = 24;

// Half the width of the pointer rectangles across the symbol, in sixths of a grid unit.
constexpr int kResistorHalfWidth = 3;
constexpr int kCapacitorHalfWidth = 7;

// A 6-pixel lead, six strokes 3 pixels either side of the wire, back to the wire and a lead.
// clang-format off
constexpr Stroke kZigzag[] = {
    {false, 6, 0}, {false, 8, 3}, {false, 12, -3}, {false, 16, 3}, {false, 20, -3},
    {false, 24, 3}, {false, 28, -3}, {false, 30, 0}, {false, 36, 0},
};

// Two plates 14 pixels wide and 3 apart between two leads.
constexpr Stroke kPlates[] = {
    {false, 16, 0},
    {true, 16, -7}, {false, 16, 7},
    {true, 19, -7}, {false, 19, 7},
    {true, 19, 0}, {false, 36, 0},
};

// The bar across the triangle's tip and the lead beyond it.
constexpr Stroke kDiodeBarAndLead[] = {
    {true, 16, -4}, {false, 16, 4},
    {true, 16, 0}, {false, 24, 0},
};
// clang-format on

void WriteText(SymbolContext& ctx, const SymbolFrame& frame, const TextRule& rule,
               const std::string& text) {
  const auto at = PlaceText(frame, ctx.draw.SymSide, rule, ctx.canvas.TextWidth(text));
  if (at) ctx.canvas.TextOut(at->x, at->y, text);
}

// The frame of the symbol, or nothing when its direction does not fit its axis: then only the
// canvas position returns to the pen.
std::optional<SymbolFrame> FrameOrStay(SymbolContext& ctx) {
  const auto frame = FrameFor(ctx.draw);
  if (!frame) ctx.MoveToPen();
  return frame;
}

void Advance(SymbolContext& ctx, const SymbolFrame& frame, int length) {
  ctx.SetPen(frame.At(length, 0));
  ctx.MoveToPen();
}

std::string Label(const char* prefix, int number) {
  return prefix + std::to_string(number);
}

// A symbol that prints a value: its outline, its label letter, and the values of numbers 1, 2, ...
// (higher numbers print an empty value).
struct ValuedKind {
  std::span<const Stroke> outline;
  const char* prefix;
  std::span<double DesignState::*const> values;
  std::string (*format)(double);
};

constexpr std::array kResistorValues = {&DesignState::R1, &DesignState::R2, &DesignState::R3};
constexpr std::array kCapacitorValues = {&DesignState::C1, &DesignState::C2, &DesignState::C3,
                                         &DesignState::C4};
const ValuedKind kResistor{kZigzag, "R", kResistorValues, FormatResistance};
const ValuedKind kCapacitor{kPlates, "C", kCapacitorValues, FormatCapacitance};

std::string ValueText(const DesignState& state, const ValuedKind& kind, int number) {
  if (number < 1 || number > static_cast<int>(kind.values.size())) return {};
  return kind.format(state.*kind.values[static_cast<std::size_t>(number - 1)]);
}

// The outline, the red value when values are shown, then the black label. Nothing, and no frame,
// when the direction does not fit the axis.
std::optional<SymbolFrame> DrawValuedSymbol(SymbolContext& ctx, const ValuedKind& kind,
                                            const TextRule& value_rule,
                                            const TextRule& label_rule) {
  const auto frame = FrameOrStay(ctx);
  if (!frame) return std::nullopt;
  Trace(ctx.canvas, *frame, kind.outline);
  const int number = ctx.draw.SymNumber;
  if (ctx.show_values) {
    ctx.canvas.SetFontColor(kRed);
    WriteText(ctx, *frame, value_rule, ValueText(ctx.state, kind, number));
  }
  ctx.canvas.SetFontColor(kBlack);
  WriteText(ctx, *frame, label_rule, Label(kind.prefix, number));
  return frame;
}

// With values shown the label moves away from the wire to make room for the value.
TextRule ResistorValueRule(int value_offset) {
  return {value_offset, -20, value_offset, 15, 6, -16, 20};
}
TextRule ResistorLabelRule(int value_offset, bool show_values) {
  if (show_values) return {18, -2 * value_offset, value_offset, 5, 6, -2 * value_offset, 0};
  return {18, -value_offset, value_offset, 5, 6, -22, 14};
}
TextRule CapacitorValueRule(int value_offset) {
  return {18, -value_offset, 18, 18, 10, -16, 16};
}
TextRule CapacitorLabelRule(int value_offset, int line_offset, bool show_values) {
  if (show_values) {
    return {18, -value_offset - line_offset, 18, 8, 10, -line_offset - 16, 16 - line_offset};
  }
  return {18, -value_offset, 18, 8, 10, -22, 14};
}
constexpr TextRule kDiodeLabelRule{12, -20, 12, 6, 6, -16, 10};
constexpr TextRule kLedLabelRule{12, -22, 12, 10, 10, -16, 10};

// Both diodes end with a white brush and a black font, their label, and the pen 24 pixels on.
void FinishDiode(SymbolContext& ctx, const SymbolFrame& frame, const TextRule& label_rule,
                 const char* prefix) {
  ctx.canvas.SetBrushColor(kWhite);
  ctx.canvas.SetFontColor(kBlack);
  WriteText(ctx, frame, label_rule, Label(prefix, ctx.draw.SymNumber));
  Advance(ctx, frame, kDiodeLength);
}

// The filled triangle pointing along the drawing direction, its tip at 16 pixels.
void DrawDiodeTriangle(Canvas& canvas, const SymbolFrame& frame) {
  const std::array<Point, 3> triangle = {frame.At(16, 0), frame.At(8, -4), frame.At(8, 4)};
  canvas.Polygon(triangle);
}

// The two strokes of emitted light lie above a horizontal LED and right of a vertical one,
// whichever way it is drawn.
void DrawLightStrokes(Canvas& canvas, const SymbolFrame& frame) {
  // clang-format off
  // Across is given upwards for a horizontal LED, to the right for a vertical one.
  constexpr Stroke kLight[] = {
      {true, 20, 6}, {false, 24, 8},
      {true, 22, 4}, {false, 26, 6},
  };
  // clang-format on
  std::array<Stroke, std::size(kLight)> strokes;
  std::copy(std::begin(kLight), std::end(kLight), strokes.begin());
  if (frame.Horizontal()) {
    for (Stroke& s : strokes) s.across = -s.across;
  }
  Trace(canvas, frame, strokes);
}

}  // namespace

DrawResult DrawResistor(SymbolContext& ctx) {
  const int value_offset = ScaleTrunc(20, ctx.state.ScaleFactor);
  const auto frame = DrawValuedSymbol(ctx, kResistor, ResistorValueRule(value_offset),
                                      ResistorLabelRule(value_offset, ctx.show_values));
  if (!frame) return {};
  // Only R1 to R4 have a pointer rectangle; any other number stops the drawing here.
  const int number = ctx.draw.SymNumber;
  if (number < 1 || number >= static_cast<int>(ctx.state.ResistorHitRects.size())) {
    return {kRangeCheckError};
  }
  ctx.state.ResistorHitRects[static_cast<std::size_t>(number)] =
      HitRect(*frame, ctx.draw.GridX, ctx.draw.GridY, kResistorHalfWidth);
  Advance(ctx, *frame, kPassiveLength);
  return {};
}

void DrawCapacitor(SymbolContext& ctx) {
  const int value_offset = ScaleTrunc(20, ctx.state.ScaleFactor);
  const int line_offset = ScaleTrunc(16, ctx.state.ScaleFactor);
  const auto frame =
      DrawValuedSymbol(ctx, kCapacitor, CapacitorValueRule(value_offset),
                       CapacitorLabelRule(value_offset, line_offset, ctx.show_values));
  if (!frame) return;
  if (ctx.draw.SymNumber == 1) {
    ctx.state.C1HitRect = HitRect(*frame, ctx.draw.GridX, ctx.draw.GridY, kCapacitorHalfWidth);
  }
  Advance(ctx, *frame, kPassiveLength);
}

void DrawDiode(SymbolContext& ctx) {
  // Set before the direction is examined: a diode that draws nothing leaves the brush black.
  ctx.canvas.SetBrushColor(kBlack);
  const auto frame = FrameOrStay(ctx);
  if (!frame) return;
  const Point lead_end = frame->At(16, 0);
  ctx.canvas.LineTo(lead_end.x, lead_end.y);
  DrawDiodeTriangle(ctx.canvas, *frame);
  Trace(ctx.canvas, *frame, kDiodeBarAndLead);
  FinishDiode(ctx, *frame, kDiodeLabelRule, "D");
}

void DrawLed(SymbolContext& ctx) {
  ctx.canvas.SetBrushColor(kWhite);
  const auto frame = FrameOrStay(ctx);
  if (!frame) return;
  const Point c1 = frame->At(4, -8);
  const Point c2 = frame->At(20, 8);
  ctx.canvas.Ellipse(c1.x, c1.y, c2.x, c2.y);
  ctx.canvas.SetBrushColor(kBlack);
  // The LED's lead starts at the pen, not at the canvas position.
  constexpr Stroke kLead[] = {{true, 0, 0}, {false, 16, 0}};
  Trace(ctx.canvas, *frame, kLead);
  DrawDiodeTriangle(ctx.canvas, *frame);
  Trace(ctx.canvas, *frame, kDiodeBarAndLead);
  DrawLightStrokes(ctx.canvas, *frame);
  FinishDiode(ctx, *frame, kLedLabelRule, "LED");
}

}  // namespace t555
