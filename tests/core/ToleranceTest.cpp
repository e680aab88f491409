#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/Timing.h"
#include "core/Tolerance.h"

namespace t555::cli {
namespace {

TEST(ToleranceTest, ThePulseSpansTheProductOfTheComponentLimits) {
  const ToleranceRange t = WorstCase(ModeMonostable, 9000.0, 0.0, 1e-4, Tolerances{1.0, 10.0});
  ASSERT_TRUE(t.pulse_length);
  const double nominal = std::log(3.0) * 9000.0 * 1e-4;
  EXPECT_NEAR(t.pulse_length->min, nominal * 0.99 * 0.9, 1e-12);
  EXPECT_NEAR(t.pulse_length->max, nominal * 1.01 * 1.1, 1e-12);
  EXPECT_FALSE(t.frequency);
  EXPECT_FALSE(t.duty_cycle);
  EXPECT_TRUE(t.all_corners_usable);
}

TEST(ToleranceTest, TheAstableCornersGiveTheFrequencyAndDutyExtremes) {
  // Mode 1: f = 1 / (ln 2 (R1 + 2 R2) C1), duty = (R1 + R2) / (R1 + 2 R2).
  const double r1 = 7000.0;
  const double r2 = 3000.0;
  const double c1 = 1e-7;
  const ToleranceRange t = WorstCase(ModeAstableAbove50, r1, r2, c1, Tolerances{5.0, 20.0});
  ASSERT_TRUE(t.frequency && t.duty_cycle);
  const auto f = [](double a, double b, double c) {
    return 1.0 / (std::numbers::ln2 * (a + 2 * b) * c);
  };
  const auto duty = [](double a, double b) { return (a + b) / (a + 2 * b); };
  EXPECT_NEAR(t.frequency->min, f(r1 * 1.05, r2 * 1.05, c1 * 1.2), 1e-9);
  EXPECT_NEAR(t.frequency->max, f(r1 * 0.95, r2 * 0.95, c1 * 0.8), 1e-9);
  // The duty cycle is highest with R1 up and R2 down, lowest the other way.
  EXPECT_NEAR(t.duty_cycle->max, duty(r1 * 1.05, r2 * 0.95), 1e-15);
  EXPECT_NEAR(t.duty_cycle->min, duty(r1 * 0.95, r2 * 1.05), 1e-15);
  EXPECT_FALSE(t.pulse_length);
}

TEST(ToleranceTest, ZeroToleranceGivesTheNominalTiming) {
  const ToleranceRange t = WorstCase(ModeAstableBelow50, 3606.7, 10820.2, 1e-7, Tolerances{0, 0});
  ASSERT_TRUE(t.frequency);
  EXPECT_DOUBLE_EQ(t.frequency->min, t.frequency->max);
  EXPECT_NEAR(t.frequency->min, 1000.0, 0.01);
}

TEST(ToleranceTest, AFiftyPercentCircuitPushedPastItsRangeHasNoRange) {
  // R2 = 0.48 R1: with R2 up and R1 down by 5 % the circuit leaves R2 < R1 / 2.
  const ToleranceRange t = WorstCase(ModeAstable50, 10000.0, 4800.0, 1e-8, Tolerances{5.0, 10.0});
  EXPECT_FALSE(t.all_corners_usable);
  EXPECT_FALSE(t.frequency);
  EXPECT_FALSE(t.duty_cycle);
  EXPECT_TRUE(
      WorstCase(ModeAstable50, 10000.0, 4233.0, 1e-8, Tolerances{1.0, 10.0}).all_corners_usable);
}

}  // namespace
}  // namespace t555::cli
