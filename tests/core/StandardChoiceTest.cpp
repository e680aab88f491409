#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/StandardChoice.h"
#include "core/Timing.h"

namespace t555::cli {
namespace {

struct NeighbourCase {
  Series series;
  double exact;
  std::vector<double> expected;  // two at or below, two above
};

TEST(StandardValuesTest, NeighboursCrossDecadesBothWays) {
  // clang-format off
  const NeighbourCase cases[] = {
      {Series::E12, 9800,   {6800, 8200, 10000, 12000}},
      {Series::E12, 10000,  {8200, 10000, 12000, 15000}},
      {Series::E12, 1050,   {820, 1000, 1200, 1500}},
      {Series::E12, 0.9,    {0.68, 0.82, 1.0, 1.2}},
      {Series::E24, 7213.5, {6200, 6800, 7500, 8200}},
      {Series::E96, 99500,  {95300, 97600, 100000, 102000}},
      {Series::E96, 3606.7, {3480, 3570, 3650, 3740}},
  };
  // clang-format on
  for (const NeighbourCase& c : cases) {
    const std::vector<double> got = StandardNeighbours(c.series, c.exact, 2);
    ASSERT_EQ(got.size(), c.expected.size()) << c.exact;
    for (std::size_t i = 0; i < got.size(); ++i) {
      // Exact decimal values: 6.8 K is 6800, not 6799.999.
      EXPECT_EQ(got[i], c.expected[i]) << SeriesName(c.series) << " " << c.exact << " #" << i;
    }
  }
  EXPECT_TRUE(StandardNeighbours(Series::E12, 0.0, 3).empty());
  EXPECT_TRUE(StandardNeighbours(Series::E12, NAN, 3).empty());
}

TEST(StandardValuesTest, TheBestPairBeatsEveryOtherPairOfTheSearchedNeighbours) {
  // Mode 1, 1000 Hz, 75 %, C1 = 100 nF: R1 = 7213.5, R2 = 3606.7.
  const DesignTarget target{ModeAstableAbove50, 1000.0, 0.75, 0.0};
  const double k = 1.0 / (std::numbers::ln2 * 1000.0 * 1e-7);
  const auto best = BestStandardChoice(Series::E96, target, 0.5 * k, 0.25 * k, 1e-7);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->r1, 7150.0);
  EXPECT_EQ(best->r2, 3650.0);
  ASSERT_TRUE(best->figures.frequency && best->figures.duty_cycle);
  EXPECT_NEAR(*best->figures.frequency, 1.0 / (std::numbers::ln2 * (7150.0 + 2 * 3650.0) * 1e-7),
              1e-9);
  EXPECT_NEAR(best->error_percent, ErrorPercent(target, best->figures), 1e-12);
  for (double r1 : StandardNeighbours(Series::E96, 0.5 * k, 3)) {
    for (double r2 : StandardNeighbours(Series::E96, 0.25 * k, 3)) {
      const auto f = FiguresOf(ModeAstableAbove50, r1, r2, 1e-7);
      ASSERT_TRUE(f);
      EXPECT_GE(ErrorPercent(target, *f), best->error_percent) << r1 << " " << r2;
    }
  }
}

TEST(StandardValuesTest, TheFiftyPercentCircuitSkipsPairsWithoutATiming) {
  // R2 = 0.4233 R1 lies close under R1 / 2: the upper neighbours of R2 break the circuit.
  const DesignTarget target{ModeAstable50, 1000.0, 0.5, 0.0};
  for (const Series series : kAllSeries) {
    const auto best = BestStandardChoice(series, target, 72134.75, 30537.0, 1e-8);
    ASSERT_TRUE(best) << SeriesName(series);
    EXPECT_LT(*best->r2, best->r1 / 2) << SeriesName(series);
    EXPECT_LT(best->error_percent, 10.0) << SeriesName(series);
  }
  // No pair at all: R2 far above R1 / 2.
  EXPECT_FALSE(BestStandardChoice(Series::E12, target, 1000.0, 100000.0, 1e-8));
}

TEST(StandardValuesTest, TheMonostableCircuitChoosesR1Alone) {
  // 1 s with C1 = 100 uF: R1 = 9102.4; E24 has 9.1 K.
  const DesignTarget target{ModeMonostable, 0.0, 0.0, 1.0};
  const auto best = BestStandardChoice(Series::E24, target, 9102.4, 0.0, 1e-4);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->r1, 9100.0);
  EXPECT_FALSE(best->r2);
  ASSERT_TRUE(best->figures.pulse_length);
  EXPECT_NEAR(*best->figures.pulse_length, std::log(3.0) * 9100.0 * 1e-4, 1e-12);
  EXPECT_NEAR(best->error_percent, 100.0 * std::abs(std::log(3.0) * 0.91 - 1.0), 1e-9);
  EXPECT_FALSE(best->figures.frequency);
}

}  // namespace
}  // namespace t555::cli
