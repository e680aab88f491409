#include "app/SimulationJob.h"
#include "sim/native/Drive.h"

#include <QMetaObject>
#include <utility>

namespace t555 {

SimulationJob::SimulationJob(QObject* parent) : QObject(parent) {}

SimulationJob::~SimulationJob() {
  for (auto& [id, worker] : workers_) worker.cancel->store(true);
  for (auto& [id, worker] : workers_) {
    if (worker.thread.joinable()) worker.thread.join();
  }
  // What the workers posted back is discarded with this object.
}

std::shared_ptr<std::atomic<bool>> SimulationJob::Renew(Lane& lane) {
  if (lane.cancel) lane.cancel->store(true);
  ++lane.generation;
  lane.cancel = std::make_shared<std::atomic<bool>>(false);
  lane.pending = false;
  return lane.cancel;
}

template <typename Result, typename Run, typename Announce>
void SimulationJob::Launch(Lane& lane, const sim::SimRequest& request, Run run, Announce announce) {
  const std::shared_ptr<std::atomic<bool>> cancel = Renew(lane);
  lane.pending = true;
  const std::uint64_t generation = lane.generation;
  const std::uint64_t id = next_worker_++;
  sim::RunOptions options = options_;
  options.cancel = cancel.get();
  Worker& worker = workers_[id];
  worker.cancel = cancel;
  // The worker touches nothing of this object: it posts its result, and the delivery (which joins
  // it) runs on this object's thread, never before this function has returned.
  const auto deliver = [this, id, &lane, generation, announce](const Result& result) {
    Join(id);
    if (generation != lane.generation) return;  // replaced or cancelled meanwhile
    lane.pending = false;
    announce(result);
  };
  worker.thread = std::thread([this, request, options, cancel, run, deliver] {
    const Result result = run(request, options);
    QMetaObject::invokeMethod(
        this, [deliver, result] { deliver(result); }, Qt::QueuedConnection);
  });
}

void SimulationJob::Join(std::uint64_t worker_id) {
  const auto found = workers_.find(worker_id);
  if (found == workers_.end()) return;
  if (found->second.thread.joinable()) found->second.thread.join();
  workers_.erase(found);
}

void SimulationJob::StartSimulation(const sim::SimRequest& request) {
  Launch<sim::SimResult>(
      simulation_, request,
      [](const sim::SimRequest& r, const sim::RunOptions& o) { return sim::Simulate(r, o); },
      [this](const sim::SimResult& result) { emit SimulationFinished(result); });
}

void SimulationJob::StartCompensation(const sim::SimRequest& request,
                                      std::optional<sim::SimResult> first) {
  Launch<sim::Compensation>(
      compensation_, request,
      [first](const sim::SimRequest& r, const sim::RunOptions& o) {
        return sim::Compensate(r, first, o);
      },
      [this](const sim::Compensation& result) { emit CompensationFinished(result); });
}

void SimulationJob::StartStandardParts(const sim::SimRequest& request, Series series) {
  Launch<sim::StandardParts>(
      standard_, request,
      [series](const sim::SimRequest& r, const sim::RunOptions& o) {
        return sim::FindStandardParts(r, series, o);
      },
      [this](const sim::StandardParts& result) { emit StandardPartsFinished(result); });
}

void SimulationJob::StartSpread(const sim::SimRequest& request,
                                const sim::SpreadSettings& settings) {
  // The progress comes back through the same queue as the result, and only while this spread is
  // the newest one.
  const std::uint64_t generation = spread_.generation + 1;
  const auto progress = [this, generation](std::size_t done, std::size_t total) {
    QMetaObject::invokeMethod(
        this,
        [this, generation, done, total] {
          if (generation == spread_.generation && spread_.pending) emit SpreadProgress(done, total);
        },
        Qt::QueuedConnection);
  };
  Launch<sim::SpreadResult>(
      spread_, request,
      [settings, progress](const sim::SimRequest& r, const sim::RunOptions& o) {
        return sim::RunSpread(r, settings, o, progress);
      },
      [this](const sim::SpreadResult& result) { emit SpreadFinished(result); });
}

void SimulationJob::CancelSpread() {
  Renew(spread_);
}

void SimulationJob::CancelAll() {
  Renew(simulation_);
  Renew(compensation_);
  Renew(standard_);
  Renew(spread_);
}

}  // namespace t555
