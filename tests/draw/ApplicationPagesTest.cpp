/*
 * Paints application pages on a recording canvas and compares the recorded calls with expected
 * positions, fonts, colours and text. A test calls Show, which empties the canvas and the error
 * list and then paints one page, so what it reads afterwards belongs to that page alone. The
 * design state is not reset between calls: component values stay until a page or the test changes
 * them. Because the content area has a fixed size, expected points can be written as plain pixel
 * numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ApplicationPageFixture.h"
#include "core/Engineering.h"
#include "data/Circuits.h"
#include "data/Texts.h"
#include "draw/Pages.h"
#include "support/RecordingCanvas.h"

namespace t555 {
namespace {

using test::DrawCall;
using test::Op;
using test::RecordingCanvas;

// Needed for text placed by its right edge or centre: "clock input" has 11 characters, so starting
// at 180 - 11 * kCharWidth makes it end at x 180.
constexpr int kCharWidth = RecordingCanvas::kCharWidth;

// A 700 x 330 content area: GridX = GridY = 10, note lines 16 px apart.
class ApplicationPage : public test::ApplicationPageFixture {
 protected:
  ApplicationPage() : ApplicationPageFixture(700, 330) {}

  // A missing text is recorded as a failure, and the static empty call is returned so that the
  // caller's field checks still have an object to read. Use the reference before the next Show,
  // which clears the canvas.
  const DrawCall& TextAt(const std::string& text) {
    const DrawCall* call = content.FindText(text);
    EXPECT_NE(call, nullptr) << text;
    static const DrawCall kMissing;
    return call ? *call : kMissing;
  }
  // Compares whole strings, so "1K" is not counted inside "10K".
  int Count(const std::string& text) const {
    const auto texts = content.TextStrings();
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
  }
};

TEST_F(ApplicationPage, EveryApplicationDrawsItsTitleAndItsCircuit) {
  for (int n = 1; n <= 14; ++n) {
    Show(n);
    EXPECT_TRUE(errors.empty()) << n << ": " << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(draw.GridX, 10) << n;
    EXPECT_EQ(draw.GridY, 10) << n;
    EXPECT_EQ(state.SHBuffer, ApplicationScript(n)) << n;
    EXPECT_EQ(state.DesignRect, (Rect{0, 0, 700, 330})) << n;

    // The background fill has to come first and cover the whole area, since a later fill would
    // paint over what was already drawn.
    const DrawCall& first = content.Calls().front();
    EXPECT_EQ(first.op, Op::FillRect) << n;
    EXPECT_EQ(first.rect, (Rect{0, 0, 700, 330})) << n;

    // Applications are numbered from 1, the title list from 0.
    const DrawCall& title = TextAt(SHApps()[static_cast<std::size_t>(n - 1)]);
    EXPECT_EQ(title.from(), (Point{20, 10})) << n;
    // At 96 dots per inch, 13 points are 13 * 96 / 72 = 17.33 pixels, rounded to 17.
    EXPECT_EQ(title.font.height, -17) << n;  // 13 points
    EXPECT_EQ(title.font.style, kStyleUnderline) << n;
    EXPECT_EQ(title.font.color, kBlack) << n;
    EXPECT_EQ(title.font.name, "Comic Sans MS") << n;
  }
}

// The point is the text's top left corner in pixels. Column entries are written as top plus slot
// times 16, slots counted from 0: 60 + 8 * 16 puts "T1: 2N3906" at y 188.
struct NoteCase {
  int app;
  const char* text;
  Point at;
};

// Note columns step by the text height of "Ably" (16 here); skipped slots leave their line empty.
// clang-format off
const NoteCase kNotes[] = {
    {1,  "1.  Trigger pulse must be shorter than output pulse.",  {50, 290}},
    {1,  "2,3. AC coupling removes this restriction.",            {50, 306}},
    {2,  "T1: 2N3906",                                            {490, 60 + 8 * 16}},
    {4,  "output pulse frequency.",                               {390, 80 + 6 * 16}},
    {5,  "Monostable sets",                                       {590, 60 + 3 * 16}},
    {7,  "Can cascade counter/dividers; 4020 can be configuered to divide by 4 to 14.", {20, 320}},
    {8,  "Audio transformer",                                     {130, 70}},
    {8,  "C1: 0.1uF - 4.7uF",                                     {480, 86}},
    {10, "clock input",                                           {180 - 11 * kCharWidth, 205}},
    {10, "modulation input",                                      {180 - 16 * kCharWidth, 245}},
    {11, "J-K Flip-Flop example:",                                {520, 220}},
    {11, "74LS73A",                                               {540, 236}},
    {12, "to approximately ",                                     {520, 76}},
    {12, "D1,D2: 1N4001",                                         {520, 60 + 4 * 16}},
    {14, "Ex: T1 = 2N2222A; T2 = 2N2907A; R1 = 100; C3,C4 = 10uF; D1,D2 = 1N4001", {30, 320}},
};
// clang-format on

TEST_F(ApplicationPage, NotesSitOnTheGridInTheNotesFont) {
  // The page is painted again for each case, so a note left from another application cannot
  // satisfy the check.
  for (const NoteCase& c : kNotes) {
    Show(c.app);
    const DrawCall& note = TextAt(c.text);
    EXPECT_EQ(note.from(), c.at) << c.app << ": " << c.text;
    EXPECT_EQ(note.font.height, -13) << c.text;  // 10 points
    EXPECT_EQ(note.font.style, kStyleNone) << c.text;
    EXPECT_EQ(note.font.name, "Comic Sans MS") << c.text;
  }
}

TEST_F(ApplicationPage, NumberedCirclesAndPolarityMarks) {
  Show(1);
  // Radius (14 x 10) div 8 = 17 around (10, 6), (35, 6) and (60, 6); black outline on white.
  const auto circles = content.Of(Op::Ellipse);
  // Guards the indexing below. More ellipses may follow, but the numbered circles must be the
  // first three.
  ASSERT_GE(circles.size(), 3u);
  const int centres[] = {100, 350, 600};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(circles[k].from(), (Point{centres[k] - 17, 43})) << k;
    EXPECT_EQ(circles[k].to(), (Point{centres[k] + 17, 77})) << k;
    EXPECT_EQ(circles[k].pen, kBlack) << k;
    EXPECT_EQ(circles[k].brush, kWhite) << k;
    const DrawCall& digit = TextAt(std::to_string(k + 1));
    // The digit is centred on the circle: half a character to the left and half the 16-pixel text
    // height above y 60.
    EXPECT_EQ(digit.from(), (Point{centres[k] - kCharWidth / 2, 60 - 8})) << k;
  }

  Show(14);
  std::vector<Point> marks;
  for (const DrawCall& t : content.Texts()) {
    if (t.text == "+") marks.push_back(t.from());
  }
  // Comparing whole vectors also fixes the number of marks and their drawing order.
  EXPECT_EQ(marks, (std::vector<Point>{{520, 100}, {580, 150}}));
}

TEST_F(ApplicationPage, CmosNoteIsGreenAndTheTitleAfterItBlack) {
  Show(13);
  std::vector<DrawCall> stars;
  for (const DrawCall& t : content.Texts()) {
    if (t.text == "*") stars.push_back(t);
  }
  ASSERT_EQ(stars.size(), 2u);
  EXPECT_EQ(stars[0].from(), (Point{320, 280}));
  EXPECT_EQ(stars[1].from(), (Point{350, 310}));
  for (const DrawCall& star : stars) {
    EXPECT_EQ(star.font.color, kGreen);
    // Twice the 13-pixel height of the note beside it.
    EXPECT_EQ(star.font.height, -26);  // doubled
  }
  const DrawCall& note = TextAt("for CMOS timer, connect to Vcc.");
  EXPECT_EQ(note.from(), (Point{370, 315}));
  EXPECT_EQ(note.font.color, kGreen);
  EXPECT_EQ(note.font.height, -13);
  // Fails if the green set for the note carries over to the title.
  EXPECT_EQ(TextAt("DC to DC converter").font.color, kBlack);
}

TEST_F(ApplicationPage, ExampleValuesAreStoredAndPrintedOnlyByTheirApplications) {
  Show(1);
  EXPECT_EQ(state.R1, 10000.0);
  EXPECT_EQ(state.R2, 10000.0);
  EXPECT_EQ(state.C1, 1e-9);
  // R1 and R2 are both 10K, so the text must appear at least twice.
  EXPECT_GE(Count("10K"), 2);
  EXPECT_GE(Count("1nF"), 1);

  Show(12);
  EXPECT_EQ(state.R1, 1000.0);
  EXPECT_EQ(state.R2, 10000.0);
  EXPECT_EQ(state.C1, 1.5e-9);
  EXPECT_EQ(state.C2, 1e-8);
  EXPECT_EQ(state.C3, 1e-4);
  EXPECT_EQ(state.C4, 1e-4);
  for (const char* value : {"1K", "10K", "1.5nF", "10nF"}) EXPECT_EQ(Count(value), 1) << value;
  // C3 and C4 share this value, so one label is expected for each.
  EXPECT_EQ(Count("100uF"), 2);

  // The others leave the components alone and print none of them.
  const std::string r_text = FormatResistance(4700.0);
  // 4.7K and 4.7nF differ from the example values of applications 1 and 12, so a page that stored
  // its own examples would be noticed. Formatting them with the program's functions gives the text
  // a page would print.
  const std::string c_text = FormatCapacitance(4.7e-9);
  for (const int n : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14}) {
    // Set again before each page, so a change made by one application cannot affect the check of
    // the next.
    state.R1 = state.R2 = 4700.0;
    state.C1 = state.C2 = state.C3 = state.C4 = 4.7e-9;
    Show(n);
    EXPECT_EQ(state.R1, 4700.0) << n;
    EXPECT_EQ(state.C1, 4.7e-9) << n;
    EXPECT_EQ(state.C4, 4.7e-9) << n;
    EXPECT_EQ(Count(r_text), 0) << n;
    EXPECT_EQ(Count(c_text), 0) << n;
  }
}

TEST_F(ApplicationPage, NumberOutsideTheListIsReportedAndNothingIsDrawn) {
  // The numbers just outside 1 to 14 on either side, and a negative one.
  for (const int n : {0, 15, -1}) {
    Show(n);
    EXPECT_EQ(errors.size(), 1u) << n;
    EXPECT_TRUE(content.Texts().empty()) << n;
    // The fixture is new for each test and no valid page is shown here, so this checks that a bad
    // number loads no script, not that it clears one loaded earlier.
    EXPECT_TRUE(state.SHBuffer.empty()) << n;
  }
}

}  // namespace
}  // namespace t555
