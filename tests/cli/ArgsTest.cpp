#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/Args.h"
#include "report/ArgValues.h"
#include "support/CaseName.h"

namespace t555::cli {
namespace {

ParseOutcome Parse(std::vector<std::string> args) {
  return ParseArgs(args);
}

TEST(ArgsTest, ReadsADesignWithEveryOptionInBothSpellings) {
  const ParseOutcome p =
      Parse({"design", "--mode", "astable-above-50", "--frequency=1000", "--duty", "75", "--c1",
             "4.7u", "--set", "R1=6.8", "--set", "c1=", "--tolerance", "r=5%,C=20", "--json"});
  ASSERT_TRUE(p.ok()) << p.error;
  const DesignOptions& d = p.line.design;
  EXPECT_EQ(p.line.command, Command::Design);
  EXPECT_EQ(d.mode, 1);
  EXPECT_EQ(d.frequency, "1000");
  EXPECT_EQ(d.duty, "75");
  EXPECT_FALSE(d.pulse);
  EXPECT_DOUBLE_EQ(*d.c1, 4.7e-6);
  ASSERT_EQ(d.settings.size(), 2u);
  EXPECT_EQ(d.settings[0].name, "r1");
  EXPECT_EQ(d.settings[0].text, "6.8");
  EXPECT_EQ(d.settings[1].name, "c1");
  EXPECT_EQ(d.settings[1].text, "");  // an empty text is the dialog's business
  EXPECT_DOUBLE_EQ(d.tolerances.r_percent, 5.0);
  EXPECT_DOUBLE_EQ(d.tolerances.c_percent, 20.0);
  EXPECT_TRUE(d.json);
}

TEST(ArgsTest, ReadsRenderPagesAndTheApplicationNumber) {
  ParseOutcome p = Parse({"render", "application", "14", "--out", "a.SVG"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.line.render.page, PageId::Application);
  EXPECT_EQ(p.line.render.app_number, 14);
  EXPECT_EQ(p.line.render.out, "a.SVG");

  p = Parse({"render", "design", "--mode", "4", "--pulse", "1", "--timer", "556B", "--window",
             "--out", "w.png"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.line.render.page, PageId::Design);
  EXPECT_EQ(p.line.render.timer_kind, 3);
  EXPECT_TRUE(p.line.render.window);
  EXPECT_EQ(p.line.design.pulse, "1");
}

TEST(ArgsTest, FieldTextsOfAnyLengthAreTakenAsTyped) {
  // The window's edits stop typing at 10 characters; the command line passes the whole text.
  ParseOutcome p = Parse({"design", "--mode", "1", "--frequency", "288.5390081777927"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.line.design.frequency, "288.5390081777927");
  p = Parse({"design", "--mode", "4", "--pulse=0.000010924"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.line.design.pulse, "0.000010924");
}

// A field's option with '=' and nothing after it, or with an empty word, is an empty field for the
// design to refuse as the window does; the option without any value at the end of the line is a
// usage error (in the refusal table below).
TEST(ArgsTest, AnEmptyValueIsAnEmptyField) {
  ParseOutcome p = Parse({"design", "--mode", "1", "--frequency=", "--duty=75"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.line.design.frequency, "");
  EXPECT_EQ(p.line.design.duty, "75");
  p = Parse({"simulate", "--mode", "3", "--duty", "", "--frequency", "1000"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.line.design.duty, "");
  EXPECT_EQ(p.line.design.frequency, "1000");
  p = Parse({"render", "design", "--mode", "4", "--out", "d.png", "--pulse="});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.line.design.pulse, "");
  // Other options keep needing a text.
  p = Parse({"design", "--mode", "1", "--c1=", "--json"});
  EXPECT_EQ(p.error, "--c1 needs a value");
}

TEST(ArgsTest, HelpWinsAndNoArgumentsAskForIt) {
  EXPECT_EQ(Parse({}).line.command, Command::Help);
  EXPECT_EQ(Parse({"design", "--mode", "9", "--help"}).line.command, Command::Help);
  EXPECT_EQ(Parse({"list"}).line.command, Command::List);
}

struct BadCase {
  std::vector<std::string> args;
  const char* error;  // a part of the one-line message
};

void PrintTo(const BadCase& c, std::ostream* os) {
  *os << ::t555::test::ArgsText(c.args);
}

class ArgsRefusalTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(ArgsRefusalTest, GivesAOneLineReason) {
  const ParseOutcome p = ParseArgs(GetParam().args);
  ASSERT_FALSE(p.ok());
  EXPECT_NE(p.error.find(GetParam().error), std::string::npos) << p.error;
  EXPECT_EQ(p.error.find('\n'), std::string::npos);
}

// clang-format off
const BadCase kBadCases[] = {
    {{"draw"},                                                  "unknown command 'draw'"},
    {{"design", "--mode", "5"},                                 "unknown mode '5'"},
    {{"design", "--mode", "1", "--frequency"},                  "--frequency needs a value"},
    {{"simulate", "--mode", "4", "--pulse"},                    "--pulse needs a value"},
    {{"render", "design", "--out", "x.png", "--mode"},          "--mode needs a value"},
    {{"design", "--mode", "--frequency", "1000"},               "--mode needs a value"},
    {{"design", "--mode", "1", "--colour", "red"},              "unknown option '--colour'"},
    {{"design", "--mode", "1", "--out", "x.png"},               "unknown option '--out'"},
    {{"design", "--mode", "1", "--json=yes"},                   "--json takes no value"},
    {{"design", "--frequency", "1000", "--duty", "75"},         "needs --mode"},
    {{"design", "--mode", "4", "--frequency", "1"},             "takes --pulse"},
    {{"design", "--mode", "2", "--pulse", "1"},                 "--pulse belongs"},
    {{"design", "--mode", "1", "--c1", "100x"},                 "--c1 needs a capacitance"},
    {{"design", "--mode", "1", "--set", "r3=1"},                "--set needs"},
    {{"design", "--mode", "1", "--tolerance", "R=100%"},        "--tolerance needs"},
    {{"design", "--mode", "1", "--tolerance", "R=1%,"},         "--tolerance needs"},
    {{"design", "--mode", "1", "stray"},                        "unexpected argument 'stray'"},
    {{"render", "design", "--mode", "1"},                       "needs --out"},
    {{"render", "--out", "x.png"},                              "needs a page"},
    {{"render", "menu", "--out", "x.png"},                      "unknown page 'menu'"},
    {{"render", "application", "15", "--out", "x.png"},         "must be 1..14"},
    {{"render", "application", "0", "--out", "x.png"},          "must be 1..14"},
    {{"render", "application", "--out", "x.png"},               "needs its number"},
    {{"render", "help", "--out", "x.jpg"},                      "ending in .png or .svg"},
    {{"render", "help", "--out", "x.svg", "--window"},          "PNG only"},
    {{"render", "help", "--out", "x.png", "--text-boxes", "t.json"}, "belongs to --window"},
    {{"render", "help", "--out", "x.png", "--window", "--text-boxes", "t"}, "ending in .json"},
    {{"render", "help", "--mode", "1", "--out", "x.png"},       "design page only"},
    {{"render", "title", "extra", "--out", "x.png"},            "unexpected argument 'extra'"},
    {{"render", "design", "--timer", "557", "--out", "x.png"},  "unknown timer"},
    {{"list", "--json"},                                        "unknown option"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, ArgsRefusalTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return ::t555::test::ArgsName(info.param.args); });

struct CapacitanceCase {
  const char* text;
  double farads;  // 0: refused
};

TEST(ArgsTest, ReadsCapacitancesInEngineeringNotation) {
  // clang-format off
  const CapacitanceCase cases[] = {
      {"100n", 1e-7}, {"4.7u", 4.7e-6}, {"47p", 47e-12}, {"1m", 1e-3}, {"1.2e-7", 1.2e-7},
      {"0.001", 1e-3}, {"220nF", 2.2e-7}, {"10uf", 1e-5},
      {"", 0}, {"n", 0}, {"4.7k", 0}, {"1e", 0}, {"1nn", 0}, {"1 n", 0},
  };
  // clang-format on
  for (const CapacitanceCase& c : cases) {
    const auto farads = ParseCapacitance(c.text);
    if (c.farads == 0) {
      EXPECT_FALSE(farads) << c.text;
    } else {
      ASSERT_TRUE(farads) << c.text;
      EXPECT_NEAR(*farads, c.farads, c.farads * 1e-12) << c.text;
    }
  }
}

}  // namespace
}  // namespace t555::cli
