// Design links: the format read back as written, what a hostile or broken link gives, and the
// designs a user reaches set up again from their links by a fresh session.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/RecordingCanvas.h"
#include "support/RecordingSurfaces.h"
#include "window/DesignLink.h"
#include "window/Session.h"

namespace t555::window {
namespace {

using test::RecordingCanvas;
using test::RecordingSurfaces;

// clang-format off
const DesignLink kRoundTrips[] = {
    {},
    {1, "", "", std::nullopt, 0, {}, {}, {}, false, {}},
    {3, "1000", "25", LinkCapStep{0, 9}, 0, {}, {}, {}, false, {}},
    {1, "12.5", "60.0", LinkCapStep{11, -3}, 2, 1.1e-7, 6800.0, 3606.7436, true, {}},
    {4, "0.25", "", LinkCapStep{4, 6}, 3, {}, 8.2e5, {}, false, LinkSimulation{sim::TimerModel::Cmos, 4.5}},
    {2, "1e3", "50", LinkCapStep{7, 12}, 0, {}, {}, {}, false, LinkSimulation{sim::TimerModel::Ideal, 0.0}},
    // Pasted field texts: blanks, '&', '=', '#', '%' and the rest of printable ASCII.
    {1, " 1&2=3#4%", "~!\"'<>", std::nullopt, 0, {}, {}, {}, false, {}},
};
// clang-format on

TEST(DesignLinkFormat, AnEncodedLinkDecodesToTheSameDesign) {
  for (const DesignLink& link : kRoundTrips) {
    const std::string text = EncodeDesignLink(link);
    EXPECT_LE(text.size(), kMaxLinkLength);
    EXPECT_EQ(text.find_first_of("# \"<>"), std::string::npos) << text;
    const DecodedLink decoded = DecodeDesignLink("https://example.org/555/index.html#" + text);
    ASSERT_TRUE(decoded.ok()) << text << ": " << decoded.error;
    EXPECT_EQ(decoded.link, link) << text;
    EXPECT_EQ(DecodeDesignLink(text).link, link) << text;
  }
  EXPECT_EQ(EncodeDesignLink(kRoundTrips[3]),
            "v=1&mode=1&f1=12.5&f2=60.0&step=11,-3&timer=556a&c1=1.1e-07&r1=6800&r2=3606.7436&"
            "snapshot=1");
}

struct Refusal {
  std::string text;
  std::string message;
};

const std::string kNotDesign = "This link does not hold a design of this page.";
const std::string kIncomplete = "This link's design is incomplete.";

// clang-format off
const Refusal kRefusals[] = {
    {std::string(600, 'a'),                         "This link is too long to hold a design."},
    {"#v=1&mode=1&f1=" + std::string(500, '1'),    "This link is too long to hold a design."},
    {"#mode=1&v=1",                                 kNotDesign},
    {"#v=1.0&mode=1",                               kNotDesign},
    {"#v=2&mode=1",                                 "This link was made by a newer version of the page."},
    {"#v=1&mode=1&mode=2",                          kNotDesign},
    {"#v=1&mode=1&colour=red",                      kNotDesign},
    {"#v=1&mode=1&f1",                              kNotDesign},
    {"#v=1&mode=1&",                                kNotDesign},
    {"#v=1",                                        kIncomplete},
    {"#v=1&mode=0",                                 "This link's design mode is not valid."},
    {"#v=1&mode=+1",                                "This link's design mode is not valid."},
    {"#v=1&mode=1&f1=" + std::string(65, '1'),      "This link's first field is not valid."},
    {"#v=1&mode=1&f1=%00",                          "This link's first field is not valid."},
    {"#v=1&mode=1&f2=%C3%A9",                       "This link's duty-cycle field is not valid."},
    {"#v=1&mode=1&f1=%4",                           "This link's first field is not valid."},
    {"#v=1&mode=1&f1=%zz1",                         "This link's first field is not valid."},
    {"#v=1&mode=1&step=12,9",                       "This link's capacitor step is not valid."},
    {"#v=1&mode=1&step=0,100",                      "This link's capacitor step is not valid."},
    {"#v=1&mode=1&step=0;9",                        "This link's capacitor step is not valid."},
    {"#v=1&mode=1&step=0,99999999999",              "This link's capacitor step is not valid."},
    {"#v=1&mode=1&timer=557",                       "This link's timer is not valid."},
    {"#v=1&mode=1&step=0,9&r1=inf",                 "This link's R1 is not valid."},
    {"#v=1&mode=1&step=0,9&r1=nan",                 "This link's R1 is not valid."},
    {"#v=1&mode=1&step=0,9&r1=1e400",               "This link's R1 is not valid."},
    {"#v=1&mode=1&step=0,9&r2=1e31",                "This link's R2 is not valid."},
    {"#v=1&mode=1&step=0,9&r2=-5",                  "This link's R2 is not valid."},
    {"#v=1&mode=1&step=0,9&c1=0",                   "This link's C1 is not valid."},
    {"#v=1&mode=1&step=0,9&c1=1e-7x",               "This link's C1 is not valid."},
    {"#v=1&mode=1&step=0,9&model=ttl",              "This link's timer model is not valid."},
    {"#v=1&mode=1&step=0,9&vcc=40.5",               "This link's supply is not valid."},
    {"#v=1&mode=1&step=0,9&vcc=NaN",                "This link's supply is not valid."},
    {"#v=1&mode=1&r1=6800",                         kIncomplete},
    {"#v=1&mode=1&step=0,9&snapshot=1",             kIncomplete},
    {"#v=1&mode=1&step=0,9&r1=6800&snapshot=yes",   "This link's snapshot is not valid."},
    {"#v=1&mode=1&model=cmos",                      kIncomplete},
    {"#v=1&step=0,9",                               kIncomplete},
    {"#v=1&mode=4&step=0,5&r2=1000",                "This link's R2 is not valid."},
};
// clang-format on

TEST(DesignLinkFormat, ABrokenOrHostileLinkIsRefusedInOneSentence) {
  for (const Refusal& c : kRefusals) {
    const DecodedLink decoded = DecodeDesignLink(c.text);
    EXPECT_EQ(decoded.error, c.message) << c.text.substr(0, 80);
    EXPECT_EQ(decoded.link, DesignLink{}) << c.text.substr(0, 80);
  }
}

// A session on its window's canvases, driven as a user drives it.
struct User {
  User() { session.Create(); }

  void Design(int mode, const std::string& first, const std::string& second = "") {
    const Rect& design = session.State().NavDesignRect;
    session.BarMouseDown((design.Left + design.Right) / 2);
    session.ContentMouseDown(mode % 2 == 0 ? 500 : 100, mode >= 3 ? 250 : 50);
    session.FieldChanged(1, first);
    if (mode == 1 || mode == 3) session.FieldChanged(2, second);
    session.CalculateClick();
  }
  void Arrow(bool c1, bool up) {
    session.ChooseStep(c1);
    session.ArrowsMouseDown(up ? 10 : 60, 68);
  }
  // The value dialog on the component under `hit`: OK with `typed`, or Cancel when it is empty.
  void ValueDialog(const Rect& hit, const std::string& typed) {
    const int x = (hit.Left + hit.Right) / 2;
    const int y = (hit.Top + hit.Bottom) / 2;
    session.ContentMouseMove(x, y);
    ASSERT_EQ(session.ContentMouseDown(x, y).open, Dialog::ComponentValue);
    if (!typed.empty()) {
      EXPECT_EQ(session.ComponentValueOk(typed).messages.size(), 0u);
    }
    session.ComponentValueClosed();
  }
  void R1(const std::string& typed) { ValueDialog(session.State().ResistorHitRects[1], typed); }
  void R2(const std::string& typed) { ValueDialog(session.State().ResistorHitRects[2], typed); }
  void C1(const std::string& typed) { ValueDialog(session.State().C1HitRect, typed); }

  RecordingSurfaces surfaces;
  Session session{surfaces};
};

struct History {
  std::string name;
  std::function<void(User&)> steps;
};

// clang-format off
const std::vector<History> kHistories = {
    {"the typical request",         [](User& u) { u.Design(1, "1000", "75"); }},
    {"a design page not calculated", [](User& u) { u.Design(3, "12.5"); }},
    {"a refused calculation",       [](User& u) { u.Design(1, "5000000", "75"); }},
    {"C1 stepped both ways",        [](User& u) { u.Design(3, "1000", "25"); u.Arrow(true, true);
                                                  u.Arrow(true, true); u.Arrow(true, false);
                                                  u.Arrow(true, false); u.Arrow(true, false); }},
    {"C1 stepped past its search",  [](User& u) { u.Design(1, "1000", "75");
                                                  for (int i = 0; i < 14; ++i) u.Arrow(true, true); }},
    {"the timers stepped",          [](User& u) { u.Design(2, "440"); u.Arrow(false, true);
                                                  u.Arrow(false, true); }},
    {"values through the dialog",   [](User& u) { u.Design(1, "1000", "75"); u.R1("6.8");
                                                  u.R2("3.3"); u.C1("110"); }},
    {"a dialog cancelled",          [](User& u) { u.Design(3, "2000.50", "30.0"); u.R2(""); }},
    {"a one-shot's R1 typed",       [](User& u) { u.Design(4, "0.5"); u.Arrow(true, false);
                                                  u.R1("56"); u.Arrow(false, false); }},
    {"a snapshot after values",     [](User& u) { u.Design(1, "1000", "75"); u.C1("110");
                                                  u.Arrow(false, true); }},
    {"values after a timer step",   [](User& u) { u.Design(1, "1000", "75"); u.R1("6.8");
                                                  u.Arrow(false, true); u.R1("6.2"); }},
    {"a design after a design",     [](User& u) { u.Design(1, "1000", "75"); u.Arrow(false, true);
                                                  u.Arrow(true, true); u.Design(3, "50", "10"); }},
};
// clang-format on

// What the window shows of a design, and what the value dialog and a later step refer to.
void ExpectSameDesign(const Session& a, const Session& b, const std::string& name) {
  const DesignState& s = a.State();
  const DesignState& t = b.State();
  EXPECT_EQ(a.CurrentView().caption, b.CurrentView().caption) << name;
  EXPECT_EQ(a.CurrentView().panel.visible, b.CurrentView().panel.visible) << name;
  EXPECT_EQ(s.DesignShown, t.DesignShown) << name;
  EXPECT_EQ(s.DesignCalculated, t.DesignCalculated) << name;
  EXPECT_EQ(s.DesignMode, t.DesignMode) << name;
  EXPECT_EQ(s.InputText1, t.InputText1) << name;
  EXPECT_EQ(s.InputText2, t.InputText2) << name;
  EXPECT_EQ(s.TimerKind, t.TimerKind) << name;
  if (!s.DesignCalculated) return;
  EXPECT_EQ(s.C1, t.C1) << name;
  EXPECT_EQ(s.R1, t.R1) << name;
  EXPECT_EQ(s.R2, t.R2) << name;
  EXPECT_EQ(s.HighTime, t.HighTime) << name;
  EXPECT_EQ(s.LowTime, t.LowTime) << name;
  EXPECT_EQ(s.CapStepIndex, t.CapStepIndex) << name;
  EXPECT_EQ(s.CapDecade, t.CapDecade) << name;
  EXPECT_EQ(s.FreqDecimals, t.FreqDecimals) << name;
  EXPECT_EQ(s.DutyDecimals, t.DutyDecimals) << name;
}

TEST(DesignLinkSession, AFreshSessionSetsUpTheDesignItsLinkCarries) {
  for (const History& history : kHistories) {
    User user;
    history.steps(user);
    const std::string text = EncodeDesignLink(user.session.CurrentLink());
    User reader;
    const Effects opened = reader.session.OpenLink("#" + text);
    EXPECT_TRUE(opened.repaint_content) << history.name;
    EXPECT_TRUE(opened.design_changed) << history.name;
    ExpectSameDesign(user.session, reader.session, history.name);
    EXPECT_EQ(EncodeDesignLink(reader.session.CurrentLink()), text) << history.name;
  }
}

TEST(DesignLinkSession, TheLinkFollowsTheDesignAndLeavesWithIt) {
  User user;
  EXPECT_EQ(EncodeDesignLink(user.session.CurrentLink()), "");
  user.Design(1, "1000", "75");
  EXPECT_EQ(EncodeDesignLink(user.session.CurrentLink()),
            "v=1&mode=1&f1=1000&f2=75&step=0,9&timer=555");
  user.R1("6.8");
  EXPECT_EQ(EncodeDesignLink(user.session.CurrentLink(LinkSimulation{})),
            "v=1&mode=1&f1=1000&f2=75&step=0,9&timer=555&c1=1e-07&r1=6800&r2=3606.737602222409&"
            "model=bipolar&vcc=9");
  // Fields typed after the calculation are not the design's until it is calculated again.
  user.session.FieldChanged(1, "2000");
  EXPECT_EQ(user.session.CurrentLink().field1, "1000");
  user.session.BarMouseDown(
      (user.session.State().NavHelpRect.Left + user.session.State().NavHelpRect.Right) / 2);
  EXPECT_EQ(EncodeDesignLink(user.session.CurrentLink()), "");
}

TEST(DesignLinkSession, ABadLinkSaysWhyAndOpensTheTitlePage) {
  User user;
  user.Design(1, "1000", "75");
  const Effects effects = user.session.OpenLink("#v=1&mode=1&step=0,9&r1=inf");
  EXPECT_EQ(effects.messages, std::vector<std::string>{"This link's R1 is not valid."});
  EXPECT_TRUE(effects.repaint_content);
  EXPECT_FALSE(user.session.State().DesignShown);
  EXPECT_EQ(user.session.State().CurrentPage, PageNone);
  EXPECT_FALSE(user.session.CurrentView().panel.visible);
  EXPECT_EQ(user.session.CurrentView().caption, "Version 1.3");
  EXPECT_EQ(EncodeDesignLink(user.session.CurrentLink()), "");
  // The empty link is the title page's, without a word.
  user.Design(1, "1000", "75");
  EXPECT_TRUE(user.session.OpenLink("").messages.empty());
  EXPECT_FALSE(user.session.State().DesignShown);
  user.Design(1, "1000", "75");
  EXPECT_TRUE(user.session.OpenLink("https://example.org/timer555/index.html").messages.empty());
  EXPECT_FALSE(user.session.State().DesignShown);
}

TEST(DesignLinkSession, ALinkWhoseDesignIsRefusedGivesTheWindowsMessages) {
  // Read as a link, set up as typed: the window's own checks give their messages.
  struct Case {
    std::string link;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"#v=1&mode=1&f1=0&f2=75&step=0,9", {"Frequency not realistic."}},
      {"#v=1&mode=1&f1=1000&f2=75&step=0,9&r1=100", {"Maximum adjustment is +/- 20%."}},
  };
  for (const Case& c : cases) {
    User user;
    EXPECT_EQ(user.session.OpenLink(c.link).messages, c.messages) << c.link;
    EXPECT_TRUE(user.session.State().DesignShown) << c.link;
  }
}

}  // namespace
}  // namespace t555::window
