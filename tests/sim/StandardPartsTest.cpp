// The standard-parts search: the simulated pair of a series nearest the request.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Timing.h"
#include "sim/Compensation.h"
#include "sim/SimFixture.h"
#include "sim/StandardParts.h"
#include "sim/native/Drive.h"

namespace t555::sim {
namespace {

bool IsInSeries(Series series, double value) {
  return NearestStandard(series, value) == value;
}

// The below-50 % design at 1 kHz / 25 % / 9 V with the bipolar timer: the steering diodes slow
// it, so its own values miss; the E24 pair near the compensated values lands within 3.5 % (the
// frequency and the duty cycle weighted alike). With C1 = 100 nF kept, the compensated R2 of
// 9.5 kohm lies between 9.1 and 10 kohm, so E24 has no pair closer in frequency alone than about
// 4.5 %.
TEST(StandardPartsTest, TheBelowFiftyDesignGetsAnE24PairWithinThreeAndAHalfPercent) {
  const SimRequest design = Designed(ModeAstableBelow50, 1000.0, 0.25, TimerModel::Bipolar);
  const Compensation comp = Compensate(design);
  ASSERT_TRUE(comp.ok() && comp.met) << comp.message << comp.impossible;
  SimRequest start = design;
  start.r1 = comp.r1;
  start.r2 = comp.r2;
  const StandardParts parts = FindStandardParts(start, Series::E24);
  ASSERT_TRUE(parts.ok()) << parts.message;
  ASSERT_TRUE(parts.found);
  EXPECT_TRUE(IsInSeries(Series::E24, parts.r1)) << parts.r1;
  ASSERT_TRUE(parts.r2.has_value());
  EXPECT_TRUE(IsInSeries(Series::E24, *parts.r2)) << *parts.r2;
  EXPECT_EQ(parts.c1, design.c1);
  EXPECT_EQ(parts.simulations, 16u);
  EXPECT_LE(parts.error, 3.5);
  EXPECT_LE(std::abs(*parts.error_percent.frequency), 4.5);
  EXPECT_LE(std::abs(*parts.error_percent.duty_cycle), 2.0);
  EXPECT_NEAR(
      parts.error,
      std::hypot(*parts.error_percent.frequency, *parts.error_percent.duty_cycle) / std::sqrt(2.0),
      1e-9);
  // The figures are the pair's own simulation's.
  SimRequest check = design;
  check.r1 = parts.r1;
  check.r2 = *parts.r2;
  const SimResult alone = Simulate(check);
  ASSERT_TRUE(alone.ok());
  EXPECT_NEAR(*parts.simulated.frequency / *alone.simulated.frequency, 1.0, 2e-3);
}

TEST(StandardPartsTest, TheOneShotChoosesR1AloneAndAFinerSeriesComesCloser) {
  const SimRequest design = Designed(ModeMonostable, 1e-3, 0.0, TimerModel::Cmos);
  const StandardParts e12 = FindStandardParts(design, Series::E12);
  const StandardParts e96 = FindStandardParts(design, Series::E96);
  ASSERT_TRUE(e12.ok() && e12.found) << e12.message;
  ASSERT_TRUE(e96.ok() && e96.found) << e96.message;
  EXPECT_FALSE(e12.r2.has_value());
  EXPECT_EQ(e12.simulations, 4u);
  EXPECT_TRUE(IsInSeries(Series::E12, e12.r1));
  EXPECT_TRUE(IsInSeries(Series::E96, e96.r1));
  EXPECT_LE(e96.error, e12.error);
  EXPECT_LE(e96.error, 1.5);
  EXPECT_TRUE(e96.error_percent.pulse_length.has_value());
}

TEST(StandardPartsTest, AFailingSimulatorIsReported) {
  RunOptions options;
  options.program = "/nonexistent/ngspice";
  const StandardParts parts = FindStandardParts(
      Designed(ModeAstableAbove50, 1000.0, 0.75, TimerModel::Ideal), Series::E12, options);
  EXPECT_EQ(parts.status, RunStatus::NotInstalled);
  EXPECT_FALSE(parts.found);
}

}  // namespace
}  // namespace t555::sim
