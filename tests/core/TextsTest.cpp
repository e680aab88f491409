/*
 * Checks the program's fixed display texts by their place in each list. The lists are flat, so a
 * line's index decides its role, and one line added or lost would shift those behind it. The tests
 * therefore check the number of lines first and then compare chosen lines character by character.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/Settings.h"
#include "data/Texts.h"

namespace t555 {
namespace {

TEST(TextsTest, EveryHolderHasItsNumberOfLines) {
  struct Case {
    const char* name;
    const TextLines& lines;
    std::size_t count;
  };
  // clang-format off
  const Case cases[] = {
      {"SHDesign",    SHDesign(),    12},
      {"SHApps",      SHApps(),      14},
      {"SHHelp",      SHHelp(),      13},
      {"SHSpecs",     SHSpecs(),     55},
      {"SHComponent", SHComponent(), 14},
      {"SHLegal",     SHLegal(),     11},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(c.lines.size(), c.count) << c.name;
}

// The checked places fit four groups of three lines: title at 3m, subtitle at 3m + 1, pattern at
// 3m + 2. For m = 3 these are 9, 10 and 11, so "Monostable" goes with "88".
TEST(TextsTest, DesignMenuHoldsTitleSubtitleAndPatternPerMode) {
  const TextLines& lines = SHDesign();
  // ASSERT ends the test on a wrong count, so the indexes below stay within the list; EXPECT would
  // carry on.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "Astable");
  EXPECT_EQ(lines[1], "(Duty cycle > 50%)");
  EXPECT_EQ(lines[5], "4444");
  EXPECT_EQ(lines[7], "(Duty cycle < 50%)");
  EXPECT_EQ(lines[9], "Monostable");
  EXPECT_EQ(lines[11], "88");
}

TEST(TextsTest, ApplicationTitlesFollowTheApplicationNumbers) {
  const TextLines& titles = SHApps();
  ASSERT_EQ(titles.size(), 14u);
  EXPECT_EQ(titles[0], "Triggering in monostable mode");
  EXPECT_EQ(titles[5], "Sequential (cascaded) timer");
  EXPECT_EQ(titles[8], "Voltage-controlled oscillator");
  EXPECT_EQ(titles[13], "DC voltage doubler");
}

// Blanks at both ends of a line are part of the comparison, so trimming these texts in an editor
// makes the test fail.
TEST(TextsTest, HelpKeepsTheIndentAndTrailingBlanksOfItsLines) {
  const TextLines& help = SHHelp();
  ASSERT_EQ(help.size(), 13u);
  EXPECT_EQ(help[0], "Design Mode");
  EXPECT_EQ(help[1], "");
  EXPECT_EQ(help[3], "[2] Click on calculate.");
  EXPECT_EQ(help[6], "     cursor over component (R1, R2, or C1). The cursor design   ");
  EXPECT_EQ(help[7], "     will change. Click on component, and enter new value. Note ");
  EXPECT_EQ(help[8], "     that now the frequency (or delay) and duty cycle will be ");
  EXPECT_EQ(help[9], "     recalculated. Values can be adjusted within +/- 20% range.");
  EXPECT_EQ(help[10], "");
  // The last two lines are compared with the settings constants, so the help text has to follow
  // when those change.
  EXPECT_EQ(help[11], kContactHeading);
  EXPECT_EQ(help[12], std::string("     ") + kSupportEmail);
}

TEST(TextsTest, SpecificationCellsRunRowByRowInFiveColumns) {
  const TextLines& cells = SHSpecs();
  ASSERT_EQ(cells.size(), 55u);
  // Rows and columns count from 1, and the index is not checked here. Row 2, column 3 is cell 7;
  // row 11, column 5 is cell 54, the last of the 55.
  const auto cell = [&cells](int row, int column) { return cells[(row - 1) * 5 + column - 1]; };
  struct Case {
    int row;
    // Empty where a row continues the parameter above it: row 3 is the supply current at 10V.
    const char* parameter;
    const char* condition;
    const char* bipolar;
    const char* cmos;
    const char* unit;
  };
  // clang-format off
  const Case cases[] = {
      {1,  "Vcc",                "",        "4.5 - 18", "2 - 18", "V"},
      // The supply currents are milliamperes, as the output currents are.
      {2,  "Supply current",     "5V",      "3",        "0.17",   "ma"},
      {3,  "",                   "10V",     "10",       "0.36",   "ma"},
      {4,  "Output current",     "Isink",   "200",      "100",    "ma"},
      {5,  "",                   "Isource", "200",      "10",     "ma"},
      {6,  "Threshhold current", "",        "100",      "0.01",   "na"},
      {11, "fmax",               "",        "0.5",      "2",      "MHz"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(cell(c.row, 1), c.parameter) << "row " << c.row;
    EXPECT_EQ(cell(c.row, 2), c.condition) << "row " << c.row;
    EXPECT_EQ(cell(c.row, 3), c.bipolar) << "row " << c.row;
    EXPECT_EQ(cell(c.row, 4), c.cmos) << "row " << c.row;
    EXPECT_EQ(cell(c.row, 5), c.unit) << "row " << c.row;
  }
}

TEST(TextsTest, ComponentNotesHaveTheirHeadingsAndBlankRowsInPlace) {
  const TextLines& notes = SHComponent();
  ASSERT_EQ(notes.size(), 14u);
  EXPECT_EQ(notes[0], "Common Timer ICs");
  EXPECT_EQ(notes[1], "Bipolar: LM55x, NE55x      CMOS: 755x, TLC55x");
  EXPECT_EQ(notes[2], "");
  EXPECT_EQ(notes[3], "Resistors");
  EXPECT_EQ(notes[8], "In general, R1 should be at least 5K ohm.");
  EXPECT_EQ(notes[9], "");
  EXPECT_EQ(notes[10], "Capacitors");
  EXPECT_EQ(notes[13], "parasitics, which typically are in the 5 - 20 pF range.");
}

TEST(TextsTest, TermsAreTwoNumberedParagraphsOfShortLines) {
  const TextLines& terms = SHLegal();
  ASSERT_EQ(terms.size(), 11u);
  // Searching backwards from position 0 can match only at the start of the line, so this tests for
  // a prefix.
  EXPECT_EQ(terms[0].rfind("1. ", 0), 0u);
  EXPECT_EQ(terms[6], "");
  EXPECT_EQ(terms[7].rfind("2. ", 0), 0u);
  bool names_web_site = false;
  for (const std::string& line : terms) {
    EXPECT_LE(line.size(), 45u) << line;
    // The search goes line by line, so the address must stand unbroken in one line; split across
    // two it would not be found.
    names_web_site = names_web_site || line.find(kWebAddress) != std::string::npos;
  }
  EXPECT_TRUE(names_web_site);
}

}  // namespace
}  // namespace t555
