#include "core/Timing.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "core/NumberChars.h"

namespace t555 {
namespace {

constexpr double kLn2 = std::numbers::ln2;
constexpr double kLn3 = 1.0986122886681098;
// The search keeps dividing C1 until the timing resistance is at least this large.
constexpr double kMinTimingResistance = 5000.0;
constexpr double kCapDivisor = 10.0;
constexpr const char* kSolutionNotFound = "Solution not found.";

bool IsPositiveFinite(double x) {
  return x > 0.0 && std::isfinite(x);
}

SearchResult NotFound() {
  return {false, kSolutionNotFound};
}

// What one pass of a search gives for the present C1.
struct Trial {
  double r1 = 0.0;
  double r2 = 0.0;
  double tested = 0.0;  // the resistance that has to reach 5000 ohms
};
using TrialFn = Trial (*)(const DesignState& state);

// The loop shared by all modes. Only finite resistances and a non-zero C1 are ever stored, so a
// search on values outside the validated range ends with "Solution not found." instead of
// dividing C1 forever or storing infinities.
SearchResult SearchCapacitor(DesignState& state, TrialFn trial_for) {
  for (;;) {
    if (!IsPositiveFinite(state.C1)) return NotFound();
    const Trial trial = trial_for(state);
    if (!std::isfinite(trial.r1)) return NotFound();
    state.R1 = trial.r1;
    if (!std::isfinite(trial.r2)) return NotFound();
    state.R2 = trial.r2;
    if (trial.tested >= kMinTimingResistance) return {true, {}};
    const double smaller = state.C1 / kCapDivisor;
    if (!(smaller > 0.0)) return NotFound();
    state.C1 = smaller;
    ++state.CapDecade;
  }
}

// 1 / (ln 2 * f * C1): the total astable resistance for frequency f.
double AstableResistance(const DesignState& state) {
  return 1.0 / (kLn2 * state.Frequency * state.C1);
}

Trial AstableAbove50Trial(const DesignState& state) {
  const double k = AstableResistance(state);
  Trial trial{(2.0 * state.DutyCycle - 1.0) * k, (1.0 - state.DutyCycle) * k};
  trial.tested = trial.r1 + trial.r2;
  return trial;
}

Trial AstableBelow50Trial(const DesignState& state) {
  const double k = AstableResistance(state);
  Trial trial{state.DutyCycle * k, (1.0 - state.DutyCycle) * k};
  trial.tested = trial.r1 + trial.r2;
  return trial;
}

Trial MonostableTrial(const DesignState& state) {
  Trial trial{state.PulseLength / (kLn3 * state.C1), state.R2};
  trial.tested = trial.r1;
  return trial;
}

// R1 gives the high time 1 / (2 f); R2 in the fixed ratio to it gives the same low time.
Trial Astable50Trial(const DesignState& state) {
  Trial trial;
  trial.r1 = 1.0 / (kLn2 * 2.0 * state.Frequency * state.C1);
  trial.r2 = kFiftyPercentR2Ratio * trial.r1;
  trial.tested = trial.r1 + trial.r2;
  return trial;
}

}  // namespace

double PowerOfTen(double x) {
  // A whole power is the double nearest to it (1e8, 1e-3 ...) as the decimal text "1e<x>" reads:
  // long double arithmetic gives that on x86-64 for most powers but not for every one, and not at
  // all where long double is a quad whose logarithms have only double precision (WebAssembly).
  constexpr double kLargestWholePower = 400.0;  // beyond the doubles either way
  if (std::trunc(x) == x && std::fabs(x) <= kLargestWholePower) {
    const auto read = ReadLeadingDouble("1e" + std::to_string(static_cast<int>(x)));
    if (read) return read->value;
  }
  return static_cast<double>(std::exp2(static_cast<long double>(x) * std::log2(10.0L)));
}

Times TimesFromComponents(int mode, double r1, double r2, double c1) {
  switch (mode) {
    case ModeAstableAbove50:
      return {kLn2 * (r1 + r2) * c1, kLn2 * r2 * c1};
    case ModeAstable50:
      return {kLn2 * r1 * c1,
              std::log((r2 - 2.0 * r1) / (2.0 * r2 - r1)) * (r1 * r2 / (r1 + r2)) * c1};
    case ModeAstableBelow50:
      return {kLn2 * r1 * c1, kLn2 * r2 * c1};
    case ModeMonostable:
      return {kLn3 * r1 * c1, 0.0};
    default:
      return {};
  }
}

bool IsUsableTiming(int mode, Times times) {
  if (!IsPositiveFinite(times.high)) return false;
  if (mode == ModeMonostable) return true;
  return IsPositiveFinite(times.low) && std::isfinite(1.0 / (times.high + times.low));
}

SearchResult CalcAstableAbove50(DesignState& state) {
  return SearchCapacitor(state, AstableAbove50Trial);
}

SearchResult CalcAstable50(DesignState& state) {
  state.DutyCycle = 0.5;
  state.InputText2 = kFixedDutyText;
  const double high_time = 1.0 / (2.0 * state.Frequency);
  if (!IsPositiveFinite(high_time)) return NotFound();
  state.HighTime = high_time;
  state.LowTime = high_time;
  return SearchCapacitor(state, Astable50Trial);
}

SearchResult CalcAstableBelow50(DesignState& state) {
  return SearchCapacitor(state, AstableBelow50Trial);
}

SearchResult CalcMonostable(DesignState& state) {
  return SearchCapacitor(state, MonostableTrial);
}

SearchResult CalcForMode(DesignState& state) {
  using CalcFn = SearchResult (*)(DesignState&);
  static constexpr std::array<CalcFn, 4> kCalcs = {CalcAstableAbove50, CalcAstable50,
                                                   CalcAstableBelow50, CalcMonostable};
  if (state.DesignMode < ModeAstableAbove50 || state.DesignMode > ModeMonostable) return {};
  return kCalcs[static_cast<std::size_t>(state.DesignMode - 1)](state);
}

}  // namespace t555
