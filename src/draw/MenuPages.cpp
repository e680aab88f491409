// The design-mode menu, the applications menu, the data menu and the help page. Each paints the
// whole content area and says what the next click on it means.
#include <algorithm>
#include <cstddef>
#include <span>
#include <string>

#include "data/Settings.h"
#include "data/Texts.h"
#include "draw/PagePainting.h"
#include "draw/Pages.h"

namespace t555 {
namespace {

// A menu quadrant is 60 sketch units wide.
constexpr double kUnitsAcrossPage = 120.0;
constexpr int kUnitsAcrossQuadrant = 60;

// Sets the page, paints it white and sets the black menu font with its pixel height.
void StartPage(Canvas& content, DesignState& state, Page page, int font_height, int style) {
  state.CurrentPage = page;
  FillWhite(content);
  content.SetFontName(state.UiFontName);
  content.SetFontHeight(font_height);
  content.SetFontColor(kBlack);
  content.SetFontStyle(style);
}

// The sketch of one design mode's output: each digit of `pattern` is the length of one level in
// units, high and low in turn, beginning with a rising edge. Each level is truncated to whole
// pixels by itself before the next begins.
void DrawPulseSketch(Canvas& content, const std::string& pattern, int left, int y_high, int y_low,
                     double unit) {
  int sum = 0;
  for (const char digit : pattern) sum += digit - '0';
  int x = left + static_cast<int>(((kUnitsAcrossQuadrant - sum) / 2) * unit);
  bool high = true;
  for (const char digit : pattern) {
    const int width = static_cast<int>((digit - '0') * unit);
    const int level = high ? y_high : y_low;
    content.MoveTo(x, high ? y_low : y_high);
    content.LineTo(x, level);
    content.LineTo(x + width, level);
    x += width;
    high = !high;
  }
}

// One quadrant of the design menu from its three lines (title, subtitle, pulse pattern): bold
// title, regular subtitle, then the green sketch.
void DrawDesignQuadrant(Canvas& content, std::span<const std::string, 3> lines, int qx, int qy) {
  const int w = content.Width();
  const int h = content.Height();
  const std::string& title = lines[0];
  const std::string& subtitle = lines[1];
  const std::string& pattern = lines[2];
  const int top = qy + h / 8;

  content.SetFontStyle(kStyleBold);
  const int tw = content.TextWidth(title);
  const int th = content.TextHeight(title);
  content.TextOut(CentredIn(qx, qx + w / 2, tw), top, title);
  content.SetFontStyle(kStyleNone);
  content.TextOut(CentredIn(qx, qx + w / 2, content.TextWidth(subtitle)), top + th, subtitle);

  content.SetPenColor(kGreen);
  content.SetPenWidth(2);
  DrawPulseSketch(content, pattern, qx, top + (7 * th) / 3, top + 3 * th, w / kUnitsAcrossPage);
}

}  // namespace

void ShowDesignMenu(Canvas& content, DesignState& state) {
  const int w = content.Width();
  const int h = content.Height();
  StartPage(content, state, PageDesignMenu, h / 12, kStyleNone);
  DottedColumn(content, w / 2, 1, h - 1, kBlue);
  DottedRow(content, h / 2, 1, w - 1, kBlue);
  // Modes 1 and 2 across the top, 3 and 4 across the bottom.
  const TextLines& lines = SHDesign();
  for (int mode = 1; mode <= 4 && 3 * mode <= static_cast<int>(lines.size()); ++mode) {
    const int qx = mode % 2 == 1 ? 0 : w / 2;
    const int qy = mode <= 2 ? 0 : h / 2;
    DrawDesignQuadrant(content, std::span(lines).subspan(3 * mode - 3).first<3>(), qx, qy);
  }
}

void ShowApplicationsMenu(Canvas& content, DesignState& state) {
  const int w = content.Width();
  const int h = content.Height();
  StartPage(content, state, PageApplicationsMenu, h / 12, kStyleNone);
  const int half_w = w / 2;
  const int row_h = h / 7;
  DottedColumn(content, half_w, 1, h - 1, kBlue);
  for (int r = 1; r <= 6; ++r) DottedRow(content, r * row_h, 1, w - 1, kBlue);

  // Applications 1..7 down the left column, 8..14 down the right.
  const TextLines& titles = SHApps();
  const std::size_t count = std::min<std::size_t>(titles.size(), 14);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& title = titles[i];
    const int row = static_cast<int>(i % 7);
    const int left = i < 7 ? 0 : half_w;
    const int th = content.TextHeight(title);
    content.TextOut(CentredIn(left, left + half_w, content.TextWidth(title)),
                    row * row_h + (row_h - th) / 2, title);
  }
}

void ShowDataMenu(Canvas& content, DesignState& state) {
  const int w = content.Width();
  const int h = content.Height();
  StartPage(content, state, PageDataMenu, h / 12, kStyleBold);
  const int half_w = w / 2;
  DottedColumn(content, half_w, 1, h - 1, kBlue);
  const char* const kComponents = kDataMenuChoices[0];
  const char* const kSpecifications = kDataMenuChoices[1];
  content.TextOut(CentredIn(0, half_w, content.TextWidth(kComponents)), h / 3, kComponents);
  content.TextOut(CentredIn(half_w, 2 * half_w, content.TextWidth(kSpecifications)), h / 3,
                  kSpecifications);
  content.SetFontStyle(kStyleNone);
}

void ShowHelpPage(Canvas& content, DesignState& state) {
  const int w = content.Width();
  const int h = content.Height();
  // Rows are spaced by the font's pixel height, not by a measured text height.
  const int line_h = h / 13;
  const int margin = w / 20;
  StartPage(content, state, PageHelp, line_h, kStyleNone);
  const TextLines& lines = SHHelp();
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const bool heading = n == 0 || n == 11;
    content.SetFontStyle(heading ? kStyleUnderline : kStyleNone);
    content.TextOut(margin, static_cast<int>(n) * line_h, lines[n]);
  }
  content.TextOut(w - 2 * margin - content.TextWidth(kWebAddress), 12 * line_h, kWebAddress);
}

}  // namespace t555
