// What the bipolar and CMOS timer models add to the formulas, and compensation of their effects.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/Timing.h"
#include "sim/Batch.h"
#include "sim/Compensation.h"
#include "sim/SimFixture.h"
#include "sim/native/Drive.h"

namespace t555::sim {
namespace {

// The high time of the below-50 % circuit charges C1 through R1 and D1: between the part's two
// levels on pin 7, one diode drop above C1. The drop is taken at the mid-charge current.
double HighTimeWithDiode(const SimRequest& r) {
  const TimerParameters& p = ParametersOf(r.model);
  double vd = 0.6;
  for (int i = 0; i < 20; ++i) vd = DiodeDrop(p, (r.vcc / 2.0 - vd) / r.r1);
  return r.r1 * r.c1 *
         std::log((r.vcc - vd - TriggerLevel(p, r.vcc)) / (r.vcc - vd - ThresholdLevel(p, r.vcc)));
}

// The period of the above-50 % circuit between the part's levels, the low time discharging
// towards the discharge switch's saturation.
double PeriodBetweenLevels(const SimRequest& r) {
  const TimerParameters& p = ParametersOf(r.model);
  const double upper = ThresholdLevel(p, r.vcc);
  const double lower = TriggerLevel(p, r.vcc);
  const double floor = p.discharge_saturation;
  return (r.r1 + r.r2) * r.c1 * std::log((r.vcc - lower) / (r.vcc - upper)) +
         r.r2 * r.c1 * std::log((upper - floor) / (lower - floor));
}

// The one-shot's pulse with a threshold current `amps` through R1: C1 charges from the discharge
// switch's saturation towards Vcc less R1's drop, up to the part's upper level.
double PulseWithThresholdCurrent(const SimRequest& r, double amps) {
  const TimerParameters& p = ParametersOf(r.model);
  const double top = r.vcc - amps * r.r1;
  return r.r1 * r.c1 * std::log((top - p.discharge_saturation) / (top - ThresholdLevel(p, r.vcc)));
}

TEST(ModelEffectsTest, TheDiodeDropLengthensTheHighTimeAndCompensationRemovesIt) {
  const SimRequest request = Designed(ModeAstableBelow50, 1000.0, 0.25, TimerModel::Bipolar);
  const SimResult result = Simulate(request);
  ASSERT_TRUE(result.ok()) << result.message;
  const double expected = HighTimeWithDiode(request);
  EXPECT_NEAR(*result.simulated.high_time / expected, 1.0, 0.02);
  EXPECT_GT(*result.error_percent.high_time, 10.0);  // the drop is felt, not a rounding

  const Compensation comp = Compensate(request);
  ASSERT_TRUE(comp.ok()) << comp.message;
  ASSERT_TRUE(comp.met) << comp.impossible;
  EXPECT_LE(comp.runs, kMaxCompensationRuns);
  EXPECT_EQ(comp.c1, request.c1);
  EXPECT_NEAR(*comp.result.simulated.frequency / 1000.0, 1.0, 0.005);
  EXPECT_NEAR(*comp.result.simulated.duty_cycle / 0.25, 1.0, 0.005);
  // Both resistances shrink to make up for the diodes' drops.
  EXPECT_LT(comp.r1, request.r1);
  EXPECT_LT(comp.r2, request.r2);
  ASSERT_EQ(comp.standard.size(), 3u);
  for (const StandardPair& pair : comp.standard) {
    EXPECT_NEAR(pair.r1 / comp.r1, 1.0, 0.13) << SeriesName(pair.series);
    EXPECT_NEAR(*pair.r2 / comp.r2, 1.0, 0.13) << SeriesName(pair.series);
  }
}

TEST(ModelEffectsTest, AtHalfAMegahertzThePropagationDelayShowsAndIsNamed) {
  const SimResult result = Simulate(Designed(ModeAstableAbove50, 5e5, 0.75, TimerModel::Bipolar));
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_LT(*result.error_percent.frequency, -5.0);
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_NE(result.warnings[0].find("delays of the bipolar timer (500 ns from the threshold, 100 "
                                    "ns from the trigger)"),
            std::string::npos);
}

// The 50 % circuit says how far the part's typical spread of its trigger level moves its
// frequency; a run whose trigger level is shifted by that spread moves it so far.
TEST(ModelEffectsTest, TheFiftyPercentCircuitNamesItsTriggerLevelSensitivity) {
  const std::string start = "The 50 % circuit is sensitive to the trigger level: the ";
  for (TimerModel model : {TimerModel::Ne555, TimerModel::Tlc555, TimerModel::Ideal}) {
    const SimRequest request = Designed(ModeAstable50, 1000.0, 0.5, model);
    const SimResult result = Simulate(request);
    ASSERT_TRUE(result.ok()) << result.message;
    std::string sentence;
    for (const std::string& w : result.warnings) {
      if (w.starts_with(start)) sentence = w;
    }
    if (model == TimerModel::Ideal) {
      EXPECT_EQ(sentence, "");
      continue;
    }
    ASSERT_NE(sentence, "") << ModelName(model);
    EXPECT_NE(sentence.find(std::string(PartNumber(model)) + "'s typical spread"),
              std::string::npos);
    const double stated = std::stod(sentence.substr(sentence.find("by about ") + 9));
    SampleBatch batch;
    batch.ids = {0, 1};
    const double shift = ParametersOf(model).trigger_sigma * request.vcc;
    batch.parts = {{request.r1, request.r2, request.c1},
                   {request.r1, request.r2, request.c1, {0.0, shift, 1.0}}};
    const BatchOutcome runs = RunBatch(request, batch, {});
    ASSERT_TRUE(runs.ok()) << runs.message;
    ASSERT_TRUE(runs.figures[0].frequency && runs.figures[1].frequency);
    const double simulated =
        100.0 * std::abs(*runs.figures[1].frequency / *runs.figures[0].frequency - 1.0);
    EXPECT_NEAR(simulated / stated, 1.0, 0.25) << sentence;
  }
}

// The design rules a simulation states: a bipolar part above about 100 kHz, a timing resistance
// beyond what the part's threshold current allows; a CMOS part gets neither for the same design.
TEST(ModelEffectsTest, DesignRulesAreSaidForThePartThatBreaksThem) {
  struct Case {
    int mode;
    double input;
    TimerModel model;
    const char* start;  // the sentence's start, or null where none of the rules applies
  };
  const char* const kSpeed = "At 200 kHz the delays of the NE555 (500 ns from the threshold";
  const char* const kResistance =
      "The design's timing resistance of 60.08M ohms is above the largest the NE555 can use at "
      "9 V (12M ohms)";
  const Case cases[] = {{ModeAstableAbove50, 2e5, TimerModel::Ne555, kSpeed},
                        {ModeAstableAbove50, 2e5, TimerModel::Tlc555, nullptr},
                        {ModeAstableAbove50, 5e4, TimerModel::Ne555, nullptr},
                        {ModeMonostable, 66000.0, TimerModel::Ne555, kResistance},
                        {ModeMonostable, 66000.0, TimerModel::Tlc555, nullptr}};
  for (const Case& c : cases) {
    const SimResult result = Simulate(Designed(c.mode, c.input, 0.75, c.model));
    ASSERT_TRUE(result.ok()) << result.message;
    const auto said = [&result](const char* part) {
      for (const std::string& w : result.warnings) {
        if (w.find(part) != std::string::npos) return true;
      }
      return false;
    };
    if (c.start) {
      EXPECT_TRUE(said(c.start)) << c.start;
    } else {
      EXPECT_FALSE(said("above about 100 kHz") || said("The design's timing resistance"))
          << ModelName(c.model) << " " << c.input;
    }
  }
}

TEST(ModelEffectsTest, BipolarInputCurrentsShiftSlowDesignsWithLargeResistors) {
  // 1 Hz from a 1 uF capacitor: R1 + R2 = 1.44 Mohm, through which the bipolar part's 530 nA of
  // input current shift the levels; the CMOS part's 20 pA do not, so it runs as its levels say.
  const SimResult bipolar = Simulate(Designed(ModeAstableAbove50, 1.0, 0.75, TimerModel::Bipolar));
  const SimResult cmos = Simulate(Designed(ModeAstableAbove50, 1.0, 0.75, TimerModel::Cmos));
  ASSERT_TRUE(bipolar.ok() && cmos.ok()) << bipolar.message << cmos.message;
  EXPECT_GT(std::abs(*bipolar.error_percent.frequency), 2.0);
  ASSERT_EQ(bipolar.warnings.size(), 1u);
  EXPECT_NE(bipolar.warnings[0].find("input currents of the bipolar timer (530 nA)"),
            std::string::npos);
  EXPECT_NEAR(*cmos.simulated.frequency * PeriodBetweenLevels(cmos.request), 1.0, 0.002);
  EXPECT_TRUE(cmos.warnings.empty());
}

TEST(ModelEffectsTest, SlowCircuitsAreFollowedPastTheFormulasTimeFrame) {
  // R1 = 60 Mohm: the bipolar part's threshold current lengthens the pulse by three quarters, past
  // the time frame the formulas plan; a 10 000 s pulse beside a 500 ns delay simulates at all.
  const SimResult long_pulse =
      Simulate(Designed(ModeMonostable, 66000.0, 0.0, TimerModel::Bipolar));
  ASSERT_TRUE(long_pulse.ok()) << long_pulse.message;
  ASSERT_TRUE(long_pulse.simulated.pulse_length) << long_pulse.message;
  const double expected = PulseWithThresholdCurrent(
      long_pulse.request, ParametersOf(TimerModel::Bipolar).threshold_current);
  EXPECT_GT(expected, 1.6 * 66000.0);
  EXPECT_NEAR(*long_pulse.simulated.pulse_length / expected, 1.0, 0.01);
  const SimResult pulse = Simulate(Designed(ModeMonostable, 10000.0, 0.0, TimerModel::Bipolar));
  ASSERT_TRUE(pulse.ok()) << pulse.message;
  EXPECT_GT(*pulse.simulated.pulse_length, 10000.0);
  // R1 = 910 Mohm: 30 nA of threshold current hold C1 below the threshold for good. The run and
  // its two longer repeats (to six times the formulas' time frame) end well within the limit.
  const SimResult endless = Simulate(Designed(ModeMonostable, 1e6, 0.0, TimerModel::Bipolar));
  ASSERT_TRUE(endless.ok()) << endless.message;
  EXPECT_TRUE(endless.no_oscillation);
  EXPECT_EQ(endless.message, kNoPulse);
}

TEST(ModelEffectsTest, OneOhmResistorsDoNotOscillateAndCannotBeCompensated) {
  SimRequest request = Designed(ModeAstableAbove50, 1000.0, 0.75, TimerModel::Bipolar);
  request.r1 = 1.0;
  request.r2 = 1.0;
  const SimResult result = Simulate(request);
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_TRUE(result.no_oscillation);
  EXPECT_EQ(result.message, kNoOscillation);
  EXPECT_FALSE(result.simulated.frequency);
  EXPECT_FALSE(result.error_percent.frequency);

  const Compensation comp = Compensate(request);
  EXPECT_FALSE(comp.met);
  EXPECT_EQ(comp.runs, 1);
  EXPECT_NE(comp.impossible.find("does not oscillate"), std::string::npos);
}

TEST(ModelEffectsTest, ARequestFasterThanTheTimerItselfCannotBeMet) {
  // 2 MHz at 99 %: a low time of 5 ns, a twentieth of the model's own delay.
  SimRequest request = Designed(ModeAstableAbove50, 2e6, 0.99, TimerModel::Bipolar);
  const Compensation comp = Compensate(request);
  ASSERT_TRUE(comp.ok()) << comp.message;
  EXPECT_FALSE(comp.met);
  EXPECT_FALSE(comp.impossible.empty());
  EXPECT_TRUE(comp.standard.empty());
  EXPECT_NE(comp.impossible.find("own delays"), std::string::npos) << comp.impossible;
}

TEST(ModelEffectsTest, CompensationStaysWithinTheResistanceTheFamilyCanUse) {
  // The bipolar bound is the notes' Vcc / 7.5e-7 ohms; the CMOS part's is ten thousand times
  // larger.
  EXPECT_NEAR(MaxTimingResistance(TimerModel::Bipolar, 15.0), 20e6, 1.0);
  EXPECT_NEAR(MaxTimingResistance(TimerModel::Cmos, 15.0) / 20e6, 1e4, 1e-6);
  EXPECT_EQ(MaxTimingResistance(TimerModel::Ideal, 9.0),
            MaxTimingResistance(TimerModel::Cmos, 9.0));

  // 17.6 Mohm at 15 V: the input currents halve the duty cycle, and meeting it would take far more.
  const SimRequest needs_more =
      Designed(ModeAstableAbove50, 0.05547, 0.678, TimerModel::Bipolar, 15.0);
  const Compensation comp = Compensate(needs_more);
  ASSERT_TRUE(comp.ok()) << comp.message;
  EXPECT_FALSE(comp.met);
  EXPECT_TRUE(comp.closest);
  EXPECT_EQ(comp.impossible,
            "The request needs a timing resistance above the largest the bipolar timer can use at "
            "15 V (20M ohms); the closest values within it are shown.");
  EXPECT_LE(comp.r1 + comp.r2, 20e6 * (1.0 + 1e-9));
  EXPECT_TRUE(comp.result.simulated.frequency.has_value());

  // At 5 V the same design is beyond the bound before any search: no simulation is run.
  SimRequest beyond = needs_more;
  beyond.vcc = 5.0;
  const Compensation refused = Compensate(beyond);
  EXPECT_EQ(refused.runs, 0);
  EXPECT_FALSE(refused.closest);
  EXPECT_NE(refused.impossible.find("above the largest the bipolar timer can use at 5 V"),
            std::string::npos)
      << refused.impossible;
}

TEST(ModelEffectsTest, CompensationStartsFromTheGivenRunAndSurvivesAFailedTrial) {
  // A simulator that fails every run: the first run comes from the caller, the second fails, and
  // the first's values come back as the closest.
  const std::string dir = testing::TempDir() + "timer555-failing-XXXXXX";
  std::string pattern = dir;
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string program = pattern + "/ngspice";
  std::ofstream(program) << "#!/bin/sh\necho 'doAnalyses: TRAN:  Timestep too small'\nexit 0\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);

  const SimRequest request = Designed(ModeAstableBelow50, 1000.0, 0.25, TimerModel::Bipolar);
  const SimResult first = Simulate(request);
  ASSERT_TRUE(first.ok()) << first.message;
  RunOptions failing;
  failing.program = program;
  const Compensation comp = Compensate(request, first, failing);
  std::filesystem::remove_all(pattern);
  ASSERT_TRUE(comp.ok()) << comp.message;
  EXPECT_FALSE(comp.met);
  EXPECT_TRUE(comp.closest);
  EXPECT_EQ(comp.runs, 2);
  EXPECT_EQ(comp.r1, request.r1);
  EXPECT_EQ(comp.result.simulated.frequency, first.simulated.frequency);
  EXPECT_EQ(comp.impossible,
            "A trial simulation failed: the simulator could not follow the circuit's switching; "
            "the closest values before it are shown.");
}

TEST(ModelEffectsTest, SupplyRangesFollowTheFamilies) {
  EXPECT_EQ(SupplyError(TimerModel::Bipolar, 9.0), "");
  EXPECT_EQ(SupplyError(TimerModel::Bipolar, 3.0),
            "Supply out of range: the bipolar timer works from 4.5 to 18 V.");
  EXPECT_EQ(SupplyError(TimerModel::Cmos, 3.0), "");
  EXPECT_EQ(SupplyError(TimerModel::Cmos, 18.5),
            "Supply out of range: the CMOS timer works from 2 to 18 V.");
  EXPECT_NE(SupplyError(TimerModel::Ideal, NAN), "");
  SimRequest request = Designed(ModeMonostable, 1e-3, 0.0, TimerModel::Bipolar);
  request.vcc = 20.0;
  const SimResult refused = Simulate(request);
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.message, SupplyError(TimerModel::Bipolar, 20.0));
  EXPECT_EQ(refused.time_points, 0u);
}

}  // namespace
}  // namespace t555::sim
