// Standard resistor values near the exact ones the design found: for each of the E12, E24 and E96
// series, the pair that comes closest to the asked-for timing with the design's capacitor.
#pragma once

#include <optional>
#include <vector>

#include "core/Figures.h"
#include "core/StandardValues.h"

namespace t555::cli {

using t555::kAllSeries;
using t555::Series;
using t555::SeriesName;
using t555::StandardNeighbours;

// What the design was asked for: frequency and duty cycle, or the pulse length in mode 4.
struct DesignTarget {
  int mode = 0;
  double frequency = 0.0;
  double duty_cycle = 0.0;
  double pulse_length = 0.0;
};

// The worst relative deviation, in percent, of `figures` from `target`: of the frequency and the
// duty cycle, or of the pulse length.
double ErrorPercent(const DesignTarget& target, const Figures& figures);

struct StandardChoice {
  Series series = Series::E12;
  double r1 = 0.0;
  std::optional<double> r2;  // none in the monostable circuit
  Figures figures;
  double error_percent = 0.0;
};

// Tries `neighbours` values on each side of the exact R1 (and R2) and keeps the pair with the
// smallest error; pairs without usable timing are skipped. Nothing when no pair works.
std::optional<StandardChoice> BestStandardChoice(Series series, const DesignTarget& target,
                                                 double exact_r1, double exact_r2, double c1,
                                                 int neighbours = 3);

}  // namespace t555::cli
