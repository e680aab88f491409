// The steppers' protocol without a simulator: hand-made outcomes and waveforms show the rules each
// step applies (the checks of a finished run, the longer repeats, the ends of a compensation, the
// batch's job and its figures). These tests run in WebAssembly too.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/Timing.h"
#include "sim/Netlist.h"
#include "sim/Spread.h"
#include "sim/StandardParts.h"
#include "sim/Steps.h"
#include "support/CaseName.h"

namespace t555::sim {
namespace {

using std::chrono::milliseconds;

// An astable of the ideal timer whose request is what its components give.
SimRequest Astable() {
  SimRequest r;
  r.mode = ModeAstableAbove50;
  r.r1 = 1000.0;
  r.r2 = 10000.0;
  r.c1 = 1e-7;
  r.model = TimerModel::Ideal;
  const TimingFigures ideal = IdealFigures(r);
  r.frequency = *ideal.frequency;
  r.duty_cycle = *ideal.duty_cycle;
  return r;
}

// The output as a square wave around the level the analysis switches at: high for `first_high`,
// then low and high for `low` and `high` in turn, up to `stop`; C1 rests at half the supply.
Waveform SquareWave(const SimRequest& r, double first_high, double high, double low, double stop) {
  const double mid = OutputMidLevel(r);
  Waveform w;
  const auto point = [&](double t, bool up) {
    w.time.push_back(t);
    w.out.push_back(up ? mid + 1.0 : mid - 1.0);
    w.cap.push_back(0.5 * r.vcc);
  };
  const double d = 1e-9 * stop;
  point(0.0, true);
  bool up = true;
  for (double t = first_high; t < stop; t += up ? high : low) {
    point(t - d, up);
    up = !up;
    point(t + d, up);
  }
  point(stop, up);
  return w;
}

// An output that stays high to `stop` while C1 is still charging (rising) or at rest.
Waveform FlatWave(const SimRequest& r, double stop, bool rising) {
  Waveform w;
  for (int i = 0; i <= 100; ++i) {
    const double t = stop * i / 100.0;
    w.time.push_back(t);
    w.out.push_back(r.vcc);
    w.cap.push_back(rising ? 0.5 * r.vcc * i / 100.0 : 0.5 * r.vcc);
  }
  return w;
}

RunOutcome Ok(Waveform wave) {
  RunOutcome run;
  run.status = RunStatus::Ok;
  run.wave = std::move(wave);
  return run;
}

RunOutcome NotOk(RunStatus status, std::string message = {}) {
  RunOutcome run;
  run.status = status;
  run.message = std::move(message);
  return run;
}

// A simulator whose circuit is slower than the formulas by `factor` in both phases.
RunOutcome Slower(const SimRequest& r, const RunJob& job, double factor) {
  const TimingFigures ideal = IdealFigures(r);
  const double high = factor * *ideal.high_time;
  const double low = factor * *ideal.low_time;
  return Ok(SquareWave(r, high * 1.585, high, low, job.stop_time));
}

struct FinishCase {
  const char* name;
  RunStatus status;
  const char* output;
  std::size_t points;  // of a wave from 0 to 1 s; 0: no wave
  bool uneven;         // v(cap) one point short
  double stop_time;    // s
  RunStatus expected;
  const char* message;  // the sentence
  bool keeps_wave;
};

void PrintTo(const FinishCase& c, std::ostream* os) {
  *os << '"' << c.name << "\" (" << c.points << " points, stop " << c.stop_time << " s)";
}

class FinishTransientRunTest : public testing::TestWithParam<FinishCase> {};

TEST_P(FinishTransientRunTest, AppliesTheChecksOfAFinishedRun) {
  const FinishCase& c = GetParam();
  Waveform wave;
  for (std::size_t i = 0; i < c.points; ++i) {
    wave.time.push_back(static_cast<double>(i) / static_cast<double>(c.points - 1));
    wave.out.push_back(1.0);
    wave.cap.push_back(1.0);
  }
  if (c.uneven) wave.cap.pop_back();
  const RunOutcome run =
      FinishTransientRun(c.status, c.output, wave, c.stop_time, milliseconds{1500});
  EXPECT_EQ(run.status, c.expected);
  EXPECT_EQ(run.message, c.message);
  EXPECT_EQ(run.output, c.output);  // kept for whoever reads the simulator's own words
  EXPECT_EQ(run.wave.time.size(), c.keeps_wave ? c.points : 0u);
}

constexpr const char* kFailedToRun = "The simulation failed: ngspice could not run the netlist.";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FinishTransientRunTest, testing::Values(
    FinishCase{"a whole run", RunStatus::Ok, "Note: no compatibility mode\n", 11, false, 1.0,
               RunStatus::Ok, "", true},
    FinishCase{"within the nine digits of the deck's stop time", RunStatus::Ok, "", 11, false,
               1.0000005, RunStatus::Ok, "", true},
    FinishCase{"short of the stop time", RunStatus::Ok, "", 11, false, 1.1, RunStatus::Failed,
               "The simulation failed: the analysis stopped before its end time.", true},
    FinishCase{"no waveform", RunStatus::Ok, "", 0, false, 1.0, RunStatus::Failed,
               "The simulation failed: ngspice wrote no waveform.", false},
    FinishCase{"vectors of unequal lengths", RunStatus::Ok, "", 11, true, 1.0,
               RunStatus::Failed, "The simulation failed: ngspice wrote no waveform.", false},
    FinishCase{"an error line", RunStatus::Ok, "  Error: unknown subckt: x1 555\n", 11, false,
               1.0, RunStatus::Failed, kFailedToRun, false},
    FinishCase{"a fatal line", RunStatus::Ok, "Fatal error in the deck\n", 11, false, 1.0,
               RunStatus::Failed, kFailedToRun, false},
    FinishCase{"a step too small", RunStatus::Ok,
               "doAnalyses: TRAN:  Timestep too small; time = 1.2e-05\n", 11, false, 1.0,
               RunStatus::Failed,
               "The simulation failed: the simulator could not follow the circuit's switching.",
               false},
    FinishCase{"a note of a measurement", RunStatus::Ok,
               "Error: .measure statement failed: no edges\n", 11, false, 1.0, RunStatus::Ok, "",
               true},
    FinishCase{"timed out", RunStatus::TimedOut, "", 11, false, 1.0, RunStatus::TimedOut,
               "The simulation took longer than 1.5 s and was stopped.", false},
    FinishCase{"cancelled", RunStatus::Cancelled, "", 11, false, 1.0, RunStatus::Cancelled,
               "The simulation was cancelled.", false},
    FinishCase{"no simulator", RunStatus::NotInstalled, "", 0, false, 1.0,
               RunStatus::NotInstalled, "Simulation needs ngspice (Debian package ngspice).",
               false},
    FinishCase{"a failed runner", RunStatus::Failed, "", 11, false, 1.0, RunStatus::Failed,
               "The simulation failed.", false},
    // A simulator that ended on a fatal error: what it printed before says why, as for a run
    // that ended normally after the same line.
    FinishCase{"a runner ended by a fatal error", RunStatus::Failed,
               "Error: Could not find include file /x.lib\n    While reading test.cir\n\n"
               "ERROR: fatal error in ngspice, exit(1)\n", 0, false, 1.0, RunStatus::Failed,
               "The simulation failed: ngspice could not run the netlist.", false}),
    [](const auto& info) { return test::CaseName(info.param.name); });
// clang-format on

TEST(SimulationStepperTest, AnInvalidRequestHandsOutNoJob) {
  SimRequest request = Astable();
  request.c1 = -1e-6;
  SimulationStepper stepper(request);
  EXPECT_TRUE(stepper.Finished());
  EXPECT_FALSE(stepper.Next());
  EXPECT_EQ(stepper.Result().status, RunStatus::Failed);
  EXPECT_EQ(stepper.Result().message, CheckRequest(request));
  EXPECT_FALSE(stepper.Result().message.empty());
  EXPECT_EQ(stepper.Runs(), 0);
}

TEST(SimulationStepperTest, HandsOutTheTransientDeckAndReadsTheFiguresOfItsWaveform) {
  const SimRequest request = Astable();
  SimulationStepper stepper(request, milliseconds{700});
  const std::optional<RunJob> job = stepper.Next();
  ASSERT_TRUE(job);
  EXPECT_EQ(job->deck, BuildNetlist(request));
  EXPECT_FALSE(job->control);
  EXPECT_EQ(job->stop_time, PlanOf(request).stop_time);
  EXPECT_EQ(job->time_limit, milliseconds{700});
  // Until its outcome comes back, the same job.
  EXPECT_EQ(stepper.Next()->deck, job->deck);
  EXPECT_FALSE(stepper.Finished());

  stepper.Take(Slower(request, *job, 1.1));
  ASSERT_TRUE(stepper.Finished());
  EXPECT_FALSE(stepper.Next());
  const SimResult& result = stepper.Result();
  ASSERT_TRUE(result.ok()) << result.message;
  ASSERT_TRUE(result.simulated.frequency);
  EXPECT_NEAR(*result.error_percent.frequency, 100.0 * (1.0 / 1.1 - 1.0), 1e-6);
  EXPECT_NEAR(*result.error_percent.high_time, 10.0, 1e-6);
  EXPECT_NEAR(*result.error_percent.duty_cycle, 0.0, 1e-6);
  EXPECT_NEAR(*result.first_high_time, 1.1 * 1.585 * *IdealFigures(request).high_time, 1e-9);
  EXPECT_EQ(stepper.Runs(), 1);
}

TEST(SimulationStepperTest, RunsTwiceMoreOverLongerFramesWhileC1IsStillOnItsWay) {
  const SimRequest request = Astable();
  SimulationStepper stepper(request);
  std::vector<double> stops;
  while (const std::optional<RunJob> job = stepper.Next()) {
    ASSERT_LT(stops.size(), 5u) << "the stepper does not end";
    stops.push_back(job->stop_time);
    stepper.Take(Ok(FlatWave(request, job->stop_time, true)));
  }
  ASSERT_EQ(stops.size(), 3u);
  EXPECT_DOUBLE_EQ(stops[1], 2.5 * stops[0]);
  EXPECT_DOUBLE_EQ(stops[2], 2.5 * stops[1]);
  EXPECT_EQ(stepper.Runs(), 3);
  EXPECT_TRUE(stepper.Result().ok());
  EXPECT_TRUE(stepper.Result().no_oscillation);
  EXPECT_EQ(stepper.Result().message, kNoOscillation);
}

TEST(SimulationStepperTest, ACircuitThatSettledOrSwitchedInTheLongerFrameEndsThere) {
  const SimRequest request = Astable();
  SimulationStepper settled(request);
  settled.Take(Ok(FlatWave(request, settled.Next()->stop_time, false)));
  EXPECT_TRUE(settled.Finished());
  EXPECT_EQ(settled.Runs(), 1);
  EXPECT_EQ(settled.Result().message, kNoOscillation);

  SimulationStepper slow(request);
  slow.Take(Ok(FlatWave(request, slow.Next()->stop_time, true)));
  const std::optional<RunJob> longer = slow.Next();
  ASSERT_TRUE(longer);
  slow.Take(Slower(request, *longer, 3.0));
  EXPECT_TRUE(slow.Finished());
  EXPECT_EQ(slow.Runs(), 2);
  ASSERT_TRUE(slow.Result().simulated.frequency);
  EXPECT_NEAR(*slow.Result().error_percent.high_time, 200.0, 1e-6);
}

struct EndCase {
  const char* name;
  RunOutcome outcome;
  RunStatus status;
  const char* message;
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << '"' << c.name << '"';
}

class SimulationStepperEndTest : public testing::TestWithParam<EndCase> {};

TEST_P(SimulationStepperEndTest, AnOutcomeThatIsNotOkEndsTheStepperWithItsSentence) {
  const EndCase& c = GetParam();
  SimulationStepper stepper(Astable(), milliseconds{2500});
  ASSERT_TRUE(stepper.Next());
  stepper.Take(c.outcome);
  EXPECT_TRUE(stepper.Finished());
  EXPECT_FALSE(stepper.Next());
  EXPECT_EQ(stepper.Result().status, c.status);
  EXPECT_EQ(stepper.Result().message, c.message);
  EXPECT_FALSE(stepper.Result().simulated.frequency);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Outcomes, SimulationStepperEndTest, testing::Values(
    EndCase{"timed out without a sentence", NotOk(RunStatus::TimedOut), RunStatus::TimedOut,
            "The simulation took longer than 2.5 s and was stopped."},
    EndCase{"cancelled", NotOk(RunStatus::Cancelled), RunStatus::Cancelled,
            "The simulation was cancelled."},
    EndCase{"failed with the runner's sentence",
            NotOk(RunStatus::Failed, "The simulation failed: ngspice wrote no waveform."),
            RunStatus::Failed, "The simulation failed: ngspice wrote no waveform."},
    EndCase{"stopped short",
            FinishTransientRun(RunStatus::Ok, "", Waveform{{0.0, 1e-6}, {1.0, 1.0}, {1.0, 1.0}},
                               1.0, milliseconds{2500}),
            RunStatus::Failed,
            "The simulation failed: the analysis stopped before its end time."}),
    [](const auto& info) { return test::CaseName(info.param.name); });
// clang-format on

TEST(CompensationStepperTest, StepsTheResistorsUntilTheSimulatedCircuitMeetsTheRequest) {
  const SimRequest request = Astable();
  CompensationStepper stepper(request);
  EXPECT_EQ(stepper.Runs(), 0);
  // The circuit is a tenth slower than the formulas: the first step scales both knobs down by as
  // much, and the second trial meets the request.
  const std::optional<RunJob> first = stepper.Next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->deck, BuildNetlist(request));
  stepper.Take(Slower(request, *first, 1.1));
  EXPECT_EQ(stepper.Runs(), 1);
  ASSERT_FALSE(stepper.Finished());
  SimRequest second = request;
  second.r1 = request.r1 / 1.1;
  second.r2 = request.r2 / 1.1;
  const std::optional<RunJob> job = stepper.Next();
  ASSERT_TRUE(job);
  EXPECT_NE(job->deck, first->deck);
  stepper.Take(Slower(second, *job, 1.1));
  ASSERT_TRUE(stepper.Finished());
  EXPECT_FALSE(stepper.Next());
  const Compensation comp = stepper.Result();
  EXPECT_TRUE(comp.ok());
  EXPECT_TRUE(comp.met);
  EXPECT_EQ(comp.runs, 2);
  EXPECT_NEAR(comp.r1, second.r1, 1e-6);
  EXPECT_NEAR(comp.r2, second.r2, 1e-6);
  EXPECT_EQ(comp.c1, request.c1);
  EXPECT_EQ(comp.standard.size(), 3u);
  EXPECT_TRUE(comp.impossible.empty());
}

TEST(CompensationStepperTest, ATrialThatFailsLeavesTheClosestValuesBeforeIt) {
  const SimRequest request = Astable();
  CompensationStepper stepper(request);
  stepper.Take(Slower(request, *stepper.Next(), 1.1));
  ASSERT_TRUE(stepper.Next());
  stepper.Take(NotOk(RunStatus::Failed,
                     "The simulation failed: the simulator could not follow the circuit's "
                     "switching."));
  ASSERT_TRUE(stepper.Finished());
  const Compensation comp = stepper.Result();
  EXPECT_TRUE(comp.ok());
  EXPECT_FALSE(comp.met);
  EXPECT_TRUE(comp.closest);
  EXPECT_EQ(comp.runs, 2);
  EXPECT_EQ(comp.r1, request.r1);
  EXPECT_EQ(comp.r2, request.r2);
  EXPECT_EQ(comp.impossible,
            "A trial simulation failed: the simulator could not follow the circuit's switching; "
            "the closest values before it are shown.");
}

TEST(CompensationStepperTest, ATimeOutOrCancellationEndsItWithThatStatus) {
  for (const RunStatus status : {RunStatus::TimedOut, RunStatus::Cancelled}) {
    const SimRequest request = Astable();
    CompensationStepper stepper(request, std::nullopt, milliseconds{300});
    stepper.Take(Slower(request, *stepper.Next(), 1.1));
    ASSERT_TRUE(stepper.Next());
    stepper.Take(NotOk(status));
    ASSERT_TRUE(stepper.Finished());
    const Compensation comp = stepper.Result();
    EXPECT_EQ(comp.status, status);
    EXPECT_EQ(comp.message, StatusMessage(status, milliseconds{300}));
    EXPECT_EQ(comp.result.status, status);
    EXPECT_EQ(comp.runs, 2);
  }
}

TEST(CompensationStepperTest, AFailedFirstSimulationGivenToItEndsItAtOnce) {
  const SimRequest request = Astable();
  SimResult first;
  first.status = RunStatus::NotInstalled;
  first.message = kNgspiceMissing;
  CompensationStepper stepper(request, first);
  EXPECT_TRUE(stepper.Finished());
  EXPECT_FALSE(stepper.Next());
  EXPECT_EQ(stepper.Result().status, RunStatus::NotInstalled);
  EXPECT_EQ(stepper.Result().message, kNgspiceMissing);
  EXPECT_EQ(stepper.Runs(), 1);
}

TEST(CompensationStepperTest, AnInvalidRequestOrADesignBeyondTheTimerHandsOutNoJob) {
  SimRequest invalid = Astable();
  invalid.c1 = 0.0;
  CompensationStepper refused(invalid);
  EXPECT_TRUE(refused.Finished());
  EXPECT_FALSE(refused.Next());
  EXPECT_EQ(refused.Result().status, RunStatus::Failed);
  EXPECT_EQ(refused.Result().message, CheckRequest(invalid));

  SimRequest huge = Astable();
  huge.model = TimerModel::Bipolar;
  huge.r2 = 1e10;
  CompensationStepper beyond(huge);
  EXPECT_TRUE(beyond.Finished());
  EXPECT_FALSE(beyond.Next());
  EXPECT_EQ(beyond.Runs(), 0);
  EXPECT_TRUE(beyond.Result().ok());
  EXPECT_NE(beyond.Result().impossible.find("a larger C1 brings it down"), std::string::npos);
}

TEST(BatchJobTest, IsTheControlDeckWithALimitForEachRun) {
  const SimRequest base = Astable();
  SampleBatch batch;
  batch.ids = {4, 7, 9};
  batch.parts = {{1000.0, 10000.0, 1e-7}, {1100.0, 9000.0, 1e-7}, {900.0, 11000.0, 1.1e-7}};
  batch.long_run = true;
  const RunJob job = BatchJob(base, batch, milliseconds{500});
  EXPECT_TRUE(job.control);
  EXPECT_EQ(job.deck, BuildBatchDeck(base, batch.parts, true, batch.frame_margin));
  EXPECT_EQ(job.time_limit, milliseconds{1500});
}

TEST(BatchJobTest, ReadsTheFiguresOfEachRunOrTheSentenceOfAFailure) {
  const SimRequest base = Astable();
  SampleBatch batch;
  batch.ids = {0, 1};
  batch.parts = {{1000.0, 10000.0, 1e-7}, {1100.0, 9000.0, 1e-7}};
  RunOutcome run;
  run.status = RunStatus::Ok;
  run.output = "noise\n@run 1 2e-3 1.5e-3\n@run 0 1e-3 7.5e-4\n";
  const BatchOutcome read = ReadBatchRun(base, batch, run, milliseconds{500});
  ASSERT_TRUE(read.ok()) << read.message;
  ASSERT_EQ(read.figures.size(), 2u);
  EXPECT_DOUBLE_EQ(*read.figures[0].frequency, 1000.0);
  EXPECT_DOUBLE_EQ(*read.figures[0].duty_cycle, 0.75);
  EXPECT_DOUBLE_EQ(*read.figures[1].frequency, 500.0);

  run.output = "@run 0 1e-3 7.5e-4\n";
  const BatchOutcome cut = ReadBatchRun(base, batch, run, milliseconds{500});
  EXPECT_EQ(cut.status, RunStatus::Failed);
  EXPECT_EQ(cut.message, "The simulation failed: ngspice stopped before the last run.");

  // The whole batch's limit ran out: the user reads that limit, the single run's once for each
  // set, whatever sentence the shell's runner gave.
  run = NotOk(RunStatus::TimedOut, "The simulation took longer than 0.5 s and was stopped.");
  const BatchOutcome late = ReadBatchRun(base, batch, run, milliseconds{500});
  EXPECT_EQ(late.status, RunStatus::TimedOut);
  EXPECT_EQ(late.message, "The simulation took longer than 1 s and was stopped.");
}

// What a control deck prints for the runs of `batch` when every set runs at the formulas' timing.
RunOutcome PrintedBatch(const SimRequest& base, const SampleBatch& batch) {
  RunOutcome run;
  run.status = RunStatus::Ok;
  for (std::size_t i = 0; i < batch.parts.size(); ++i) {
    SimRequest r = base;
    r.r1 = batch.parts[i].r1;
    r.r2 = batch.parts[i].r2;
    r.c1 = batch.parts[i].c1;
    const TimingFigures f = IdealFigures(r);
    run.output += "@run " + std::to_string(i) + " " + std::to_string(1.0 / *f.frequency) + " " +
                  std::to_string(*f.high_time) + "\n";
  }
  return run;
}

TEST(BatchJobTest, DrivesTheSpreadToTheResultRunSpreadGives) {
  const SimRequest base = Astable();
  SpreadSettings settings;
  settings.samples = 25;
  SpreadStepper stepper(base, settings);
  int batches = 0;
  while (const std::optional<SampleBatch> batch = stepper.NextBatch(10)) {
    ++batches;
    const BatchOutcome read = ReadBatchRun(base, *batch, PrintedBatch(base, *batch));
    ASSERT_TRUE(read.ok()) << read.message;
    stepper.TakeBatch(*batch, read.figures);
  }
  EXPECT_EQ(batches, 3);
  ASSERT_TRUE(stepper.Finished());
  const SpreadResult done = stepper.Result();
  EXPECT_TRUE(done.ok());
  EXPECT_EQ(done.samples.size(), 25u);
  EXPECT_EQ(done.figures.size(), 25u);
  EXPECT_EQ(done.summary.samples, 25u);
  EXPECT_TRUE(done.summary.frequency);

  // A batch that failed ends it with that batch's sentence, the samples drawn and no figures.
  const SpreadResult cancelled =
      stepper.Result(RunStatus::Cancelled, "The simulation was cancelled.");
  EXPECT_EQ(cancelled.status, RunStatus::Cancelled);
  EXPECT_EQ(cancelled.message, "The simulation was cancelled.");
  EXPECT_EQ(cancelled.samples.size(), 25u);
  EXPECT_TRUE(cancelled.figures.empty());

  const StandardParts late =
      StandardPartsStepper(base, Series::E96)
          .Result(RunStatus::TimedOut, StatusMessage(RunStatus::TimedOut, milliseconds{2000}));
  EXPECT_EQ(late.status, RunStatus::TimedOut);
  EXPECT_EQ(late.series, Series::E96);
  EXPECT_FALSE(late.found);
  EXPECT_EQ(late.message, "The simulation took longer than 2 s and was stopped.");
}

}  // namespace
}  // namespace t555::sim
