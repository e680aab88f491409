// Many simulations of one circuit in one simulator process: the design's deck without its own
// analysis, and a control block that alters R1, R2 and C1, runs the transient analysis and
// measures the timing once per set of values. The loops that need many runs (the tolerance
// spread, the standard-parts search) are steppers that hand out batches of values and take their
// figures back; DriveBatches runs such a stepper on every core.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/Request.h"
#include "sim/Run.h"

namespace t555::sim {

// The timing components of one run (R2 is unused by the one-shot) and how its timer differs from
// the typical part.
struct PartValues {
  PartValues() = default;
  PartValues(double r1_ohms, double r2_ohms, double c1_farads, TimerVariation variation = {})
      : r1(r1_ohms), r2(r2_ohms), c1(c1_farads), timer(variation) {}
  double r1 = 0.0;
  double r2 = 0.0;
  double c1 = 0.0;
  TimerVariation timer;
  double vcc = 0.0;            // V, the run's supply; 0: the base request's
  double leakage_share = 0.0;  // of C1's rated maximum leakage; 0: the typical share
};

// The figures one run of a batch gives: frequency, duty cycle, high and low time (astable) or the
// pulse length; all empty where the output did not switch in the run's time.
using RunFigures = TimingFigures;

// A short frame half as long again as the formulas' time covers a timer model up to a third
// slower than the formulas; once runs have come back, the frame follows the slowest of them.
inline constexpr double kFirstFrameMargin = 1.5;

// What the runs are measured against: what the user asked for, or, where the request holds
// nothing, what the formulas give for its components.
TimingFigures ReferenceFigures(const SimRequest& request);

// A batch: the runs' own numbers (for the stepper that handed it out) and their values. A long
// batch runs each set for the whole time frame of a single simulation, for sets that gave no
// figures in the short frame.
struct SampleBatch {
  std::vector<std::size_t> ids;
  std::vector<PartValues> parts;
  bool long_run = false;
  // The short frame: this many times what the formulas say the measured edges take.
  double frame_margin = kFirstFrameMargin;
};

struct BatchOutcome {
  RunStatus status = RunStatus::Failed;
  std::string message;              // for the user: empty when Ok
  std::vector<RunFigures> figures;  // one per set of values, in order, when Ok
  bool ok() const { return status == RunStatus::Ok; }
};

// The deck: `base` (its circuit, model and supply) with every set of `parts` in turn. Each run
// stops soon after the edges it measures, or at the single simulation's stop time when `long_run`.
std::string BuildBatchDeck(const SimRequest& base, std::span<const PartValues> parts,
                           bool long_run = false, double frame_margin = kFirstFrameMargin);

// The figures of `count` runs read from what the deck printed; nothing when a run's line is
// missing (the simulator stopped early).
std::optional<std::vector<RunFigures>> ReadBatchOutput(std::string_view output, int mode,
                                                       std::size_t count);

// A loop of simulations that hands out batches and takes their figures: the spread and the
// standard-parts search. A browser shell drives it one batch at a time; DriveBatches drives it on
// worker threads.
class BatchStepper {
 public:
  virtual ~BatchStepper() = default;
  // The next batch of at most `max_runs` runs, or none while every run is handed out.
  virtual std::optional<SampleBatch> NextBatch(std::size_t max_runs) = 0;
  // The figures of a batch NextBatch handed out (the outcome is Ok).
  virtual void TakeBatch(const SampleBatch& batch, const std::vector<RunFigures>& figures) = 0;
  // Every run has its figures.
  virtual bool Finished() const = 0;
  // Runs with figures so far, and all runs (which may grow while failed runs are repeated).
  virtual std::size_t Done() const = 0;
  virtual std::size_t Total() const = 0;
  // How many batches each worker should get: several keep progress moving, one keeps a short
  // search to one simulator start per core.
  virtual std::size_t BatchesPerWorker() const { return 4; }
};

// A stepper over a fixed list of value sets of `base`'s circuit: hands them out in order, and a
// set without figures in the short time frame once more over the whole frame. The short frame
// shrinks to what the runs so far needed.
class ListStepper : public BatchStepper {
 public:
  ListStepper(const SimRequest& base, std::vector<PartValues> parts,
              std::size_t batches_per_worker = 4);
  std::optional<SampleBatch> NextBatch(std::size_t max_runs) override;
  void TakeBatch(const SampleBatch& batch, const std::vector<RunFigures>& figures) override;
  bool Finished() const override { return done_ == parts_.size(); }
  std::size_t Done() const override { return done_; }
  std::size_t Total() const override { return parts_.size(); }
  std::size_t BatchesPerWorker() const override { return batches_per_worker_; }
  const std::vector<PartValues>& Parts() const { return parts_; }
  // The figures of each set, in order (empty for sets not yet done or without figures).
  const std::vector<RunFigures>& Figures() const { return figures_; }

 private:
  SimRequest base_;
  std::vector<PartValues> parts_;
  std::vector<RunFigures> figures_;
  std::vector<bool> settled_;
  std::size_t next_ = 0;
  std::vector<std::size_t> repeat_;
  std::size_t done_ = 0;
  std::size_t batches_per_worker_ = 4;
  double slowest_ = 0.0;  // the largest ratio of a simulated time to the formulas' so far
};

// The runs a batch of a stepper with `total` runs takes when `workers` share it: small enough that
// progress moves and the cores stay busy to the end, large enough that starting the simulator
// costs little.
std::size_t BatchSizeFor(std::size_t total, int workers, std::size_t batches_per_worker = 4);

// The number of worker threads DriveBatches uses for `workers` (0: one per core).
int WorkerCount(int workers);

}  // namespace t555::sim
