// The window's pages as text and as controls, for a shell that gives what the images show to
// assistive technology and lets the keyboard do what the pointer does: the page's heading and
// texts, the data pages' tables, the design's values and its Vout times, the choices of the
// content area and of the navigation bar with the point a press on each stands for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/DesignState.h"
#include "core/Geometry.h"
#include "window/Places.h"

namespace t555::window {

// Which page the content area shows.
using ShownPage = PageId;

// Something the keyboard can press: its name, where it lies on its image (for the focus mark)
// and the point a press on it stands for, in that image's pixels.
struct Choice {
  std::string name;
  Rect rect;
  Point press;
};

struct PageText {
  std::string heading;
  std::vector<std::string> lines;               // the page's texts, in reading order
  std::vector<std::vector<std::string>> table;  // rows of cells, the first row the heads
  // The design: its parts and values, then the Vout times; said again after each change.
  std::string values;
  std::vector<Choice> choices;  // on the content area
};

// What the shell passes in: the page showing, the caption, the content area's size and the texts
// the content area and the Vout panel last painted, in painting order.
struct PageTextInput {
  ShownPage shown = ShownPage::Title;
  std::string caption;
  int width = 0;
  int height = 0;
  std::vector<std::string> content_texts;
  std::vector<std::string> vout_texts;
};

PageText DescribePage(const DesignState& state, const PageTextInput& in);

// The navigation bar's words as choices over a bar `height` pixels high.
std::vector<Choice> BarChoices(const DesignState& state, int height);

// Where a press on the arrow picture, `width` pixels wide, steps up or down.
int ArrowPressX(bool up, int width);

// The first-run terms as text.
std::vector<std::string> TermsLines();

}  // namespace t555::window
