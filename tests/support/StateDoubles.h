// Every double of the design state by name: what the checks for infinite and NaN values walk.
#pragma once

#include <array>
#include <utility>

#include "core/DesignState.h"

namespace t555::test {

inline std::array<std::pair<const char*, double>, 16> StateDoubles(const DesignState& s) {
  return {{
      {"Frequency", s.Frequency},
      {"DutyCycle", s.DutyCycle},
      {"PulseLength", s.PulseLength},
      {"C1", s.C1},
      {"R1", s.R1},
      {"R2", s.R2},
      {"C2", s.C2},
      {"C3", s.C3},
      {"C4", s.C4},
      {"R3", s.R3},
      {"HighTime", s.HighTime},
      {"LowTime", s.LowTime},
      {"C1Calc", s.C1Calc},
      {"R1Calc", s.R1Calc},
      {"R2Calc", s.R2Calc},
      {"ScaleFactor", s.ScaleFactor},
  }};
}

}  // namespace t555::test
