#include "sim/Spread.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <utility>

#include "core/CNumber.h"
#include "core/Timing.h"

namespace t555::sim {
namespace {

// The numbers of the generator are fixed by the standard; turning them into doubles here (rather
// than through the library's distributions, whose algorithms are not) keeps a seed's samples the
// same with every compiler.
class PartDrawer {
 public:
  explicit PartDrawer(std::uint64_t seed) : engine_(seed) {}

  // A factor 1 + t * x with x in [-1, 1]: uniform, or normal with sigma 1/3 cut at +/-1.
  double Factor(double tolerance, Distribution distribution) {
    if (distribution == Distribution::Uniform) return 1.0 + tolerance * (2.0 * Unit() - 1.0);
    for (;;) {
      const double x = Gaussian() / 3.0;
      if (std::abs(x) <= 1.0) return 1.0 + tolerance * x;
    }
  }

  // Uniform in [low, high).
  double Uniform(double low, double high) { return low + (high - low) * Unit(); }

  // A normal number with standard deviation `sigma`, drawn again beyond +/- `limit`.
  double Normal(double sigma, double limit) {
    if (!(sigma > 0.0)) return 0.0;
    for (;;) {
      const double x = sigma * Gaussian();
      if (std::abs(x) <= limit) return x;
    }
  }

 private:
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  // Box-Muller: a standard normal number from two uniform ones.
  double Gaussian() {
    const double u1 = 1.0 - Unit();  // (0, 1]
    const double u2 = Unit();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
  }

  std::mt19937_64 engine_;
};

bool Within(const std::optional<double>& got, const std::optional<double>& want, double percent) {
  return got && want && std::abs(*got / *want - 1.0) <= percent / 100.0;
}

// Rice's rule: about twice the cube root of the sample count.
std::size_t BinCount(std::size_t samples) {
  const double n = std::round(2.0 * std::cbrt(static_cast<double>(samples)));
  return std::clamp<std::size_t>(static_cast<std::size_t>(n), 8, 40);
}

std::vector<HistogramBin> BinsOf(const std::vector<double>& values, double band_low,
                                 double band_high) {
  if (values.empty()) return {};
  const auto [min_it, max_it] = std::minmax_element(values.begin(), values.end());
  double low = std::min(*min_it, band_low);
  double high = std::max(*max_it, band_high);
  const double pad = 0.02 * (high - low);
  low -= pad;
  high += pad;
  const std::size_t count = BinCount(values.size());
  const double width = (high - low) / static_cast<double>(count);
  std::vector<HistogramBin> bins(count);
  for (std::size_t i = 0; i < count; ++i) {
    bins[i].low = low + width * static_cast<double>(i);
    bins[i].high = i + 1 == count ? high : low + width * static_cast<double>(i + 1);
  }
  for (double v : values) {
    const auto i = static_cast<std::size_t>(
        std::clamp((v - low) / width, 0.0, static_cast<double>(count - 1)));
    ++bins[i].count;
  }
  return bins;
}

}  // namespace

std::string_view DistributionName(Distribution distribution) {
  return distribution == Distribution::Uniform ? "uniform" : "normal";
}

std::optional<Distribution> ParseDistribution(std::string_view name) {
  if (name == "uniform") return Distribution::Uniform;
  if (name == "normal") return Distribution::Normal;
  return std::nullopt;
}

std::string CheckTolerances(double r_tolerance_percent, double c_tolerance_percent) {
  const auto percent_ok = [](double p) { return std::isfinite(p) && p >= 0.0 && p < 100.0; };
  if (!percent_ok(r_tolerance_percent) || !percent_ok(c_tolerance_percent)) {
    return "Tolerances must lie from 0 to below 100 %.";
  }
  return {};
}

std::string CheckSpreadSettings(const SpreadSettings& s) {
  if (std::string refusal = CheckTolerances(s.r_tolerance_percent, s.c_tolerance_percent);
      !refusal.empty()) {
    return refusal;
  }
  if (s.samples < kMinSpreadSamples || s.samples > kMaxSpreadSamples) {
    return "The spread takes 10 to 5000 samples.";
  }
  if (!std::isfinite(s.accept_percent) || !(s.accept_percent > 0.0) || s.accept_percent >= 100.0) {
    return "The acceptance band must lie above 0 and below 100 %.";
  }
  if (!std::isfinite(s.supply_range_percent) || s.supply_range_percent < 0.0 ||
      s.supply_range_percent >= 50.0) {
    return "The supply range must lie from 0 to below 50 %.";
  }
  if (s.temperature) {
    const TemperatureRange& t = *s.temperature;
    if (!std::isfinite(t.min_celsius) || !std::isfinite(t.max_celsius) ||
        !(t.min_celsius < t.max_celsius) || t.min_celsius < kMinCelsius ||
        t.max_celsius > kMaxCelsius) {
      return "The temperature range must run upwards within -55 to 125 degrees Celsius.";
    }
  }
  return {};
}

std::string CheckSpreadConditions(const SimRequest& request, const SpreadSettings& settings) {
  const double range = settings.supply_range_percent / 100.0;
  const double low = request.vcc * (1.0 - range);
  const double high = request.vcc * (1.0 + range);
  const SupplyRange part = SupplyRangeOf(request.model);
  if (low >= part.min_volts && high <= part.max_volts) return {};
  return "The supply range " + CNumber(low, 3) + " to " + CNumber(high, 3) + " V leaves the " +
         std::string(PartWords(request.model)) + "'s " + CNumber(part.min_volts) + " to " +
         CNumber(part.max_volts) + " V.";
}

namespace {

// The timer's own numbers come from a generator of their own, so a seed draws the same resistors
// and capacitors whichever part is chosen.
constexpr std::uint64_t kTimerSeedSalt = 0x555;

TimerVariation DrawTimer(PartDrawer& drawer, const SimRequest& request) {
  const TimerParameters& p = ParametersOf(request.model);
  TimerVariation v;
  v.threshold_shift = request.vcc * drawer.Normal(p.threshold_sigma, p.threshold_limit);
  v.trigger_shift = request.vcc * drawer.Normal(p.trigger_sigma, p.trigger_limit);
  v.delay_factor = 1.0 + drawer.Normal(p.delay_spread / 3.0, p.delay_spread);
  return v;
}

// The conditions (supply and temperature) have a generator of their own too.
constexpr std::uint64_t kConditionsSeedSalt = 0x7c0;

// Metal-film resistors (as the parts list names them): 50 ppm per degree.
constexpr double kResistorTempco = 50e-6;

// `p` (drawn at 25 degrees and the request's supply) at `vcc` and `celsius`.
void ApplyConditions(PartValues& p, const SimRequest& request, double vcc, double celsius) {
  const TimerParameters& timer = ParametersOf(request.model);
  const double delta = celsius - kReferenceCelsius;
  p.r1 *= 1.0 + kResistorTempco * delta;
  p.r2 *= 1.0 + kResistorTempco * delta;
  // The capacitor by its kind (chosen, or its value's): its temperature alone, as the deck adds
  // its loss under bias.
  const CapacitorKind kind = request.capacitor.value_or(KindByValue(request.c1));
  p.c1 *= WorkingCapacitance(kind, 1.0, vcc, celsius) / WorkingCapacitance(kind, 1.0, vcc);
  p.timer.threshold_shift += vcc * timer.threshold_drift * delta;
  p.timer.trigger_shift += vcc * timer.trigger_drift * delta;
  p.vcc = vcc;
}

bool VariesConditions(const SpreadSettings& settings) {
  return settings.supply_range_percent > 0.0 || settings.temperature.has_value();
}

// The typical parts at every corner, in the order of SpreadSummary::corners.
std::vector<PartValues> CornerParts(const SimRequest& request, const SpreadSettings& settings) {
  if (!VariesConditions(settings)) return {};
  const double range = settings.supply_range_percent / 100.0;
  std::vector<double> supplies{request.vcc};
  if (range > 0.0)
    supplies = {request.vcc * (1.0 - range), request.vcc, request.vcc * (1.0 + range)};
  std::vector<double> temperatures{kReferenceCelsius};
  if (settings.temperature) {
    temperatures = {settings.temperature->min_celsius, settings.temperature->max_celsius};
  }
  std::vector<PartValues> corners;
  for (double vcc : supplies) {
    for (double celsius : temperatures) {
      PartValues p(request.r1, request.r2, request.c1);
      ApplyConditions(p, request, vcc, celsius);
      corners.push_back(p);
    }
  }
  return corners;
}

std::vector<PartValues> WithCorners(std::vector<PartValues> samples,
                                    const std::vector<PartValues>& corners) {
  samples.insert(samples.end(), corners.begin(), corners.end());
  return samples;
}

}  // namespace

std::vector<PartValues> DrawSamples(const SimRequest& request, const SpreadSettings& settings) {
  PartDrawer drawer(settings.seed);
  PartDrawer timer_drawer(settings.seed ^ kTimerSeedSalt);
  PartDrawer conditions_drawer(settings.seed ^ kConditionsSeedSalt);
  const double r = settings.r_tolerance_percent / 100.0;
  const double c = settings.c_tolerance_percent / 100.0;
  std::vector<PartValues> samples(settings.samples);
  for (PartValues& p : samples) {
    p.r1 = request.r1 * drawer.Factor(r, settings.distribution);
    p.r2 = request.mode == ModeMonostable ? request.r2
                                          : request.r2 * drawer.Factor(r, settings.distribution);
    p.c1 = request.c1 * drawer.Factor(c, settings.distribution);
    p.timer = DrawTimer(timer_drawer, request);
    // A leaky capacitor draws between its typical share of the rated maximum and all of it.
    if (request.capacitor && MaxLeakage(*request.capacitor, 1.0, 1.0) > 0.0) {
      p.leakage_share = timer_drawer.Uniform(TypicalLeakageShare(*request.capacitor), 1.0);
    }
    if (VariesConditions(settings)) {
      const double range = settings.supply_range_percent / 100.0;
      const double vcc = request.vcc * (1.0 + conditions_drawer.Uniform(-range, range));
      const TemperatureRange t =
          settings.temperature.value_or(TemperatureRange{kReferenceCelsius, kReferenceCelsius});
      ApplyConditions(p, request, vcc, conditions_drawer.Uniform(t.min_celsius, t.max_celsius));
    }
  }
  return samples;
}

double PercentileOf(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0.0;
  const double position = p / 100.0 * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(position));
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  const double f = position - static_cast<double>(below);
  return sorted[below] + f * (sorted[above] - sorted[below]);
}

Percentiles PercentilesOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  if (values.empty()) return {};
  return {PercentileOf(values, 5.0), PercentileOf(values, 50.0), PercentileOf(values, 95.0),
          values.front(), values.back()};
}

SpreadSummary SummariseSpread(const SimRequest& request, const SpreadSettings& settings,
                              const std::vector<RunFigures>& figures) {
  SpreadSummary summary;
  summary.mode = request.mode;
  summary.model = request.model;
  summary.settings = settings;
  summary.requested = ReferenceFigures(request);
  summary.samples = figures.size();
  const bool one_shot = request.mode == ModeMonostable;
  std::vector<double> main_values;
  std::vector<double> duty_values;
  std::size_t accepted = 0;
  for (const RunFigures& f : figures) {
    const std::optional<double>& main = one_shot ? f.pulse_length : f.frequency;
    if (!main) {
      ++summary.no_oscillation;
      continue;
    }
    main_values.push_back(*main);
    if (f.duty_cycle) duty_values.push_back(*f.duty_cycle);
    const bool in_band =
        one_shot ? Within(f.pulse_length, summary.requested.pulse_length, settings.accept_percent)
                 : Within(f.frequency, summary.requested.frequency, settings.accept_percent) &&
                       Within(f.duty_cycle, summary.requested.duty_cycle, settings.accept_percent);
    if (in_band) ++accepted;
  }
  if (!figures.empty()) {
    summary.accepted_share = static_cast<double>(accepted) / static_cast<double>(figures.size());
  }
  summary.histogram_of_frequency = !one_shot;
  const std::optional<double> want =
      one_shot ? summary.requested.pulse_length : summary.requested.frequency;
  summary.request_value = want.value_or(0.0);
  summary.band_low = summary.request_value * (1.0 - settings.accept_percent / 100.0);
  summary.band_high = summary.request_value * (1.0 + settings.accept_percent / 100.0);
  if (!main_values.empty()) {
    (one_shot ? summary.pulse_length : summary.frequency) = PercentilesOf(main_values);
    summary.bins = BinsOf(main_values, summary.band_low, summary.band_high);
  }
  if (!duty_values.empty()) summary.duty_cycle = PercentilesOf(duty_values);
  return summary;
}

SpreadStepper::SpreadStepper(const SimRequest& request, const SpreadSettings& settings)
    : ListStepper(request,
                  WithCorners(DrawSamples(request, settings), CornerParts(request, settings))),
      request_(request),
      settings_(settings) {}

SpreadSummary SpreadStepper::Summary() const {
  const std::vector<RunFigures>& all = Figures();
  const auto samples = static_cast<std::ptrdiff_t>(std::min(settings_.samples, all.size()));
  SpreadSummary summary = SummariseSpread(
      request_, settings_, std::vector<RunFigures>(all.begin(), all.begin() + samples));
  const std::vector<PartValues>& parts = Parts();
  const TemperatureRange none{kReferenceCelsius, kReferenceCelsius};
  const TemperatureRange t = settings_.temperature.value_or(none);
  const std::size_t per_supply = settings_.temperature ? 2 : 1;
  for (std::size_t i = settings_.samples; i < all.size(); ++i) {
    const std::size_t k = i - settings_.samples;
    SpreadCorner corner;
    corner.vcc = parts[i].vcc;
    corner.celsius = k % per_supply == 0 ? t.min_celsius : t.max_celsius;
    corner.figures = all[i];
    summary.corners.push_back(corner);
  }
  return summary;
}

SpreadResult SpreadStepper::Result(RunStatus status, std::string message) const {
  SpreadResult result;
  result.status = status;
  result.message = std::move(message);
  const auto samples = static_cast<std::ptrdiff_t>(std::min(settings_.samples, Parts().size()));
  result.samples.assign(Parts().begin(), Parts().begin() + samples);
  if (!result.ok()) return result;
  result.figures.assign(Figures().begin(), Figures().begin() + samples);
  result.summary = Summary();
  return result;
}

}  // namespace t555::sim
