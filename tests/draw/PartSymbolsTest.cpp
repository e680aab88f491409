/*
 * Runs short symbol scripts through the circuit fixture and compares the recorded strokes, shapes
 * and texts with pixel coordinates for transistor, relay, transformer, switch, speaker, op-amp,
 * ground and junction. Two positions matter throughout: the drawing pen reported by Pen(), from
 * which a symbol is placed, and the canvas position, where the last canvas stroke stopped. The two
 * can differ after a symbol, and several tests draw a ground first to pull them apart. Tables hold
 * the expected geometry, and their loops clear the canvas per row so that counts and searches see
 * one script's calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CircuitFixture.h"

namespace t555 {
namespace {

using test::CircuitFixture;
using test::DrawCall;
using test::Op;

class PartSymbols : public CircuitFixture {
 protected:
  // The first line drawn from `from`, or nullptr.
  const DrawCall* LineFrom(Point from) const {
    const auto& calls = canvas.Calls();
    const auto it = std::find_if(calls.begin(), calls.end(), [&](const DrawCall& c) {
      // Direction matters: a line that ends at `from` is not found. Of several lines leaving the
      // same point, the earliest recorded one wins.
      return c.op == Op::Line && c.from() == from;
    });
    // This points at an entry in the call list, not at a copy, so use it before the next Clear()
    // or draw.
    return it == calls.end() ? nullptr : &*it;
  }
};

// --- transistor ---

struct TransistorCase {
  // Letter two is the side it faces, letter three N or P, and the digit is printed as it stands: 0
  // gives T0, where diodes and LEDs print 10.
  const char* token;
  Point base;  // end of the base lead
  // The tip comes first. For N it sits at the outer corner of the lower slanted lead, for P at the
  // base on the upper one: (136, 118) against (118, 100) when facing right.
  std::vector<Point> arrow;
  const char* label;
  Point label_at;
  Point end;
};

// At (100, 100) on a 9-pixel grid: (5 x 9) div 2 = 22, (7 x 9) div 2 = 31, (3 x 9) div 2 = 13.
// clang-format off
const TransistorCase kTransistorCases[] = {
    {"tRN1x", {118, 100}, {{136, 118}, {122, 118}, {136, 104}}, "T1", {101, 81}, {136, 136}},
    {"tRP2x", {118, 100}, {{118, 100}, {118, 87}, {131, 100}},  "T2", {101, 81}, {136, 136}},
    {"tLN3x", {82, 100},  {{64, 118}, {78, 118}, {64, 104}},    "T3", {88, 81},  {64, 136}},
    {"tLP0x", {82, 100},  {{82, 100}, {82, 87}, {69, 100}},     "T0", {88, 81},  {64, 136}},
};
// clang-format on

TEST_F(PartSymbols, TransistorFacesLeftOrRightWithItsArrowAndLabel) {
  for (const auto& c : kTransistorCases) {
    canvas.Clear();
    ASSERT_TRUE(DrawAt({100, 100}, c.token).ok()) << c.token;
    // Both outer leads stand in the column where the pen ends, 136 facing right and 64 facing
    // left, so one set of checks serves both sides.
    const int lead_x = c.end.x;
    EXPECT_TRUE(canvas.HasLine({100, 100}, c.base)) << c.token;
    EXPECT_TRUE(canvas.HasLine({c.base.x, 82}, {c.base.x, 118})) << c.token;
    EXPECT_TRUE(canvas.HasLine(c.base, {lead_x, 118})) << c.token;
    EXPECT_TRUE(canvas.HasLine({lead_x, 118}, {lead_x, 136})) << c.token;
    EXPECT_TRUE(canvas.HasLine(c.base, {lead_x, 82})) << c.token;
    EXPECT_TRUE(canvas.HasLine({lead_x, 82}, {lead_x, 64})) << c.token;
    const auto arrows = canvas.Of(Op::Polygon);
    ASSERT_EQ(arrows.size(), 1u) << c.token;
    EXPECT_EQ(arrows[0].points, c.arrow) << c.token;
    EXPECT_EQ(arrows[0].brush, kBlack) << c.token;
    const auto* label = canvas.FindText(c.label);
    ASSERT_NE(label, nullptr) << c.token;
    EXPECT_EQ(label->points[0], c.label_at) << c.token;
    // The arrow was filled black, so the brush has to go back to white before the label is
    // written.
    EXPECT_EQ(label->brush, kWhite) << c.token;
    EXPECT_EQ(Pen(), c.end) << c.token;
    EXPECT_EQ(canvas.PenPos(), c.end) << c.token;
  }
}

TEST_F(PartSymbols, TransistorFacingUpOrDownDrawsNothing) {
  // The capacitor leaves SymDir at 2 (up); the transistor keeps it.
  ASSERT_TRUE(DrawAt({100, 100}, "CVUL2 G     tXN1x").ok());
  EXPECT_TRUE(canvas.Of(Op::Polygon).empty());
  EXPECT_EQ(canvas.FindText("T1"), nullptr);
  EXPECT_EQ(canvas.BrushColor(), kWhite);
  // The capacitor runs 36 px up, from 100 to 64, and the ground's last bar then ends at (101, 70).
  // Finding (100, 64) means the transistor moved the canvas position back to the pen although it
  // drew nothing.
  EXPECT_EQ(canvas.PenPos(), (Point{100, 64}));
}

// --- relay, transformers, switch, speaker ---

TEST_F(PartSymbols, RelayDrawsNoLeadFromTheCanvasPosition) {
  ASSERT_TRUE(DrawAt({100, 100}, "G     rXNIL").ok());
  const auto lines = canvas.Lines();
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines[3].from(), (Point{109, 28}));  // the first after the ground's three bars
  EXPECT_TRUE(canvas.HasLine({109, 28}, {113, 33}));
  EXPECT_TRUE(canvas.HasLine({113, 33}, {118, 28}));
  EXPECT_TRUE(canvas.HasLine({109, 28}, {145, 28}));
  EXPECT_TRUE(canvas.HasLine({109, 64}, {113, 60}));
  EXPECT_TRUE(canvas.HasLine({109, 37}, {145, 46}));
  EXPECT_TRUE(canvas.HasLine({100, 100}, {136, 100}));
  EXPECT_TRUE(canvas.HasLine({118, 154}, {100, 154}));
  const auto terminals = canvas.Of(Op::Ellipse);
  ASSERT_EQ(terminals.size(), 3u);
  EXPECT_EQ(terminals[0].from(), (Point{145, 25}));
  EXPECT_EQ(terminals[0].to(), (Point{151, 31}));
  const auto coil = canvas.Of(Op::Rectangle);
  ASSERT_EQ(coil.size(), 1u);
  EXPECT_EQ(coil[0].from(), (Point{118, 91}));
  EXPECT_EQ(coil[0].to(), (Point{136, 163}));
  const auto arcs = canvas.Of(Op::Arc);
  ASSERT_EQ(arcs.size(), 3u);
  // A start point above the end point makes the half turn bulge left, as in a transformer's
  // secondary. This is the middle one of three 18 px turns that fill rows 100 to 154.
  EXPECT_EQ(arcs[1].points, (std::vector<Point>{{109, 118}, {127, 136}, {118, 118}, {118, 136}}));
  EXPECT_EQ(Pen(), (Point{100, 154}));
}

struct TransformerCase {
  const char* token;
  std::size_t arcs;
  // Recorded right after the three primary arcs, so it is the lowest secondary turn. Five turns
  // take 90 px, from row 172 up to 82; three take 54 px, from 154 up to 100.
  std::vector<Point> first_secondary_arc;
  std::vector<Point> last_arc;
  Point end;
};

// At (100, 100): the primary's three half turns bulge right from row 100 to 154; the secondary's
// bulge left, drawn bottom to top.
// clang-format off
const TransformerCase kTransformerCases[] = {
    {"xa   ", 6, {{154, 136}, {172, 154}, {163, 136}, {163, 154}},
                 {{154, 100}, {172, 118}, {163, 100}, {163, 118}}, {181, 100}},
    {"xp116", 8, {{154, 154}, {172, 172}, {163, 154}, {163, 172}},
                 {{154, 82}, {172, 100}, {163, 82}, {163, 100}},   {181, 82}},
};
// clang-format on

TEST_F(PartSymbols, TransformersWindThreeTurnsInAndThreeOrFiveOut) {
  for (const auto& c : kTransformerCases) {
    canvas.Clear();
    ASSERT_TRUE(DrawAt({100, 100}, std::string("G     ") + c.token).ok()) << c.token;
    // Unlike the relay, the transformer starts its first lead at the canvas position the ground
    // left, (101, 106), and not at the pen (100, 100).
    EXPECT_TRUE(canvas.HasLine({101, 106}, {118, 100})) << c.token;
    const auto arcs = canvas.Of(Op::Arc);
    ASSERT_EQ(arcs.size(), c.arcs) << c.token;
    EXPECT_EQ(arcs[0].points, (std::vector<Point>{{109, 100}, {127, 118}, {118, 118}, {118, 100}}))
        << c.token;
    EXPECT_EQ(arcs[3].points, c.first_secondary_arc) << c.token;
    EXPECT_EQ(arcs.back().points, c.last_arc) << c.token;
    EXPECT_TRUE(canvas.HasLine({118, 154}, {100, 154})) << c.token;
    // The two core lines keep the primary's height even when the secondary is taller.
    EXPECT_TRUE(canvas.HasLine({136, 100}, {136, 154})) << c.token;
    EXPECT_TRUE(canvas.HasLine({145, 100}, {145, 154})) << c.token;
    // The output lead leaves from the top of the secondary, so its row depends on the number of
    // turns.
    EXPECT_TRUE(canvas.HasLine({163, c.end.y}, c.end)) << c.token;
    EXPECT_EQ(Pen(), c.end) << c.token;
  }
}

TEST_F(PartSymbols, SwitchOpensUpwardsFromThePen) {
  ASSERT_TRUE(DrawAt({100, 100}, "sw   ").ok());
  EXPECT_TRUE(canvas.HasLine({100, 100}, {100, 85}));
  // The blade ends 9 px right of the pen's column and below the upper contact, which spans rows 52
  // to 58, so the switch stands open.
  EXPECT_TRUE(canvas.HasLine({101, 80}, {109, 60}));
  EXPECT_TRUE(canvas.HasLine({100, 52}, {100, 37}));
  const auto contacts = canvas.Of(Op::Ellipse);
  ASSERT_EQ(contacts.size(), 2u);
  EXPECT_EQ(contacts[0].from(), (Point{97, 79}));
  EXPECT_EQ(contacts[0].to(), (Point{103, 85}));
  EXPECT_EQ(contacts[1].from(), (Point{97, 52}));
  EXPECT_EQ(contacts[1].to(), (Point{103, 58}));
  // 63 px above the start: 15 px of lead, 33 px from the lower contact's bottom to the upper one's
  // top, and 15 px of lead.
  EXPECT_EQ(Pen(), (Point{100, 37}));
}

TEST_F(PartSymbols, SpeakerLeavesTheCanvasPositionAtTheConeTip) {
  ASSERT_TRUE(DrawAt({100, 100}, "sp    D1010").ok());
  EXPECT_TRUE(canvas.HasLine({100, 100}, {100, 46}));
  const auto magnet = canvas.Of(Op::Rectangle);
  ASSERT_EQ(magnet.size(), 1u);
  EXPECT_EQ(magnet[0].from(), (Point{91, 64}));
  EXPECT_EQ(magnet[0].to(), (Point{109, 82}));
  EXPECT_EQ(magnet[0].brush, kWhite);
  // The cone is stroked from the magnet's lower right corner round to its upper one, which is why
  // the last stroke stops at the top, at (108, 65).
  EXPECT_TRUE(canvas.HasLine({109, 82}, {118, 91}));
  EXPECT_TRUE(canvas.HasLine({118, 91}, {118, 55}));
  EXPECT_TRUE(canvas.HasLine({118, 55}, {108, 65}));
  // The wire of the next D token starts at the cone's tip, not at the pen (100, 46).
  EXPECT_TRUE(canvas.HasLine({108, 65}, {190, 190}));
}

// --- op-amp, ground, junction ---

struct OpAmpCase {
  // Letter two puts the plus up or down, letter three gives the direction, and letter four says
  // which input the pen is on. With OULL the pen is on the lower input, so the tip lies 6 px above
  // it instead of 6 px below.
  const char* script;
  Point pen;
  std::vector<Point> outline;  // back edge top, tip, back edge bottom
  Point end;
  Point first_sign;  // start of the stroke at the pen's input
  // A minus drawn first takes the colour the script has set, blue after HBLUE.
  Color first_colour;
  Point second_sign;
};

// clang-format off
const OpAmpCase kOpAmpCases[] = {
    {"OURU ",       {100, 50},  {{100, 41}, {131, 56}, {100, 71}},  {136, 56}, {104, 50}, kRed,  {104, 62}},
    {"HBLUE ODRU ", {100, 50},  {{100, 41}, {131, 56}, {100, 71}},  {136, 56}, {104, 50}, kBlue, {104, 62}},
    {"OULL ",       {200, 100}, {{200, 79}, {169, 94}, {200, 109}}, {164, 94}, {196, 100}, kBlack, {196, 88}},
};
// clang-format on

TEST_F(PartSymbols, OpAmpPutsItsPlusInRedAndLeavesThePenAtItsOutput) {
  for (const auto& c : kOpAmpCases) {
    canvas.Clear();
    ASSERT_TRUE(DrawAt(c.pen, c.script).ok()) << c.script;
    // The back edge is two strokes that meet at the pen, one to the top corner and one from the
    // bottom corner, 9 px and 21 px long when the pen is on the upper input.
    EXPECT_TRUE(canvas.HasLine(c.pen, c.outline[0])) << c.script;
    EXPECT_TRUE(canvas.HasLine(c.outline[0], c.outline[1])) << c.script;
    EXPECT_TRUE(canvas.HasLine(c.outline[1], c.outline[2])) << c.script;
    EXPECT_TRUE(canvas.HasLine(c.outline[2], c.pen)) << c.script;
    EXPECT_TRUE(canvas.HasLine(c.outline[1], c.end)) << c.script;
    const auto* first = LineFrom(c.first_sign);
    const auto* second = LineFrom(c.second_sign);
    ASSERT_NE(first, nullptr) << c.script;
    ASSERT_NE(second, nullptr) << c.script;
    EXPECT_EQ(first->pen, c.first_colour) << c.script;
    // One of the two is the red plus; a minus after it is black.
    EXPECT_EQ(second->pen, c.first_colour == kRed ? kBlack : kRed) << c.script;
    EXPECT_EQ(canvas.Lines().size(), 4u + 1u + 3u) << c.script;  // outline, output, signs
    EXPECT_EQ(Pen(), c.end) << c.script;
    EXPECT_EQ(canvas.PenPos(), c.end) << c.script;
    // Black even after HBLUE, so the script's colour does not carry over to the next symbol.
    EXPECT_EQ(canvas.PenColor(), kBlack) << c.script;
  }
}

TEST_F(PartSymbols, PlusSignCrossesItsInput) {
  ASSERT_TRUE(DrawAt({100, 50}, "ODRU ").ok());
  // ODRU puts the plus on the lower input, 12 px below the pen. Its strokes cross at (106, 62) but
  // start at different points, so LineFrom can tell them apart.
  const auto* vertical = LineFrom({106, 60});
  ASSERT_NE(vertical, nullptr);
  EXPECT_EQ(vertical->to(), (Point{106, 65}));
  EXPECT_EQ(vertical->pen, kRed);
  EXPECT_EQ(LineFrom({104, 62})->to(), (Point{109, 62}));
}

TEST_F(PartSymbols, GroundBarsHangBelowThePenAndTheCanvasPositionStaysOnTheLast) {
  ASSERT_TRUE(DrawAt({100, 50}, "G1524").ok());
  // The bars reach 8, 4 and 1 px to each side of the pen and lie 3 px apart.
  EXPECT_TRUE(canvas.HasLine({92, 50}, {108, 50}));
  EXPECT_TRUE(canvas.HasLine({96, 53}, {104, 53}));
  EXPECT_TRUE(canvas.HasLine({99, 56}, {101, 56}));
  EXPECT_EQ(canvas.PenPos(), (Point{101, 56}));
  EXPECT_EQ(Pen(), (Point{100, 50}));
}

TEST_F(PartSymbols, JunctionIsADotOfFiveRowsAroundThePen) {
  ASSERT_TRUE(DrawAt({100, 50}, "J0000").ok());
  // clang-format off
  const std::pair<Point, Point> rows[] = {
      {{99, 48}, {101, 48}}, {{98, 49}, {102, 49}}, {{98, 50}, {102, 50}},
      {{98, 51}, {102, 51}}, {{99, 52}, {101, 52}},
  };
  // clang-format on
  ASSERT_EQ(canvas.Lines().size(), 5u);
  for (const auto& [from, to] : rows) EXPECT_TRUE(canvas.HasLine(from, to)) << from.y;
  // The bottom row ends at (101, 52), so the junction has to move back to the pen after its last
  // stroke, which the ground does not do.
  EXPECT_EQ(canvas.PenPos(), (Point{100, 50}));
}

}  // namespace
}  // namespace t555
