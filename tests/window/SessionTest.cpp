// The window's behaviour without a window: a session driven by events as a shell forwards them,
// painting on recording canvases of the window's sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "draw/Pages.h"
#include "support/RecordingCanvas.h"
#include "support/RecordingSurfaces.h"
#include "window/NumEditKeys.h"
#include "window/Session.h"

namespace t555::window {
namespace {

using test::RecordingCanvas;
using test::RecordingSurfaces;

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

Point Centre(const Rect& r) {
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override { session.Create(); }

  DesignState& S() { return session.State(); }
  Effects Nav(const Rect& span) { return session.BarMouseDown((span.Left + span.Right) / 2); }
  // The design menu's quadrant of `mode`, as a user clicks it.
  Effects OpenDesign(int mode) { return session.Open({PageId::Design, mode}); }
  Effects Design(int mode, const char* first, const char* second) {
    OpenDesign(mode);
    session.FieldChanged(1, first);
    session.FieldChanged(2, second);
    surfaces.content.Clear();
    surfaces.vout.Clear();
    return session.CalculateClick();
  }
  Effects TypicalRequest() { return Design(1, "1000", "75"); }
  Effects Move(const Rect& hit) {
    const Point p = Centre(hit);
    return session.ContentMouseMove(p.x, p.y);
  }

  RecordingSurfaces surfaces;
  Session session{surfaces};
};

TEST_F(SessionTest, CreationPaintsTheBarAndTheTitlePageUnderTheVersionCaption) {
  EXPECT_EQ(session.CurrentView().caption, "Version 1.3");
  EXPECT_FALSE(session.CurrentView().panel.visible);
  EXPECT_FALSE(surfaces.bar.Calls().empty());
  EXPECT_FALSE(surfaces.content.Calls().empty());
  EXPECT_LT(S().NavDesignRect.Right, S().NavApplicationsRect.Left);
}

TEST_F(SessionTest, TheTypicalRequestGivesTheValuesAndTheTimes) {
  Effects nav = Nav(S().NavDesignRect);
  EXPECT_TRUE(nav.repaint_content);
  EXPECT_EQ(S().CurrentPage, PageDesignMenu);

  const Effects page = session.ContentMouseDown(100, 50);
  EXPECT_TRUE(page.repaint_content);
  EXPECT_TRUE(page.repaint_vout);
  View view = session.CurrentView();
  EXPECT_EQ(view.caption, "Astable, Duty Cycle > 50%");
  EXPECT_TRUE(view.panel.visible);
  EXPECT_TRUE(S().DesignShown);

  session.FieldChanged(1, "1000");
  session.FieldChanged(2, "75");
  surfaces.vout.Clear();
  const Effects calculated = session.CalculateClick();
  EXPECT_TRUE(calculated.messages.empty());
  EXPECT_TRUE(calculated.repaint_content);
  EXPECT_TRUE(calculated.repaint_vout);
  EXPECT_TRUE(calculated.design_changed);
  EXPECT_TRUE(calculated.design_ok);
  EXPECT_EQ(surfaces.vout.TextStrings(),
            (std::vector<std::string>{"tH = 750.0us", "tL = 250.0us"}));
  const std::vector<std::string> values = surfaces.content.TextsIn(kRed);
  for (const char* value : {"7.214K", "3.607K", "100nF"}) {
    EXPECT_TRUE(Contains(values, value)) << value;
  }
  view = session.CurrentView();
  EXPECT_EQ(view.field1, "1000");
  EXPECT_EQ(view.field2, "75");
}

struct QuadrantCase {
  int x, y;
  int mode;
  const char* caption;
  const char* label1;
  const char* unit;
  bool duty_enabled;
  bool duty_labels_enabled;
  const char* field2;  // mode 2 fixes the duty cycle
};

// The content area is 650 x 308: the middle column (325) and row (154) count as left and top.
// clang-format off
constexpr QuadrantCase kQuadrants[] = {
    {100,  50, 1, "Astable, Duty Cycle > 50%", "Frequency",    "Hz",  true,  true,  ""},
    {325, 154, 1, "Astable, Duty Cycle > 50%", "Frequency",    "Hz",  true,  true,  ""},
    {326,  50, 2, "Astable, Duty Cycle = 50%", "Frequency",    "Hz",  false, true,  "50"},
    {100, 155, 3, "Astable, Duty Cycle < 50%", "Frequency",    "Hz",  true,  true,  ""},
    {600, 300, 4, "Monostable  (one-shot)",    "Pulse length", "sec", false, false, ""},
};
// clang-format on

TEST_F(SessionTest, EachQuadrantOpensItsDesignPageWithEmptyFields) {
  for (const QuadrantCase& c : kQuadrants) {
    Nav(S().NavDesignRect);
    session.FieldChanged(1, "12");
    session.FieldChanged(2, "34");
    session.ContentMouseDown(c.x, c.y);
    const View view = session.CurrentView();
    const std::string at = std::to_string(c.x) + "," + std::to_string(c.y);
    EXPECT_EQ(S().DesignMode, c.mode) << at;
    EXPECT_EQ(view.caption, c.caption) << at;
    EXPECT_EQ(view.panel.label1, c.label1) << at;
    EXPECT_EQ(view.panel.unit_label, c.unit) << at;
    EXPECT_EQ(view.panel.duty_enabled, c.duty_enabled) << at;
    EXPECT_EQ(view.panel.duty_labels_enabled, c.duty_labels_enabled) << at;
    EXPECT_EQ(view.field1, "") << at;
    EXPECT_EQ(view.field2, c.field2) << at;
  }
}

TEST_F(SessionTest, EveryNavigationWordHidesThePanelButAGapClickOnlyClearsTheFlags) {
  TypicalRequest();
  Nav(S().NavHelpRect);
  EXPECT_EQ(S().CurrentPage, PageHelp);
  EXPECT_FALSE(session.CurrentView().panel.visible);

  TypicalRequest();
  const Effects gap = session.BarMouseDown(S().NavDesignRect.Right + 1);
  EXPECT_FALSE(S().DesignShown);
  EXPECT_FALSE(S().DesignCalculated);
  EXPECT_EQ(session.CurrentView().caption, "Version 1.3");
  EXPECT_TRUE(session.CurrentView().panel.visible);
  EXPECT_TRUE(gap.design_changed);
  // The design page still on screen is read as the design menu again.
  session.ContentMouseDown(600, 300);
  EXPECT_EQ(S().DesignMode, 4);
  EXPECT_EQ(session.CurrentView().field1, "");
}

TEST_F(SessionTest, QuitClosesAndPaintsNothing) {
  const Effects quit = Nav(S().NavQuitRect);
  EXPECT_TRUE(quit.close);
  EXPECT_FALSE(quit.repaint_content);
  EXPECT_FALSE(quit.design_changed);
}

TEST_F(SessionTest, TheApplicationsMenuHasTwoColumnsOfSevenRows) {
  struct Case {
    int x, y, app;
  };
  // clang-format off
  const Case cases[] = {{10, 0, 1}, {325, 0, 1}, {326, 0, 8}, {10, 43, 1}, {10, 44, 2},
                        {10, 307, 7}, {649, 307, 14}};
  // clang-format on
  for (const Case& c : cases) {
    Nav(S().NavApplicationsRect);
    session.ContentMouseDown(c.x, c.y);
    EXPECT_EQ(S().AppNumber, c.app) << c.x << "," << c.y;
    EXPECT_EQ(S().CurrentPage, PageNone);
  }
  // After the page, the content area ignores clicks until a navigation word is clicked.
  const Effects ignored = session.ContentMouseDown(10, 0);
  EXPECT_FALSE(ignored.repaint_content);
  EXPECT_EQ(S().AppNumber, 14);
}

TEST_F(SessionTest, TheDataMenusMiddleColumnOpensTheSpecifications) {
  struct Case {
    int x;
    bool specifications;
  };
  for (const Case c : {Case{324, false}, Case{325, true}}) {
    Nav(S().NavDataRect);
    surfaces.content.Clear();
    session.ContentMouseDown(c.x, 100);
    RecordingCanvas expected;
    DesignState state = S();
    DrawState draw;
    if (c.specifications) {
      ShowSpecificationsPage(expected, state, draw);
    } else {
      ShowComponentNotesPage(expected, state);
    }
    EXPECT_EQ(surfaces.content.TextStrings(), expected.TextStrings()) << c.x;
    EXPECT_EQ(S().CurrentPage, PageNone);
    EXPECT_EQ(session.CurrentView().caption, "Version 1.3");
  }
}

TEST_F(SessionTest, ComponentPointersNeedACalculatedDesignAndCapacitorWinsTies) {
  OpenDesign(1);
  session.FieldChanged(1, "1000");
  session.FieldChanged(2, "75");
  Move(S().ResistorHitRects[1]);
  EXPECT_EQ(session.ContentPointer(), Pointer::Arrow) << "before Calculate";
  EXPECT_EQ(session.ContentMouseDown(100, 100).open, Dialog::None);

  session.CalculateClick();
  Move(S().ResistorHitRects[2]);
  EXPECT_EQ(session.ContentPointer(), Pointer::Resistor);
  EXPECT_EQ(S().HoverResistor, 2);
  Move(S().C1HitRect);
  EXPECT_EQ(session.ContentPointer(), Pointer::Capacitor);
  // Overlap C1 with R1: the capacitor is tested first.
  S().ResistorHitRects[1] = S().C1HitRect;
  Move(S().C1HitRect);
  EXPECT_EQ(session.ContentPointer(), Pointer::Capacitor);
  session.ContentMouseMove(-5, -5);
  EXPECT_EQ(session.ContentPointer(), Pointer::Arrow);
  EXPECT_EQ(S().HoverResistor, 2) << "kept when the pointer leaves";
}

struct RefusalCase {
  int mode;
  const char* first;
  const char* second;
  const char* message;
};

// clang-format off
constexpr RefusalCase kRefusals[] = {
    {1, "",        "75", "Frequency not entered."},
    {4, "",        "",   "Pulse length not entered."},
    {1, "1000",    "",   "Duty cycle not entered."},
    {1, "0.001",   "75", "Frequency not realistic."},
    {1, "1000",    "50", "Duty cycle not realistic for this mode."},
    {3, "1000",    "100", "Duty cycle invalid."},
    {4, "0",       "",   "Invalid pulse length."},
};
// clang-format on

TEST_F(SessionTest, ARefusedFieldGivesItsOneMessageFromCalculateAndTheArrows) {
  for (const RefusalCase& c : kRefusals) {
    const Effects calculated = Design(c.mode, c.first, c.second);
    EXPECT_EQ(calculated.messages, std::vector<std::string>{c.message}) << c.message;
    EXPECT_FALSE(calculated.design_ok);
    EXPECT_FALSE(S().DesignCalculated);
    const int step = S().CapStepIndex;
    const Effects arrow = session.ArrowsMouseDown(5, 62);
    EXPECT_EQ(arrow.messages, std::vector<std::string>{c.message}) << c.message;
    EXPECT_EQ(S().CapStepIndex, step) << c.message;
  }
}

TEST_F(SessionTest, TheArrowsStepByWhereThePictureIsClicked) {
  struct Case {
    int x;
    int step;  // +1 up, -1 down, 0 the gap
  };
  // The picture is 62 pixels wide: up to 0.44 of it is the up button, from 0.54 the down button.
  // clang-format off
  const Case cases[] = {{0, 1}, {27, 1}, {28, 0}, {33, 0}, {34, -1}, {61, -1}};
  // clang-format on
  for (const Case& c : cases) {
    TypicalRequest();
    const int before = S().CapStepIndex;
    const Effects effects = session.ArrowsMouseDown(c.x, 62);
    EXPECT_TRUE(effects.messages.empty()) << c.x;
    EXPECT_TRUE(effects.design_ok) << c.x;
    EXPECT_EQ((S().CapStepIndex - before + 12) % 12, (c.step + 12) % 12) << c.x;
  }
}

TEST_F(SessionTest, TheTimerChoiceMakesTheArrowsSwitchTheTimerInARing) {
  TypicalRequest();
  session.ChooseStep(false);
  EXPECT_FALSE(session.CurrentView().step_c1);
  const int step = S().CapStepIndex;
  std::vector<int> kinds;
  for (int i = 0; i < 3; ++i) {
    session.ArrowsMouseDown(5, 62);
    kinds.push_back(S().TimerKind);
  }
  EXPECT_EQ(kinds, (std::vector<int>{2, 3, 0}));
  session.ArrowsMouseDown(50, 62);
  EXPECT_EQ(S().TimerKind, 3);
  EXPECT_EQ(S().CapStepIndex, step);
  session.ChooseStep(true);
  session.ArrowsMouseDown(5, 62);
  EXPECT_EQ(S().CapStepIndex, step + 1);
}

}  // namespace
}  // namespace t555::window

namespace t555::window {
namespace {

class ComponentValueTest : public SessionTest {
 protected:
  // Points at the component and clicks it: the dialog the session asks for.
  AdjustView Open(const Rect& hit) {
    Move(hit);
    const Point p = Centre(hit);
    EXPECT_EQ(session.ContentMouseDown(p.x, p.y).open, Dialog::ComponentValue);
    return session.ComponentValueView();
  }
};

TEST_F(ComponentValueTest, ATypedValueIsStoredAndTheFieldsRecomputedWhenTheDialogCloses) {
  TypicalRequest();
  const AdjustView view = Open(S().ResistorHitRects[1]);
  EXPECT_EQ(view.name, "R1");
  EXPECT_EQ(view.value_text, "7.214");
  EXPECT_EQ(view.unit, "K");
  EXPECT_TRUE(session.ComponentValueOk("6.8").messages.empty());
  EXPECT_EQ(S().R1, 6800.0);
  EXPECT_EQ(session.CurrentView().field1, "1000") << "not before the dialog closes";
  surfaces.vout.Clear();
  const Effects closed = session.ComponentValueClosed();
  EXPECT_TRUE(closed.repaint_content && closed.repaint_vout && closed.design_ok);
  const double f = 1.0 / (0.6931471805599453 * (6800.0 + 2 * S().R2) * 1e-7);
  EXPECT_NEAR(std::stod(session.CurrentView().field1), f, 1e-3);
  EXPECT_FALSE(surfaces.vout.TextStrings().empty());
}

TEST_F(ComponentValueTest, RefusalsGiveTheirMessageAndChangeNoComponent) {
  struct Case {
    const char* component;
    const char* typed;
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
      {"C1", "121",   "Maximum adjustment is +/- 20%."},
      {"C1", "83.33", "Maximum adjustment is +/- 20%."},
      {"R1", "8.7",   "Maximum adjustment is +/- 20%."},
      {"R2", "abc",   "Maximum adjustment is +/- 20%."},
  };
  // clang-format on
  TypicalRequest();
  for (const Case& c : cases) {
    const std::string name = c.component;
    const Rect hit = name == "C1" ? S().C1HitRect : S().ResistorHitRects[name == "R1" ? 1 : 2];
    EXPECT_EQ(Open(hit).name, name);
    const DesignState before = S();
    EXPECT_EQ(session.ComponentValueOk(c.typed).messages, std::vector<std::string>{c.message})
        << c.component << " := " << c.typed;
    session.ComponentValueClosed();
    EXPECT_EQ(S().C1, before.C1);
    EXPECT_EQ(S().R1, before.R1);
    EXPECT_EQ(S().R2, before.R2);
    EXPECT_EQ(session.CurrentView().field1, "1000.000");
  }
}

}  // namespace
}  // namespace t555::window

namespace t555::window {
namespace {

// A marker kept in memory, as a browser keeps it in its storage; `writable` false refuses it.
class MemoryMarker : public TermsMarker {
 public:
  bool Present() const override { return present; }
  MarkerKept Keep() override {
    if (!writable) return {false, "in the page's storage (quota exceeded)"};
    present = true;
    return {true, ""};
  }
  bool present = false;
  bool writable = true;
};

TEST_F(SessionTest, TheTermsAreAskedOnlyWhileTheMarkerIsMissing) {
  MemoryMarker marker;
  EXPECT_EQ(session.StartTerms(marker).open, Dialog::Terms);
  const Effects agreed = session.AnswerTerms(true, marker);
  EXPECT_TRUE(agreed.messages.empty());
  EXPECT_FALSE(agreed.close);
  EXPECT_TRUE(S().TermsAccepted);
  EXPECT_TRUE(marker.present);

  Session next(surfaces);
  const Effects second = next.StartTerms(marker);
  EXPECT_EQ(second.open, Dialog::None);
  EXPECT_TRUE(next.State().TermsAccepted);
}

TEST_F(SessionTest, DecliningClosesAndAMarkerThatCannotBeKeptIsReportedOnce) {
  MemoryMarker marker;
  const Effects declined = session.AnswerTerms(false, marker);
  EXPECT_TRUE(declined.close);
  EXPECT_FALSE(S().TermsAccepted);
  EXPECT_FALSE(marker.present);

  marker.writable = false;
  const Effects agreed = session.AnswerTerms(true, marker);
  EXPECT_FALSE(agreed.close);
  EXPECT_TRUE(S().TermsAccepted);
  EXPECT_EQ(
      agreed.messages,
      std::vector<std::string>{
          "Cannot write timer555-terms-accepted.txt in the page's storage (quota exceeded)."});
}

TEST(TermsText, ElevenLinesOneBelowTheOther) {
  RecordingCanvas canvas{403, 243};
  DrawTerms(canvas);
  const auto texts = canvas.Texts();
  ASSERT_EQ(texts.size(), 11u);
  for (std::size_t i = 1; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].from().y - texts[i - 1].from().y, RecordingCanvas::kTextHeight);
    EXPECT_EQ(texts[i].from().x, 403 / 20);
  }
}

}  // namespace
}  // namespace t555::window

namespace t555::window {
namespace {

struct KeyCase {
  const char* name;
  FieldKey key;
  std::string_view text;
  FieldKeyAction action;
};

using namespace std::string_view_literals;

// clang-format off
constexpr KeyCase kKeys[] = {
    {"digit",          FieldKey::Other, "7",      FieldKeyAction::Edit},
    {"point",          FieldKey::Other, ".",      FieldKeyAction::Edit},
    {"backspace code", FieldKey::Other, "\b",     FieldKeyAction::Edit},
    {"null code",      FieldKey::Other, "\0"sv,   FieldKeyAction::Edit},
    {"no text",        FieldKey::Other, "",       FieldKeyAction::Edit},
    {"minus",          FieldKey::Other, "-",      FieldKeyAction::Refuse},
    {"letter e",       FieldKey::Other, "e",      FieldKeyAction::Refuse},
    {"space",          FieldKey::Other, " ",      FieldKeyAction::Refuse},
    {"paste code",     FieldKey::Other, "\x16",   FieldKeyAction::Refuse},
    {"micro sign",     FieldKey::Other, "\xc2\xb5", FieldKeyAction::Refuse},
    {"digits and x",   FieldKey::Other, "1x",     FieldKeyAction::Refuse},
    {"enter",          FieldKey::Enter, "\r",     FieldKeyAction::FocusNext},
    {"delete",         FieldKey::Erase, "\x7f",   FieldKeyAction::Edit},
};
// clang-format on

TEST(NumEditKeys, OnlyDigitsThePointAndErasingTypeAndEnterMovesOn) {
  for (const KeyCase& c : kKeys) EXPECT_EQ(NumEditKey(c.key, c.text), c.action) << c.name;
}

}  // namespace
}  // namespace t555::window
