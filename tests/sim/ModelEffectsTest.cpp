// What the bipolar and CMOS timer models add to the formulas, and compensation of their effects.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/Timing.h"
#include "sim/Compensation.h"
#include "sim/SimFixture.h"
#include "sim/native/Drive.h"

namespace t555::sim {
namespace {

// The high time of the below-50 % circuit charges C1 through R1 and D1: between Vcc / 3 and
// 2 Vcc / 3 on pin 7, one diode drop above C1. The drop is taken at the mid-charge current.
double HighTimeWithDiode(const SimRequest& r) {
  const TimerParameters& p = ParametersOf(r.model);
  double vd = 0.6;
  for (int i = 0; i < 20; ++i) vd = DiodeDrop(p, (r.vcc / 2.0 - vd) / r.r1);
  return r.r1 * r.c1 * std::log((2.0 * r.vcc / 3.0 - vd) / (r.vcc / 3.0 - vd));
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
  EXPECT_NE(result.warnings[0].find("propagation delay assumed for the bipolar timer (100 ns)"),
            std::string::npos);
}

TEST(ModelEffectsTest, BipolarInputCurrentsShiftSlowDesignsWithLargeResistors) {
  // 1 Hz from a 1 uF capacitor: R1 + R2 = 1.44 Mohm, through which the bipolar part's 600 nA of
  // input current shift the levels; the CMOS part's 20 pA do not.
  const SimResult bipolar = Simulate(Designed(ModeAstableAbove50, 1.0, 0.75, TimerModel::Bipolar));
  const SimResult cmos = Simulate(Designed(ModeAstableAbove50, 1.0, 0.75, TimerModel::Cmos));
  ASSERT_TRUE(bipolar.ok() && cmos.ok()) << bipolar.message << cmos.message;
  EXPECT_GT(std::abs(*bipolar.error_percent.frequency), 2.0);
  ASSERT_EQ(bipolar.warnings.size(), 1u);
  EXPECT_NE(bipolar.warnings[0].find("input currents of the bipolar timer (600 nA)"),
            std::string::npos);
  EXPECT_LT(std::abs(*cmos.error_percent.frequency), 0.2);
  EXPECT_TRUE(cmos.warnings.empty());
}

TEST(ModelEffectsTest, SlowCircuitsAreFollowedPastTheFormulasTimeFrame) {
  // R1 = 18 Mohm: the bipolar part's threshold current lengthens the pulse by two thirds, past the
  // time frame the formulas plan; a 10 000 s pulse beside a 100 ns delay simulates at all.
  const SimResult long_pulse =
      Simulate(Designed(ModeMonostable, 20000.0, 0.0, TimerModel::Bipolar));
  ASSERT_TRUE(long_pulse.ok()) << long_pulse.message;
  ASSERT_TRUE(long_pulse.simulated.pulse_length) << long_pulse.message;
  EXPECT_NEAR(*long_pulse.simulated.pulse_length, 32900.0, 300.0);
  const SimResult pulse = Simulate(Designed(ModeMonostable, 10000.0, 0.0, TimerModel::Bipolar));
  ASSERT_TRUE(pulse.ok()) << pulse.message;
  EXPECT_GT(*pulse.simulated.pulse_length, 10000.0);
  // R1 = 910 Mohm: 100 nA of threshold current hold C1 below the threshold for good. The run and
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
