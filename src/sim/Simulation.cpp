#include "sim/Simulation.h"

#include <cmath>

#include "core/CNumber.h"
#include "core/Timing.h"
#include "sim/Netlist.h"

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

void FillAstable(SimResult& result, const Edges& edges, bool starts_high) {
  if (edges.falls.empty()) return;
  const double first_fall = edges.falls.front();
  const double first_rise = !starts_high && !edges.rises.empty() && edges.rises.front() < first_fall
                                ? edges.rises.front()
                                : 0.0;
  result.first_high_time = first_fall - first_rise;
  // Periods start at rising edges after the first high time; the last complete one is measured.
  std::vector<double> starts;
  for (double r : edges.rises) {
    if (r > first_fall) starts.push_back(r);
  }
  if (starts.size() < 2) return;
  const double begin = starts[starts.size() - 2];
  const double end = starts.back();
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
// The share of the supply that the input currents drop across the timing resistors, beyond which
// they shift the timing.
constexpr double kInputDropWarning = 0.005;

void AddWarnings(SimResult& result) {
  const SimRequest& r = result.request;
  const TimerParameters& p = ParametersOf(r.model);
  const std::string family(FamilyName(r.model));
  const auto time = result.ideal.frequency ? std::optional<double>(1.0 / *result.ideal.frequency)
                                           : result.ideal.pulse_length;
  if (p.propagation_delay > 0.0 && time && 2.0 * p.propagation_delay > kDelayShareWarning * *time) {
    result.warnings.push_back(
        CFormat("At this speed the result depends on the propagation delay assumed for the %s "
                "(%g ns).",
                family.c_str(), p.propagation_delay * 1e9));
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

SimResult Simulate(const SimRequest& request, const RunOptions& options) {
  if (const std::string error = CheckRequest(request); !error.empty()) {
    RunOutcome refused;
    refused.status = RunStatus::Failed;
    refused.message = error;
    return AnalyseRun(request, std::move(refused));
  }
  return AnalyseRun(request, RunNgspice(BuildNetlist(request), PlanOf(request).stop_time, options));
}

}  // namespace t555::sim
