// The synchronous drivers of the desktop and the command-line tool: each runs a stepper of
// sim/Steps.h through ngspice in a child process (sim/native/Runner.h), one run after the other, or
// the batches on every core. The browser page drives the same steppers through its own simulator.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "core/StandardValues.h"
#include "sim/Batch.h"
#include "sim/Compensation.h"
#include "sim/Request.h"
#include "sim/Run.h"
#include "sim/Simulation.h"
#include "sim/Spread.h"
#include "sim/StandardParts.h"

namespace t555::sim {

// Builds the netlist, runs it and reads the figures: drives a SimulationStepper (sim/Steps.h)
// through RunNgspice. An invalid request comes back Failed with CheckRequest's sentence and no run.
SimResult Simulate(const SimRequest& request, const RunOptions& options = {});

// Compensates `request` for its model and supply. The request's C1 stays; the reference is what
// the user asked for (request.frequency and duty_cycle, or pulse_length). Cancelling through
// options.cancel ends it with status Cancelled.
// The search keeps the timing resistance within MaxTimingResistance of the model and supply.
// Drives a CompensationStepper (sim/Steps.h) through RunNgspice.
Compensation Compensate(const SimRequest& request, const RunOptions& options = {});
// The same, starting from `first`, the simulation of `request` the caller already has (so it is
// not run twice).
Compensation Compensate(const SimRequest& request, std::optional<SimResult> first,
                        const RunOptions& options = {});

// Builds, runs and reads one batch (BatchJob, RunNgspiceControl, ReadBatchRun of sim/Steps.h).
// The time limit of `options` holds for each run of the batch.
BatchOutcome RunBatch(const SimRequest& base, const SampleBatch& batch, const RunOptions& options);

struct DriveOutcome {
  RunStatus status = RunStatus::Ok;
  std::string message;  // the first failed batch's sentence
  bool ok() const { return status == RunStatus::Ok; }
};

// Runs `stepper`'s batches for `base` on `workers` threads (0: one per core), each batch in one
// simulator process, until the stepper is finished, a batch fails or options.cancel is set.
// `progress` (may be empty) is called after each batch with Done() and Total(), from the worker
// that ran it, one call at a time.
DriveOutcome DriveBatches(BatchStepper& stepper, const SimRequest& base, const RunOptions& options,
                          const std::function<void(std::size_t, std::size_t)>& progress = {},
                          int workers = 0);

// Draws, simulates (on `workers` threads, 0: every core) and summarises. options.cancel ends it
// with status Cancelled; `progress` gets the samples done and the total.
SpreadResult RunSpread(const SimRequest& request, const SpreadSettings& settings,
                       const RunOptions& options = {},
                       const std::function<void(std::size_t, std::size_t)>& progress = {},
                       int workers = 0);

// The standard pair nearest the request: drives a StandardPartsStepper on `workers` threads.
StandardParts FindStandardParts(const SimRequest& start, Series series,
                                const RunOptions& options = {}, int workers = 0);

}  // namespace t555::sim
