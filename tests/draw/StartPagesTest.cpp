/*
 * Draws the navigation bar, the title page and the Calculate button face on a recording canvas,
 * then compares the recorded operations with expected positions, fonts and colours. The canvas
 * gives characters a fixed width, so text positions can be worked out by hand. The bar has a
 * second result, the word rectangles it writes into the design state, and these are checked along
 * with the drawn words.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/Settings.h"
#include "draw/Pages.h"
#include "support/RecordingCanvas.h"

namespace t555 {
namespace {

using test::Op;
using test::RecordingCanvas;

constexpr int kCharWidth = RecordingCanvas::kCharWidth;

struct NavCase {
  const char* word;
  // A pointer to member, so that one loop can check a different rectangle of the state for each
  // word.
  Rect DesignState::*rect;
  Rect expected;
};

// Bar 650 x 42 with 8 px per character: "Design" is 48 wide, so m = 8; the first span runs from
// m to 48 + 2m, each later one starts m + 1 after the previous right edge and ends 2m + its
// word's width after it.
// clang-format off
const NavCase kNavCases[] = {
    {"Design",       &DesignState::NavDesignRect,       {8,   0, 64,  42}},
    {"Applications", &DesignState::NavApplicationsRect, {73,  0, 176, 42}},
    {"Data",         &DesignState::NavDataRect,         {185, 0, 224, 42}},
    {"Quit",         &DesignState::NavQuitRect,         {233, 0, 272, 42}},
    {"Help",         &DesignState::NavHelpRect,         {281, 0, 320, 42}},
};
// clang-format on

TEST(NavigationBar, SpansFollowTheMeasuredWordsAndWordsSitOneGapInside) {
  RecordingCanvas bar(650, 42);
  DesignState state;
  DrawNavigationBar(bar, state);

  for (const NavCase& c : kNavCases) {
    EXPECT_EQ(state.*c.rect, c.expected) << c.word;
    const auto* text = bar.FindText(c.word);
    ASSERT_NE(text, nullptr) << c.word;
    // The word starts 8 px inside its span and 42 / 8 = 5 px from the top: Data, whose span begins
    // at 185, is expected at (193, 5).
    EXPECT_EQ(text->from(), (Point{c.expected.Left + 8, 42 / 8})) << c.word;
    // 19 points, bold, in the page face.
    EXPECT_EQ(text->font.height, -25) << c.word;
    EXPECT_EQ(text->font.style, kStyleBold) << c.word;
    EXPECT_EQ(text->font.name, "Comic Sans MS") << c.word;
  }
}

TEST(NavigationBar, BottomEdgeIsOneBlackLineOnTheLastRow) {
  RecordingCanvas bar(650, 42);
  DesignState state;
  DrawNavigationBar(bar, state);

  const auto lines = bar.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].from(), (Point{0, 41}));
  EXPECT_EQ(lines[0].to(), (Point{650, 41}));
  EXPECT_EQ(lines[0].pen, kBlack);
  EXPECT_EQ(lines[0].pen_width, 1);
}

TEST(TitlePage, WordsStepDownAndRightAndNoticesSitOnTheLastLine) {
  RecordingCanvas content(650, 308);
  DrawTitlePage(content, DesignState{});

  struct Placed {
    std::string text;
    Point at;
    Color color;
    int height;
  };
  // For a height of 308, fh is 25 - 1 = 24 and notice_y is 308 - 72 / 2 = 272. The divisions
  // truncate, so rearranging them can move the result by a pixel.
  const int fh = 308 / 12 - 1;
  const int notice_y = 308 - (3 * fh) / 2;
  const int web_width = static_cast<int>(std::string(kWebAddress).size()) * kCharWidth;
  // The title words start at 2/8, 3/8 and 4/8 of the width, truncated to 162, 243 and 325. The web
  // address is placed from its right end, which leaves the same 21 px margin as the owner notice
  // has on the left.
  const Placed expected[] = {
      {"555", {162, 38}, kNavy, 61},
      {"Timer", {243, 96}, kNavy, 61},
      {"Design", {325, 154}, kNavy, 61},
      {kOwnerNotice, {21, notice_y}, kBlack, fh},
      {kWebAddress, {650 - 21 - web_width, notice_y}, kBlack, fh},
  };
  const auto texts = content.Texts();
  // The loop indexes both lists with i, so their lengths must agree first.
  ASSERT_EQ(texts.size(), std::size(expected));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].text, expected[i].text);
    EXPECT_EQ(texts[i].from(), expected[i].at) << expected[i].text;
    EXPECT_EQ(texts[i].font.color, expected[i].color) << expected[i].text;
    // A positive height is the character cell in pixels.
    EXPECT_EQ(texts[i].font.height, expected[i].height) << expected[i].text;
    EXPECT_EQ(texts[i].font.style, kStyleNone) << expected[i].text;
    EXPECT_EQ(texts[i].brush, kWhite) << expected[i].text;
  }
}

TEST(CalculateFace, FramedButtonFaceWithTheWordCentred) {
  RecordingCanvas face(96, 27);
  DrawCalculateFace(face, DesignState{});

  const auto frames = face.Of(Op::Rectangle);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].from(), (Point{0, 0}));
  EXPECT_EQ(frames[0].to(), (Point{96, 27}));
  EXPECT_EQ(frames[0].pen, kBlack);
  EXPECT_EQ(frames[0].brush, kWhite);

  const auto fills = face.Of(Op::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  // The fill stays one pixel inside the frame on each side, so it does not cover the black border.
  EXPECT_EQ(fills[0].rect, (Rect{1, 1, 95, 26}));
  EXPECT_EQ(fills[0].brush, kButtonFace);

  const auto* word = face.FindText("Calculate");
  ASSERT_NE(word, nullptr);
  // Nine characters of 8 px take 72 of the 96, leaving 12 on the left; vertically, 11 / 2
  // truncates to 5.
  EXPECT_EQ(word->from(), (Point{(96 - 9 * kCharWidth) / 2, (27 - 16) / 2}));
  EXPECT_EQ(word->font.height, -17);  // 13 points
  EXPECT_EQ(word->font.color, kBlack);
  EXPECT_EQ(word->brush, kButtonFace);
}

}  // namespace
}  // namespace t555
