// Where the window's parts lie: the clicks that open each page land where the session's own rules
// open it, and the point found on a part is one the pointer test gives to that part.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "draw/Pages.h"
#include "support/RecordingCanvas.h"
#include "support/RecordingSurfaces.h"
#include "window/Places.h"
#include "window/Session.h"

namespace t555::window {

// Found by the parameter's own namespace.
void PrintTo(const Route& route, std::ostream* os) {
  constexpr const char* kNames[] = {
      "title",        "design menu",  "applications menu", "data menu",     "help",
      "design mode ", "application ", "component notes",   "specifications"};
  *os << kNames[static_cast<int>(route.page)];
  if (route.page == PageId::Design) *os << route.mode;
  if (route.page == PageId::Application) *os << route.app_number;
}

namespace {

using test::RecordingCanvas;
using test::RecordingSurfaces;

// Every page, every design mode and every application.
std::vector<Route> AllRoutes() {
  std::vector<Route> routes;
  for (const PageId page :
       {PageId::Title, PageId::DesignMenu, PageId::ApplicationsMenu, PageId::DataMenu, PageId::Help,
        PageId::ComponentNotes, PageId::Specifications}) {
    routes.push_back({page});
  }
  for (int mode = 1; mode <= 4; ++mode) routes.push_back({PageId::Design, mode});
  for (int n = 1; n <= 14; ++n) routes.push_back({PageId::Application, 1, n});
  return routes;
}

class RouteTest : public testing::TestWithParam<Route> {
 protected:
  void SetUp() override { session.Create(); }

  RecordingSurfaces surfaces;
  Session session{surfaces};
};

TEST_P(RouteTest, TheClicksLandOnTheEntryThatOpensThePage) {
  const Route route = GetParam();
  const int w = kContentWidth;
  const int h = kContentHeight;
  const RouteClicks clicks = ClicksFor(route, session.State(), w, h);
  ASSERT_EQ(clicks.bar_x.has_value(), route.page != PageId::Title);
  const bool behind_menu = route.page == PageId::Design || route.page == PageId::Application ||
                           route.page == PageId::ComponentNotes ||
                           route.page == PageId::Specifications;
  ASSERT_EQ(clicks.content.has_value(), behind_menu);
  if (!behind_menu) return;
  const Point at = *clicks.content;
  EXPECT_TRUE(at.x >= 0 && at.x < w && at.y >= 0 && at.y < h);
  switch (route.page) {
    case PageId::Design:
      EXPECT_EQ(DesignModeAt(at.x, at.y, w, h), route.mode);
      break;
    case PageId::Application:
      EXPECT_EQ(AppNumberAt(at.x, at.y, w, h), route.app_number);
      break;
    default:
      EXPECT_EQ(SpecificationsAt(at.x, w), route.page == PageId::Specifications);
      break;
  }
}

TEST_P(RouteTest, TheSessionOpensThePageAsTheMenuDoes) {
  const Route route = GetParam();
  // The page as its painter draws it, on a state as the menu leaves it.
  RecordingCanvas expected(kContentWidth, kContentHeight);
  DesignState state = session.State();
  DrawState draw;
  const Effects opened = session.Open(route);
  EXPECT_TRUE(opened.messages.empty());
  EXPECT_FALSE(opened.close);
  EXPECT_EQ(opened.repaint_content, route.page != PageId::Title);
  switch (route.page) {
    case PageId::Title:
      DrawTitlePage(expected, state);
      break;
    case PageId::DesignMenu:
      ShowDesignMenu(expected, state);
      break;
    case PageId::ApplicationsMenu:
      ShowApplicationsMenu(expected, state);
      break;
    case PageId::DataMenu:
      ShowDataMenu(expected, state);
      break;
    case PageId::Help:
      ShowHelpPage(expected, state);
      break;
    case PageId::ComponentNotes:
      ShowComponentNotesPage(expected, state);
      break;
    case PageId::Specifications:
      ShowSpecificationsPage(expected, state, draw);
      break;
    case PageId::Design:
      EXPECT_EQ(session.State().DesignMode, route.mode);
      EXPECT_TRUE(session.State().DesignShown);
      EXPECT_EQ(session.CurrentView().caption, DesignPageFor(route.mode).caption);
      return;
    case PageId::Application:
      EXPECT_EQ(session.State().AppNumber, route.app_number);
      EXPECT_EQ(session.State().CurrentPage, PageNone);
      return;
  }
  // The content area shows the page last, after the title page and the menu.
  const std::vector<std::string> shown = surfaces.content.TextStrings();
  const std::vector<std::string> page = expected.TextStrings();
  ASSERT_FALSE(page.empty());
  ASSERT_GE(shown.size(), page.size());
  EXPECT_EQ(
      std::vector<std::string>(shown.end() - static_cast<std::ptrdiff_t>(page.size()), shown.end()),
      page);
}

INSTANTIATE_TEST_SUITE_P(EveryPage, RouteTest, testing::ValuesIn(AllRoutes()));

TEST(MenuAtTest, TheMiddleOfEachWordIsThatWordAndTheBarIsSizedFromTheClient) {
  RecordingSurfaces surfaces;
  Session session(surfaces);
  session.Create();
  for (const Menu menu : {Menu::Design, Menu::Applications, Menu::Data, Menu::Quit, Menu::Help}) {
    const Rect& span = *MenuSpan(session.State(), menu);
    EXPECT_EQ(MenuAt(session.State(), (span.Left + span.Right) / 2), menu);
  }
  EXPECT_EQ(MenuAt(session.State(), session.State().NavHelpRect.Right + 1), Menu::None);
  EXPECT_EQ(MenuSpan(session.State(), Menu::None), nullptr);
  // The window's 650 x 350 client area: a bar of 42 pixels over the 650 x 308 content area.
  EXPECT_EQ(kContentHeight + kBarHeight, kClientHeight);
  EXPECT_EQ(kContentHeight, 308);
}

TEST(PartTest, NamesReadInEitherCase) {
  EXPECT_EQ(ParsePart("c1"), Part::C1);
  EXPECT_EQ(ParsePart("R1"), Part::R1);
  EXPECT_EQ(ParsePart("r2"), Part::R2);
  for (const char* other : {"", "r", "r3", "c2", "r1 ", "C11"}) {
    EXPECT_EQ(ParsePart(other), std::nullopt) << '"' << other << '"';
  }
}

TEST(PartTest, ThePointOnAPartIsOneThePointerGivesToIt) {
  DesignState state;
  state.C1HitRect = Rect{0, 0, 10, 10};
  // R1's middle (8, 8) lies on C1, which wins there; R2 lies wholly on C1.
  state.ResistorHitRects[1] = Rect{5, 5, 12, 12};
  state.ResistorHitRects[2] = Rect{2, 2, 4, 4};
  EXPECT_EQ(PointOnPart(state, Part::C1), (Point{5, 5}));
  const std::optional<Point> r1 = PointOnPart(state, Part::R1);
  ASSERT_TRUE(r1.has_value());
  EXPECT_EQ(PartAt(state, r1->x, r1->y), Part::R1);
  EXPECT_TRUE(state.ResistorHitRects[1].Contains(r1->x, r1->y));
  EXPECT_EQ(PointOnPart(state, Part::R2), std::nullopt);
  state.ResistorHitRects[2] = Rect{};
  EXPECT_EQ(PointOnPart(state, Part::R2), std::nullopt);
  EXPECT_EQ(PartAt(state, 20, 20), std::nullopt);
}

}  // namespace
}  // namespace t555::window
