#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/CapacitorStep.h"
#include "core/Timing.h"
#include "report/Warnings.h"

namespace t555::cli {
namespace {

struct StepCase {
  double farads;
  int index;  // -1: not a standard value
  int decade;
};

TEST(CapacitorStepTest, FindsTheLineAndDecadeOfEveryStandardValue) {
  // clang-format off
  const StepCase cases[] = {
      {1e-7,    0, 9},  {1e-6,  0, 8}, {1e-3, 0, 5}, {4.7e-6, 8, 8}, {1.2e-7, 1, 9},
      {8.2e-12, 11, 14}, {47e-12, 8, 13}, {100.0, 0, 0}, {1.0, 0, 2}, {8200.0, 11, -1},
      {4.6e-6, -1, 0}, {1.5e-7 * 1.001, -1, 0}, {0.0, -1, 0}, {-1e-7, -1, 0},
  };
  // clang-format on
  for (const StepCase& c : cases) {
    const auto step = StandardCapStep(c.farads);
    if (c.index < 0) {
      EXPECT_FALSE(step) << c.farads;
      continue;
    }
    ASSERT_TRUE(step) << c.farads;
    EXPECT_EQ(step->index, c.index) << c.farads;
    EXPECT_EQ(step->decade, c.decade) << c.farads;
  }
}

struct WarningCase {
  const char* what;
  int mode;
  double r1, r2, c1;
  std::optional<double> frequency;
  std::vector<std::string> starts;  // how each expected warning begins, in order
};

TEST(WarningsTest, EachRuleOfTheReferencePagesGivesOneSentence) {
  // clang-format off
  const WarningCase cases[] = {
      {"a sound design",        1, 7213.5, 3606.7, 1e-7,   1000.0, {}},
      {"astable sum below 5K",  1, 3000,   1500,   1e-7,   1000.0, {"R1 + R2 = 4.5K is below 5K"}},
      {"only the sum counts",   3, 3606.7, 10820,  1e-7,   1000.0, {}},
      {"monostable R1",         4, 4999,   90000,  1e-4,   std::nullopt, {"R1 = 4.999K is below"}},
      {"bipolar limit",         1, 5e6,    2e6,    1e-6,   0.1,    {"R1 + R2 = 7M is above"}},
      {"at the limit",          4, 6e6,    0,      1e-6,   std::nullopt, {}},
      {"bipolar fmax",          2, 36067,  1,      1e-9,   600000, {"The frequency of 0.6 MHz"}},
      {"CMOS fmax too",         1, 5000,   1000,   1e-9,   2.1e6,  {"The frequency of 2.1 MHz"}},
      {"parasitics",            2, 36067,  1,      1e-11,  2e6,    {"The frequency of 2 MHz",
                                                                     "C1 = 10pF is below 500pF"}},
      {"500 pF itself",         1, 7000,   3000,   5e-10,  1000,   {}},
  };
  // clang-format on
  for (const WarningCase& c : cases) {
    const auto warnings = DesignWarnings(c.mode, c.r1, c.r2, c.c1, c.frequency);
    ASSERT_EQ(warnings.size(), c.starts.size()) << c.what;
    for (std::size_t i = 0; i < warnings.size(); ++i) {
      EXPECT_EQ(warnings[i].rfind(c.starts[i], 0), 0u) << c.what << ": " << warnings[i];
      EXPECT_EQ(warnings[i].back(), '.') << warnings[i];
      EXPECT_EQ(warnings[i].find('\n'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace t555::cli
