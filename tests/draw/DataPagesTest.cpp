/*
 * Draws the two data pages on a recording canvas and compares the recorded calls with positions
 * worked out by hand. The notes page is checked as one column of texts. The specifications page is
 * checked in two parts, its dotted rules as a set of pixels and its cells as a text list in
 * drawing order. The canvas size matters throughout, because the grid and every expected
 * coordinate below follow from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/Texts.h"
#include "draw/Pages.h"
#include "support/RecordingCanvas.h"

namespace t555 {
namespace {

using test::DrawCall;
using test::Op;
using test::RecordingCanvas;

TEST(ComponentNotesPage, FourteenRowsWithThreeUnderlinedHeadingsInTheCanvasFace) {
  RecordingCanvas content(700, 280);
  content.SetFontName("Some Face");
  DesignState state;
  ShowComponentNotesPage(content, state);

  const auto texts = content.Texts();
  ASSERT_EQ(texts.size(), 14u);
  std::vector<std::string> underlined;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The texts are compared by index, so drawing order is part of the contract. Fourteen rows of
    // 20 pixels fill the 280-pixel height exactly.
    EXPECT_EQ(texts[i].from(), (Point{35, 20 * static_cast<int>(i)})) << i;
    EXPECT_EQ(texts[i].font.height, -15) << i;  // 11 points
    EXPECT_EQ(texts[i].font.name, "Some Face") << i;
    if (texts[i].font.style == kStyleUnderline) underlined.push_back(texts[i].text);
  }
  EXPECT_EQ(underlined, (std::vector<std::string>{"Common Timer ICs", "Resistors", "Capacitors"}));
}

class SpecificationsPage : public ::testing::Test {
 protected:
  void Show() { ShowSpecificationsPage(content, state, draw); }
  RecordingCanvas content{700, 330};
  DesignState state;
  DrawState draw;
};

// On 700 x 330: GridX = 10, u = (10 x 70) div 66 = 10, d = 47, c = 25.
TEST_F(SpecificationsPage, RulesAreBlueDotsOnOddCoordinates) {
  Show();
  EXPECT_EQ(draw.GridX, 10);
  EXPECT_EQ(draw.GridY, 10);

  std::set<std::pair<int, int>> expected;
  // Eleven horizontal rules (y = 47, 72, ... 297) of 290 dots each; the dots fall on odd x.
  for (int y = 47; y <= 297; y += 25) {
    for (int x = 41; x < 620; x += 2) expected.insert({x, y});
  }
  for (int y = 47; y < 330; y += 2) expected.insert({200, y});
  // These rules start at the top of the page, while the one at x = 200 starts below the header at
  // y = 47.
  for (const int x : {280, 430, 580}) {
    for (int y = 1; y < 330; y += 2) expected.insert({x, y});
  }
  std::set<std::pair<int, int>> drawn;
  for (const Point p : content.PixelsIn(kBlue)) drawn.insert({p.x, p.y});
  EXPECT_EQ(drawn, expected);
  // The vertical rules stand on even x and the horizontal dots on odd x, so no two rules share a
  // pixel. Equal counts therefore show that no dot is drawn twice and that no pixel of another
  // colour is drawn.
  EXPECT_EQ(content.Of(Op::Pixel).size(), expected.size());
}

TEST_F(SpecificationsPage, HeaderAndCellsTakeTheirColumnsAlignment) {
  Show();
  const auto texts = content.Texts();
  // Two headers, then 11 rows of 5 cells, with empty cells included.
  ASSERT_EQ(texts.size(), 2u + 55u);
  EXPECT_EQ(texts[0].text, "Bipolar 555");
  EXPECT_EQ(texts[0].from(),
            (Point{280 + (150 - content.TextWidth("Bipolar 555")) / 2, (47 - 16) / 2}));
  EXPECT_EQ(texts[1].text, "CMOS 555");
  EXPECT_EQ(texts[1].from(),
            (Point{430 + (150 - content.TextWidth("CMOS 555")) / 2, (47 - 16) / 2}));

  struct Cell {
    int row;  // 1..11
    int column;
    const char* text;
    int x;
  };
  // clang-format off
  const Cell cells[] = {
      {1,  1, "Vcc",                40},
      {1,  3, "4.5 - 18",           280 + (150 - 64) / 2},
      {1,  4, "2 - 18",             430 + (150 - 48) / 2},
      {1,  5, "V",                  620 - 8},
      {2,  2, "5V",                 264 - 16},
      {5,  2, "Isource",            264 - 56},
      {6,  1, "Threshhold current", 40},
      {11, 5, "MHz",                620 - 24},
  };
  // clang-format on
  for (const Cell& c : cells) {
    // Cells follow row by row: row 6, column 1 is text 2 + 5 * 5 + 0 = 27.
    const DrawCall& t = texts[static_cast<std::size_t>(2 + (c.row - 1) * 5 + c.column - 1)];
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.from(), (Point{c.x, 47 + (c.row - 1) * 25 + (25 - 16) / 2})) << c.text;
    EXPECT_EQ(t.font.style, kStyleNone) << c.text;
    EXPECT_EQ(t.font.height, -13) << c.text;  // 10 points, not scaled
  }
  // Empty cells still take their place: the condition of row 1 sits at the column's end.
  EXPECT_EQ(texts[2 + 1].text, "");
  // An empty text has no width, so right alignment leaves it at the column's end itself.
  EXPECT_EQ(texts[2 + 1].from().x, 264);
}

// Rules that run "to the bottom" stop at the last row of the surface, and a surface too narrow
// for one grid column does not divide by zero.
TEST(SpecificationsPageSizes, RulesStayOnTheSurface) {
  struct Size {
    int w;
    int h;
    int lowest_rule_pixel;  // -1: no rule pixel at all
  };
  // Dots stand on odd y, so a height of 331 ends at 329. A width of 50 gives GridX 50 / 70 = 0. On
  // one pixel the first odd y is already outside.
  for (const Size size : {Size{700, 331, 329}, Size{50, 20, 19}, Size{1, 1, -1}}) {
    RecordingCanvas content(size.w, size.h);
    DesignState state;
    DrawState draw;
    ShowSpecificationsPage(content, state, draw);
    EXPECT_EQ(draw.GridX, size.w / 70);
    int lowest = -1;
    for (const Point p : content.PixelsIn(kBlue)) {
      EXPECT_TRUE(p.x >= 0 && p.x < size.w && p.y >= 0 && p.y < size.h) << p.x << "," << p.y;
      lowest = std::max(lowest, p.y);
    }
    EXPECT_EQ(lowest, size.lowest_rule_pixel) << size.w << "x" << size.h;
  }
}

}  // namespace
}  // namespace t555
