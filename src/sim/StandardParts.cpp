#include "sim/StandardParts.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/Timing.h"

namespace t555::sim {
namespace {

std::vector<PartValues> CandidatesOf(const SimRequest& start, Series series) {
  const std::vector<double> r1s = StandardNeighbours(series, start.r1, kStandardNeighbours);
  const std::vector<double> r2s = start.mode == ModeMonostable
                                      ? std::vector<double>{start.r2}
                                      : StandardNeighbours(series, start.r2, kStandardNeighbours);
  std::vector<PartValues> candidates;
  for (double r1 : r1s) {
    for (double r2 : r2s) candidates.push_back({r1, r2, start.c1});
  }
  return candidates;
}

std::optional<double> SignedError(const std::optional<double>& got,
                                  const std::optional<double>& want) {
  if (!got || !want || *want == 0.0) return std::nullopt;
  return 100.0 * (*got / *want - 1.0);
}

}  // namespace

double RequestError(const TimingFigures& simulated, const TimingFigures& requested) {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  if (requested.pulse_length) {
    const auto e = SignedError(simulated.pulse_length, requested.pulse_length);
    return e ? std::abs(*e) : kNone;
  }
  const auto f = SignedError(simulated.frequency, requested.frequency);
  const auto d = SignedError(simulated.duty_cycle, requested.duty_cycle);
  if (!f || !d) return kNone;
  return std::sqrt((*f * *f + *d * *d) / 2.0);
}

StandardPartsStepper::StandardPartsStepper(const SimRequest& start, Series series)
    : ListStepper(start, CandidatesOf(start, series), 1), start_(start), series_(series) {}

StandardParts StandardPartsStepper::Best() const {
  StandardParts best;
  best.status = RunStatus::Ok;
  best.series = series_;
  best.c1 = start_.c1;
  best.simulations = Done();
  const TimingFigures wanted = ReferenceFigures(start_);
  double best_error = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < Figures().size(); ++i) {
    const TimingFigures& f = Figures()[i];
    const double error = RequestError(f, wanted);
    if (!std::isfinite(error)) continue;
    if (!(error < best_error)) continue;
    best_error = error;
    const PartValues& parts = Parts()[i];
    best.found = true;
    best.r1 = parts.r1;
    best.r2 = start_.mode == ModeMonostable ? std::nullopt : std::optional<double>(parts.r2);
    best.simulated = f;
    best.error = error;
  }
  if (best.found) {
    best.error_percent.frequency = SignedError(best.simulated.frequency, wanted.frequency);
    best.error_percent.duty_cycle = SignedError(best.simulated.duty_cycle, wanted.duty_cycle);
    best.error_percent.pulse_length = SignedError(best.simulated.pulse_length, wanted.pulse_length);
  } else {
    best.message = start_.mode == ModeMonostable
                       ? "No standard pair gives a pulse with this capacitor."
                       : "No standard pair makes the circuit oscillate with this capacitor.";
  }
  return best;
}

StandardParts StandardPartsStepper::Result(RunStatus status, std::string message) const {
  if (status == RunStatus::Ok) return Best();
  StandardParts failed;
  failed.status = status;
  failed.message = std::move(message);
  failed.series = series_;
  return failed;
}

}  // namespace t555::sim
