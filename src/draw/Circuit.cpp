// The circuit script interpreter. A script line holds ten five-character tokens at the fixed
// character positions 1, 7, 13, ... 55; tokens are cut by position (a label may contain blanks).
// The interpreter draws wires, terminals and labels itself and hands each component to its
// symbol drawer.
#include <array>
#include <string>
#include <string_view>

#include "core/Scale.h"
#include "draw/Circuit.h"
#include "draw/Symbols.h"

namespace t555 {
namespace {

constexpr int kTokensPerLine = 10;
constexpr int kTokenLength = 5;
constexpr int kTokenPitch = 6;
constexpr int kGridColumns = 70;
constexpr int kGridRows = 33;
// Points of M, D, J and T lie two grid rows lower than their digits say.
constexpr int kShiftedRows = 2;

// One token, its characters numbered 1 to 5. Characters beyond the end of a short line read as
// blanks.
class Token {
 public:
  Token(std::string_view line, int slot) {
    chars_.fill(' ');
    const std::size_t start = static_cast<std::size_t>(slot) * kTokenPitch;
    if (start < line.size()) line.substr(start, kTokenLength).copy(chars_.data(), kTokenLength);
  }
  char operator[](int pos) const { return chars_[static_cast<std::size_t>(pos - 1)]; }
  std::string_view Chars(int from, int count) const {
    return std::string_view(chars_.data(), chars_.size())
        .substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(count));
  }

 private:
  std::array<char, kTokenLength> chars_{};
};

// A decimal integer field: optional leading blanks and sign, then digits and nothing else.
struct IntField {
  int value = 0;
  std::string error;
};

IntField ReadInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t first_digit = i;
  int value = 0;
  // Fields are at most two characters wide, so the value cannot overflow.
  while (i < text.size() && text[i] >= '0' && text[i] <= '9')
    value = value * 10 + (text[i++] - '0');
  if (i == first_digit || i != text.size()) {
    return {0, "'" + std::string(text) + "' is not a valid integer value."};
  }
  return {negative ? -value : value, {}};
}

// Sets `field` to the position of `c` in `letters`; any other character leaves it as it was.
void SetFromLetter(std::uint8_t& field, char c, std::string_view letters) {
  const std::size_t at = letters.find(c);
  if (at != std::string_view::npos) field = static_cast<std::uint8_t>(at);
}

constexpr std::string_view kAxisLetters = "VH";
constexpr std::string_view kDirectionLetters = "LRUD";

// The point of grid column xx and row yy (characters 2-5), `rows_down` rows lower.
struct GridRead {
  Point point;
  std::string error;
};

GridRead ReadGridPoint(const DrawState& draw, const Token& token, int rows_down) {
  const IntField xx = ReadInt(token.Chars(2, 2));
  if (!xx.error.empty()) return {{}, xx.error};
  const IntField yy = ReadInt(token.Chars(4, 2));
  if (!yy.error.empty()) return {{}, yy.error};
  return {
      {xx.value * draw.GridX + draw.OriginX, (yy.value + rows_down) * draw.GridY + draw.OriginY},
      {}};
}

using TokenFn = DrawResult (*)(SymbolContext&, const Token&);

// Positioning tokens: the pen goes to the token's grid point, then `Then` runs.
template <int kRowsDown, void (*Then)(SymbolContext&)>
DrawResult AtGridPoint(SymbolContext& ctx, const Token& token) {
  const auto read = ReadGridPoint(ctx.draw, token, kRowsDown);
  if (!read.error.empty()) return {read.error};
  ctx.SetPen(read.point);
  Then(ctx);
  return {};
}

void MovePen(SymbolContext& ctx) {
  ctx.MoveToPen();
}

void DrawWire(SymbolContext& ctx) {
  ctx.canvas.LineTo(ctx.draw.PenX, ctx.draw.PenY);
  // LineTo leaves its end pixel unpainted; the wire's end is always black.
  ctx.canvas.SetPixel(ctx.draw.PenX, ctx.draw.PenY, kBlack);
}

void Junction(SymbolContext& ctx) {
  DrawJunction(ctx);
}

// An open circle centred on `centre`, half a grid unit each way, filled with the brush.
void OpenTerminal(SymbolContext& ctx, Point centre) {
  const int hx = Div(ctx.draw.GridX, 2);
  const int hy = Div(ctx.draw.GridY, 2);
  ctx.canvas.Ellipse(centre.x - hx, centre.y - hy, centre.x + hx, centre.y + hy);
}

void Terminal(SymbolContext& ctx) {
  ctx.MoveToPen();
  OpenTerminal(ctx, ctx.Pen());
}

void GroundStub(SymbolContext& ctx) {
  ctx.MoveToPen();
  DrawGroundStub(ctx);
}

DrawResult PenColour(SymbolContext& ctx, const Token& token) {
  const std::string_view name = token.Chars(2, 4);
  if (name == "BLCK") ctx.canvas.SetPenColor(kBlack);
  if (name == "BLUE") ctx.canvas.SetPenColor(kBlue);
  return {};
}

DrawResult Label(SymbolContext& ctx, const Token& token) {
  Canvas& canvas = ctx.canvas;
  canvas.SetFontColor(kGreen);
  SetFromLetter(ctx.draw.SymSide, token[2], kDirectionLetters);
  const std::string text(token.Chars(3, 3));
  const int w = canvas.TextWidth(text);
  const int h = canvas.TextHeight(text);
  const int x = ctx.draw.PenX;
  const int y = ctx.draw.PenY;
  // A left label stands twice its width left of the pen.
  const std::array<Point, 4> at = {{
      {x - 2 * w, y - Div(h, 2)},
      {x + Div(w, 2), y - Div(h, 2)},
      {x - Div(w, 2), y - h},
      {x - Div(w, 2), y + Div(h, 2)},
  }};
  if (ctx.draw.SymSide < at.size()) {
    canvas.TextOut(at[ctx.draw.SymSide].x, at[ctx.draw.SymSide].y, text);
  }
  canvas.SetFontColor(kBlack);
  return {};
}

DrawResult Feedback(SymbolContext& ctx, const Token& token) {
  const IntField nn = ReadInt(token.Chars(2, 2));
  if (!nn.error.empty()) return {nn.error};
  ctx.draw.FeedbackNumber = nn.value;
  return {};
}

// Axis, direction and side letters, then the number digit, where 0 stands for 10.
DrawResult ReadSymbolFields(SymbolContext& ctx, const Token& token) {
  DrawState& d = ctx.draw;
  SetFromLetter(d.SymAxis, token[2], kAxisLetters);
  SetFromLetter(d.SymDir, token[3], kDirectionLetters);
  SetFromLetter(d.SymSide, token[4], kDirectionLetters);
  const IntField digit = ReadInt(token.Chars(5, 1));
  if (!digit.error.empty()) return {digit.error};
  d.SymNumber = digit.value == 0 ? 10 : digit.value;
  return {};
}

template <void (*Draw)(SymbolContext&)>
DrawResult FourWaySymbol(SymbolContext& ctx, const Token& token) {
  if (auto fields = ReadSymbolFields(ctx, token); !fields.ok()) return fields;
  Draw(ctx);
  return {};
}

DrawResult Resistor(SymbolContext& ctx, const Token& token) {
  if (auto fields = ReadSymbolFields(ctx, token); !fields.ok()) return fields;
  return DrawResistor(ctx);
}

DrawResult Transistor(SymbolContext& ctx, const Token& token) {
  DrawState& d = ctx.draw;
  SetFromLetter(d.SymDir, token[2], "LR");
  SetFromLetter(d.TransistorType, token[3], "NP");
  const IntField digit = ReadInt(token.Chars(4, 1));
  if (!digit.error.empty()) return {digit.error};
  d.SymNumber = digit.value;
  DrawTransistor(ctx);
  return {};
}

DrawResult OpAmp(SymbolContext& ctx, const Token& token) {
  DrawState& d = ctx.draw;
  SetFromLetter(d.OpAmpPlus, token[2], "UD");
  SetFromLetter(d.OpAmpFacing, token[3], "LR");
  SetFromLetter(d.OpAmpAnchor, token[4], "UL");
  DrawOpAmp(ctx);
  return {};
}

template <void (*Draw)(SymbolContext&)>
DrawResult Plain(SymbolContext& ctx, const Token&) {
  Draw(ctx);
  return {};
}

// Tokens whose second character picks one of two symbols; any other is skipped.
template <char kFirst, void (*DrawFirst)(SymbolContext&), char kSecond,
          void (*DrawSecond)(SymbolContext&)>
DrawResult Either(SymbolContext& ctx, const Token& token) {
  if (token[2] == kFirst) DrawFirst(ctx);
  if (token[2] == kSecond) DrawSecond(ctx);
  return {};
}

// An op-amp stage: a grounded plus input, an amplifier facing right with its output terminal
// "V o", and a feedback resistor from the output back over the top to the minus input.
DrawResult OpAmpStage(SymbolContext& ctx, const Token& token) {
  const auto read = ReadGridPoint(ctx.draw, token, 0);
  if (!read.error.empty()) return {read.error};
  Canvas& canvas = ctx.canvas;
  DrawState& d = ctx.draw;
  const int x = read.point.x;
  const int y = read.point.y;
  const int gx = d.GridX;
  const int gy = d.GridY;

  ctx.SetPen({x, y});
  canvas.MoveTo(x, y + 2 * gy);
  canvas.LineTo(x - 2 * gx, y + 2 * gy);
  canvas.LineTo(x - 2 * gx, y + 5 * gy);
  ctx.SetPen({x - 2 * gx, y + 5 * gy});
  DrawGround(ctx);

  ctx.SetPen({x, y});
  ctx.MoveToPen();
  d.OpAmpPlus = 1;
  d.OpAmpFacing = 1;
  d.OpAmpAnchor = 0;
  DrawOpAmp(ctx);
  DrawJunction(ctx);
  canvas.LineTo(d.PenX + 2 * gx, d.PenY);
  OpenTerminal(ctx, {d.PenX + 2 * gx, d.PenY});
  canvas.SetFontColor(kGreen);
  canvas.TextOut(d.PenX + gx, d.PenY + gy, "V o");

  ctx.SetPen({x - 2 * gx, y});
  ctx.MoveToPen();
  DrawJunction(ctx);
  canvas.LineTo(d.PenX, d.PenY - 4 * gy);
  canvas.LineTo(d.PenX + gx, d.PenY - 4 * gy);
  ctx.SetPen({d.PenX + gx, d.PenY - 4 * gy});
  d.SymDir = kRight;
  d.SymAxis = 1;
  d.SymSide = kUp;
  d.SymNumber = d.FeedbackNumber;
  if (auto resistor = DrawResistor(ctx); !resistor.ok()) return resistor;
  canvas.LineTo(d.PenX + gx, d.PenY);
  canvas.LineTo(d.PenX + gx, d.PenY + 5 * gy);
  canvas.SetFontColor(kBlack);
  return {};
}

DrawResult Skip(SymbolContext&, const Token&) {
  return {};
}

struct Command {
  char letter;
  TokenFn run;
};

// clang-format off
constexpr Command kCommands[] = {
    {'H', PenColour},
    {'M', AtGridPoint<kShiftedRows, MovePen>},
    {'D', AtGridPoint<kShiftedRows, DrawWire>},
    {'J', AtGridPoint<kShiftedRows, Junction>},
    {'T', AtGridPoint<kShiftedRows, Terminal>},
    {'L', Label},
    {'G', Plain<DrawGround>},
    {'Z', AtGridPoint<0, GroundStub>},
    {'R', Resistor},
    {'C', FourWaySymbol<DrawCapacitor>},
    {'d', FourWaySymbol<DrawDiode>},
    {'l', FourWaySymbol<DrawLed>},
    {'t', Transistor},
    {'O', OpAmp},
    {'5', Plain<DrawTimerChip>},
    {'c', Plain<DrawCounter>},
    {'j', Plain<DrawFlipFlop>},
    {'r', Plain<DrawRelay>},
    {'s', Either<'w', DrawSwitch, 'p', DrawSpeaker>},
    {'x', Either<'a', DrawTransformer, 'p', DrawStepUpTransformer>},
    {'P', Feedback},
    {'Q', OpAmpStage},
};
// clang-format on

TokenFn CommandFor(char letter) {
  for (const Command& c : kCommands) {
    if (c.letter == letter) return c.run;
  }
  return Skip;
}

void SetUp(SymbolContext& ctx, const Rect& rect) {
  Canvas& canvas = ctx.canvas;
  canvas.SetPenColor(kWhite);
  canvas.SetPenWidth(1);
  canvas.SetBrushColor(kWhite);
  // Only a design page leaves the clearing to the interpreter; other pages clear their image.
  if (ctx.state.CurrentPage == PageDesignMenu) canvas.FillRect(rect);
  canvas.SetPenColor(kBlack);
  canvas.SetFontName(kCircuitFace);
  canvas.SetFontStyle(kStyleNone);
  canvas.SetFontSize(ScaleTrunc(10, ctx.state.ScaleFactor));

  DrawState& d = ctx.draw;
  d.GridY = Div(rect.Bottom - rect.Top, kGridRows);
  d.GridX = Div(rect.Right - rect.Left, kGridColumns);
  d.OriginX = rect.Left;
  d.OriginY = rect.Top;

  // A component this drawing does not contain must not stay clickable.
  ctx.state.C1HitRect = {};
  ctx.state.ResistorHitRects.fill({});
}

}  // namespace

DrawResult DrawCircuit(const ScriptLines& lines, Canvas& canvas, Rect rect, bool show_values,
                       DesignState& state, DrawState& draw) {
  SymbolContext ctx{canvas, state, draw, show_values};
  SetUp(ctx, rect);
  for (const std::string& line : lines) {
    for (int slot = 0; slot < kTokensPerLine; ++slot) {
      const Token token(line, slot);
      if (auto result = CommandFor(token[1])(ctx, token); !result.ok()) return result;
    }
  }
  return {};
}

}  // namespace t555
