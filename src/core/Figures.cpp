#include "core/Figures.h"

#include "core/Timing.h"

namespace t555::cli {

std::optional<Figures> FiguresOf(int mode, double r1, double r2, double c1) {
  const Times times = TimesFromComponents(mode, r1, r2, c1);
  if (!IsUsableTiming(mode, times)) return std::nullopt;
  Figures figures;
  if (mode == ModeMonostable) {
    figures.pulse_length = times.high;
  } else {
    const double period = times.high + times.low;
    figures.frequency = 1.0 / period;
    figures.duty_cycle = times.high / period;
  }
  return figures;
}

}  // namespace t555::cli
