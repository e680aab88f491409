#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/Settings.h"
#include "draw/Pages.h"
#include "support/RecordingCanvas.h"

namespace t555 {
namespace {

using test::DrawCall;
using test::Op;
using test::RecordingCanvas;

class MenuPage : public ::testing::Test {
 protected:
  RecordingCanvas content{650, 308};
  DesignState state;
};

struct PageCase {
  const char* name;
  void (*show)(Canvas&, DesignState&);
  Page page;
};

// clang-format off
const PageCase kPages[] = {
    {"design",       ShowDesignMenu,       PageDesignMenu},
    {"applications", ShowApplicationsMenu, PageApplicationsMenu},
    {"data",         ShowDataMenu,         PageDataMenu},
    {"help",         ShowHelpPage,         PageHelp},
};
// clang-format on

TEST_F(MenuPage, EachPageSetsItsPageAndPaintsWhiteFirst) {
  for (const PageCase& c : kPages) {
    content.Clear();
    state.CurrentPage = PageNone;
    c.show(content, state);
    EXPECT_EQ(state.CurrentPage, c.page) << c.name;
    ASSERT_FALSE(content.Calls().empty()) << c.name;
    const DrawCall& first = content.Calls().front();
    EXPECT_EQ(first.op, Op::FillRect) << c.name;
    EXPECT_EQ(first.rect, (Rect{0, 0, 650, 308})) << c.name;
    EXPECT_EQ(first.brush, kWhite) << c.name;
  }
}

std::set<std::pair<int, int>> PixelSet(const RecordingCanvas& canvas) {
  std::set<std::pair<int, int>> out;
  for (const Point p : canvas.PixelsIn(kBlue)) out.insert({p.x, p.y});
  return out;
}

// A dotted column sets the odd rows 1 .. H-1, a dotted row the odd columns 1 .. W-1.
void AddColumn(std::set<std::pair<int, int>>& s, int x, int h) {
  for (int y = 1; y < h; y += 2) s.insert({x, y});
}
void AddRow(std::set<std::pair<int, int>>& s, int y, int w) {
  for (int x = 1; x < w; x += 2) s.insert({x, y});
}

TEST_F(MenuPage, DottedRulesAreBlueOddPixelsOnly) {
  std::set<std::pair<int, int>> design;
  AddColumn(design, 325, 308);
  AddRow(design, 154, 650);
  std::set<std::pair<int, int>> apps;
  AddColumn(apps, 325, 308);
  for (int r = 1; r <= 6; ++r) AddRow(apps, r * 44, 650);
  std::set<std::pair<int, int>> data;
  AddColumn(data, 325, 308);

  const std::pair<void (*)(Canvas&, DesignState&), std::set<std::pair<int, int>>> cases[] = {
      {ShowDesignMenu, design}, {ShowApplicationsMenu, apps}, {ShowDataMenu, data}};
  for (const auto& [show, expected] : cases) {
    content.Clear();
    show(content, state);
    EXPECT_EQ(PixelSet(content), expected);
    // Every pixel is set once and in blue.
    EXPECT_EQ(content.Of(Op::Pixel).size(), expected.size());
    EXPECT_EQ(content.PixelsIn(kBlue).size(), expected.size());
  }
}

TEST_F(MenuPage, DesignMenuCentresTitlesInTheirQuadrants) {
  ShowDesignMenu(content, state);
  // top = 308 div 8 = 38 in the upper quadrants, 154 + 38 below; the subtitle one text lower.
  const auto* title = content.FindText("Monostable");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->from(), (Point{325 + (325 - content.TextWidth("Monostable")) / 2, 192}));
  EXPECT_EQ(title->font.style, kStyleBold);
  EXPECT_EQ(title->font.height, 308 / 12);

  const auto* subtitle = content.FindText("(Duty cycle > 50%)");
  ASSERT_NE(subtitle, nullptr);
  EXPECT_EQ(subtitle->from(),
            (Point{(325 - content.TextWidth("(Duty cycle > 50%)")) / 2, 38 + 16}));
  EXPECT_EQ(subtitle->font.style, kStyleNone);
  EXPECT_EQ(subtitle->font.color, kBlack);
}

TEST_F(MenuPage, DesignSketchesTruncateEachLevelByItself) {
  ShowDesignMenu(content, state);
  // unit = 650 / 120: a 4-unit level is 21 px, a 2-unit level 10 px, 8 units 43 px. Mode 1 starts
  // Trunc(21 x unit) = 113 px into its quadrant; high at 38 + 112 div 3, low at 38 + 48.
  const int y_high = 38 + (7 * 16) / 3;
  const int y_low = 38 + 3 * 16;
  const std::vector<std::pair<Point, Point>> mode1_start = {
      {{113, y_low}, {113, y_high}},
      {{113, y_high}, {134, y_high}},
      {{134, y_high}, {134, y_low}},
      {{134, y_low}, {144, y_low}},
  };
  for (const auto& [from, to] : mode1_start) {
    EXPECT_TRUE(content.HasLine(from, to)) << from.x << "," << from.y << " " << to.x;
  }
  // Three pulses of 21 + 10 px end at 113 + 93 = 206; truncating the sum would end at 210.
  EXPECT_TRUE(content.HasLine({196, y_low}, {206, y_low}));

  // Mode 4: sum 16, starts Trunc(22 x unit) = 119 px into the lower-right quadrant; one pulse of
  // 43 px high then 43 px low with no closing edge.
  const int y4_high = 192 + (7 * 16) / 3;
  const int y4_low = 192 + 3 * 16;
  EXPECT_TRUE(content.HasLine({444, y4_low}, {444, y4_high}));
  EXPECT_TRUE(content.HasLine({487, y4_low}, {530, y4_low}));
  EXPECT_FALSE(content.HasLine({530, y4_low}, {530, y4_high}));

  // 18 levels in all, each an edge and a level, green and two pixels wide.
  const auto lines = content.Lines();
  EXPECT_EQ(lines.size(), 36u);
  for (const auto& line : lines) {
    EXPECT_EQ(line.pen, kGreen);
    EXPECT_EQ(line.pen_width, 2);
  }
}

TEST_F(MenuPage, ApplicationsMenuCentresTitlesInTwoColumns) {
  ShowApplicationsMenu(content, state);
  struct Cell {
    const char* title;
    int column_left;
    int row;
  };
  // clang-format off
  const Cell cells[] = {
      {"Triggering in monostable mode", 0,   0},
      {"Long interval timer",           0,   6},
      {"Driving a speaker",             325, 0},
      {"DC voltage doubler",            325, 6},
  };
  // clang-format on
  EXPECT_EQ(content.Texts().size(), 14u);
  for (const Cell& c : cells) {
    const auto* text = content.FindText(c.title);
    ASSERT_NE(text, nullptr) << c.title;
    // Rows are 308 div 7 = 44 high; a 16 px text sits 14 px into its row.
    EXPECT_EQ(text->from(),
              (Point{c.column_left + (325 - content.TextWidth(c.title)) / 2, c.row * 44 + 14}))
        << c.title;
    EXPECT_EQ(text->font.style, kStyleNone) << c.title;
  }
}

TEST_F(MenuPage, DataMenuTitlesAreBoldAndTheStyleIsResetAfter) {
  ShowDataMenu(content, state);
  const auto* left = content.FindText("Selecting components");
  const auto* right = content.FindText("Typical Timer specifications");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->from(), (Point{(325 - content.TextWidth("Selecting components")) / 2, 102}));
  EXPECT_EQ(right->from(),
            (Point{325 + (325 - content.TextWidth("Typical Timer specifications")) / 2, 102}));
  EXPECT_EQ(left->font.style, kStyleBold);
  EXPECT_EQ(content.FontStyle(), kStyleNone);
}

TEST_F(MenuPage, HelpRowsFollowTheFontHeightAndRowTwelveHoldsBothAddresses) {
  ShowHelpPage(content, state);
  const int line_h = 308 / 13;
  const int margin = 650 / 20;
  const auto texts = content.Texts();
  ASSERT_EQ(texts.size(), 14u);
  for (int n = 0; n < 13; ++n) {
    const DrawCall& line = texts[static_cast<std::size_t>(n)];
    EXPECT_EQ(line.from(), (Point{margin, n * line_h})) << n;
    EXPECT_EQ(line.font.height, line_h) << n;
    const bool underlined = n == 0 || n == 11;
    EXPECT_EQ(line.font.style, underlined ? kStyleUnderline : kStyleNone) << n;
  }
  EXPECT_EQ(texts[0].text, "Design Mode");
  EXPECT_NE(texts[12].text.find(kSupportEmail), std::string::npos);

  const DrawCall& web = texts[13];
  EXPECT_EQ(web.text, kWebAddress);
  EXPECT_EQ(web.from(), (Point{650 - 2 * margin - content.TextWidth(kWebAddress), 12 * line_h}));
  EXPECT_EQ(web.font.style, kStyleNone);
}

}  // namespace
}  // namespace t555
