// The loops of simulations as steppers: each hands out the next simulator run it needs (a RunJob)
// and takes that run's outcome back, until it is finished. A shell drives them: the desktop
// synchronously through ngspice in a child process (Simulate, Compensate and RunBatch are such
// drivers), the browser page asynchronously through its own simulator, one job at a time.
//
// The protocol of every stepper here:
//   while (auto job = stepper.Next()) stepper.Take(<the outcome of running *job>);
//   stepper.Result();
// Next hands out the job the stepper waits for (the same one again until Take has its outcome).
// Cancelling is the shell's matter: it stops driving. An outcome that is not Ok (timed out,
// cancelled, no simulator, failed) ends the stepper with that status and its sentence, as the
// drivers report it.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "sim/Batch.h"
#include "sim/Compensation.h"
#include "sim/Netlist.h"
#include "sim/Request.h"
#include "sim/Run.h"
#include "sim/Simulation.h"

namespace t555::sim {

// One simulator run a stepper asks for.
struct RunJob {
  std::string deck;  // the whole deck
  // The deck runs its own control block (a batch): only its printed output is read (see
  // ReadBatchRun). Otherwise a transient deck whose vectors time, v(out) and v(cap) are read (see
  // FinishTransientRun).
  bool control = false;
  double stop_time = 0.0;  // a transient deck: the run must reach this time (s)
  // How long the whole run may take before the shell stops it and reports RunStatus::TimedOut (a
  // batch: the single run's limit once for each set of values in it).
  std::chrono::milliseconds time_limit = kDefaultTimeLimit;
};

// The outcome of a transient job from what any simulator gave back (ngspice -b and its raw file on
// the desktop, the engine's vectors in the page): `status` is the runner's (Ok unless it timed out,
// was cancelled, could not start, or failed); `output` what the simulator printed (standard output
// and error lines); `wave` the vectors time, v(out), v(cap). Applies the desktop's checks: an error
// line in the output, no waveform (or vectors of unequal lengths), a run that did not reach the
// stop time -> Failed with the same sentences as the desktop's. A non-Ok status gets
// StatusMessage's sentence.
RunOutcome FinishTransientRun(RunStatus status, std::string output, Waveform wave, double stop_time,
                              std::chrono::milliseconds time_limit);

// One simulation (what Simulate does): a run over the time frame the formulas give, and again over
// a longer one, twice at most, while a circuit slower than the formulas has not switched yet.
class SimulationStepper {
 public:
  explicit SimulationStepper(const SimRequest& request,
                             std::chrono::milliseconds time_limit = kDefaultTimeLimit);
  std::optional<RunJob> Next();   // the next run, or none when finished
  void Take(RunOutcome outcome);  // the outcome of the job Next handed out
  bool Finished() const { return finished_; }
  // When Finished (an invalid request: finished at once, Failed with CheckRequest's sentence).
  const SimResult& Result() const { return result_; }
  // Runs taken so far (one, or up to three for a circuit slower than the formulas).
  int Runs() const { return runs_; }

 private:
  SimRequest request_;
  std::chrono::milliseconds time_limit_;
  TransientPlan plan_;
  int runs_ = 0;
  bool finished_ = false;
  SimResult result_;
};

// A compensation (what Compensate does): secant steps on R1 and R2, each trial one simulation.
class CompensationStepper {
 public:
  // `first`: the simulation of `request` the caller already has, so it is not run again.
  CompensationStepper(const SimRequest& request, std::optional<SimResult> first = std::nullopt,
                      std::chrono::milliseconds time_limit = kDefaultTimeLimit);
  std::optional<RunJob> Next();
  void Take(RunOutcome outcome);
  bool Finished() const { return finished_; }
  int Runs() const;             // simulations made so far (for progress)
  Compensation Result() const;  // when Finished

 private:
  // Takes the finished simulation of the current trial and chooses the next trial or ends.
  void Consume(SimResult result);
  // Starts trials until one waits for a run or the search is over.
  void Advance();
  // Ends the search; `settle`: with the closest values found (the standard values when met).
  void Finish(bool settle);

  SimRequest request_;
  std::chrono::milliseconds time_limit_;
  Compensation comp_;
  SimRequest trial_;
  std::optional<SimulationStepper> simulation_;
  bool finished_ = false;
  // The search's state between trials.
  double limit_ = 0.0;
  TimingFigures wanted_;
  double want_high_ = 0.0;
  double want_low_ = 0.0;
  double prev_high_knob_ = 0.0;
  double prev_low_knob_ = 0.0;
  double prev_high_time_ = 0.0;
  double prev_low_time_ = 0.0;
  bool have_prev_ = false;
  bool at_limit_ = false;
  double best_ = 0.0;
};

// A batch of a BatchStepper as a job (its control deck; `time_limit` is the limit of one run of
// it), and its figures read back from the run. A run that timed out gets the sentence of the limit
// it ran under: BatchTimeLimit, the single run's once for each set of values.
std::chrono::milliseconds BatchTimeLimit(const SampleBatch& batch,
                                         std::chrono::milliseconds time_limit);
RunJob BatchJob(const SimRequest& base, const SampleBatch& batch,
                std::chrono::milliseconds time_limit = kDefaultTimeLimit);
BatchOutcome ReadBatchRun(const SimRequest& base, const SampleBatch& batch, const RunOutcome& run,
                          std::chrono::milliseconds time_limit = kDefaultTimeLimit);

}  // namespace t555::sim
