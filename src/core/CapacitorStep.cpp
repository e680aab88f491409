#include "core/CapacitorStep.h"

#include <cmath>

#include "core/DesignState.h"
#include "core/Engineering.h"
#include "core/Timing.h"

namespace t555::cli {

std::optional<CapStep> StandardCapStep(double farads) {
  if (!(farads > 0.0) || !std::isfinite(farads)) return std::nullopt;
  for (int index = 0; index < static_cast<int>(kCapSteps.size()); ++index) {
    const double step = ParseNumber(kCapSteps[static_cast<std::size_t>(index)]);
    const double decade = std::round(std::log10(step / farads));
    if (std::abs(step / PowerOfTen(decade) / farads - 1.0) < 1e-9) {
      return CapStep{index, static_cast<int>(decade)};
    }
  }
  return std::nullopt;
}

}  // namespace t555::cli
