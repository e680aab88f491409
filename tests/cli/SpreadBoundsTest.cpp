// The simulated tolerance spread against the worst-case bounds `design --tolerance` computes from
// the formulas.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Timing.h"
#include "core/Tolerance.h"
#include "sim/Compensation.h"
#include "sim/SimFixture.h"
#include "sim/Spread.h"
#include "sim/StandardParts.h"
#include "sim/native/Drive.h"

namespace t555::cli {
namespace {

using sim::SimRequest;

// The ideal timer is the formulas' timer: no sample may leave the worst-case bounds (beyond the
// simulation's own accuracy, a few parts per million here), and the extremes come close to them.
TEST(SpreadBoundsTest, WithTheIdealTimerEverySampleLiesWithinTheWorstCaseBounds) {
  struct Case {
    int mode;
    double first_input;
    double duty;
  };
  const Case cases[] = {{ModeAstableAbove50, 1000.0, 0.75},
                        {ModeAstableBelow50, 1000.0, 0.25},
                        {ModeMonostable, 1e-3, 0.0}};
  for (const Case& c : cases) {
    const SimRequest request = sim::Designed(c.mode, c.first_input, c.duty, sim::TimerModel::Ideal);
    sim::SpreadSettings settings;
    settings.samples = 200;
    const sim::SpreadResult spread = sim::RunSpread(request, settings);
    ASSERT_TRUE(spread.ok()) << spread.message;
    const ToleranceRange bounds =
        WorstCase(c.mode, request.r1, request.r2, request.c1, Tolerances{5.0, 10.0});
    const auto check = [&](const std::optional<double>& value, const std::optional<Range>& range,
                           const char* what) {
      ASSERT_TRUE(value && range) << what << " mode " << c.mode;
      EXPECT_GE(*value, range->min * (1.0 - 1e-4)) << what << " mode " << c.mode;
      EXPECT_LE(*value, range->max * (1.0 + 1e-4)) << what << " mode " << c.mode;
    };
    for (const sim::RunFigures& f : spread.figures) {
      if (c.mode == ModeMonostable) {
        check(f.pulse_length, bounds.pulse_length, "pulse length");
      } else {
        check(f.frequency, bounds.frequency, "frequency");
        check(f.duty_cycle, bounds.duty_cycle, "duty cycle");
      }
    }
    const sim::Percentiles& main =
        c.mode == ModeMonostable ? *spread.summary.pulse_length : *spread.summary.frequency;
    const Range& range = c.mode == ModeMonostable ? *bounds.pulse_length : *bounds.frequency;
    // 200 samples of three parts reach well into the outer quarters of the worst-case range.
    const double width = range.max - range.min;
    EXPECT_LT(main.min, range.min + 0.25 * width) << "mode " << c.mode;
    EXPECT_GT(main.max, range.max - 0.25 * width) << "mode " << c.mode;
  }
}

// The below-50 % design at 1 kHz / 25 % / 9 V with the bipolar timer, built with its E24 pair:
// the 5th to 95th percentile band of 200 samples at R 5 % / C 10 % lies inside the worst-case
// bounds of the pair (taken relative to the pair's nominal timing, since the bipolar timer's
// diodes shift the whole spread) and covers a good part of them.
TEST(SpreadBoundsTest, TheBelowFiftyE24PairSpreadsWithinItsWorstCase) {
  const SimRequest design =
      sim::Designed(ModeAstableBelow50, 1000.0, 0.25, sim::TimerModel::Bipolar);
  const sim::Compensation comp = sim::Compensate(design);
  ASSERT_TRUE(comp.met);
  SimRequest start = design;
  start.r1 = comp.r1;
  start.r2 = comp.r2;
  const sim::StandardParts parts = sim::FindStandardParts(start, Series::E24);
  ASSERT_TRUE(parts.found) << parts.message;
  SimRequest built = design;
  built.r1 = parts.r1;
  built.r2 = *parts.r2;
  sim::SpreadSettings settings;
  settings.samples = 200;
  const sim::SpreadResult spread = sim::RunSpread(built, settings);
  ASSERT_TRUE(spread.ok()) << spread.message;
  ASSERT_EQ(spread.summary.no_oscillation, 0u);
  const sim::Percentiles& f = *spread.summary.frequency;
  const sim::Percentiles& d = *spread.summary.duty_cycle;
  const ToleranceRange bounds =
      WorstCase(ModeAstableBelow50, built.r1, built.r2, built.c1, Tolerances{5.0, 10.0});
  const auto ideal = FiguresOf(ModeAstableBelow50, built.r1, built.r2, built.c1);
  ASSERT_TRUE(ideal && bounds.frequency && bounds.duty_cycle);
  const double f_nominal = *parts.simulated.frequency;
  const double d_nominal = *parts.simulated.duty_cycle;
  const double f_low = bounds.frequency->min / *ideal->frequency;
  const double f_high = bounds.frequency->max / *ideal->frequency;
  EXPECT_GT(f.p5 / f_nominal, f_low);
  EXPECT_LT(f.p95 / f_nominal, f_high);
  EXPECT_GT(f.p95 - f.p5, 0.4 * (f_high - f_low) * f_nominal);
  EXPECT_GT(d.p5 / d_nominal, bounds.duty_cycle->min / *ideal->duty_cycle);
  EXPECT_LT(d.p95 / d_nominal, bounds.duty_cycle->max / *ideal->duty_cycle);
  EXPECT_NEAR(f.p50 / f_nominal, 1.0, 0.02);
}

}  // namespace
}  // namespace t555::cli
