// Compensation: keep C1 and adjust R1 and R2 by secant steps on simulations until the simulated
// circuit meets what the user asked for.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/StandardValues.h"
#include "sim/Simulation.h"

namespace t555::sim {

inline constexpr int kMaxCompensationRuns = 10;
inline constexpr double kCompensationTolerancePercent = 0.5;

struct StandardPair {
  Series series = Series::E12;
  double r1 = 0.0;
  std::optional<double> r2;  // none in mode 4
};

struct Compensation {
  RunStatus status = RunStatus::Failed;  // of the last run; a failed run ends the compensation
  std::string message;                   // the run's sentence when not ok
  bool met = false;  // the simulated figures lie within the tolerance of the request
  double r1 = 0.0;
  double r2 = 0.0;
  double c1 = 0.0;
  std::vector<StandardPair> standard;  // the nearest E12, E24 and E96 values, when met
  // When the runs worked but no resistance meets the request: one plain sentence why.
  std::string impossible;
  int runs = 0;      // simulations made
  SimResult result;  // the simulation of the returned values
  bool ok() const { return status == RunStatus::Ok; }
};

// Compensates `request` for its model and supply. The request's C1 stays; the reference is what
// the user asked for (request.frequency and duty_cycle, or pulse_length). Cancelling through
// options.cancel ends it with status Cancelled.
Compensation Compensate(const SimRequest& request, const RunOptions& options = {});

}  // namespace t555::sim
