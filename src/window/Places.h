// Where things lie in the main window, for every shell and for the tools that drive one: how large
// the navigation bar, the content area and the Vout panel are, what a click on the bar or on a
// menu opens and where to click to open a given page, and where the schematic's parts answer the
// pointer. The session decides clicks by these rules; anything that clicks its way to a page (the
// command-line tool, the tests) asks them where to click.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/DesignState.h"
#include "core/Geometry.h"
#include "window/PanelLayout.h"

namespace t555::window {

// The client area; the navigation bar takes 12 % of its height, the content area the rest.
inline constexpr int kClientWidth = Scale120(kDesignClientWidth);    // 650
inline constexpr int kClientHeight = Scale120(kDesignClientHeight);  // 350
constexpr int BarHeight(int client_height) {
  return client_height * 12 / 100;
}
inline constexpr int kBarHeight = BarHeight(kClientHeight);                         // 42
inline constexpr int kContentWidth = kClientWidth;                                  // 650
inline constexpr int kContentHeight = kClientHeight - kBarHeight;                   // 308
inline constexpr int kVoutWidth = kImage5.Scaled().Right - kImage5.Scaled().Left;   // 203
inline constexpr int kVoutHeight = kImage5.Scaled().Bottom - kImage5.Scaled().Top;  // 58

// The words of the navigation bar.
enum class Menu : std::uint8_t { None, Design, Applications, Data, Quit, Help };

// The word under x on the bar (only x counts: the whole height of the bar belongs to a word).
Menu MenuAt(const DesignState& state, int x);
// Where the bar painted `menu`'s word; nullptr for None.
const Rect* MenuSpan(const DesignState& state, Menu menu);

// What a click on a menu opens, for a content area of w x h pixels. The design menu's quadrants:
// 1 top left, 2 top right, 3 bottom left, 4 bottom right, the middle column and row counting as
// left and top; the applications menu's seven rows, 1..7 on the left and 8..14 on the right; the
// data menu's left half the component notes, the rest (the middle column too) the specifications.
int DesignModeAt(int x, int y, int w, int h);
int AppNumberAt(int x, int y, int w, int h);
bool SpecificationsAt(int x, int w);

// The pages a user reaches from the title page.
enum class PageId {
  Title,
  DesignMenu,
  ApplicationsMenu,
  DataMenu,
  Help,
  Design,
  Application,
  ComponentNotes,
  Specifications,
};

struct Route {
  PageId page = PageId::Title;
  int mode = 1;        // PageId::Design: 1..4
  int app_number = 1;  // PageId::Application: 1..14
};

// The clicks that open a route's page as a user opens it: the navigation word (none for the title
// page, which the window shows when created), then, for a page behind a menu, the middle of its
// entry on the menu, in the content area's pixels (w x h).
struct RouteClicks {
  std::optional<int> bar_x;
  std::optional<Point> content;
};
RouteClicks ClicksFor(const Route& route, const DesignState& state, int w, int h);
// The menu entry that opens `route`'s page on a w x h content area: the area a click there opens
// it from (the design menu's quadrants, the applications menu's rows, the data menu's halves) and
// the middle a user clicks; none for a page behind no menu.
struct MenuEntry {
  Rect area;
  Point middle;
};
std::optional<MenuEntry> MenuEntryOf(const Route& route, int w, int h);

// The schematic's parts that open the value dialog.
enum class Part : std::uint8_t { C1, R1, R2 };

// "C1", "R1" or "R2", in either case.
std::optional<Part> ParsePart(std::string_view name);
// Where the schematic drew `part`: where its pointer appears (an empty rectangle when not drawn).
const Rect& HitRect(const DesignState& state, Part part);
// The part under the pointer: C1 first, then R1 and R2, so the capacitor wins where the rectangles
// overlap.
std::optional<Part> PartAt(const DesignState& state, int x, int y);
// A point where PartAt finds `part` (its rectangle's middle when nothing before it covers that);
// nothing when the schematic did not draw it or the parts before it cover all of it.
std::optional<Point> PointOnPart(const DesignState& state, Part part);

}  // namespace t555::window
