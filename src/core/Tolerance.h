// The worst-case spread of a design's timing over the tolerances of its components: the timing
// relations evaluated at every corner (each component at its lowest and its highest value).
#pragma once

#include <optional>

#include "core/Figures.h"

namespace t555::cli {

// Component tolerances in percent.
struct Tolerances {
  double r_percent = 1.0;
  double c_percent = 10.0;
};

struct Range {
  double min = 0.0;
  double max = 0.0;
};

struct ToleranceRange {
  Tolerances tolerances;
  std::optional<Range> frequency;     // astable modes
  std::optional<Range> duty_cycle;    // astable modes
  std::optional<Range> pulse_length;  // monostable mode
  // False when some corner gives no usable timing (the 50 % circuit with R2 pushed to R1 / 2);
  // the ranges are then left empty, since the circuit may not work at all there.
  bool all_corners_usable = true;
};

// R1, R2 (not in the monostable circuit) and C1 each at -t % and +t %: 2^n corners.
ToleranceRange WorstCase(int mode, double r1, double r2, double c1, const Tolerances& tolerances);

}  // namespace t555::cli
