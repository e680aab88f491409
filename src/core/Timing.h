// The timing relations of the four circuits and the capacitor search. Pure arithmetic on the
// design state: no drawing here (the design engine in draw/Design.h draws after a search).
#pragma once

#include <string>

#include "core/DesignState.h"

namespace t555 {

enum DesignModeNumber : int {
  ModeAstableAbove50 = 1,
  ModeAstable50 = 2,
  ModeAstableBelow50 = 3,
  ModeMonostable = 4,
};

// 10 to the power x (2 to the power x log2 10).
double PowerOfTen(double x);

// High and low time of `mode`'s circuit for the given components (mode 4: the pulse length as the
// high time, low time 0). Values may be non-finite for components outside the circuit's range;
// callers check.
struct Times {
  double high = 0.0;
  double low = 0.0;
};
Times TimesFromComponents(int mode, double r1, double r2, double c1);

// The outcome of a search: empty error when the design state holds a new design.
struct SearchResult {
  std::string error;  // "Solution not found." and the like
  bool ok() const { return error.empty(); }
};

// The searches of the four modes: from the C1 the state holds, divide C1 by ten until the timing
// resistance reaches 5000 ohms; write C1, CapDecade, R1, R2 (and in mode 2 DutyCycle, HighTime,
// LowTime and InputText2 = "50").
SearchResult CalcAstableAbove50(DesignState& state);
SearchResult CalcAstable50(DesignState& state);
SearchResult CalcAstableBelow50(DesignState& state);
SearchResult CalcMonostable(DesignState& state);
// The search of state.DesignMode; any other mode does nothing and fails quietly.
SearchResult CalcForMode(DesignState& state);

}  // namespace t555
