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

// --- the 50 % circuit's R2: the root of its low-time residual ---

// The fixed part of the residual: R1, C1 and the high time the low time has to match.
struct LowTimeTarget {
  double r1 = 0.0;
  double c1 = 0.0;
  double high_time = 0.0;
};

// Low time with R2 = x minus the high time, in seconds.
double LowTimeError(const LowTimeTarget& target, double x);

struct RootSearch {
  bool found = false;
  double root = 0.0;
};
// An R2 in [lower, upper] whose residual is within 1e-6 s: the ends, else a bisection on a sign
// change (found by scanning ever finer points when the ends have the same sign). The bisection
// gives up after a bounded number of halvings.
RootSearch FindR2For50(const LowTimeTarget& target, double lower, double upper);

}  // namespace t555
