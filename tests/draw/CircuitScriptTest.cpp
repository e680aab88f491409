#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "CircuitFixture.h"

namespace t555 {
namespace {

using test::CircuitFixture;
using test::Op;

class CircuitScript : public CircuitFixture {};

// --- set-up ---

struct PageCase {
  std::uint8_t page;
  bool clears;
};

// clang-format off
constexpr PageCase kPageCases[] = {
    {PageNone, false}, {PageDesignMenu, true}, {PageApplicationsMenu, false},
    {PageDataMenu, false}, {PageHelp, false},
};
// clang-format on

TEST_F(CircuitScript, EmptyScriptLaysTheGridAndClearsOnlyOnADesignPage) {
  for (const auto& c : kPageCases) {
    canvas.Clear();
    canvas.SetPenColor(kRed);
    canvas.SetPenWidth(3);
    canvas.SetBrushColor(kNavy);
    canvas.SetFontStyle(kStyleBold);
    state.CurrentPage = c.page;
    const Rect rect{10, 20, 660, 326};
    EXPECT_TRUE(DrawCircuit({}, canvas, rect, false, state, draw).ok());

    const auto fills = canvas.Of(Op::FillRect);
    ASSERT_EQ(fills.size(), c.clears ? 1u : 0u) << int{c.page};
    if (c.clears) {
      EXPECT_EQ(fills[0].rect, rect);
      EXPECT_EQ(fills[0].brush, kWhite);
    }
    EXPECT_EQ(draw.GridX, 9);
    EXPECT_EQ(draw.GridY, 9);
    EXPECT_EQ(draw.OriginX, 10);
    EXPECT_EQ(draw.OriginY, 20);
    EXPECT_EQ(canvas.PenColor(), kBlack);
    EXPECT_EQ(canvas.PenWidth(), 1);
    EXPECT_EQ(canvas.BrushColor(), kWhite);
    EXPECT_EQ(canvas.FontName(), "Comic Sans MS");
    EXPECT_EQ(canvas.FontStyle(), kStyleNone);
    // 10 points scaled by the double just below 1.2 is 11 points, not 12.
    EXPECT_EQ(canvas.FontSize(), 11);
  }
}

TEST_F(CircuitScript, PointerRectanglesOfComponentsNotDrawnAreCleared) {
  state.C1HitRect = {1, 2, 3, 4};
  state.ResistorHitRects.fill({5, 6, 7, 8});
  ASSERT_TRUE(Draw({"M1620 RVDL2"}).ok());
  EXPECT_EQ(state.C1HitRect, Rect{});
  EXPECT_EQ(state.ResistorHitRects[1], Rect{});
  EXPECT_NE(state.ResistorHitRects[2], Rect{});
  EXPECT_EQ(state.ResistorHitRects[3], Rect{});
  EXPECT_EQ(state.ResistorHitRects[4], Rect{});
}

// --- positioning tokens ---

struct PositionCase {
  const char* script;
  Point pen;
  Point canvas_position;
};

// On the content area's 9-pixel grid; M, D, J and T are shifted two rows down, Z is not.
// clang-format off
const PositionCase kPositionCases[] = {
    {"M1620",       {144, 198}, {144, 198}},
    {"M0000 D1620", {144, 198}, {144, 198}},
    {"J1620",       {144, 198}, {144, 198}},
    {"T1620",       {144, 198}, {144, 198}},
    {"Z1620",       {162, 189}, {163, 195}},
    {"M0000 J1620", {144, 198}, {144, 198}},
};
// clang-format on

TEST_F(CircuitScript, PositioningTokensSetThePenOnTheGrid) {
  for (const auto& c : kPositionCases) {
    ASSERT_TRUE(Draw({c.script}).ok()) << c.script;
    EXPECT_EQ(Pen(), c.pen) << c.script;
    EXPECT_EQ(canvas.PenPos(), c.canvas_position) << c.script;
  }
}

TEST_F(CircuitScript, TerminalIsAnOpenCircleOfHalfAGridUnit) {
  ASSERT_TRUE(Draw({"T1620"}).ok());
  const auto ellipses = canvas.Of(Op::Ellipse);
  ASSERT_EQ(ellipses.size(), 1u);
  EXPECT_EQ(ellipses[0].from(), (Point{140, 194}));
  EXPECT_EQ(ellipses[0].to(), (Point{148, 202}));
  EXPECT_EQ(ellipses[0].brush, kWhite);
}

TEST_F(CircuitScript, GroundStubRunsTwoColumnsRightAndOneRowDown) {
  ASSERT_TRUE(Draw({"Z1620"}).ok());
  EXPECT_TRUE(canvas.HasLine({144, 180}, {162, 180}));
  EXPECT_TRUE(canvas.HasLine({162, 180}, {162, 189}));
  EXPECT_TRUE(canvas.HasLine({154, 189}, {170, 189}));
}

TEST_F(CircuitScript, WireFromAJunctionStartsAtTheJunction) {
  ASSERT_TRUE(Draw({"M0000 J1620 D2020"}).ok());
  EXPECT_TRUE(canvas.HasLine({144, 198}, {180, 198}));
}

struct WireColourCase {
  const char* script;
  Color line;
};

// clang-format off
const WireColourCase kWireColourCases[] = {
    {"M0101 D0501",             kBlack},
    {"HBLUE M0101 D0501",       kBlue},
    {"HBLUE HGREY M0101 D0501", kBlue},
    {"HBLUE HBLCK M0101 D0501", kBlack},
    {"Hblue M0101 D0501",       kBlack},
};
// clang-format on

TEST_F(CircuitScript, WireIsInThePenColourAndItsEndPixelBlack) {
  for (const auto& c : kWireColourCases) {
    canvas.Clear();
    ASSERT_TRUE(Draw({c.script}).ok()) << c.script;
    const auto lines = canvas.Lines();
    ASSERT_EQ(lines.size(), 1u) << c.script;
    EXPECT_EQ(lines[0].from(), (Point{9, 27}));
    EXPECT_EQ(lines[0].to(), (Point{45, 27}));
    EXPECT_EQ(lines[0].pen, c.line) << c.script;
    EXPECT_EQ(canvas.PixelsIn(kBlack), (std::vector<Point>{{45, 27}})) << c.script;
  }
}

// --- labels ---

struct LabelCase {
  const char* script;
  const char* text;
  Point top_left;
};

// At pen (144, 198); every label here is 3 characters, 24 x 16 pixels.
// clang-format off
const LabelCase kLabelCases[] = {
    {"M1620 LLVcc",       "Vcc", {144 - 48, 190}},  // twice its width to the left
    {"M1620 LRV o",       "V o", {156, 190}},
    {"M1620 LUVin",       "Vin", {132, 182}},
    {"M1620 LDV -",       "V -", {132, 206}},
    {"M1620 LR2  ",       "2  ", {156, 190}},
    {"M1620 LDabc LXdef", "def", {132, 206}},  // an unknown side keeps the last one
    {"T1620 LRVcc",       "Vcc", {156, 190}},  // at the terminal's centre
};
// clang-format on

TEST_F(CircuitScript, LabelsAreGreenAndPlacedBySide) {
  for (const auto& c : kLabelCases) {
    canvas.Clear();
    ASSERT_TRUE(Draw({c.script}).ok()) << c.script;
    const auto* label = canvas.FindText(c.text);
    ASSERT_NE(label, nullptr) << c.script;
    EXPECT_EQ(label->points[0], c.top_left) << c.script;
    EXPECT_EQ(label->font.color, kGreen) << c.script;
    EXPECT_EQ(canvas.FontColor(), kBlack) << c.script;
  }
}

// --- cutting tokens by position ---

TEST_F(CircuitScript, TokensStandAtFixedPositions) {
  // The label's blanks do not shift the next token.
  ASSERT_TRUE(Draw({"LR2   M0101 D0501"}).ok());
  EXPECT_TRUE(canvas.HasLine({9, 27}, {45, 27}));

  // One blank too many: the later slots read " D050" and "1" and are skipped.
  canvas.Clear();
  ASSERT_TRUE(Draw({"M0101  D0501"}).ok());
  EXPECT_TRUE(canvas.Lines().empty());
}

struct LineLengthCase {
  const char* line;
  const char* error;  // empty: the drawing completes
  std::size_t lines_drawn;
};

// clang-format off
const LineLengthCase kLineLengthCases[] = {
    {"",                "",                                     0},
    {"M1620",           "",                                     0},
    {"M1620 D2020 D",   "'  ' is not a valid integer value.",   1},
    {"M1620 D2",        "'2 ' is not a valid integer value.",   0},
    {"M1620 RVDL",      "' ' is not a valid integer value.",    0},
    // Only ten slots are read; what follows the tenth is ignored.
    {"XXXXX XXXXX XXXXX XXXXX XXXXX XXXXX XXXXX XXXXX XXXXX M1620 D3030 D4040", "", 0},
};
// clang-format on

TEST_F(CircuitScript, ShortLinesReadBlanksAndLongLinesOnlyTenSlots) {
  for (const auto& c : kLineLengthCases) {
    canvas.Clear();
    const DrawResult result = Draw({c.line});
    EXPECT_EQ(result.error, c.error) << c.line;
    EXPECT_EQ(canvas.Lines().size(), c.lines_drawn) << c.line;
  }
}

TEST_F(CircuitScript, AnyBytesAreReadSafely) {
  // Lines of every length up to 80 made of arbitrary bytes, salted with command letters.
  const std::string letters = "HMDJTLGZRCdltO5cjrsxPQX0123456789VHLRUDNPwpa ";
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 24;
  };
  for (int n = 0; n < 400; ++n) {
    std::string line(next() % 81, '\0');
    for (char& ch : line) {
      const auto r = next();
      ch = (r & 1) ? letters[r % letters.size()] : static_cast<char>(r);
    }
    const DrawResult result = Draw({line, line.substr(line.size() / 2)}, n % 2 == 0);
    if (!result.ok()) {
      const bool known = result.error == "Range check error" ||
                         result.error.ends_with("is not a valid integer value.");
      EXPECT_TRUE(known) << result.error;
    }
    EXPECT_EQ(state.ResistorHitRects[0], Rect{});
  }
}

// --- decoding the symbol fields ---

struct FieldCase {
  const char* token;
  std::uint8_t axis, dir, side;
  std::int32_t number;
  std::uint8_t type, plus, facing, anchor;
  std::int32_t feedback;
};

// Starting from axis 0, dir 3, side 0, number 7, type 0, plus 0, facing 0, anchor 0, feedback 0.
// Letters that do not belong to a field leave it as it was.
// clang-format off
const FieldCase kFieldCases[] = {
    //  token    axis dir side num type plus face anch fb
    {"CHLU1",    1,   0,  2,   1,  0,   0,   0,   0,   0},
    {"dVDR0",    0,   3,  1,   10, 0,   0,   0,   0,   0},
    {"lxyz3",    0,   3,  0,   3,  0,   0,   0,   0,   0},
    {"tRN1x",    0,   1,  0,   1,  0,   0,   0,   0,   0},
    {"tLP0x",    0,   0,  0,   0,  1,   0,   0,   0,   0},
    {"tUQ2x",    0,   3,  0,   2,  0,   0,   0,   0,   0},
    {"ODRL ",    0,   3,  0,   7,  0,   1,   1,   1,   0},
    {"Oxyz ",    0,   3,  0,   7,  0,   0,   0,   0,   0},
    {"P42  ",    0,   3,  0,   7,  0,   0,   0,   0,   42},
    {"LU   ",    0,   3,  2,   7,  0,   0,   0,   0,   0},
    {"rHLU1",    0,   3,  0,   7,  0,   0,   0,   0,   0},  // relay: case matters
    {"XHLU1",    0,   3,  0,   7,  0,   0,   0,   0,   0},
};
// clang-format on

TEST_F(CircuitScript, TokenFieldsSetTheSymbolState) {
  for (const auto& c : kFieldCases) {
    draw = DrawState{};
    draw.SymDir = 3;
    draw.SymNumber = 7;
    ASSERT_TRUE(Draw({std::string("M1620 ") + c.token}).ok()) << c.token;
    EXPECT_EQ(draw.SymAxis, c.axis) << c.token;
    EXPECT_EQ(draw.SymDir, c.dir) << c.token;
    EXPECT_EQ(draw.SymSide, c.side) << c.token;
    EXPECT_EQ(draw.SymNumber, c.number) << c.token;
    EXPECT_EQ(draw.TransistorType, c.type) << c.token;
    EXPECT_EQ(draw.OpAmpPlus, c.plus) << c.token;
    EXPECT_EQ(draw.OpAmpFacing, c.facing) << c.token;
    EXPECT_EQ(draw.OpAmpAnchor, c.anchor) << c.token;
    EXPECT_EQ(draw.FeedbackNumber, c.feedback) << c.token;
  }
}

TEST_F(CircuitScript, UnknownTokensAndUnknownVariantsAreSkipped) {
  ASSERT_TRUE(Draw({"M1620 XGHSL X1213 ?1234 sq    xq    Y0000 m1620 e1234"}).ok());
  EXPECT_TRUE(canvas.Calls().empty());
  EXPECT_EQ(Pen(), (Point{144, 198}));
}

// --- faults ---

struct FaultCase {
  const char* line;
  const char* error;
  std::size_t lines_before;
};

// clang-format off
const FaultCase kFaultCases[] = {
    {"M0101 D0501 M1x20 D3030", "'1x' is not a valid integer value.", 1},
    {"M0101 D05y1 D3030",       "'y1' is not a valid integer value.", 0},
    {"M0101 CVDLx D3030",       "'x' is not a valid integer value.",  0},
    {"M0101 tRNxz D3030",       "'x' is not a valid integer value.",  0},
    {"P1-   D3030",             "'1-' is not a valid integer value.", 0},
    {"Q3o10 D3030",             "'3o' is not a valid integer value.", 0},
    {"Z10.0 D3030",             "'.0' is not a valid integer value.", 0},
    {"J1$20 D3030",             "'1$' is not a valid integer value.", 0},
};
// clang-format on

TEST_F(CircuitScript, NumberFieldThatIsNotANumberStopsTheDrawing) {
  for (const auto& c : kFaultCases) {
    canvas.Clear();
    EXPECT_EQ(Draw({c.line, "M0101 D0909"}).error, c.error) << c.line;
    EXPECT_EQ(canvas.Lines().size(), c.lines_before) << c.line;
  }
}

struct RangeCase {
  const char* line;
  const char* label;
  Point pen;  // where the resistor started
};

// clang-format off
const RangeCase kRangeCases[] = {
    {"M1620 RVDL5 D1640", "R5",  {144, 198}},
    {"M1620 RVDL0 D1640", "R10", {144, 198}},
    {"P00   Q3010 D1640", "R0",  {261, 54}},
    {"P-3   Q3010 D1640", "R-3", {261, 54}},
};
// clang-format on

TEST_F(CircuitScript, ResistorWithoutAPointerRectangleStopsWithARangeCheckError) {
  for (const auto& c : kRangeCases) {
    canvas.Clear();
    EXPECT_EQ(Draw({c.line, "M0101 D0909"}).error, "Range check error") << c.line;
    // The zigzag and the label are drawn; the pen stays at the resistor's start.
    EXPECT_NE(canvas.FindText(c.label), nullptr) << c.line;
    EXPECT_TRUE(canvas.HasLine({c.pen.x, c.pen.y}, {c.pen.x + 6, c.pen.y}) ||
                canvas.HasLine({c.pen.x, c.pen.y}, {c.pen.x, c.pen.y + 6}))
        << c.line;
    EXPECT_EQ(Pen(), c.pen) << c.line;
    for (const auto& line : canvas.Lines()) {
      EXPECT_NE(line.to(), (Point{144, 378})) << c.line;
      EXPECT_NE(line.to(), (Point{81, 99})) << c.line;
    }
    for (const Rect& r : state.ResistorHitRects) EXPECT_EQ(r, Rect{}) << c.line;
  }
}

// --- the op-amp stage ---

TEST_F(CircuitScript, OpAmpStageDrawsGroundAmplifierOutputAndFeedbackResistor) {
  ASSERT_TRUE(Draw({"HBLUE P02   Q3010"}).ok());
  // Grid point (270, 90), not shifted. Plus input grounded two columns left.
  EXPECT_TRUE(canvas.HasLine({270, 108}, {252, 108}));
  EXPECT_TRUE(canvas.HasLine({252, 108}, {252, 135}));
  EXPECT_TRUE(canvas.HasLine({244, 135}, {260, 135}));
  // Amplifier facing right, anchored at its upper input, plus on the lower one.
  EXPECT_TRUE(canvas.HasLine({270, 90}, {270, 81}));
  EXPECT_TRUE(canvas.HasLine({270, 81}, {301, 96}));
  const auto plus_stroke =
      std::find_if(canvas.Calls().begin(), canvas.Calls().end(), [](const auto& call) {
        return call.op == Op::Line && call.from() == Point{276, 100};
      });
  ASSERT_NE(plus_stroke, canvas.Calls().end());
  EXPECT_EQ(plus_stroke->pen, kRed);
  // Output: wire to an open terminal and the green "V o".
  EXPECT_TRUE(canvas.HasLine({306, 96}, {324, 96}));
  const auto ellipses = canvas.Of(Op::Ellipse);
  ASSERT_EQ(ellipses.size(), 1u);
  EXPECT_EQ(ellipses[0].from(), (Point{320, 92}));
  EXPECT_EQ(ellipses[0].to(), (Point{328, 100}));
  const auto* vo = canvas.FindText("V o");
  ASSERT_NE(vo, nullptr);
  EXPECT_EQ(vo->points[0], (Point{315, 105}));
  EXPECT_EQ(vo->font.color, kGreen);
  // Feedback: up four rows from the minus input, R2 to the right, down to the output.
  EXPECT_TRUE(canvas.HasLine({252, 90}, {252, 54}));
  EXPECT_TRUE(canvas.HasLine({252, 54}, {261, 54}));
  EXPECT_TRUE(canvas.HasLine({261, 54}, {267, 54}));
  const auto* label = canvas.FindText("R2");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->points[0], (Point{279 - 8, 54 - 23}));
  EXPECT_EQ(state.ResistorHitRects[2], (Rect{274, 50, 288, 58}));
  EXPECT_TRUE(canvas.HasLine({297, 54}, {306, 54}));
  EXPECT_TRUE(canvas.HasLine({306, 54}, {306, 99}));
  EXPECT_EQ(canvas.PenColor(), kBlack);
  EXPECT_EQ(canvas.FontColor(), kBlack);
  EXPECT_EQ(Pen(), (Point{297, 54}));
}

TEST_F(CircuitScript, PenAndSymbolFieldsCarryOverToTheNextDrawing) {
  ASSERT_TRUE(Draw({"M1620 CHLU1"}).ok());
  canvas.Clear();
  ASSERT_TRUE(Draw({"G1524 CXXX2"}).ok());
  // The ground lands where the capacitor ended; the next capacitor keeps axis, direction and
  // side and starts its lead where the ground left the canvas position.
  EXPECT_TRUE(canvas.HasLine({100, 198}, {116, 198}));
  EXPECT_TRUE(canvas.HasLine({109, 204}, {92, 198}));
  const auto* label = canvas.FindText("C2");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->points[0], (Point{90 - 8, 198 - 23}));
  EXPECT_EQ(Pen(), (Point{108 - 36, 198}));
}

}  // namespace
}  // namespace t555
