// Simulations and compensations off the user-interface thread. Each request runs on a worker
// thread of its own with its own cancellation flag; a newer request of the same kind replaces the
// older one: the older one's flag is set (its simulator child is killed) and its result, should it
// still arrive, is dropped by its generation. Results come back to the object's thread through a
// queued call and are announced there by the two signals.
#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "sim/Compensation.h"
#include "sim/Simulation.h"
#include "sim/Spread.h"
#include "sim/StandardParts.h"

namespace t555 {

class SimulationJob : public QObject {
  Q_OBJECT

 public:
  explicit SimulationJob(QObject* parent = nullptr);
  // Cancels every run and waits for the workers, which end as soon as their children are killed.
  ~SimulationJob() override;

  // The simulator, its time limit: what each new request runs with (the flag is the job's own).
  void SetRunOptions(const sim::RunOptions& options) { options_ = options; }
  const sim::RunOptions& RunOptions() const { return options_; }

  // Starts a simulation or a compensation, replacing the one of the same kind still running.
  void StartSimulation(const sim::SimRequest& request);
  // `first`, when given, is the simulation of `request` already at hand.
  void StartCompensation(const sim::SimRequest& request,
                         std::optional<sim::SimResult> first = std::nullopt);
  // The standard pair of `series` around the request's resistors, and the tolerance spread of
  // the request (its progress announced as it goes).
  void StartStandardParts(const sim::SimRequest& request, Series series);
  void StartSpread(const sim::SimRequest& request, const sim::SpreadSettings& settings);
  // Cancels the spread alone; its result is dropped.
  void CancelSpread();
  // Cancels every kind; their results are dropped.
  void CancelAll();

  // A request of that kind is waiting for its result.
  bool SimulationPending() const { return simulation_.pending; }
  bool CompensationPending() const { return compensation_.pending; }
  bool StandardPartsPending() const { return standard_.pending; }
  bool SpreadPending() const { return spread_.pending; }
  // Worker threads not yet joined (cancelled ones included).
  int Workers() const { return static_cast<int>(workers_.size()); }

 signals:
  void SimulationFinished(const t555::sim::SimResult& result);
  void CompensationFinished(const t555::sim::Compensation& compensation);
  void StandardPartsFinished(const t555::sim::StandardParts& parts);
  void SpreadProgress(std::size_t done, std::size_t total);
  void SpreadFinished(const t555::sim::SpreadResult& spread);

 private:
  // One kind of request: the generation of the newest one and its cancellation flag.
  struct Lane {
    std::uint64_t generation = 0;
    std::shared_ptr<std::atomic<bool>> cancel;
    bool pending = false;
  };
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> cancel;
  };

  // Cancels the lane's running request and opens a new generation; returns the new flag.
  std::shared_ptr<std::atomic<bool>> Renew(Lane& lane);
  // Replaces the lane's request by a new one: runs `run(request, options)` on a new worker, and
  // then, on this object's thread, `announce(result)` unless a newer request came meanwhile.
  template <typename Result, typename Run, typename Announce>
  void Launch(Lane& lane, const sim::SimRequest& request, Run run, Announce announce);
  void Join(std::uint64_t worker_id);

  sim::RunOptions options_;
  Lane simulation_;
  Lane compensation_;
  Lane standard_;
  Lane spread_;
  std::uint64_t next_worker_ = 0;
  std::map<std::uint64_t, Worker> workers_;
};

}  // namespace t555
