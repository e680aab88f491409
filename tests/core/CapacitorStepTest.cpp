#include <gtest/gtest.h>

#include "core/CapacitorStep.h"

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

}  // namespace
}  // namespace t555::cli
