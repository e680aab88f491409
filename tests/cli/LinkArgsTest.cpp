// `--link`: a page's design link on the command line, the options it refuses beside it, and the
// same numbers as the options that set up the same design.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunCli.h"
#include "cli/Args.h"

namespace t555::cli {
namespace {

const std::string kLink =
    "https://example.org/timer555/#v=1&mode=1&f1=1000&f2=75&step=0,9&timer=555&c1=1e-07&r1=6800&"
    "r2=3606.737602222409";
const std::string kSimulationLink = "#v=1&mode=3&f1=1000&f2=25&step=0,9&model=cmos&vcc=5";

struct LinkRefusal {
  std::vector<std::string> args;
  std::string error;
};

// clang-format off
const LinkRefusal kRefusals[] = {
    {{"design", "--link", kLink, "--mode", "2"},                "--link takes no --mode"},
    {{"design", "--frequency", "5", "--link", kLink},           "--link takes no --frequency"},
    {{"design", "--link", kLink, "--set", "r1=6.8"},            "--link takes no --set"},
    {{"design", "--link", kLink, "--batch", "-"},               "--link takes no --batch"},
    {{"simulate", "--link", kLink, "--c1", "100n"},             "--link takes no --c1"},
    {{"simulate", "--link", kSimulationLink, "--vcc", "9"},     "--link holds the model and supply; it takes no --vcc"},
    {{"simulate", "--model", "ideal", "--link", kSimulationLink}, "--link holds the model and supply; it takes no --model"},
    {{"design", "--link", "#v=1&mode=1&step=0,9&r1=-1"},        "This link's R1 is not valid."},
    {{"design", "--link", "#v=9&mode=1"},                       "This link was made by a newer version of the page."},
    {{"design", "--link", "https://example.org/timer555/"},     "This link holds no design."},
    {{"render", "design", "--link", kLink, "--out", "x.png"},   "unknown option '--link' for render"},
};
// clang-format on

TEST(LinkArgsTest, ALinkIsTheWholeDesignAndABadOneIsRefusedInOneLine) {
  for (const LinkRefusal& c : kRefusals) {
    const ParseOutcome p = ParseArgs(c.args);
    EXPECT_EQ(p.error, c.error) << c.args[1];
  }
  // The model and supply come from the link; a link without them leaves the options free.
  const ParseOutcome simulate =
      ParseArgs(std::vector<std::string>{"simulate", "--link", kSimulationLink});
  ASSERT_TRUE(simulate.ok()) << simulate.error;
  EXPECT_EQ(simulate.line.simulate.model, sim::TimerModel::Cmos);
  EXPECT_EQ(simulate.line.simulate.vcc, 5.0);
  const ParseOutcome free =
      ParseArgs(std::vector<std::string>{"simulate", "--link", kLink, "--vcc", "12"});
  ASSERT_TRUE(free.ok()) << free.error;
  EXPECT_EQ(free.line.simulate.vcc, 12.0);
}

TEST(LinkArgsTest, TheToolGivesALinksDesignAsTheOptionsOfTheSameStepsGiveIt) {
  using test::RunCli;
  struct Case {
    std::string link;
    QStringList options;
  };
  const Case cases[] = {
      {kLink, {"--mode", "1", "--frequency", "1000", "--duty", "75", "--set", "r1=6.8"}},
      {"#v=1&mode=4&f1=0.5&f2=&step=11,8&timer=556b",
       {"--mode", "4", "--pulse", "0.5", "--c1", "8.2u"}},
  };
  for (const Case& c : cases) {
    const auto linked = RunCli({"design", "--link", QString::fromStdString(c.link), "--json"});
    const auto typed = RunCli(QStringList{"design", "--json"} + c.options);
    EXPECT_EQ(linked.status, 0) << linked.err;
    EXPECT_EQ(linked.out, typed.out) << c.link;
  }
  const auto refused = RunCli({"design", "--link", "#v=1&mode=1&f1=0&f2=75&step=0,9"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "Frequency not realistic.\n");
  const auto bare = RunCli({"simulate", "--link", "#v=1&mode=2&f1=440"});
  EXPECT_EQ(bare.status, 2);
  EXPECT_EQ(bare.err, "This link's design is not calculated.\n");
}

}  // namespace
}  // namespace t555::cli
