#include "sim/Simulation.h"

#include <algorithm>
#include <cmath>

#include "core/CNumber.h"
#include "core/Timing.h"
#include "sim/Compensation.h"
#include "sim/Netlist.h"
#include "sim/Steps.h"

namespace t555::sim {
namespace {

struct Edges {
  std::vector<double> rises;
  std::vector<double> falls;
};

// The times at which v(out) crosses `level`, interpolated between the time points.
Edges EdgesOf(const Waveform& wave, double level) {
  Edges edges;
  for (std::size_t i = 1; i < wave.time.size(); ++i) {
    const double a = wave.out[i - 1] - level;
    const double b = wave.out[i] - level;
    if ((a < 0.0) == (b < 0.0)) continue;
    const double t = wave.time[i - 1] + (wave.time[i] - wave.time[i - 1]) * (a / (a - b));
    (b >= 0.0 ? edges.rises : edges.falls).push_back(t);
  }
  return edges;
}

std::optional<double> FirstAfter(const std::vector<double>& times, double t) {
  for (double x : times) {
    if (x > t) return x;
  }
  return std::nullopt;
}

// The decks' astables start with the output high, so the first fall ends the first high time and
// the rises count the periods as the deck's .meas lines do. A waveform that starts low (from a
// deck written otherwise) counts from its first rise.
void FillAstable(SimResult& result, Edges edges, bool starts_high) {
  double start = 0.0;
  if (!starts_high) {
    if (edges.rises.empty()) return;
    start = edges.rises.front();
    edges.rises.erase(edges.rises.begin());
    std::erase_if(edges.falls, [start](double t) { return t < start; });
  }
  if (edges.falls.empty()) return;
  result.first_high_time = edges.falls.front() - start;
  const std::size_t first = kMeasuredPeriod - 1;
  if (edges.rises.size() < first + 2) return;
  const double begin = edges.rises[first];
  const double end = edges.rises[first + 1];
  const auto fall = FirstAfter(edges.falls, begin);
  if (!fall || *fall >= end) return;
  const double period = end - begin;
  result.simulated.frequency = 1.0 / period;
  result.simulated.duty_cycle = (*fall - begin) / period;
  result.simulated.high_time = *fall - begin;
  result.simulated.low_time = end - *fall;
}

void FillMonostable(SimResult& result, const Edges& edges) {
  if (edges.rises.empty()) return;
  const auto fall = FirstAfter(edges.falls, edges.rises.front());
  if (fall) result.simulated.pulse_length = *fall - edges.rises.front();
}

std::optional<double> ErrorOf(const std::optional<double>& got,
                              const std::optional<double>& ideal) {
  if (!got || !ideal || *ideal == 0.0) return std::nullopt;
  return 100.0 * (*got / *ideal - 1.0);
}

// The share of the period that the propagation delay takes, beyond which the figures rest on
// that assumed delay.
constexpr double kDelayShareWarning = 0.01;
// Above this frequency a bipolar part's delays take a large share of the period.
constexpr double kBipolarSpeedRule = 100e3;  // Hz
// The share of the supply that the input currents drop across the timing resistors, beyond which
// they shift the timing.
constexpr double kInputDropWarning = 0.005;

// The 50 % circuit's period between the levels `upper` and `lower`: C1 charges through R1 towards
// Vcc and discharges through R1 || R2 towards Vcc R2 / (R1 + R2), just below the lower level, so
// the low time hangs on how far the lower level sits above that. Empty where it sits at or below.
std::optional<double> FiftyPeriod(const SimRequest& r, double upper, double lower) {
  const double floor = r.vcc * r.r2 / (r.r1 + r.r2);
  if (!(lower > floor) || !(upper > lower)) return std::nullopt;
  const double parallel = r.r1 * r.r2 / (r.r1 + r.r2);
  return r.r1 * r.c1 * std::log((r.vcc - lower) / (r.vcc - upper)) +
         parallel * r.c1 * std::log((upper - floor) / (lower - floor));
}

// How far the part's typical spread of its trigger level (one standard deviation) moves the 50 %
// circuit's frequency, in percent; empty where it cannot be said.
std::optional<double> TriggerSensitivity(const SimRequest& r, const TimerParameters& p) {
  const double upper = ThresholdLevel(p, r.vcc);
  const double lower = TriggerLevel(p, r.vcc);
  const auto typical = FiftyPeriod(r, upper, lower);
  const auto shifted = FiftyPeriod(r, upper, lower + p.trigger_sigma * r.vcc);
  if (!typical || !shifted) return std::nullopt;
  return 100.0 * std::abs(*typical / *shifted - 1.0);
}

// The share of the charging current at the threshold that C1's typical leakage takes, beyond which
// the timing rests on the leakage.
constexpr double kLeakageShareWarning = 0.1;

// C1's leakage beside the current its timing resistor drives into it at the upper level.
void AddLeakageWarning(SimResult& result, const TimerParameters& p) {
  const SimRequest& r = result.request;
  const auto typical = LeakageOf(r, r.c1, r.vcc, 0.0);
  const auto rated = LeakageOf(r, r.c1, r.vcc, 1.0);
  if (!typical || !rated) return;
  const double level = ThresholdLevel(p, r.vcc);
  const double resistance = r.mode == ModeAstableAbove50 ? r.r1 + r.r2 : r.r1;
  const double charge = (r.vcc - level) / resistance;
  const double leak = level / *typical;
  if (!(charge > 0.0) || leak < kLeakageShareWarning * charge) return;
  result.warnings.push_back(CFormat(
      "C1's leakage as %s %s (typically %.3g uA at the threshold, up to %.3g uA at its rated "
      "maximum) is %.2g %% of the %.3g uA that %s drives into it there: a film capacitor (10 uF "
      "at most) with a larger timing resistor would fix it.",
      *r.capacitor == CapacitorKind::Electrolytic ? "an" : "a",
      std::string(CapacitorWords(*r.capacitor)).c_str(), leak * 1e6, level / *rated * 1e6,
      100.0 * leak / charge, charge * 1e6, r.mode == ModeAstableAbove50 ? "R1 + R2" : "R1"));
}

void AddWarnings(SimResult& result) {
  const SimRequest& r = result.request;
  const TimerParameters& p = ParametersOf(r.model);
  const std::string family(PartWords(r.model));
  const auto time = result.ideal.frequency ? std::optional<double>(1.0 / *result.ideal.frequency)
                                           : result.ideal.pulse_length;
  const double delays = p.threshold_delay + p.trigger_delay;
  const bool bipolar = FamilyName(r.model) == FamilyName(TimerModel::Bipolar);
  if (bipolar && result.ideal.frequency && *result.ideal.frequency > kBipolarSpeedRule) {
    result.warnings.push_back(CFormat(
        "At %g kHz the delays of the %s (%g ns from the threshold, %g ns from the trigger) take "
        "%.2g %% of the period: above about 100 kHz a CMOS part (TLC555, LMC555) suits better.",
        *result.ideal.frequency / 1e3, family.c_str(), p.threshold_delay * 1e9,
        p.trigger_delay * 1e9, 100.0 * delays * *result.ideal.frequency));
  } else if (delays > 0.0 && time && delays > kDelayShareWarning * *time) {
    result.warnings.push_back(
        CFormat("At this speed the result depends on the delays of the %s (%g ns from the "
                "threshold, %g ns from the trigger).",
                family.c_str(), p.threshold_delay * 1e9, p.trigger_delay * 1e9));
  }
  const bool monostable = r.mode == ModeMonostable;
  const double input_current = p.threshold_current + (monostable ? 0.0 : p.trigger_current);
  const double resistance = monostable ? r.r1 : r.r1 + r.r2;
  if (input_current * resistance > kInputDropWarning * r.vcc) {
    result.warnings.push_back(
        CFormat("The input currents of the %s (%g nA) shift the timing through timing "
                "resistances this large.",
                family.c_str(), input_current * 1e9));
  }
  if (r.model != TimerModel::Ideal) {
    if (std::string rule = TimingResistanceRule(r); !rule.empty()) {
      result.warnings.push_back(std::move(rule));
    }
  }
  AddLeakageWarning(result, p);
  if (r.mode == ModeAstable50 && p.trigger_sigma > 0.0) {
    if (const auto percent = TriggerSensitivity(r, p)) {
      result.warnings.push_back(CFormat(
          "The 50 %% circuit is sensitive to the trigger level: the %s's typical spread of it "
          "(%.2g %% of the supply) moves this design's frequency by about %.2g %%.",
          family.c_str(), 100.0 * p.trigger_sigma, *percent));
    }
  }
}

// The time frame comes from the formulas; a model can be much slower (input currents through
// large resistances, diode drops). A run that ends with C1 still on its way is run again over a
// longer time, twice at most, before its circuit is said not to switch.
constexpr int kMaxExtensions = 2;
constexpr double kExtensionFactor = 2.5;
// Over the last fifth of a run, a C1 that moves by more than this share of the supply is on its
// way; one that rests has settled where the circuit holds it.
constexpr double kMovingShare = 1e-3;

bool StillMoving(const Waveform& wave, double vcc) {
  if (wave.time.size() < 2) return false;
  const double from = wave.time.front() + 0.8 * (wave.time.back() - wave.time.front());
  double low = INFINITY;
  double high = -INFINITY;
  for (std::size_t i = 0; i < wave.time.size(); ++i) {
    if (wave.time[i] < from) continue;
    low = std::min(low, wave.cap[i]);
    high = std::max(high, wave.cap[i]);
  }
  return high - low > kMovingShare * vcc;
}

}  // namespace

SimResult AnalyseRun(const SimRequest& request, RunOutcome run) {
  SimResult result;
  result.request = request;
  result.ideal = IdealFigures(request);
  result.status = run.status;
  result.message = std::move(run.message);
  result.time_points = run.wave.time.size();
  result.wave = std::move(run.wave);
  if (!result.ok()) return result;
  const double level = OutputMidLevel(request);
  const Edges edges = EdgesOf(result.wave, level);
  if (request.mode == ModeMonostable) {
    FillMonostable(result, edges);
    result.no_oscillation = !result.simulated.pulse_length;
    if (result.no_oscillation) result.message = kNoPulse;
  } else {
    FillAstable(result, edges, !result.wave.out.empty() && result.wave.out.front() >= level);
    result.no_oscillation = !result.simulated.frequency;
    if (result.no_oscillation) result.message = kNoOscillation;
  }
  result.error_percent.frequency = ErrorOf(result.simulated.frequency, result.ideal.frequency);
  result.error_percent.duty_cycle = ErrorOf(result.simulated.duty_cycle, result.ideal.duty_cycle);
  result.error_percent.high_time = ErrorOf(result.simulated.high_time, result.ideal.high_time);
  result.error_percent.low_time = ErrorOf(result.simulated.low_time, result.ideal.low_time);
  result.error_percent.pulse_length =
      ErrorOf(result.simulated.pulse_length, result.ideal.pulse_length);
  if (!result.no_oscillation) AddWarnings(result);
  return result;
}

SimulationStepper::SimulationStepper(const SimRequest& request,
                                     std::chrono::milliseconds time_limit)
    : request_(request), time_limit_(time_limit) {
  if (const std::string error = CheckRequest(request); !error.empty()) {
    RunOutcome refused;
    refused.status = RunStatus::Failed;
    refused.message = error;
    result_ = AnalyseRun(request, std::move(refused));
    finished_ = true;
    return;
  }
  plan_ = PlanOf(request);
}

std::optional<RunJob> SimulationStepper::Next() {
  if (finished_) return std::nullopt;
  RunJob job;
  job.deck = BuildNetlist(request_, plan_);
  job.stop_time = plan_.stop_time;
  job.time_limit = time_limit_;
  return job;
}

void SimulationStepper::Take(RunOutcome outcome) {
  if (finished_) return;
  if (!outcome.ok() && outcome.message.empty()) {
    outcome.message = StatusMessage(outcome.status, time_limit_);
  }
  ++runs_;
  result_ = AnalyseRun(request_, std::move(outcome));
  if (!result_.ok() || !result_.no_oscillation || runs_ > kMaxExtensions ||
      !StillMoving(result_.wave, request_.vcc)) {
    finished_ = true;
    return;
  }
  plan_.stop_time *= kExtensionFactor;
}

}  // namespace t555::sim
