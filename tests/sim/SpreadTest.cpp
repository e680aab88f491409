// Many runs in one simulator process, and the tolerance spread built on them: the drawn values,
// the batch's figures against single simulations, the summary, cancelling and failures.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>

#include "core/Timing.h"
#include "sim/SimFixture.h"
#include "sim/Simulation.h"
#include "sim/Spread.h"
#include "sim/native/Drive.h"

namespace t555::sim {
namespace {

using Clock = std::chrono::steady_clock;

SimRequest BelowFifty(TimerModel model) {
  return Designed(ModeAstableBelow50, 1000.0, 0.25, model);
}

TEST(SpreadTest, TheSameSeedDrawsTheSameValuesAllWithinTheTolerances) {
  const SimRequest request = BelowFifty(TimerModel::Bipolar);
  for (Distribution distribution : {Distribution::Uniform, Distribution::Normal}) {
    SpreadSettings settings;
    settings.samples = 2000;
    settings.distribution = distribution;
    const std::vector<PartValues> a = DrawSamples(request, settings);
    const std::vector<PartValues> b = DrawSamples(request, settings);
    ASSERT_EQ(a.size(), 2000u);
    double r1_sum = 0.0;
    double wide = 0;  // samples beyond one third of the tolerance
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].r1, b[i].r1);
      EXPECT_EQ(a[i].c1, b[i].c1);
      EXPECT_LE(std::abs(a[i].r1 / request.r1 - 1.0), 0.05);
      EXPECT_LE(std::abs(a[i].r2 / request.r2 - 1.0), 0.05);
      EXPECT_LE(std::abs(a[i].c1 / request.c1 - 1.0), 0.10);
      r1_sum += a[i].r1 / request.r1;
      if (std::abs(a[i].c1 / request.c1 - 1.0) > 0.10 / 3.0) ++wide;
    }
    EXPECT_NEAR(r1_sum / 2000.0, 1.0, 0.003);
    // Uniform: two thirds lie beyond a third of the tolerance; normal (3 sigma): about 32 %.
    const double share = wide / 2000.0;
    if (distribution == Distribution::Uniform) {
      EXPECT_NEAR(share, 2.0 / 3.0, 0.04);
    } else {
      EXPECT_NEAR(share, 0.317, 0.04);
    }
  }
  SpreadSettings other;
  other.seed = 7;
  EXPECT_NE(DrawSamples(request, other)[0].r1, DrawSamples(request, {})[0].r1);
}

TEST(SpreadTest, PercentilesInterpolateBetweenNeighbours) {
  const Percentiles p = PercentilesOf({5.0, 1.0, 4.0, 2.0, 3.0});
  EXPECT_DOUBLE_EQ(p.min, 1.0);
  EXPECT_DOUBLE_EQ(p.max, 5.0);
  EXPECT_DOUBLE_EQ(p.p50, 3.0);
  EXPECT_DOUBLE_EQ(p.p5, 1.2);
  EXPECT_DOUBLE_EQ(p.p95, 4.8);
}

TEST(SpreadTest, SettingsOutsideTheirRangesAreRefused) {
  const auto refusal = [](auto change) {
    SpreadSettings s;
    change(s);
    return CheckSpreadSettings(s);
  };
  EXPECT_EQ(refusal([](SpreadSettings&) {}), "");
  EXPECT_EQ(refusal([](SpreadSettings& s) { s.samples = 9; }),
            "The spread takes 10 to 5000 samples.");
  EXPECT_EQ(refusal([](SpreadSettings& s) { s.samples = 5001; }),
            "The spread takes 10 to 5000 samples.");
  EXPECT_EQ(refusal([](SpreadSettings& s) { s.c_tolerance_percent = 100.0; }),
            "Tolerances must lie from 0 to below 100 %.");
  EXPECT_EQ(refusal([](SpreadSettings& s) { s.r_tolerance_percent = NAN; }),
            "Tolerances must lie from 0 to below 100 %.");
  EXPECT_EQ(refusal([](SpreadSettings& s) { s.accept_percent = 0.0; }),
            "The acceptance band must lie above 0 and below 100 %.");
}

TEST(SpreadTest, TheBatchOutputIsReadByRunNumberAndAMissingRunIsNoticed) {
  const std::string output =
      "noise\n@run 1 0.002 0.0005\n@run 0  \nError: &period: no such variable.\n@run 2 0.001 "
      "0.00025\n";
  const auto figures = ReadBatchOutput(output, ModeAstableBelow50, 3);
  ASSERT_TRUE(figures.has_value());
  EXPECT_FALSE((*figures)[0].frequency.has_value());
  EXPECT_DOUBLE_EQ(*(*figures)[1].frequency, 500.0);
  EXPECT_DOUBLE_EQ(*(*figures)[1].duty_cycle, 0.25);
  EXPECT_DOUBLE_EQ(*(*figures)[2].low_time, 0.00075);
  EXPECT_FALSE(ReadBatchOutput(output, ModeAstableBelow50, 4).has_value());
  const auto pulses = ReadBatchOutput("@run 0 1.5e-3\n", ModeMonostable, 1);
  ASSERT_TRUE(pulses.has_value());
  EXPECT_DOUBLE_EQ(*(*pulses)[0].pulse_length, 1.5e-3);
}

// One process runs several sets of values; each agrees with a simulation of its own.
TEST(SpreadTest, EachRunOfABatchAgreesWithItsOwnSimulation) {
  for (int mode : {ModeAstableAbove50, ModeAstable50, ModeAstableBelow50, ModeMonostable}) {
    const double first = mode == ModeMonostable ? 1e-3 : 1000.0;
    const double duty = mode == ModeAstableAbove50 ? 0.75 : mode == ModeAstable50 ? 0.5 : 0.25;
    const SimRequest base = Designed(mode, first, duty, TimerModel::Bipolar);
    SampleBatch batch;
    batch.ids = {0, 1};
    batch.parts = {{base.r1 * 0.95, base.r2 * 1.04, base.c1 * 1.08},
                   {base.r1 * 1.05, base.r2 * 0.97, base.c1 * 0.91}};
    const BatchOutcome outcome = RunBatch(base, batch, {});
    ASSERT_TRUE(outcome.ok()) << outcome.message;
    ASSERT_EQ(outcome.figures.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      SimRequest single = base;
      single.r1 = batch.parts[i].r1;
      single.r2 = batch.parts[i].r2;
      single.c1 = batch.parts[i].c1;
      const SimResult alone = Simulate(single);
      ASSERT_TRUE(alone.ok()) << alone.message;
      if (mode == ModeMonostable) {
        ASSERT_TRUE(outcome.figures[i].pulse_length.has_value()) << "mode " << mode;
        EXPECT_NEAR(*outcome.figures[i].pulse_length / *alone.simulated.pulse_length, 1.0, 2e-3);
      } else {
        ASSERT_TRUE(outcome.figures[i].frequency.has_value()) << "mode " << mode;
        EXPECT_NEAR(*outcome.figures[i].frequency / *alone.simulated.frequency, 1.0, 2e-3)
            << "mode " << mode;
        EXPECT_NEAR(*outcome.figures[i].duty_cycle / *alone.simulated.duty_cycle, 1.0, 2e-3)
            << "mode " << mode;
      }
    }
  }
}

// A sample's timer differs from the typical part as drawn: a threshold 90 mV lower ends the
// one-shot's pulse where the formula with that level says; delays half as long again slow a
// TLC555 at a few hundred kilohertz.
TEST(SpreadTest, ABatchRunTakesItsTimersLevelsAndDelays) {
  SimRequest one_shot;
  one_shot.mode = ModeMonostable;
  one_shot.r1 = 10e3;
  one_shot.c1 = 100e-9;
  one_shot.model = TimerModel::Ne555;
  SampleBatch batch;
  batch.ids = {0, 1};
  batch.parts = {{one_shot.r1, 0.0, one_shot.c1},
                 {one_shot.r1, 0.0, one_shot.c1, {-0.09, 0.0, 1.0}}};
  const BatchOutcome pulses = RunBatch(one_shot, batch, {});
  ASSERT_TRUE(pulses.ok()) << pulses.message;
  ASSERT_TRUE(pulses.figures[0].pulse_length && pulses.figures[1].pulse_length);
  const TimerParameters& p = ParametersOf(TimerModel::Ne555);
  const double level = ThresholdLevel(p, one_shot.vcc);
  const double floor = p.discharge_saturation;
  const double expected = std::log((one_shot.vcc - floor) / (one_shot.vcc - level + 0.09)) /
                          std::log((one_shot.vcc - floor) / (one_shot.vcc - level));
  EXPECT_NEAR(*pulses.figures[1].pulse_length / *pulses.figures[0].pulse_length, expected, 1e-3);

  SimRequest fast;
  fast.mode = ModeAstableAbove50;
  fast.r1 = 4700.0;
  fast.r2 = 2000.0;
  fast.c1 = 200e-12;
  fast.vcc = 5.0;
  fast.model = TimerModel::Tlc555;
  batch.parts = {{4700.0, 2000.0, 200e-12}, {4700.0, 2000.0, 200e-12, {0.0, 0.0, 1.5}}};
  batch.long_run = true;
  const BatchOutcome edges = RunBatch(fast, batch, {});
  ASSERT_TRUE(edges.ok()) << edges.message;
  ASSERT_TRUE(edges.figures[0].frequency && edges.figures[1].frequency);
  EXPECT_LT(*edges.figures[1].frequency, 0.9 * *edges.figures[0].frequency);
}

// With exact resistors and capacitor the spread is the timer's own: its data sheet's typical
// initial error, taken as one standard deviation of the period (RA = RB in the astable), and none
// for the ideal timer. The part draws the same resistors and capacitors as any other.
TEST(SpreadTest, TheTimersOwnSpreadIsItsDataSheetsInitialError) {
  struct Case {
    TimerModel model;
    int mode;
    double percent;
  };
  const Case cases[] = {{TimerModel::Ne555, ModeAstableAbove50, 2.25},
                        {TimerModel::Ne555, ModeMonostable, 1.0},
                        {TimerModel::Tlc555, ModeAstableAbove50, 1.0},
                        {TimerModel::Ideal, ModeAstableAbove50, 0.0}};
  for (const Case& c : cases) {
    const SimRequest request =
        Designed(c.mode, c.mode == ModeMonostable ? 0.011 : 1000.0, 2.0 / 3.0, c.model);
    SpreadSettings settings;
    settings.r_tolerance_percent = 0.0;
    settings.c_tolerance_percent = 0.0;
    settings.samples = 200;
    const SpreadResult spread = RunSpread(request, settings);
    ASSERT_TRUE(spread.ok()) << spread.message;
    double sum = 0.0;
    double squares = 0.0;
    for (const RunFigures& f : spread.figures) {
      const double t = c.mode == ModeMonostable ? *f.pulse_length : 1.0 / *f.frequency;
      sum += t;
      squares += t * t;
    }
    const double n = static_cast<double>(spread.figures.size());
    const double mean = sum / n;
    const double sigma = 100.0 * std::sqrt(std::max(squares / n - mean * mean, 0.0)) / mean;
    if (c.percent == 0.0) {
      EXPECT_LT(sigma, 1e-3) << ModelName(c.model);
    } else {
      EXPECT_GT(sigma, 0.65 * c.percent) << ModelName(c.model) << " mode " << c.mode;
      EXPECT_LT(sigma, 1.5 * c.percent) << ModelName(c.model) << " mode " << c.mode;
    }
    const std::vector<PartValues> ideal = DrawSamples(
        Designed(c.mode, c.mode == ModeMonostable ? 0.011 : 1000.0, 2.0 / 3.0, TimerModel::Ideal),
        settings);
    EXPECT_EQ(ideal[7].r1, spread.samples[7].r1);
    EXPECT_EQ(ideal[7].c1, spread.samples[7].c1);
  }
}

// Asked for, the spread draws each sample's supply and temperature and lists the typical parts at
// every corner: the NE555's period grows with the supply and with the temperature.
TEST(SpreadTest, SupplyAndTemperatureRangesDrawTheConditionsAndListTheCorners) {
  const SimRequest request = Designed(ModeAstableAbove50, 1000.0, 2.0 / 3.0, TimerModel::Ne555);
  SpreadSettings settings;
  settings.samples = 20;
  settings.supply_range_percent = 10.0;
  settings.temperature = TemperatureRange{0.0, 70.0};
  const SpreadResult spread = RunSpread(request, settings);
  ASSERT_TRUE(spread.ok()) << spread.message;
  ASSERT_EQ(spread.samples.size(), 20u);
  ASSERT_EQ(spread.figures.size(), 20u);
  EXPECT_EQ(spread.summary.samples, 20u);
  for (const PartValues& p : spread.samples) {
    EXPECT_GE(p.vcc, 0.9 * request.vcc);
    EXPECT_LE(p.vcc, 1.1 * request.vcc);
  }
  const std::vector<SpreadCorner>& corners = spread.summary.corners;
  ASSERT_EQ(corners.size(), 6u);
  const double supplies[] = {8.1, 9.0, 9.9};
  for (std::size_t i = 0; i < corners.size(); ++i) {
    EXPECT_NEAR(corners[i].vcc, supplies[i / 2], 1e-9) << i;
    EXPECT_EQ(corners[i].celsius, i % 2 == 0 ? 0.0 : 70.0) << i;
    ASSERT_TRUE(corners[i].figures.frequency) << i;
  }
  for (std::size_t cold : {0u, 2u}) {
    EXPECT_LT(*corners[cold + 2].figures.frequency, *corners[cold].figures.frequency);
    EXPECT_LT(*corners[cold + 1].figures.frequency, *corners[cold].figures.frequency);
  }

  SpreadSettings warm_only;
  warm_only.samples = 10;
  warm_only.temperature = TemperatureRange{-40.0, 85.0};
  const SpreadResult warm = RunSpread(request, warm_only);
  ASSERT_TRUE(warm.ok()) << warm.message;
  ASSERT_EQ(warm.summary.corners.size(), 2u);
  EXPECT_EQ(warm.summary.corners[0].vcc, request.vcc);
  EXPECT_EQ(warm.summary.corners[1].celsius, 85.0);
  SpreadSettings plain;
  plain.samples = 10;
  EXPECT_TRUE(DrawSamples(request, plain)[3].vcc == 0.0);
}

TEST(SpreadTest, ConditionsOutsideTheirRangesOrThePartsSupplyAreRefused) {
  struct Case {
    double supply_percent;
    std::optional<TemperatureRange> temperature;
    double vcc;
    const char* message;
  };
  const Case cases[] = {
      {50.0, std::nullopt, 9.0, "The supply range must lie from 0 to below 50 %."},
      {-1.0, std::nullopt, 9.0, "The supply range must lie from 0 to below 50 %."},
      {0.0, TemperatureRange{70.0, 0.0}, 9.0,
       "The temperature range must run upwards within -55 to 125 degrees Celsius."},
      {0.0, TemperatureRange{-60.0, 25.0}, 9.0,
       "The temperature range must run upwards within -55 to 125 degrees Celsius."},
      {10.0, std::nullopt, 4.6, "The supply range 4.14 to 5.06 V leaves the NE555's 4.5 to 18 V."},
      {10.0, std::nullopt, 17.0, "The supply range 15.3 to 18.7 V leaves the NE555's 4.5 to 18 V."},
  };
  for (const Case& c : cases) {
    SimRequest request = Designed(ModeMonostable, 1e-3, 0.0, TimerModel::Ne555, c.vcc);
    SpreadSettings settings;
    settings.supply_range_percent = c.supply_percent;
    settings.temperature = c.temperature;
    const SpreadResult spread = RunSpread(request, settings);
    EXPECT_FALSE(spread.ok());
    EXPECT_EQ(spread.message, c.message);
  }
}

TEST(SpreadTest, TheBelowFiftyDesignSpreadsAroundItsSimulatedTiming) {
  const SimRequest request = BelowFifty(TimerModel::Bipolar);
  SpreadSettings settings;
  settings.samples = 40;
  std::size_t calls = 0;
  std::size_t last_done = 0;
  const SpreadResult result =
      RunSpread(request, settings, {}, [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, 40u);
        EXPECT_GE(done, last_done);
        last_done = done;
        ++calls;
      });
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_EQ(last_done, 40u);
  EXPECT_GE(calls, 2u);
  const SpreadSummary& s = result.summary;
  EXPECT_EQ(s.samples, 40u);
  EXPECT_EQ(s.no_oscillation, 0u);
  ASSERT_TRUE(s.frequency && s.duty_cycle);
  EXPECT_FALSE(s.pulse_length.has_value());
  EXPECT_LE(s.frequency->min, s.frequency->p5);
  EXPECT_LT(s.frequency->p5, s.frequency->p50);
  EXPECT_LT(s.frequency->p50, s.frequency->p95);
  EXPECT_LE(s.frequency->p95, s.frequency->max);
  // The steering diodes slow the bipolar design by some percent; the spread lies around that.
  const SimResult nominal = Simulate(request);
  ASSERT_TRUE(nominal.ok());
  EXPECT_NEAR(s.frequency->p50 / *nominal.simulated.frequency, 1.0, 0.04);
  EXPECT_NEAR(s.duty_cycle->p50 / *nominal.simulated.duty_cycle, 1.0, 0.04);
  std::size_t counted = 0;
  for (const HistogramBin& bin : s.bins) counted += bin.count;
  EXPECT_EQ(counted, 40u);
  EXPECT_LE(s.bins.front().low, std::min(s.frequency->min, s.band_low));
  EXPECT_GE(s.bins.back().high, std::max(s.frequency->max, s.band_high));
  EXPECT_DOUBLE_EQ(s.request_value, 1000.0);
}

TEST(SpreadTest, CancellingStopsTheSpreadAtOnce) {
  const SimRequest request = BelowFifty(TimerModel::Bipolar);
  SpreadSettings settings;
  settings.samples = 400;
  std::atomic<bool> cancel{false};
  RunOptions options;
  options.cancel = &cancel;
  Clock::time_point cancelled_at;
  const SpreadResult result = RunSpread(request, settings, options, [&](std::size_t, std::size_t) {
    if (!cancel.exchange(true)) cancelled_at = Clock::now();
  });
  EXPECT_EQ(result.status, RunStatus::Cancelled);
  EXPECT_EQ(result.message, "The simulation was cancelled.");
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - cancelled_at).count(), 0.5);
}

TEST(SpreadTest, AMissingSimulatorOrABadRequestIsReported) {
  RunOptions options;
  options.program = "/nonexistent/ngspice";
  SpreadSettings settings;
  settings.samples = 10;
  const SpreadResult missing = RunSpread(BelowFifty(TimerModel::Ideal), settings, options);
  EXPECT_EQ(missing.status, RunStatus::NotInstalled);
  EXPECT_EQ(missing.message, kNgspiceMissing);
  SimRequest bad = BelowFifty(TimerModel::Bipolar);
  bad.vcc = 3.0;
  EXPECT_EQ(RunSpread(bad, settings).message,
            "Supply out of range: the bipolar timer works from 4.5 to 18 V.");
}

}  // namespace
}  // namespace t555::sim
