// The steppers driven by hand through ngspice, as a shell of its own would drive them, against
// Simulate and Compensate: the same runs give the same figures, messages and counts.
#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <vector>

#include "sim/Model.h"
#include "sim/SimFixture.h"
#include "sim/Steps.h"
#include "sim/native/Drive.h"
#include "sim/native/Runner.h"
#include "support/CaseName.h"

namespace t555::sim {
namespace {

// Each job through the desktop's runner, counting the runs.
template <typename Stepper>
int Drive(Stepper& stepper) {
  int jobs = 0;
  while (const std::optional<RunJob> job = stepper.Next()) {
    ++jobs;
    RunOptions options;
    options.time_limit = job->time_limit;
    stepper.Take(RunNgspice(job->deck, job->stop_time, options));
  }
  return jobs;
}

void ExpectSameFigures(const TimingFigures& a, const TimingFigures& b) {
  EXPECT_EQ(a.frequency, b.frequency);
  EXPECT_EQ(a.duty_cycle, b.duty_cycle);
  EXPECT_EQ(a.high_time, b.high_time);
  EXPECT_EQ(a.low_time, b.low_time);
  EXPECT_EQ(a.pulse_length, b.pulse_length);
}

struct DriveCase {
  const char* name;
  int mode;
  double first_input;  // Hz, or the pulse length in s
  double duty;
  TimerModel model;
  int runs;  // the simulator runs the stepper asks for
};

void PrintTo(const DriveCase& c, std::ostream* os) {
  *os << '"' << c.name << "\" (mode " << c.mode << ", " << c.first_input << ", duty " << c.duty
      << ", " << ModelName(c.model) << ')';
}

class SteppedSimulationTest : public testing::TestWithParam<DriveCase> {};

TEST_P(SteppedSimulationTest, GivesWhatSimulateGives) {
  const DriveCase& c = GetParam();
  const SimRequest request = Designed(c.mode, c.first_input, c.duty, c.model);
  SimulationStepper stepper(request);
  EXPECT_EQ(Drive(stepper), c.runs);
  EXPECT_EQ(stepper.Runs(), c.runs);
  const SimResult& stepped = stepper.Result();
  const SimResult direct = Simulate(request);
  ASSERT_TRUE(stepped.ok()) << stepped.message;
  EXPECT_EQ(stepped.status, direct.status);
  EXPECT_EQ(stepped.message, direct.message);
  EXPECT_EQ(stepped.no_oscillation, direct.no_oscillation);
  EXPECT_EQ(stepped.time_points, direct.time_points);
  EXPECT_EQ(stepped.first_high_time, direct.first_high_time);
  EXPECT_EQ(stepped.warnings, direct.warnings);
  ExpectSameFigures(stepped.simulated, direct.simulated);
  ExpectSameFigures(stepped.error_percent, direct.error_percent);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Designs, SteppedSimulationTest, testing::Values(
    DriveCase{"astable of the bipolar timer", ModeAstableBelow50, 1e3, 0.25,
              TimerModel::Bipolar, 1},
    DriveCase{"one-shot of the CMOS timer", ModeMonostable, 1e-3, 0.0, TimerModel::Cmos, 1},
    // R1 = 18 Mohm: the threshold current lengthens the pulse past the planned time frame.
    DriveCase{"pulse slower than the formulas", ModeMonostable, 66000.0, 0.0,
              TimerModel::Bipolar, 2},
    // R1 = 910 Mohm: C1 never reaches the threshold; two longer repeats, then no pulse.
    DriveCase{"pulse that never ends", ModeMonostable, 1e6, 0.0, TimerModel::Bipolar, 3}),
    [](const auto& info) { return test::CaseName(info.param.name); });
// clang-format on

TEST(SteppedCompensationTest, GivesWhatCompensateGives) {
  // The steering diodes of the bipolar below-50 % circuit slow it: a few secant steps.
  const SimRequest request = Designed(ModeAstableBelow50, 1e3, 0.25, TimerModel::Bipolar, 9.0);
  CompensationStepper stepper(request);
  const int jobs = Drive(stepper);
  const Compensation stepped = stepper.Result();
  const Compensation direct = Compensate(request);
  ASSERT_TRUE(stepped.ok()) << stepped.message;
  EXPECT_TRUE(stepped.met);
  EXPECT_GT(stepped.runs, 1);
  EXPECT_EQ(jobs, stepped.runs);
  EXPECT_EQ(stepper.Runs(), stepped.runs);
  EXPECT_EQ(stepped.runs, direct.runs);
  EXPECT_EQ(stepped.met, direct.met);
  EXPECT_EQ(stepped.r1, direct.r1);
  EXPECT_EQ(stepped.r2, direct.r2);
  EXPECT_EQ(stepped.impossible, direct.impossible);
  ASSERT_EQ(stepped.standard.size(), direct.standard.size());
  for (std::size_t i = 0; i < stepped.standard.size(); ++i) {
    EXPECT_EQ(stepped.standard[i].r1, direct.standard[i].r1);
    EXPECT_EQ(stepped.standard[i].r2, direct.standard[i].r2);
  }
  ExpectSameFigures(stepped.result.simulated, direct.result.simulated);
}

TEST(SteppedCompensationTest, StartsFromTheSimulationTheShellAlreadyHas) {
  const SimRequest request = Designed(ModeAstableBelow50, 1e3, 0.25, TimerModel::Bipolar, 9.0);
  SimulationStepper first(request);
  Drive(first);
  CompensationStepper stepper(request, first.Result());
  EXPECT_EQ(stepper.Runs(), 1);
  const int jobs = Drive(stepper);
  EXPECT_EQ(jobs + 1, stepper.Result().runs);
  EXPECT_EQ(stepper.Result().r1, Compensate(request).r1);
}

TEST(SteppedBatchTest, GivesWhatRunBatchGives) {
  const SimRequest base = Designed(ModeAstableAbove50, 1e3, 0.75, TimerModel::Bipolar);
  SampleBatch batch;
  batch.ids = {0, 1};
  batch.parts = {{base.r1, base.r2, base.c1}, {1.05 * base.r1, 0.95 * base.r2, base.c1}};
  const RunJob job = BatchJob(base, batch);
  RunOptions options;
  options.time_limit = job.time_limit;
  const BatchOutcome stepped = ReadBatchRun(base, batch, RunNgspiceControl(job.deck, options));
  const BatchOutcome direct = RunBatch(base, batch, RunOptions{});
  ASSERT_TRUE(stepped.ok()) << stepped.message;
  ASSERT_EQ(stepped.figures.size(), 2u);
  ASSERT_TRUE(stepped.figures[0].frequency);
  EXPECT_NEAR(*stepped.figures[0].frequency, 1e3, 50.0);
  for (std::size_t i = 0; i < 2; ++i) ExpectSameFigures(stepped.figures[i], direct.figures[i]);
}

// A stepper whose every call for a batch runs out of memory, on whichever worker makes it.
class StarvedStepper : public ListStepper {
 public:
  using ListStepper::ListStepper;
  std::optional<SampleBatch> NextBatch(std::size_t) override { throw std::bad_alloc(); }
};

TEST(SteppedBatchTest, AFaultOnAWorkerEndsTheDriveWithItsSentence) {
  const SimRequest base = Designed(ModeAstableBelow50, 1000.0, 0.25, TimerModel::Ideal);
  StarvedStepper stepper(base, std::vector<PartValues>(40, {base.r1, base.r2, base.c1}));
  const DriveOutcome outcome = DriveBatches(stepper, base, {}, {}, 4);
  EXPECT_EQ(outcome.status, RunStatus::Failed);
  EXPECT_EQ(outcome.message, "The simulation failed: there was not enough memory.");
}

}  // namespace
}  // namespace t555::sim
