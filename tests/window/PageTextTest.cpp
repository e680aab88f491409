// The pages as text and as controls: each choice's press does what a click there does, the
// design's values and times follow Calculate and the arrows, and every page paints again as it
// was painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "draw/Pages.h"
#include "support/RecordingCanvas.h"
#include "support/RecordingSurfaces.h"
#include "window/PageText.h"
#include "window/Session.h"

namespace t555::window {
namespace {

using test::DrawCall;
using test::RecordingCanvas;
using test::RecordingSurfaces;

// Every operation with its places and texts, in order: two paints are the same when these are.
std::vector<std::string> Trace(const RecordingCanvas& canvas) {
  std::vector<std::string> trace;
  for (const DrawCall& call : canvas.Calls()) {
    std::string line = std::to_string(static_cast<int>(call.op)) + ":" + call.text;
    for (const Point& p : call.points)
      line += " " + std::to_string(p.x) + "," + std::to_string(p.y);
    line += " [" + std::to_string(call.rect.Left) + "," + std::to_string(call.rect.Top) + "," +
            std::to_string(call.rect.Right) + "," + std::to_string(call.rect.Bottom) + "]";
    trace.push_back(line);
  }
  return trace;
}

class PageTextTest : public ::testing::Test {
 protected:
  void SetUp() override { session.Create(); }

  PageText Describe() {
    const View view = session.CurrentView();
    return DescribePage(session.State(),
                        {session.Shown(), view.caption, 650, 308, surfaces.content.TextStrings(),
                         surfaces.vout.TextStrings()});
  }
  // The recording canvases keep every text; the page's canvases keep those still showing.
  Effects Press(const Choice& choice) {
    surfaces.content.Clear();
    session.ContentMouseMove(choice.press.x, choice.press.y);
    return session.ContentMouseDown(choice.press.x, choice.press.y);
  }
  Effects Bar(const std::string& word) {
    for (const Choice& choice : BarChoices(session.State(), 42)) {
      if (choice.name != word) continue;
      surfaces.content.Clear();
      return session.BarMouseDown(choice.press.x);
    }
    ADD_FAILURE() << "no " << word << " on the bar";
    return {};
  }
  void Calculate(int mode_choice, const char* first, const char* second) {
    Bar("Design");
    Press(Describe().choices.at(static_cast<std::size_t>(mode_choice)));
    session.FieldChanged(1, first);
    session.FieldChanged(2, second);
    surfaces.vout.Clear();
    session.CalculateClick();
  }

  RecordingSurfaces surfaces;
  Session session{surfaces};
};

TEST_F(PageTextTest, EachBarWordAndMenuChoiceOpensWhatAClickThereOpens) {
  const std::vector<std::string> words = {"Design", "Applications", "Data", "Quit", "Help"};
  std::vector<std::string> bar;
  for (const Choice& c : BarChoices(session.State(), 42)) bar.push_back(c.name);
  EXPECT_EQ(bar, words);
  EXPECT_TRUE(Bar("Quit").close);
  Bar("Help");
  EXPECT_EQ(session.Shown(), ShownPage::Help);
  EXPECT_EQ(Describe().heading, "Help");
  EXPECT_FALSE(Describe().lines.empty());

  for (int mode = 1; mode <= 4; ++mode) {
    Bar("Design");
    const PageText menu = Describe();
    ASSERT_EQ(menu.choices.size(), 4U);
    Press(menu.choices[static_cast<std::size_t>(mode - 1)]);
    EXPECT_EQ(session.Shown(), ShownPage::Design);
    EXPECT_EQ(session.State().DesignMode, mode);
    EXPECT_EQ(Describe().heading, session.CurrentView().caption);
  }
  for (int n = 1; n <= 14; ++n) {
    Bar("Applications");
    const PageText menu = Describe();
    ASSERT_EQ(menu.choices.size(), 14U);
    const Choice& choice = menu.choices[static_cast<std::size_t>(n - 1)];
    Press(choice);
    EXPECT_EQ(session.Shown(), ShownPage::Application);
    EXPECT_EQ(session.State().AppNumber, n);
    EXPECT_EQ(Describe().heading, choice.name);
  }
  Bar("Applications");
  Press(Describe().choices.at(0));
  EXPECT_EQ(Describe().lines.front(), "1.  Trigger pulse must be shorter than output pulse.");

  Bar("Data");
  Press(Describe().choices.at(0));
  EXPECT_EQ(session.Shown(), ShownPage::ComponentNotes);
  EXPECT_EQ(Describe().lines.front(), "Common Timer ICs");
  Bar("Data");
  Press(Describe().choices.at(1));
  EXPECT_EQ(session.Shown(), ShownPage::Specifications);
  const PageText specs = Describe();
  ASSERT_EQ(specs.table.size(), 12U);
  EXPECT_EQ(specs.table[0], (std::vector<std::string>{"Parameter", "Condition", "Bipolar 555",
                                                      "CMOS 555", "Unit"}));
  EXPECT_EQ(specs.table[1], (std::vector<std::string>{"Vcc", "", "4.5 - 18", "2 - 18", "V"}));
}

// The notes and help print their sentences over several short lines; as text each reads whole,
// while headings, list items, labels and what follows a colon keep lines of their own.
TEST_F(PageTextTest, SentencesWrappedOnThePageReadAsOneLine) {
  const auto has = [](const PageText& text, const std::string& line) {
    return std::find(text.lines.begin(), text.lines.end(), line) != text.lines.end();
  };
  Bar("Help");
  const PageText help = Describe();
  EXPECT_TRUE(has(help, "Design Mode"));
  EXPECT_TRUE(has(help, "[2] Click on calculate."));
  EXPECT_TRUE(has(help, "Questions, comments, bug reports:"));
  const auto item = std::find_if(help.lines.begin(), help.lines.end(),
                                 [](const std::string& l) { return l.starts_with("[4]"); });
  ASSERT_NE(item, help.lines.end());
  EXPECT_TRUE(
      item->starts_with("[4] To enter standard or measured component values, place "
                        "cursor over component (R1, R2, or C1)."))
      << *item;
  EXPECT_TRUE(item->ends_with("within +/- 20% range.")) << *item;

  Bar("Data");
  Press(Describe().choices.at(0));
  const PageText notes = Describe();
  EXPECT_TRUE(has(notes, "Resistors"));
  EXPECT_TRUE(has(notes,
                  "For the bipolar 555, the maximum value of the timing resistors (R1, "
                  "monostable; R1+R2, astable) should be less than Vcc/(7.5E-7) ohms."));
  EXPECT_TRUE(has(notes, "In general, R1 should be at least 5K ohm."));

  Bar("Applications");
  Press(Describe().choices.at(2));
  EXPECT_EQ(Describe().lines,
            (std::vector<std::string>{"Diode D1 prevents 0.6V negative pulse from reaching timer "
                                      "output pin 3."}));
  // A number that goes on a sentence's words, the line's trailing space dropped.
  Bar("Applications");
  Press(Describe().choices.at(11));
  EXPECT_TRUE(has(Describe(), "Limit load current to approximately 20ma."));
  // A circuit's labels stay apart, and its polarity marks are no text.
  Bar("Applications");
  Press(Describe().choices.at(9));
  EXPECT_EQ(Describe().lines,
            (std::vector<std::string>{"clock input", "modulation input",
                                      "One-shot is triggered with continuous pulse train (pin 2). "
                                      "Output pulse width varies inversely with modulating voltage "
                                      "(pin 5)."}));
  Bar("Applications");
  Press(Describe().choices.at(13));
  EXPECT_FALSE(has(Describe(), "+"));
  EXPECT_FALSE(Describe().lines.empty());
}

TEST_F(PageTextTest, TheDesignsValuesAndTimesFollowCalculateTheArrowsAndTheParts) {
  Bar("Design");
  Press(Describe().choices.at(0));
  EXPECT_TRUE(Describe().values.empty());
  EXPECT_TRUE(Describe().choices.empty());  // nothing to change before Calculate

  Calculate(0, "1000", "75");
  PageText design = Describe();
  EXPECT_EQ(design.values,
            "Schematic: Timer 555, R1 7.214K, R2 3.607K, C1 100nF. Vout: tH = 750.0us, "
            "tL = 250.0us.");
  ASSERT_EQ(design.choices.size(), 3U);

  // A step of C1 up: the next standard value, new resistors.
  surfaces.vout.Clear();
  session.ArrowsMouseDown(ArrowPressX(true, 61), 61);
  EXPECT_NE(Describe().values.find("C1 120nF"), std::string::npos) << Describe().values;
  session.ArrowsMouseDown(ArrowPressX(false, 61), 61);
  EXPECT_NE(Describe().values.find("C1 100nF"), std::string::npos) << Describe().values;

  // Each part opens the value dialog on itself.
  for (const Choice& part : Describe().choices) {
    const Effects pressed = Press(part);
    EXPECT_EQ(pressed.open, Dialog::ComponentValue) << part.name;
    EXPECT_EQ(part.name.substr(0, 2), session.ComponentValueView().name);
  }

  // The one-shot has no R2.
  Calculate(3, "0.001", "");
  design = Describe();
  EXPECT_EQ(design.values.find("R2"), std::string::npos) << design.values;
  EXPECT_EQ(design.choices.size(), 2U);
}

TEST_F(PageTextTest, EveryPagePaintsAgainAsItWasPainted) {
  const auto again = [this](const char* what) {
    const std::vector<std::string> bar = Trace(surfaces.bar);
    const std::vector<std::string> content = Trace(surfaces.content);
    const std::vector<std::string> vout = Trace(surfaces.vout);
    surfaces.bar.Clear();
    surfaces.content.Clear();
    surfaces.vout.Clear();
    const Effects effects = session.RepaintAll();
    EXPECT_TRUE(effects.messages.empty()) << what;
    EXPECT_EQ(Trace(surfaces.content), content) << what;
    EXPECT_EQ(Trace(surfaces.bar), bar) << what;
    if (effects.repaint_vout) {
      EXPECT_EQ(Trace(surfaces.vout), vout) << what;
    }
  };
  const auto fresh = [this] {
    surfaces.bar.Clear();
    surfaces.content.Clear();
    surfaces.vout.Clear();
  };
  fresh();
  session.Create();
  again("title");
  for (const char* word : {"Design", "Applications", "Data", "Help"}) {
    fresh();
    Bar(word);
    DrawNavigationBar(surfaces.bar, session.State());
    again(word);
  }
  Bar("Applications");
  fresh();
  Press(Describe().choices.at(11));
  DrawNavigationBar(surfaces.bar, session.State());
  again("application 12");
  for (std::size_t data = 0; data < 2; ++data) {
    Bar("Data");
    fresh();
    Press(Describe().choices.at(data));
    DrawNavigationBar(surfaces.bar, session.State());
    again("a data page");
  }
  Bar("Design");
  fresh();
  Press(Describe().choices.at(0));
  DrawNavigationBar(surfaces.bar, session.State());
  again("a design before Calculate");
  Calculate(0, "1000", "75");
  fresh();
  session.ArrowsMouseDown(ArrowPressX(true, 61), 61);
  DrawNavigationBar(surfaces.bar, session.State());
  again("a design after Calculate and a step");
  EXPECT_NE(Describe().values.find("C1 120nF"), std::string::npos);
}

}  // namespace
}  // namespace t555::window
