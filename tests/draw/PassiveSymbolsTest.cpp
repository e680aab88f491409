/*
 * Draws resistors, capacitors, diodes and LEDs from five-character tokens and checks outlines, end
 * positions, texts and the pointer rectangles stored in the design state. In these tokens letter
 * two is the axis, letter three the direction, letter four the side for the texts, and the digit
 * the component number. A direction that does not fit the axis suppresses the symbol, while a side
 * that does not fit suppresses just its texts. Drawing goes through the fixture's DrawAt, after
 * which the tests read the recorded canvas calls, the pen and the state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CircuitFixture.h"
#include "core/Engineering.h"

namespace t555 {
namespace {

using test::CircuitFixture;
using test::Op;

using SegmentList = std::vector<std::pair<Point, Point>>;

class PassiveSymbols : public CircuitFixture {
 protected:
  // Keeps order and direction, so comparing whole lists also fails on a swapped, reversed or extra
  // stroke.
  SegmentList Segments() const {
    SegmentList out;
    for (const auto& line : canvas.Lines()) out.emplace_back(line.from(), line.to());
    return out;
  }
};

// --- outlines ---

TEST_F(PassiveSymbols, ResistorZigzagRunsSixStrokesBetweenTwoLeads) {
  ASSERT_TRUE(DrawAt({100, 50}, "RHRU2").ok());
  const SegmentList expected = {
      {{100, 50}, {106, 50}}, {{106, 50}, {108, 53}}, {{108, 53}, {112, 47}},
      {{112, 47}, {116, 53}}, {{116, 53}, {120, 47}}, {{120, 47}, {124, 53}},
      {{124, 53}, {128, 47}}, {{128, 47}, {130, 50}}, {{130, 50}, {136, 50}},
  };
  // Two 6 px leads, a 2 px half stroke at either end and five full strokes of 4 px: 6 + 2 + 20 + 2
  // + 6 = 36 px. The peaks lie 3 px off the wire.
  EXPECT_EQ(Segments(), expected);
}

TEST_F(PassiveSymbols, CapacitorPlatesStandAcrossTheWire) {
  ASSERT_TRUE(DrawAt({100, 50}, "CVDL1").ok());
  // 16 px of lead, a 3 px gap and 17 px of lead make 36 px; the plates reach 7 px to each side.
  EXPECT_EQ(Segments(), (SegmentList{{{100, 50}, {100, 66}},
                                     {{93, 66}, {107, 66}},
                                     {{93, 69}, {107, 69}},
                                     {{100, 69}, {100, 86}}}));
  canvas.Clear();
  ASSERT_TRUE(DrawAt({200, 100}, "CHLU1").ok());
  // Drawn to the left, the distances along the wire are mirrored, but the plates are still stroked
  // from top to bottom, 93 to 107.
  EXPECT_EQ(Segments(), (SegmentList{{{200, 100}, {184, 100}},
                                     {{184, 93}, {184, 107}},
                                     {{181, 93}, {181, 107}},
                                     {{181, 100}, {164, 100}}}));
}

struct DiodeShapeCase {
  const char* token;
  // The tip comes first, then the two base corners, 8 px back and 4 px to each side.
  std::vector<Point> triangle;
  Point bar_from, bar_to, lead_end;
};

// clang-format off
const DiodeShapeCase kDiodeShapes[] = {
    {"dHRU1", {{116, 50}, {108, 46}, {108, 54}}, {116, 46}, {116, 54}, {124, 50}},
    {"dVDL1", {{100, 66}, {96, 58}, {104, 58}},  {96, 66},  {104, 66}, {100, 74}},
    {"dVUL2", {{100, 34}, {96, 42}, {104, 42}},  {96, 34},  {104, 34}, {100, 26}},
    {"dHLD1", {{84, 50}, {92, 46}, {92, 54}},    {84, 46},  {84, 54},  {76, 50}},
};
// clang-format on

TEST_F(PassiveSymbols, DiodeTrianglePointsAlongTheDrawingDirection) {
  for (const auto& c : kDiodeShapes) {
    canvas.Clear();
    ASSERT_TRUE(DrawAt({100, 50}, c.token).ok());
    const auto polygons = canvas.Of(Op::Polygon);
    ASSERT_EQ(polygons.size(), 1u) << c.token;
    EXPECT_EQ(polygons[0].points, c.triangle) << c.token;
    EXPECT_EQ(polygons[0].brush, kBlack) << c.token;
    // The first lead runs through the triangle to its tip, 16 px from the pen, and not just to the
    // base at 8 px. The second lead adds 8 px, which gives the 24 px length.
    EXPECT_TRUE(canvas.HasLine({100, 50}, c.triangle[0])) << c.token;
    EXPECT_TRUE(canvas.HasLine(c.bar_from, c.bar_to)) << c.token;
    EXPECT_TRUE(canvas.HasLine(c.triangle[0], c.lead_end)) << c.token;
    // The triangle needs a black brush, so the diode has to put white back for whatever is filled
    // next.
    EXPECT_EQ(canvas.BrushColor(), kWhite) << c.token;
  }
}

TEST_F(PassiveSymbols, LedAddsACircleAndTwoLightStrokes) {
  // The ground leaves the canvas position off the pen: the LED's lead still starts at the pen.
  ASSERT_TRUE(DrawAt({100, 50}, "G     lHRU1").ok());
  const auto ellipses = canvas.Of(Op::Ellipse);
  ASSERT_EQ(ellipses.size(), 1u);
  // A 16 px circle centred on (112, 50), halfway along the 24 px symbol.
  EXPECT_EQ(ellipses[0].from(), (Point{104, 42}));
  EXPECT_EQ(ellipses[0].to(), (Point{120, 58}));
  EXPECT_EQ(ellipses[0].brush, kWhite);
  EXPECT_TRUE(canvas.HasLine({100, 50}, {116, 50}));
  // The second light stroke is the first one shifted by (2, 2); in the upward case below the shift
  // is (-2, -2).
  EXPECT_TRUE(canvas.HasLine({120, 44}, {124, 42}));
  EXPECT_TRUE(canvas.HasLine({122, 46}, {126, 44}));
  EXPECT_TRUE(canvas.HasLine({116, 50}, {124, 50}));

  canvas.Clear();
  ASSERT_TRUE(DrawAt({100, 50}, "lVUL1").ok());
  EXPECT_TRUE(canvas.HasLine({106, 30}, {108, 26}));
  EXPECT_TRUE(canvas.HasLine({104, 28}, {106, 24}));
}

// --- where the pen ends ---

struct AdvanceCase {
  const char* token;
  // The zigzag test reuses this struct and keeps the first corner here instead of the pen's end.
  Point end;
};

// From (100, 50): resistors and capacitors are 36 pixels long, diodes and LEDs 24.
// clang-format off
const AdvanceCase kAdvanceCases[] = {
    {"RHRU1", {136, 50}}, {"RHLU1", {64, 50}}, {"RVUL1", {100, 14}}, {"RVDL1", {100, 86}},
    {"CHRU2", {136, 50}}, {"CHLU2", {64, 50}}, {"CVUL2", {100, 14}}, {"CVDL2", {100, 86}},
    {"dHRU1", {124, 50}}, {"dHLU1", {76, 50}}, {"dVUL1", {100, 26}}, {"dVDL1", {100, 74}},
    {"lHRU1", {124, 50}}, {"lHLU1", {76, 50}}, {"lVUL1", {100, 26}}, {"lVDL1", {100, 74}},
};
// clang-format on

TEST_F(PassiveSymbols, PenAndCanvasPositionEndAtTheFarEnd) {
  for (const auto& c : kAdvanceCases) {
    canvas.Clear();
    ASSERT_TRUE(DrawAt({100, 50}, c.token).ok()) << c.token;
    EXPECT_EQ(Pen(), c.end) << c.token;
    // The canvas position has to agree with the pen here, unlike after a ground, where it stays on
    // the last bar.
    EXPECT_EQ(canvas.PenPos(), c.end) << c.token;
  }
}

TEST_F(PassiveSymbols, ZigzagFirstCornerFollowsTheDirection) {
  // clang-format off
  const AdvanceCase corners[] = {
      {"RHLU1", {92, 53}}, {"RVUL1", {103, 42}}, {"RVDL1", {103, 58}},
  };
  // clang-format on
  for (const auto& c : corners) {
    canvas.Clear();
    ASSERT_TRUE(DrawAt({100, 50}, c.token).ok()) << c.token;
    ASSERT_GE(canvas.Lines().size(), 2u);
    EXPECT_EQ(canvas.Lines()[1].to(), c.end) << c.token;
  }
}

// A direction that does not fit the axis draws nothing and leaves the pen; only the canvas
// position returns to it (after the ground has moved it away).
TEST_F(PassiveSymbols, DirectionAcrossTheAxisDrawsNothing) {
  // Each token pairs an axis with a direction from the other one, such as H with U. The resistors
  // carry numbers 1 and 2 and the capacitors 1, which are the rectangles checked below.
  for (const char* token : {"RHUU2", "RVLL1", "CHDU1", "CVRL1", "dHUU1", "lVRL1"}) {
    canvas.Clear();
    ASSERT_TRUE(DrawAt({100, 50}, std::string("G     ") + token).ok()) << token;
    EXPECT_EQ(canvas.Lines().size(), 3u) << token;  // the ground's bars
    EXPECT_TRUE(canvas.Texts().empty()) << token;
    EXPECT_TRUE(canvas.Of(Op::Polygon).empty()) << token;
    EXPECT_TRUE(canvas.Of(Op::Ellipse).empty()) << token;
    EXPECT_EQ(Pen(), (Point{100, 50})) << token;
    // The ground left the canvas position at (101, 56), so this holds only if the symbol moves
    // back to the pen before it looks at the direction.
    EXPECT_EQ(canvas.PenPos(), (Point{100, 50})) << token;
    EXPECT_EQ(state.C1HitRect, Rect{}) << token;
    EXPECT_EQ(state.ResistorHitRects[1], Rect{}) << token;
    EXPECT_EQ(state.ResistorHitRects[2], Rect{}) << token;
  }
}

TEST_F(PassiveSymbols, SideAcrossTheAxisPrintsNoText) {
  // The direction fits in these tokens and just the side is wrong, such as L on a horizontal
  // symbol, so the outline must still appear.
  for (const char* token : {"RHRL2", "RVDU1", "CVDU1", "CHRR1", "dHRL1", "lVDD1"}) {
    canvas.Clear();
    // Values are switched on so that a stray red value text would be caught as well as a stray
    // label.
    ASSERT_TRUE(DrawAt({100, 50}, token, true).ok()) << token;
    EXPECT_FALSE(canvas.Lines().empty()) << token;
    EXPECT_TRUE(canvas.Texts().empty()) << token;
  }
}

// --- texts ---

enum class Anchor { kCentre, kEnd, kStart };

struct TextCase {
  const char* token;
  Point pen;
  // Switching the value on can move the label. Above a horizontal resistor the value stands next
  // to the symbol at top 30 and R2 goes from 27 up to 4; below it the label keeps the near place,
  // with R1 at 55 and the value at 65.
  bool show_values;
  // Digit 0 stands for ten in diode and LED labels, hence D10 and LED10.
  const char* text;  // nullptr: the red value text
  Anchor anchor;
  // Anchoring lets a row hold without knowing how long the value text is.
  int x;  // the centre, right end or left end, by `anchor`
  int top;
};

// clang-format off
const TextCase kTextCases[] = {
    {"RHRU2", {100, 50},  true,  nullptr, Anchor::kCentre, 123, 30},
    {"RHRU2", {100, 50},  true,  "R2",    Anchor::kCentre, 118, 4},
    {"RHRU2", {100, 50},  false, "R2",    Anchor::kCentre, 118, 27},
    {"RHLD1", {100, 50},  true,  nullptr, Anchor::kCentre, 77,  65},
    {"RHLD1", {100, 50},  true,  "R1",    Anchor::kCentre, 77,  55},
    {"RVDL1", {100, 50},  true,  nullptr, Anchor::kEnd,    94,  70},
    {"RVDL1", {100, 50},  true,  "R1",    Anchor::kEnd,    94,  50},
    {"RVDL1", {100, 50},  false, "R1",    Anchor::kEnd,    94,  64},
    {"RVUR3", {100, 200}, false, "R3",    Anchor::kStart,  106, 178},
    {"RVUR3", {100, 200}, true,  nullptr, Anchor::kStart,  106, 184},
    {"RVUR3", {100, 200}, true,  "R3",    Anchor::kStart,  106, 154},
    {"CVDL1", {100, 50},  true,  nullptr, Anchor::kEnd,    90,  66},
    {"CVDL1", {100, 50},  true,  "C1",    Anchor::kEnd,    90,  47},
    {"CVDL1", {100, 50},  false, "C1",    Anchor::kEnd,    90,  64},
    {"CHLU1", {200, 100}, false, "C1",    Anchor::kCentre, 182, 77},
    {"CHRU3", {200, 100}, true,  nullptr, Anchor::kCentre, 218, 77},
    {"CHRU3", {200, 100}, true,  "C3",    Anchor::kCentre, 218, 58},
    {"CHRD2", {200, 100}, true,  nullptr, Anchor::kCentre, 218, 118},
    {"CHRD2", {200, 100}, true,  "C2",    Anchor::kCentre, 218, 108},
    {"CVUR4", {100, 200}, true,  nullptr, Anchor::kStart,  110, 184},
    {"CVUR4", {100, 200}, true,  "C4",    Anchor::kStart,  110, 165},
    {"CVUR4", {100, 200}, false, "C4",    Anchor::kStart,  110, 178},
    {"CVDL5", {100, 50},  true,  "C5",    Anchor::kEnd,    90,  47},
    {"dHRU1", {100, 50},  false, "D1",    Anchor::kCentre, 112, 30},
    {"dHLD1", {100, 50},  false, "D1",    Anchor::kCentre, 88,  56},
    {"dVDL1", {100, 50},  false, "D1",    Anchor::kEnd,    94,  60},
    {"dVUL2", {100, 50},  true,  "D2",    Anchor::kEnd,    94,  34},
    {"dVDR0", {100, 50},  false, "D10",   Anchor::kStart,  106, 60},
    {"lHRU1", {100, 50},  false, "LED1",  Anchor::kCentre, 112, 28},
    {"lHLD1", {100, 50},  false, "LED1",  Anchor::kCentre, 88,  60},
    {"lVDR1", {100, 50},  false, "LED1",  Anchor::kStart,  110, 60},
    {"lVUL0", {100, 50},  true,  "LED10", Anchor::kEnd,    90,  34},
};
// clang-format on

TEST_F(PassiveSymbols, TextsStandBesideTheSymbolBySideAndDirection) {
  for (const auto& c : kTextCases) {
    canvas.Clear();
    ASSERT_TRUE(DrawAt(c.pen, c.token, c.show_values).ok()) << c.token;
    const test::DrawCall* text = nullptr;
    for (const auto& call : canvas.Calls()) {
      // A value is recognised by its red font because its wording depends on the state; a label is
      // matched by its exact text.
      const bool wanted = c.text ? call.text == c.text : call.font.color == kRed;
      // There is no break, so the last matching text is kept. The Op::Text check drops other calls
      // made while the font is red.
      if (call.op == Op::Text && wanted) text = &call;
    }
    ASSERT_NE(text, nullptr) << c.token << " " << (c.text ? c.text : "value");
    EXPECT_EQ(text->font.color, c.text ? kBlack : kRed) << c.token;
    // The fixture's characters share one width, so the text's width follows from its length.
    const int w = static_cast<int>(text->text.size()) * kW;
    const Point at = text->points[0];
    // Turns the recorded left edge back into the anchor. For R2 centred on 118 the text starts at
    // 118 - kW, and adding half of 2 * kW gives 118 again.
    const int x = c.anchor == Anchor::kCentre ? at.x + w / 2
                  : c.anchor == Anchor::kEnd  ? at.x + w
                                              : at.x;
    EXPECT_EQ(x, c.x) << c.token << " " << text->text;
    EXPECT_EQ(at.y, c.top) << c.token << " " << text->text;
  }
}

struct ValueCase {
  const char* token;
  // A member pointer, so the expected text is built from whatever the fixture's state holds and
  // the table needs no component values.
  double DesignState::*source;  // nullptr: no value source, an empty text
  bool resistance;
};

// clang-format off
const ValueCase kValueCases[] = {
    {"RHRU1", &DesignState::R1, true},  {"RHRU2", &DesignState::R2, true},
    {"RHRU3", &DesignState::R3, true},  {"RHRU4", nullptr,          true},
    {"CHRU1", &DesignState::C1, false}, {"CHRU2", &DesignState::C2, false},
    {"CHRU3", &DesignState::C3, false}, {"CHRU4", &DesignState::C4, false},
    {"CHRU5", nullptr,          false}, {"CHRU0", nullptr,          false},
};
// clang-format on

TEST_F(PassiveSymbols, ValueComesFromTheComponentOfTheSameNumberAndPrecedesTheLabel) {
  for (const auto& c : kValueCases) {
    canvas.Clear();
    ASSERT_TRUE(DrawAt({100, 50}, c.token, true).ok()) << c.token;
    std::string expected;
    // R4, C5 and C0 have no source; for them `expected` stays empty.
    if (c.source) {
      const double v = state.*c.source;
      expected = c.resistance ? FormatResistance(v) : FormatCapacitance(v);
    }
    const auto texts = canvas.Texts();
    // A number without a source still writes its value text, an empty one, so the count is two in
    // every row.
    ASSERT_EQ(texts.size(), 2u) << c.token;
    EXPECT_EQ(texts[0].text, expected) << c.token;
    EXPECT_EQ(texts[0].font.color, kRed) << c.token;
    EXPECT_EQ(texts[1].font.color, kBlack) << c.token;
    // The value's red must not leak into later texts.
    EXPECT_EQ(canvas.FontColor(), kBlack) << c.token;

    canvas.Clear();
    ASSERT_TRUE(DrawAt({100, 50}, c.token, false).ok()) << c.token;
    EXPECT_TRUE(canvas.TextsIn(kRed).empty()) << c.token;
  }
}

TEST_F(PassiveSymbols, ResistorThreeShowsNotApplicableWhileR3IsZero) {
  ASSERT_TRUE(DrawAt({100, 50}, "RVDL3", true).ok());
  // The value row for RHRU3 expects FormatResistance of the same field, so this wording, with its
  // two leading spaces, has to come from that function. The test depends on the fixture leaving R3
  // at zero.
  EXPECT_EQ(canvas.TextsIn(kRed), (std::vector<std::string>{"  N/A"}));
}

// --- pointer rectangles ---

struct HitCase {
  const char* token;
  Point pen;
  int grid;
  // A capacitor row names its field directly; for a resistor this is null and `resistor` picks the
  // array element.
  Rect DesignState::*c1;  // the capacitor's rectangle, or nullptr for a resistor's
  // The token's digit is the index itself, so R4 is element 4. Capacitor rows hold an unused 0.
  int resistor;
  // Left, top, right, bottom with the smaller edge first, whichever way the symbol is drawn: RHLU3
  // runs left from 100 and gives 73 to 87, RHRU2 runs right and gives 113 to 127.
  Rect expected;
};

// Along a horizontal symbol the far edge divides before it multiplies, along a vertical one
// after: a 10-pixel grid tells the two apart (27 against 45).
// clang-format off
const HitCase kHitCases[] = {
    {"RHRU2", {100, 50},  9,  nullptr,               2, {113, 46, 127, 54}},
    {"RVUR1", {100, 200}, 9,  nullptr,               1, {96, 160, 104, 187}},
    {"RHLU3", {100, 50},  9,  nullptr,               3, {73, 46, 87, 54}},
    {"RVDL4", {100, 50},  9,  nullptr,               4, {96, 63, 104, 90}},
    {"RHRU2", {100, 50},  10, nullptr,               2, {115, 45, 127, 55}},
    {"RVUR1", {100, 200}, 10, nullptr,               1, {95, 155, 105, 185}},
    {"CVDL1", {100, 50},  9,  &DesignState::C1HitRect, 0, {90, 63, 110, 90}},
    {"CHLU1", {200, 100}, 9,  &DesignState::C1HitRect, 0, {173, 90, 187, 110}},
    {"CHRU1", {100, 50},  10, &DesignState::C1HitRect, 0, {115, 39, 127, 61}},
    {"CVUR1", {100, 200}, 10, &DesignState::C1HitRect, 0, {89, 155, 111, 185}},
};
// clang-format on

TEST_F(PassiveSymbols, PointerRectanglesFollowTheGrid) {
  for (const auto& c : kHitCases) {
    // The rectangles are recorded even with values off. The canvas is not cleared between rows
    // because just the state is read.
    ASSERT_TRUE(DrawAt(c.pen, c.token, false, c.grid).ok()) << c.token;
    const Rect got = c.c1 ? state.*c.c1 : state.ResistorHitRects[c.resistor];
    EXPECT_EQ(got, c.expected) << c.token << " grid " << c.grid;
  }
}

TEST_F(PassiveSymbols, OnlyCapacitorOneRecordsARectangle) {
  ASSERT_TRUE(DrawAt({100, 50}, "CVDL2 CVDL3 CVDL0", true).ok());
  // Three capacitors are drawn in one script and none has number 1, so the rectangle must keep its
  // default value.
  EXPECT_EQ(state.C1HitRect, Rect{});
}

TEST_F(PassiveSymbols, DiodeThatDrawsNothingLeavesTheBrushBlack) {
  ASSERT_TRUE(DrawAt({100, 50}, "dHUU1").ok());
  // The brush turns black before the direction is looked at and goes back to white only once the
  // diode is drawn. The second script shows that the next diode that does draw restores it.
  EXPECT_EQ(canvas.BrushColor(), kBlack);
  ASSERT_TRUE(DrawAt({100, 50}, "dHRU1").ok());
  EXPECT_EQ(canvas.BrushColor(), kWhite);
}

}  // namespace
}  // namespace t555
