#include "core/Tolerance.h"

#include <algorithm>

#include "core/Timing.h"

namespace t555::cli {
namespace {

void Widen(std::optional<Range>& range, std::optional<double> value) {
  if (!value) return;
  if (!range) {
    range = Range{*value, *value};
    return;
  }
  range->min = std::min(range->min, *value);
  range->max = std::max(range->max, *value);
}

}  // namespace

ToleranceRange WorstCase(int mode, double r1, double r2, double c1, const Tolerances& tolerances) {
  ToleranceRange result;
  result.tolerances = tolerances;
  const double r = tolerances.r_percent / 100.0;
  const double c = tolerances.c_percent / 100.0;
  // Bit 0 moves R1, bit 1 C1, bit 2 R2 (which the monostable circuit does not have).
  const int corners = mode == ModeMonostable ? 4 : 8;
  for (int corner = 0; corner < corners; ++corner) {
    const auto factor = [corner](int bit, double t) { return (corner >> bit) & 1 ? 1 + t : 1 - t; };
    const auto figures = FiguresOf(mode, r1 * factor(0, r), r2 * factor(2, r), c1 * factor(1, c));
    if (!figures) {
      return ToleranceRange{tolerances, std::nullopt, std::nullopt, std::nullopt, false};
    }
    Widen(result.frequency, figures->frequency);
    Widen(result.duty_cycle, figures->duty_cycle);
    Widen(result.pulse_length, figures->pulse_length);
  }
  return result;
}

}  // namespace t555::cli
