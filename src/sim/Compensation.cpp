#include "sim/Compensation.h"

#include <algorithm>
#include <cmath>

#include "core/Timing.h"

namespace t555::sim {
namespace {

// Each circuit has one or two knobs, each mainly setting one time: the resistance its high time
// (or pulse) is charged through, and R2, which sets the low time.
struct Knobs {
  double high = 0.0;
  double low = 0.0;
};

Knobs KnobsOf(int mode, double r1, double r2) {
  return mode == ModeAstableAbove50 ? Knobs{r1 + r2, r2} : Knobs{r1, r2};
}

void ApplyKnobs(int mode, const Knobs& k, SimRequest& request) {
  request.r1 = mode == ModeAstableAbove50 ? k.high - k.low : k.high;
  request.r2 = mode == ModeMonostable ? request.r2 : k.low;
}

struct Times2 {
  double high = 0.0;
  double low = 0.0;
};

std::optional<Times2> SimulatedTimes(const SimResult& r) {
  if (r.simulated.pulse_length) return Times2{*r.simulated.pulse_length, 0.0};
  if (r.simulated.high_time && r.simulated.low_time) {
    return Times2{*r.simulated.high_time, *r.simulated.low_time};
  }
  return std::nullopt;
}

// The worst deviation of the simulated figures from what was asked, in percent.
double Deviation(const SimResult& r, const TimingFigures& wanted) {
  const auto dev = [](const std::optional<double>& got, const std::optional<double>& want) {
    return got && want ? 100.0 * std::abs(*got / *want - 1.0) : INFINITY;
  };
  if (wanted.pulse_length) return dev(r.simulated.pulse_length, wanted.pulse_length);
  return std::max(dev(r.simulated.frequency, wanted.frequency),
                  dev(r.simulated.duty_cycle, wanted.duty_cycle));
}

// One secant step of a knob towards its time; the first step scales it in proportion.
double SecantStep(double x, double t, double x_prev, double t_prev, bool have_prev, double want) {
  if (have_prev && t != t_prev && x != x_prev) {
    return x + (want - t) * (x - x_prev) / (t - t_prev);
  }
  return x * want / t;
}

std::vector<StandardPair> StandardValuesOf(const SimRequest& request) {
  std::vector<StandardPair> pairs;
  for (Series series : kAllSeries) {
    StandardPair pair{series, NearestStandard(series, request.r1), std::nullopt};
    if (request.mode != ModeMonostable) pair.r2 = NearestStandard(series, request.r2);
    pairs.push_back(pair);
  }
  return pairs;
}

constexpr const char* kTooFast =
    "No resistance can meet the request: the timer's own delays already take longer than the "
    "requested time.";
constexpr const char* kNoStart =
    "No resistance can be found: the circuit does not oscillate with these values.";
constexpr const char* kNoPulseStart =
    "No resistance can be found: the circuit gives no pulse with these values.";
constexpr const char* kNotConverged =
    "The compensation did not reach 0.5 % within ten simulations; the closest values are shown.";

}  // namespace

Compensation Compensate(const SimRequest& request, const RunOptions& options) {
  Compensation comp;
  comp.c1 = request.c1;
  TimingFigures wanted = RequestedFigures(request);
  if (!wanted.frequency && !wanted.pulse_length) wanted = IdealFigures(request);
  const Times2 want = wanted.pulse_length
                          ? Times2{*wanted.pulse_length, 0.0}
                          : Times2{wanted.high_time.value_or(0.0), wanted.low_time.value_or(0.0)};
  SimRequest trial = request;
  Knobs prev_knobs{};
  Times2 prev_times{};
  bool have_prev = false;
  double best = INFINITY;
  for (comp.runs = 1; comp.runs <= kMaxCompensationRuns; ++comp.runs) {
    SimResult result = Simulate(trial, options);
    comp.status = result.status;
    if (!result.ok()) {
      comp.message = result.message;
      comp.result = std::move(result);
      return comp;
    }
    const auto times = SimulatedTimes(result);
    if (!times) {
      if (comp.runs == 1) {
        comp.impossible = request.mode == ModeMonostable ? kNoPulseStart : kNoStart;
        comp.r1 = trial.r1;
        comp.r2 = trial.r2;
        comp.result = std::move(result);
        return comp;
      }
      break;  // a step went too far: keep the best values so far
    }
    const double deviation = Deviation(result, wanted);
    if (deviation < best) {
      best = deviation;
      comp.r1 = trial.r1;
      comp.r2 = trial.r2;
      comp.result = result;
    }
    if (deviation <= kCompensationTolerancePercent) {
      comp.met = true;
      break;
    }
    if (comp.runs == kMaxCompensationRuns) break;
    const Knobs knobs = KnobsOf(request.mode, trial.r1, trial.r2);
    Knobs next{
        SecantStep(knobs.high, times->high, prev_knobs.high, prev_times.high, have_prev, want.high),
        request.mode == ModeMonostable ? trial.r2
                                       : SecantStep(knobs.low, times->low, prev_knobs.low,
                                                    prev_times.low, have_prev, want.low)};
    const bool astable = request.mode != ModeMonostable;
    if (!(next.high > 0.0) || (astable && !(next.low > 0.0)) ||
        (request.mode == ModeAstableAbove50 && !(next.high > next.low))) {
      comp.impossible = kTooFast;
      comp.status = RunStatus::Ok;
      comp.standard.clear();
      return comp;
    }
    prev_knobs = knobs;
    prev_times = *times;
    have_prev = true;
    ApplyKnobs(request.mode, next, trial);
  }
  comp.runs = std::min(comp.runs, kMaxCompensationRuns);
  comp.status = RunStatus::Ok;
  if (comp.met) {
    SimRequest chosen = request;
    chosen.r1 = comp.r1;
    chosen.r2 = comp.r2;
    comp.standard = StandardValuesOf(chosen);
  } else if (comp.impossible.empty()) {
    comp.impossible = kNotConverged;
  }
  return comp;
}

}  // namespace t555::sim
