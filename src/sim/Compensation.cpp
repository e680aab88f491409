#include "sim/Compensation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "core/Engineering.h"
#include "core/Timing.h"
#include "sim/Batch.h"
#include "sim/Steps.h"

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

// The two times the knobs set: the high time (or the pulse) and the low time.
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

// R1 in the one-shot, R1 + R2 in the astables: what the threshold pin's current has to pass.
double TimingResistance(int mode, double r1, double r2) {
  return mode == ModeMonostable ? r1 : r1 + r2;
}

std::string OhmsText(double ohms) {
  std::string text = FormatResistance(ohms);
  text.erase(0, text.find_first_not_of(' '));
  return text + " ohms";
}

std::string Family(const SimRequest& r) {
  char text[120];
  std::snprintf(text, sizeof text, "the %s can use at %g V (%s)",
                std::string(PartWords(r.model)).c_str(), r.vcc,
                OhmsText(MaxTimingResistance(r.model, r.vcc)).c_str());
  return text;
}

std::string DesignTooLarge(const SimRequest& r) {
  return "The design's timing resistance of " + OhmsText(TimingResistance(r.mode, r.r1, r.r2)) +
         " is above the largest " + Family(r) + "; a larger C1 brings it down.";
}

std::string RequestNeedsMore(const SimRequest& r) {
  return "The request needs a timing resistance above the largest " + Family(r) +
         "; the closest values within it are shown.";
}

// "A trial simulation failed: the simulator could not follow the circuit's switching; ..."
std::string TrialFailed(std::string message) {
  constexpr std::string_view kPrefix = "The simulation failed: ";
  if (message.starts_with(kPrefix)) {
    message.erase(0, kPrefix.size());
  } else if (!message.empty()) {
    message[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(message[0])));
  }
  if (!message.empty() && message.back() == '.') message.pop_back();
  return "A trial simulation failed: " + message + "; the closest values before it are shown.";
}

// Scales the knobs down so the timing resistance stays within `limit`; true when it had to.
bool Clamp(int mode, double limit, Knobs& k) {
  const double total =
      mode == ModeAstableAbove50 || mode == ModeMonostable ? k.high : k.high + k.low;
  if (!(total > limit)) return false;
  const double scale = limit / total;
  k.high *= scale;
  if (mode != ModeMonostable) k.low *= scale;
  return true;
}

}  // namespace

std::string TimingResistanceRule(const SimRequest& request) {
  if (TimingResistance(request.mode, request.r1, request.r2) <=
      MaxTimingResistance(request.model, request.vcc)) {
    return {};
  }
  return DesignTooLarge(request);
}

CompensationStepper::CompensationStepper(const SimRequest& request, std::optional<SimResult> first,
                                         std::chrono::milliseconds time_limit)
    : request_(request), time_limit_(time_limit), trial_(request) {
  comp_.c1 = request.c1;
  comp_.r1 = request.r1;
  comp_.r2 = request.r2;
  comp_.status = RunStatus::Ok;
  limit_ = MaxTimingResistance(request.model, request.vcc);
  if (std::string rule = TimingResistanceRule(request); !rule.empty()) {
    comp_.impossible = std::move(rule);
    if (first) comp_.result = std::move(*first);
    finished_ = true;
    return;
  }
  wanted_ = ReferenceFigures(request);
  want_high_ = wanted_.pulse_length ? *wanted_.pulse_length : wanted_.high_time.value_or(0.0);
  want_low_ = wanted_.pulse_length ? 0.0 : wanted_.low_time.value_or(0.0);
  best_ = INFINITY;
  if (first) Consume(std::move(*first));
  Advance();
}

int CompensationStepper::Runs() const {
  return comp_.runs;
}

Compensation CompensationStepper::Result() const {
  return comp_;
}

std::optional<RunJob> CompensationStepper::Next() {
  if (finished_ || !simulation_) return std::nullopt;
  return simulation_->Next();
}

void CompensationStepper::Take(RunOutcome outcome) {
  if (finished_ || !simulation_) return;
  simulation_->Take(std::move(outcome));
  Advance();
}

void CompensationStepper::Advance() {
  while (!finished_) {
    if (!simulation_) simulation_.emplace(trial_, time_limit_);
    if (!simulation_->Finished()) return;
    SimResult result = simulation_->Result();
    simulation_.reset();
    Consume(std::move(result));
  }
}

void CompensationStepper::Consume(SimResult result) {
  ++comp_.runs;
  if (!result.ok()) {
    // The first run, a cancellation or a missing simulator ends the compensation; a later trial
    // that fails leaves the closest values found before it.
    if (comp_.runs == 1 || result.status != RunStatus::Failed) {
      comp_.status = result.status;
      comp_.message = result.message;
      comp_.result = std::move(result);
      return Finish(false);
    }
    comp_.impossible = TrialFailed(result.message);
    return Finish(true);
  }
  const auto times = SimulatedTimes(result);
  if (!times) {
    if (comp_.runs == 1) {
      comp_.impossible = request_.mode == ModeMonostable ? kNoPulseStart : kNoStart;
      comp_.result = std::move(result);
      return Finish(false);
    }
    return Finish(true);  // a step went too far: keep the best values so far
  }
  const double deviation = Deviation(result, wanted_);
  if (deviation < best_) {
    best_ = deviation;
    comp_.r1 = trial_.r1;
    comp_.r2 = trial_.r2;
    comp_.result = std::move(result);
  }
  if (deviation <= kCompensationTolerancePercent) {
    comp_.met = true;
    return Finish(true);
  }
  if (comp_.runs == kMaxCompensationRuns) return Finish(true);
  const int mode = request_.mode;
  const Knobs knobs = KnobsOf(mode, trial_.r1, trial_.r2);
  Knobs next{
      SecantStep(knobs.high, times->high, prev_high_knob_, prev_high_time_, have_prev_, want_high_),
      mode == ModeMonostable ? trial_.r2
                             : SecantStep(knobs.low, times->low, prev_low_knob_, prev_low_time_,
                                          have_prev_, want_low_)};
  const bool astable = mode != ModeMonostable;
  if (!(next.high > 0.0) || (astable && !(next.low > 0.0)) ||
      (mode == ModeAstableAbove50 && !(next.high > next.low))) {
    comp_.impossible = kTooFast;
    comp_.standard.clear();
    return Finish(false);
  }
  // The search stays within what the family can use: a step beyond goes to the bound, and a
  // request still unmet there needs more than the timer can give.
  const bool clamped = Clamp(mode, limit_, next);
  if (clamped && at_limit_) {
    comp_.impossible = RequestNeedsMore(request_);
    return Finish(true);
  }
  at_limit_ = clamped;
  prev_high_knob_ = knobs.high;
  prev_low_knob_ = knobs.low;
  prev_high_time_ = times->high;
  prev_low_time_ = times->low;
  have_prev_ = true;
  ApplyKnobs(mode, next, trial_);
}

void CompensationStepper::Finish(bool settle) {
  finished_ = true;
  simulation_.reset();
  if (!settle) return;
  if (comp_.met) {
    SimRequest chosen = request_;
    chosen.r1 = comp_.r1;
    chosen.r2 = comp_.r2;
    comp_.standard = StandardValuesOf(chosen);
    comp_.impossible.clear();
    return;
  }
  if (comp_.impossible.empty()) comp_.impossible = kNotConverged;
  comp_.closest = std::isfinite(best_);
}

}  // namespace t555::sim
