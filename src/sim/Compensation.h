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
  // Not Ok when the first run failed, was cancelled or found no simulator; a later trial that
  // fails ends the search with the closest values before it.
  RunStatus status = RunStatus::Failed;
  std::string message;  // the run's sentence when not ok
  bool met = false;     // the simulated figures lie within the tolerance of the request
  double r1 = 0.0;
  double r2 = 0.0;
  double c1 = 0.0;
  std::vector<StandardPair> standard;  // the nearest E12, E24 and E96 values, when met
  // When the runs worked but no resistance meets the request: one plain sentence why.
  std::string impossible;
  // Not met, but r1, r2 and result hold the closest values the runs found (the sentence in
  // `impossible` says so).
  bool closest = false;
  int runs = 0;      // simulations made
  SimResult result;  // the simulation of the returned values
  bool ok() const { return status == RunStatus::Ok; }
};

// Empty while the request's timing resistance lies within MaxTimingResistance of its part and
// supply; else the sentence that says it does not (with the limit and what brings it down).
std::string TimingResistanceRule(const SimRequest& request);

}  // namespace t555::sim
