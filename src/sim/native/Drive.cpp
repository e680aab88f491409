// The drivers of the desktop and the command-line tool: the steppers run synchronously through
// ngspice in a child process, one run after the other (the batches on every core). The browser
// page drives the same steppers through its own simulator instead; this file stays native.
#include "sim/native/Drive.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "sim/Compensation.h"
#include "sim/Simulation.h"
#include "sim/Spread.h"
#include "sim/StandardParts.h"
#include "sim/Steps.h"
#include "sim/native/Runner.h"

namespace t555::sim {

SimResult Simulate(const SimRequest& request, const RunOptions& options) {
  SimulationStepper stepper(request, options.time_limit);
  while (const std::optional<RunJob> job = stepper.Next()) {
    stepper.Take(RunNgspice(job->deck, job->stop_time, options));
  }
  return stepper.Result();
}

Compensation Compensate(const SimRequest& request, const RunOptions& options) {
  return Compensate(request, std::nullopt, options);
}

Compensation Compensate(const SimRequest& request, std::optional<SimResult> first,
                        const RunOptions& options) {
  CompensationStepper stepper(request, std::move(first), options.time_limit);
  while (const std::optional<RunJob> job = stepper.Next()) {
    stepper.Take(RunNgspice(job->deck, job->stop_time, options));
  }
  return stepper.Result();
}

BatchOutcome RunBatch(const SimRequest& base, const SampleBatch& batch, const RunOptions& options) {
  const RunJob job = BatchJob(base, batch, options.time_limit);
  RunOptions batch_options = options;
  batch_options.time_limit = job.time_limit;
  return ReadBatchRun(base, batch, RunNgspiceControl(job.deck, batch_options), options.time_limit);
}

DriveOutcome DriveBatches(BatchStepper& stepper, const SimRequest& base, const RunOptions& options,
                          const std::function<void(std::size_t, std::size_t)>& progress,
                          int workers) {
  const int count = WorkerCount(workers);
  std::mutex mutex;
  std::condition_variable changed;
  DriveOutcome outcome;
  int in_flight = 0;
  const auto cancelled = [&options] { return options.cancel && options.cancel->load(); };
  const auto loop = [&] {
    std::unique_lock lock(mutex);
    while (outcome.ok() && !stepper.Finished()) {
      if (cancelled()) {
        outcome = {RunStatus::Cancelled, StatusMessage(RunStatus::Cancelled, options.time_limit)};
        break;
      }
      std::optional<SampleBatch> batch = stepper.NextBatch(
          BatchSizeFor(stepper.Total() - stepper.Done(), count, stepper.BatchesPerWorker()));
      if (!batch) {
        // Runs in flight may still give back values to repeat; wait for them.
        if (in_flight == 0) break;
        changed.wait_for(lock, std::chrono::milliseconds(20));
        continue;
      }
      ++in_flight;
      lock.unlock();
      const BatchOutcome result = RunBatch(base, *batch, options);
      lock.lock();
      --in_flight;
      if (!result.ok()) {
        if (outcome.ok()) outcome = {result.status, result.message};
      } else {
        stepper.TakeBatch(*batch, result.figures);
        if (progress) progress(stepper.Done(), stepper.Total());
      }
      changed.notify_all();
    }
    changed.notify_all();
  };
  // Nothing escapes a worker: a fault ends the drive as a failed run, and the other workers stop.
  const auto work = [&] {
    try {
      loop();
    } catch (const std::exception& e) {
      const std::lock_guard guard(mutex);
      if (outcome.ok()) {
        outcome = {RunStatus::Failed,
                   StatusMessage(RunStatus::Failed, options.time_limit, FaultText(e))};
      }
      changed.notify_all();
    }
  };
  std::vector<std::thread> threads;
  for (int i = 1; i < count; ++i) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  if (outcome.ok() && cancelled()) {
    outcome = {RunStatus::Cancelled, StatusMessage(RunStatus::Cancelled, options.time_limit)};
  }
  return outcome;
}

SpreadResult RunSpread(const SimRequest& request, const SpreadSettings& settings,
                       const RunOptions& options,
                       const std::function<void(std::size_t, std::size_t)>& progress, int workers) {
  SpreadResult result;
  if (std::string error = CheckRequest(request); !error.empty()) {
    result.message = std::move(error);
    return result;
  }
  if (std::string error = CheckSpreadSettings(settings); !error.empty()) {
    result.message = std::move(error);
    return result;
  }
  if (std::string error = CheckSpreadConditions(request, settings); !error.empty()) {
    result.message = std::move(error);
    return result;
  }
  SpreadStepper stepper(request, settings);
  const DriveOutcome drive = DriveBatches(stepper, request, options, progress, workers);
  return stepper.Result(drive.status, drive.message);
}

StandardParts FindStandardParts(const SimRequest& start, Series series, const RunOptions& options,
                                int workers) {
  if (std::string error = CheckRequest(start); !error.empty()) {
    StandardParts refused;
    refused.series = series;
    refused.message = std::move(error);
    return refused;
  }
  StandardPartsStepper stepper(start, series);
  const DriveOutcome drive = DriveBatches(stepper, start, options, {}, workers);
  return stepper.Result(drive.status, drive.message);
}

}  // namespace t555::sim
