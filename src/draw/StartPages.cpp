// The window's fixed images: the navigation bar, the title page, the Calculate button face and the
// adjust arrows.
#include <array>
#include <cstddef>

#include "core/Scale.h"
#include "data/Settings.h"
#include "draw/PagePainting.h"
#include "draw/Pages.h"

namespace t555 {
namespace {

struct NavWord {
  const char* text;
  Rect DesignState::*rect;
};

// The words of the bar from left to right; each span follows the one before it.
constexpr std::array<NavWord, 5> kNavWords = {{
    {"Design", &DesignState::NavDesignRect},
    {"Applications", &DesignState::NavApplicationsRect},
    {"Data", &DesignState::NavDataRect},
    {"Quit", &DesignState::NavQuitRect},
    {"Help", &DesignState::NavHelpRect},
}};

struct TitleWord {
  const char* text;
  int x_eighths;     // x in eighths of the page width
  int y_sixteenths;  // y in sixteenths of the page height
};

// Three words stepping down and to the right.
constexpr std::array<TitleWord, 3> kTitleWords = {{
    {"555", 2, 2},
    {"Timer", 3, 5},
    {"Design", 4, 8},
}};

}  // namespace

void DrawNavigationBar(Canvas& bar, DesignState& state) {
  const int h1 = bar.Height();
  const int w1 = bar.Width();
  FillWhite(bar);
  bar.SetPenColor(kBlack);
  bar.SetPenWidth(1);
  bar.MoveTo(0, h1 - 1);
  bar.LineTo(w1, h1 - 1);

  bar.SetFontName(state.UiFontName);
  bar.SetFontSize(h1 / 2 - 2);
  bar.SetFontStyle(kStyleBold);
  bar.SetFontColor(kBlack);

  // The gap unit comes from the first word; every later span is laid after the one before it.
  const int w_design = bar.TextWidth(kNavWords[0].text);
  const int m = w_design / 6;
  Rect span{m, 0, w_design + 2 * m, h1};
  state.*kNavWords[0].rect = span;
  for (std::size_t i = 1; i < kNavWords.size(); ++i) {
    const int width = bar.TextWidth(kNavWords[i].text);
    span = Rect{span.Right + m + 1, 0, span.Right + 2 * m + width, h1};
    state.*kNavWords[i].rect = span;
  }

  for (const NavWord& word : kNavWords) {
    bar.TextOut((state.*word.rect).Left + m, h1 / 8, word.text);
  }
}

std::vector<NavigationEntry> NavigationEntries(const DesignState& state) {
  std::vector<NavigationEntry> entries;
  for (const NavWord& word : kNavWords) entries.push_back({word.text, state.*word.rect});
  return entries;
}

void DrawTitlePage(Canvas& content, const DesignState& state) {
  const int w2 = content.Width();
  const int h2 = content.Height();
  FillWhite(content);
  content.SetFontName(state.UiFontName);
  content.SetFontStyle(kStyleNone);
  content.SetFontHeight(h2 / 5);
  content.SetFontColor(kNavy);
  for (const TitleWord& word : kTitleWords) {
    content.TextOut((word.x_eighths * w2) / 8, (word.y_sixteenths * h2) / 16, word.text);
  }

  const int fh = h2 / 12 - 1;
  content.SetFontColor(kBlack);
  content.SetFontHeight(fh);
  const int y = h2 - (3 * fh) / 2;
  content.TextOut(w2 / 30, y, kOwnerNotice);
  content.TextOut(w2 - w2 / 30 - content.TextWidth(kWebAddress), y, kWebAddress);
}

void DrawCalculateFace(Canvas& face, const DesignState& state) {
  const int w3 = face.Width();
  const int h3 = face.Height();
  face.SetPenColor(kBlack);
  face.SetPenWidth(1);
  face.SetBrushColor(kWhite);
  face.Rectangle(0, 0, w3, h3);
  face.SetFontName(state.UiFontName);
  face.SetFontSize(ScaleTrunc(11, state.ScaleFactor));
  face.SetBrushColor(kButtonFace);
  face.FillRect(Rect{1, 1, w3 - 1, h3 - 1});
  constexpr const char* kCaption = "Calculate";
  const int tw = face.TextWidth(kCaption);
  const int th = face.TextHeight(kCaption);
  face.SetFontColor(kBlack);
  face.TextOut(CentredIn(0, w3, tw), CentredIn(0, h3, th), kCaption);
}

void DrawArrowPicture(Canvas& arrows) {
  constexpr int kPictureWidth = 57;
  constexpr int kPictureHeight = 21;
  constexpr Color kFace{192, 192, 192};
  // The canvas pixel that shows the middle of picture pixel (x, y).
  const auto at = [&arrows](int x, int y) {
    return Point{(2 * x + 1) * arrows.Width() / (2 * kPictureWidth),
                 (2 * y + 1) * arrows.Height() / (2 * kPictureHeight)};
  };
  arrows.SetBrushColor(kWhite);
  arrows.FillRect(arrows.ClipRect());
  arrows.SetPenColor(kBlack);
  arrows.SetPenWidth(1);
  arrows.SetBrushColor(kFace);
  for (const int left : {0, 31}) {
    const Point top_left = at(left, 0);
    const Point bottom_right = at(left + 25, kPictureHeight - 1);
    arrows.Rectangle(top_left.x, top_left.y, bottom_right.x + 1, bottom_right.y + 1);
  }
  arrows.SetBrushColor(kBlack);
  const Point up[] = {at(12, 7), at(18, 13), at(6, 13)};
  arrows.Polygon(up);
  const Point down[] = {at(37, 7), at(49, 7), at(43, 13)};
  arrows.Polygon(down);
}

}  // namespace t555
