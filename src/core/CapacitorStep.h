// Where a capacitance sits in the C1 arrows' model: a line of the twelve standard values and a
// power of ten (C1 = value / 10^decade).
#pragma once

#include <optional>

namespace t555::cli {

struct CapStep {
  int index = 0;   // line 0..11 of the standard values
  int decade = 0;  // C1 = value / 10^decade
};

// The step whose value is `farads` (to a relative 1e-9), or nothing for a value that is not one of
// the twelve standard values of some decade.
std::optional<CapStep> StandardCapStep(double farads);

}  // namespace t555::cli
