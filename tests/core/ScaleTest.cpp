#include <gtest/gtest.h>

#include "core/Scale.h"
#include "draw/Canvas.h"

namespace t555 {
namespace {

struct ScaleCase {
  int n;
  int scaled;
};

// The double nearest 1.2 lies just below it; the product is formed in extended precision.
// clang-format off
constexpr ScaleCase kScaleCases[] = {
    {10, 11}, {16, 19}, {20, 23}, {21, 25}, {11, 13}, {8, 9}, {0, 0},
};
// clang-format on

TEST(ScaleTrunc, MatchesExtendedPrecision) {
  for (const auto& c : kScaleCases) EXPECT_EQ(ScaleTrunc(c.n), c.scaled) << c.n;
}

TEST(MulDiv, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(MulDiv(10, 96, 72), 13);
  EXPECT_EQ(MulDiv(11, 96, 72), 15);
  EXPECT_EQ(MulDiv(9, 96, 72), 12);
  EXPECT_EQ(MulDiv(3, 1, 2), 2);
  EXPECT_EQ(MulDiv(-3, 1, 2), -2);
  EXPECT_EQ(MulDiv(-13, 72, 96), -10);
}

}  // namespace
}  // namespace t555
