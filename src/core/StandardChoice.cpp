#include "core/StandardChoice.h"

#include <algorithm>
#include <cmath>

#include "core/Timing.h"

namespace t555::cli {

double ErrorPercent(const DesignTarget& target, const Figures& figures) {
  const auto deviation = [](double got, double wanted) { return std::abs(got / wanted - 1.0); };
  if (target.mode == ModeMonostable) {
    return 100.0 * deviation(figures.pulse_length.value_or(0.0), target.pulse_length);
  }
  return 100.0 * std::max(deviation(figures.frequency.value_or(0.0), target.frequency),
                          deviation(figures.duty_cycle.value_or(0.0), target.duty_cycle));
}

std::optional<StandardChoice> BestStandardChoice(Series series, const DesignTarget& target,
                                                 double exact_r1, double exact_r2, double c1,
                                                 int neighbours) {
  const bool has_r2 = target.mode != ModeMonostable;
  const std::vector<double> r1_values = StandardNeighbours(series, exact_r1, neighbours);
  const std::vector<double> r2_values =
      has_r2 ? StandardNeighbours(series, exact_r2, neighbours) : std::vector<double>{0.0};
  std::optional<StandardChoice> best;
  for (double r1 : r1_values) {
    for (double r2 : r2_values) {
      const auto figures = FiguresOf(target.mode, r1, r2, c1);
      if (!figures) continue;
      const double error = ErrorPercent(target, *figures);
      if (!std::isfinite(error) || (best && error >= best->error_percent)) continue;
      best = StandardChoice{series, r1, has_r2 ? std::optional<double>(r2) : std::nullopt, *figures,
                            error};
    }
  }
  return best;
}

}  // namespace t555::cli
