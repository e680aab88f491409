#include "window/Places.h"

#include <array>
#include <cctype>
#include <utility>

namespace t555::window {
namespace {

Point Middle(const Rect& r) {
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// The word that leads to `page`; None for the title page.
Menu MenuOf(PageId page) {
  switch (page) {
    case PageId::DesignMenu:
    case PageId::Design:
      return Menu::Design;
    case PageId::ApplicationsMenu:
    case PageId::Application:
      return Menu::Applications;
    case PageId::DataMenu:
    case PageId::ComponentNotes:
    case PageId::Specifications:
      return Menu::Data;
    case PageId::Help:
      return Menu::Help;
    case PageId::Title:
      break;
  }
  return Menu::None;
}

}  // namespace

Menu MenuAt(const DesignState& state, int x) {
  // In the order the spans are tested.
  for (const Menu menu : {Menu::Design, Menu::Applications, Menu::Data, Menu::Quit, Menu::Help}) {
    const Rect* span = MenuSpan(state, menu);
    if (span->Left <= x && x <= span->Right) return menu;
  }
  return Menu::None;
}

const Rect* MenuSpan(const DesignState& state, Menu menu) {
  switch (menu) {
    case Menu::Design:
      return &state.NavDesignRect;
    case Menu::Applications:
      return &state.NavApplicationsRect;
    case Menu::Data:
      return &state.NavDataRect;
    case Menu::Quit:
      return &state.NavQuitRect;
    case Menu::Help:
      return &state.NavHelpRect;
    case Menu::None:
      break;
  }
  return nullptr;
}

int DesignModeAt(int x, int y, int w, int h) {
  return 1 + (x > w / 2 ? 1 : 0) + (y > h / 2 ? 2 : 0);
}

int AppNumberAt(int x, int y, int w, int h) {
  return (y * 7) / h + 1 + (x > w / 2 ? 7 : 0);
}

bool SpecificationsAt(int x, int w) {
  return x >= w / 2;
}

RouteClicks ClicksFor(const Route& route, const DesignState& state, int w, int h) {
  RouteClicks clicks;
  if (const Rect* span = MenuSpan(state, MenuOf(route.page))) clicks.bar_x = Middle(*span).x;
  if (const std::optional<MenuEntry> entry = MenuEntryOf(route, w, h)) {
    clicks.content = entry->middle;
  }
  return clicks;
}

// The areas follow DesignModeAt, AppNumberAt and SpecificationsAt: the middle column and row
// belong to the left and the top entries.
std::optional<MenuEntry> MenuEntryOf(const Route& route, int w, int h) {
  switch (route.page) {
    case PageId::Design: {
      const int mode = route.mode;
      const bool right = mode % 2 == 0;
      const bool bottom = mode >= 3;
      return MenuEntry{Rect{right ? w / 2 + 1 : 0, bottom ? h / 2 + 1 : 0, right ? w : w / 2,
                            bottom ? h : h / 2},
                       Point{(right ? 3 * w : w) / 4, (bottom ? 3 * h : h) / 4}};
    }
    case PageId::Application: {
      const int n = route.app_number;
      const bool right = n > 7;
      const int row = (n - 1) % 7;
      // The rows AppNumberAt gives: y from the first with y * 7 / h == row.
      const int top = (row * h + 6) / 7;
      const int bottom = ((row + 1) * h + 6) / 7 - 1;
      return MenuEntry{Rect{right ? w / 2 + 1 : 0, top, right ? w : w / 2, bottom},
                       Point{(right ? 3 * w : w) / 4, row * h / 7 + h / 14}};
    }
    case PageId::ComponentNotes:
      return MenuEntry{Rect{0, 0, w / 2 - 1, h}, Point{w / 4, h / 2}};
    case PageId::Specifications:
      return MenuEntry{Rect{w / 2, 0, w, h}, Point{3 * w / 4, h / 2}};
    default:
      return std::nullopt;
  }
}

std::optional<Part> ParsePart(std::string_view name) {
  constexpr std::array<std::pair<std::string_view, Part>, 3> kNames = {
      {{"c1", Part::C1}, {"r1", Part::R1}, {"r2", Part::R2}}};
  if (name.size() != 2) return std::nullopt;
  const char lower[2] = {static_cast<char>(std::tolower(static_cast<unsigned char>(name[0]))),
                         name[1]};
  for (const auto& [text, part] : kNames) {
    if (std::string_view(lower, 2) == text) return part;
  }
  return std::nullopt;
}

const Rect& HitRect(const DesignState& state, Part part) {
  switch (part) {
    case Part::R1:
      return state.ResistorHitRects[1];
    case Part::R2:
      return state.ResistorHitRects[2];
    case Part::C1:
      break;
  }
  return state.C1HitRect;
}

std::optional<Part> PartAt(const DesignState& state, int x, int y) {
  for (const Part part : {Part::C1, Part::R1, Part::R2}) {
    if (HitRect(state, part).Contains(x, y)) return part;
  }
  return std::nullopt;
}

std::optional<Point> PointOnPart(const DesignState& state, Part part) {
  const Rect& r = HitRect(state, part);
  if (r == Rect{}) return std::nullopt;
  const Point middle = Middle(r);
  if (PartAt(state, middle.x, middle.y) == part) return middle;
  for (int y = r.Top; y <= r.Bottom; ++y) {
    for (int x = r.Left; x <= r.Right; ++x) {
      if (PartAt(state, x, y) == part) return Point{x, y};
    }
  }
  return std::nullopt;
}

}  // namespace t555::window
