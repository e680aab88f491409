// One simulation of a design: the netlist, the run, and the figures read from the waveform,
// beside what the formulas predict.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "sim/Request.h"
#include "sim/Run.h"

namespace t555::sim {

inline constexpr const char* kNoOscillation =
    "No oscillation: the output does not switch with these values.";
inline constexpr const char* kNoPulse = "No pulse: the output does not switch with these values.";

struct SimResult {
  RunStatus status = RunStatus::Failed;
  // One sentence for the user: why the run failed, or kNoOscillation / kNoPulse; else empty.
  std::string message;
  SimRequest request;
  TimingFigures ideal;                    // the formulas, for the request's components
  TimingFigures simulated;                // the measured (second) period (mode 4: the pulse)
  TimingFigures error_percent;            // (simulated / ideal - 1) * 100 for each figure both have
  std::optional<double> first_high_time;  // s, from the empty C1 (astable modes)
  std::size_t time_points = 0;
  Waveform wave;
  // The run succeeded but the output never completed two periods (or no pulse ended): the
  // message says so plainly, and the simulated figures are empty.
  bool no_oscillation = false;
  // Remarks on a successful run, e.g. that the result rests on the assumed propagation delay.
  std::vector<std::string> warnings;
  bool ok() const { return status == RunStatus::Ok; }
};

// The figures of a finished run (no process involved): edges of v(out) at half its swing, the
// period the deck measures (see kMeasuredPeriod), the first high time, the errors and the warnings.
SimResult AnalyseRun(const SimRequest& request, RunOutcome run);

}  // namespace t555::sim
