// Standard parts: the pair of resistors of a series (R1 alone in the one-shot) whose simulated
// circuit comes nearest the request. The few nearest values of each resistor around a start (the
// compensated values, or the design's) are simulated together on every core; C1 stays.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/StandardValues.h"
#include "sim/Batch.h"

namespace t555::sim {

// The values tried on each side of each start value.
inline constexpr int kStandardNeighbours = 2;

struct StandardParts {
  RunStatus status = RunStatus::Failed;
  std::string message;  // for the user when not Ok, or when no pair gave figures
  bool found = false;
  Series series = Series::E24;
  double r1 = 0.0;
  std::optional<double> r2;  // none in the one-shot
  double c1 = 0.0;
  TimingFigures simulated;
  TimingFigures error_percent;  // against the request: frequency and duty cycle, or the pulse
  double error = 0.0;           // RequestError of the simulated figures, in percent
  std::size_t simulations = 0;
  bool ok() const { return status == RunStatus::Ok; }
};

// The error of simulated figures against the request, frequency and duty cycle weighted alike in
// relative terms: the root mean square of their two errors, in percent (the one-shot: the pulse
// length's error); infinite without figures. Of pairs that miss one figure by the same amount it
// prefers the one that keeps the other.
double RequestError(const TimingFigures& simulated, const TimingFigures& requested);

// The stepper: every candidate pair in batches, one per core.
class StandardPartsStepper : public ListStepper {
 public:
  // `start` holds the mode, C1 and the values to start from; its request fields the reference.
  StandardPartsStepper(const SimRequest& start, Series series);
  // The best pair so far (when Finished: of all).
  StandardParts Best() const;
  // What FindStandardParts gives for this stepper: with `status` Ok the best pair; else the status
  // and sentence of the batch that ended the search early.
  StandardParts Result(RunStatus status = RunStatus::Ok, std::string message = {}) const;

 private:
  SimRequest start_;
  Series series_;
};

}  // namespace t555::sim
