#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CircuitFixture.h"

namespace t555 {
namespace {

using test::CircuitFixture;
using test::Op;

class ChipSymbols : public CircuitFixture {
 protected:
  // The timer with its trigger lead ending at (100, 200) on a 9-pixel grid.
  DrawResult DrawTimer(std::uint8_t kind, std::string_view before = "") {
    state.TimerKind = kind;
    return DrawAt({100, 200}, std::string(before) + "5XXXX");
  }
};

struct TimerCase {
  std::uint8_t kind;
  std::vector<std::string> pins;  // in slot order
  const char* name;
};

// clang-format off
const TimerCase kTimerCases[] = {
    {0, {"2", "6", "7", "4", "8", "3", "1", "5"},          "555"},
    {2, {"6", "2", "1", "4", "14", "5", "7", "3"},         "556A"},
    {3, {"8", "12", "13", "10", "14", "9", "7", "11"},     "556B"},
};
// clang-format on

TEST_F(ChipSymbols, TimerKindSelectsPinNumbersAndName) {
  for (const auto& c : kTimerCases) {
    canvas.Clear();
    ASSERT_TRUE(DrawTimer(c.kind).ok());
    EXPECT_EQ(canvas.TextsIn(kNavy), c.pins) << int{c.kind};
    EXPECT_EQ(canvas.TextsIn(kRed), (std::vector<std::string>{c.name})) << int{c.kind};
    // Pin numbers in the 9-point face, the name in the 11-point one.
    const auto* pin = canvas.FindText(c.pins[0]);
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->font.height, -12);
    EXPECT_EQ(pin->font.name, "Comic Sans MS");
    EXPECT_EQ(canvas.FindText(c.name)->font.height, -15);
  }
}

struct PinLabelCase {
  std::uint8_t kind;
  const char* label;
  Point top_left;
};

// Slot points from the pen (100, 200): left edge x 109 at rows 200, 164, 128; top edge y 101 at
// x 136, 172; right edge (199, 164); bottom edge y 227 at x 172, 136. Labels are 8 pixels a
// character and 16 high.
// clang-format off
const PinLabelCase kPinLabelCases[] = {
    {0, "2",  {117, 192}},  // left edge: one label width inside
    {0, "6",  {117, 156}},
    {3, "12", {114, 156}},  // two digits on the left edge: a third of the width inside
    {3, "13", {114, 120}},
    {3, "8",  {117, 192}},
    {0, "4",  {132, 105}},  // top edge: centred, a quarter height below
    {2, "14", {164, 105}},
    {0, "3",  {187, 156}},  // right edge: ends half a width inside
    {0, "1",  {168, 207}},  // bottom edge: centred, 5/4 of the height above
    {3, "11", {128, 207}},
};
// clang-format on

TEST_F(ChipSymbols, PinNumbersSitInsideTheBodyBesideTheirLeads) {
  for (const auto& c : kPinLabelCases) {
    canvas.Clear();
    ASSERT_TRUE(DrawTimer(c.kind).ok());
    const auto* text = canvas.FindText(c.label);
    ASSERT_NE(text, nullptr) << c.label;
    EXPECT_EQ(text->points[0], c.top_left) << int{c.kind} << " " << c.label;
  }
}

TEST_F(ChipSymbols, TimerBodyAndLeadsTakeThePenColourAndThePenStays) {
  ASSERT_TRUE(DrawTimer(2, "HBLUE ").ok());
  const auto bodies = canvas.Of(Op::Rectangle);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0].from(), (Point{109, 101}));
  EXPECT_EQ(bodies[0].to(), (Point{199, 227}));
  EXPECT_EQ(bodies[0].pen, kBlue);
  EXPECT_EQ(bodies[0].brush, kWhite);
  // clang-format off
  const std::pair<Point, Point> leads[] = {
      {{109, 200}, {100, 200}}, {{109, 164}, {100, 164}}, {{109, 128}, {100, 128}},
      {{136, 101}, {136, 92}},  {{172, 101}, {172, 92}},  {{199, 164}, {208, 164}},
      {{172, 227}, {172, 236}}, {{136, 227}, {136, 236}},
  };
  // clang-format on
  for (const auto& [from, to] : leads)
    EXPECT_TRUE(canvas.HasLine(from, to)) << from.x << "," << from.y;
  for (const auto& line : canvas.Lines()) EXPECT_EQ(line.pen, kBlue);
  EXPECT_EQ(canvas.TextsIn(kBlue).size(), 0u);
  // The name "556A" is centred on the body; the canvas position ends after it.
  EXPECT_EQ(canvas.FindText("556A")->points[0], (Point{138, 146}));
  EXPECT_EQ(canvas.PenPos(), (Point{170, 146}));
  EXPECT_EQ(Pen(), (Point{100, 200}));
  EXPECT_EQ(canvas.FontColor(), kRed);
}

TEST_F(ChipSymbols, CounterLeadStartsAtTheCanvasPositionAndPenEndsAtItsOutput) {
  // The ground leaves the canvas position at (101, 106), off the pen (100, 100).
  ASSERT_TRUE(DrawAt({100, 100}, "G     c     LRQ12").ok());
  EXPECT_TRUE(canvas.HasLine({101, 106}, {109, 100}));
  const auto bodies = canvas.Of(Op::Rectangle);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0].from(), (Point{109, 64}));
  EXPECT_EQ(bodies[0].to(), (Point{181, 136}));
  EXPECT_TRUE(canvas.HasLine({181, 100}, {190, 100}));
  EXPECT_TRUE(canvas.HasLine({145, 136}, {145, 145}));
  // clang-format off
  const std::pair<const char*, Point> texts[] = {
      {"CLK", {112, 92}}, {"Qx", {162, 92}}, {"RST", {133, 117}}, {"4020/4040", {109, 46}},
  };
  // clang-format on
  for (const auto& [text, at] : texts) {
    const auto* call = canvas.FindText(text);
    ASSERT_NE(call, nullptr) << text;
    EXPECT_EQ(call->points[0], at) << text;
  }
  EXPECT_EQ(canvas.TextsIn(kNavy), (std::vector<std::string>{"CLK", "Qx", "RST"}));
  EXPECT_EQ(canvas.TextsIn(kRed), (std::vector<std::string>{"4020/4040"}));
  // The label token that follows lands at the output lead's end.
  EXPECT_EQ(Pen(), (Point{190, 100}));
  EXPECT_EQ(canvas.FindText("Q12")->points[0], (Point{190 + 12, 92}));
}

TEST_F(ChipSymbols, FlipFlopPinsSitAtFixedGridOffsets) {
  ASSERT_TRUE(DrawAt({100, 100}, "jXNIL").ok());
  EXPECT_TRUE(canvas.HasLine({100, 100}, {109, 100}));  // clock
  EXPECT_TRUE(canvas.HasLine({100, 136}, {109, 136}));  // J
  EXPECT_TRUE(canvas.HasLine({100, 172}, {109, 172}));  // K
  EXPECT_TRUE(canvas.HasLine({136, 73}, {136, 64}));    // clear
  EXPECT_TRUE(canvas.HasLine({163, 136}, {172, 136}));  // Q
  const auto bodies = canvas.Of(Op::Rectangle);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0].from(), (Point{109, 73}));
  EXPECT_EQ(bodies[0].to(), (Point{163, 199}));
  const auto bubbles = canvas.Of(Op::Ellipse);
  ASSERT_EQ(bubbles.size(), 2u);
  EXPECT_EQ(bubbles[0].from(), (Point{103, 97}));
  EXPECT_EQ(bubbles[0].to(), (Point{109, 103}));
  EXPECT_EQ(bubbles[1].from(), (Point{133, 67}));
  EXPECT_EQ(bubbles[1].to(), (Point{139, 73}));
  // clang-format off
  const std::pair<const char*, Point> texts[] = {
      {"CLK", {112, 92}}, {"J", {112, 128}}, {"K", {112, 164}}, {"CLR", {124, 76}},
      {"Q", {152, 128}},
  };
  // clang-format on
  for (const auto& [text, at] : texts) {
    const auto* call = canvas.FindText(text);
    ASSERT_NE(call, nullptr) << text;
    EXPECT_EQ(call->points[0], at) << text;
    EXPECT_EQ(call->font.color, kNavy) << text;
  }
  EXPECT_EQ(Pen(), (Point{100, 100}));
}

}  // namespace
}  // namespace t555
