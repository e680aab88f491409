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

// What the duty-cycle field shows while the 50 % circuit is designed.
inline constexpr const char* kFixedDutyText = "50";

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

// True when `times` of `mode`'s circuit give a finite, positive high time and (astable modes) a
// finite, positive low time and period, so frequency and duty cycle can be derived from them.
bool IsUsableTiming(int mode, Times times);

// The outcome of a search: `found` when the design state holds a new design; otherwise `error`
// says why ("Solution not found."), or is empty for a mode that has no search.
struct SearchResult {
  bool found = false;
  std::string error;
  bool ok() const { return found; }
};

// The searches of the four modes: from the C1 the state holds, divide C1 by ten until the timing
// resistance reaches 5000 ohms; write C1, CapDecade, R1, R2 (and in mode 2 DutyCycle, HighTime,
// LowTime and InputText2 = "50"). A failed search leaves the values reached so far, all finite.
SearchResult CalcAstableAbove50(DesignState& state);
SearchResult CalcAstable50(DesignState& state);
SearchResult CalcAstableBelow50(DesignState& state);
SearchResult CalcMonostable(DesignState& state);
// The search of state.DesignMode; any other mode does nothing and fails quietly.
SearchResult CalcForMode(DesignState& state);

// --- the 50 % circuit's R2 ---

// R2 / R1 for equal high and low times: the root x of ln((2 - x) / (1 - 2x)) * x / (1 + x) = ln 2
// on 0 < x < 1/2. It does not depend on R1 or C1, so R2 is exact for every frequency.
inline constexpr double kFiftyPercentR2Ratio = 0.42333632728275138;

}  // namespace t555
