// The tolerance spread: R1, R2 and C1 drawn within their tolerances and the timer's levels and
// delays within its part's spread (normal, one standard deviation from the data sheet's typical
// initial error, cut at its limits), every sample simulated, and
// the spread of the timing summarised as percentiles, extremes, the share within an acceptance
// band and a histogram.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/Batch.h"

namespace t555::sim {

enum class Distribution { Uniform, Normal };

// "uniform", "normal".
std::string_view DistributionName(Distribution distribution);
std::optional<Distribution> ParseDistribution(std::string_view name);

inline constexpr std::size_t kMinSpreadSamples = 10;
inline constexpr std::size_t kMaxSpreadSamples = 5000;

// The range of temperatures a spread draws from, in degrees Celsius.
struct TemperatureRange {
  double min_celsius = 0.0;
  double max_celsius = 70.0;
};

// The temperatures a spread may draw from.
inline constexpr double kMinCelsius = -55.0;
inline constexpr double kMaxCelsius = 125.0;
// The temperature the parts' figures are given at.
inline constexpr double kReferenceCelsius = 25.0;
// What the supply range and the temperature range are when asked for without figures.
inline constexpr double kDefaultSupplyRangePercent = 10.0;
inline constexpr TemperatureRange kDefaultTemperatures{0.0, 70.0};

struct SpreadSettings {
  double r_tolerance_percent = 5.0;
  double c_tolerance_percent = 10.0;
  std::size_t samples = 200;
  // Uniform within the tolerance; Normal takes the tolerance as three standard deviations and
  // draws again beyond it, as parts sold with that tolerance lie within it.
  Distribution distribution = Distribution::Uniform;
  std::uint64_t seed = 555;
  double accept_percent = 5.0;  // the band around the request that counts as accepted
  // Each sample's supply drawn uniformly within this share of the request's (0: the request's),
  // and its temperature uniformly within the range (none: 25 degrees); the resistors (metal
  // film), the capacitor (by its chosen kind, else its value's) and the timer follow
  // the temperature with their coefficients.
  double supply_range_percent = 0.0;
  std::optional<TemperatureRange> temperature;
};

// Empty when the settings can be used, else one sentence.
std::string CheckSpreadSettings(const SpreadSettings& settings);
// The tolerances alone (the parts list's), with the same sentence.
std::string CheckTolerances(double r_tolerance_percent, double c_tolerance_percent);
// Empty when the supply range lies within the request's part's supply range, else one sentence.
std::string CheckSpreadConditions(const SimRequest& request, const SpreadSettings& settings);

// The part values of every sample, in order: the same settings always draw the same values, and
// the same resistors and capacitors whatever the timer.
std::vector<PartValues> DrawSamples(const SimRequest& request, const SpreadSettings& settings);

struct Percentiles {
  double p5 = 0.0;
  double p50 = 0.0;
  double p95 = 0.0;
  double min = 0.0;
  double max = 0.0;
};

// The percentile `p` (0..100) of sorted values, interpolated between neighbours.
double PercentileOf(const std::vector<double>& sorted, double p);
Percentiles PercentilesOf(std::vector<double> values);

// The typical parts at one corner of the conditions: a supply (lowest, the request's, highest)
// and a temperature (coldest, hottest).
struct SpreadCorner {
  double vcc = 0.0;
  double celsius = kReferenceCelsius;
  RunFigures figures;
};

struct HistogramBin {
  double low = 0.0;
  double high = 0.0;
  std::size_t count = 0;
};

struct SpreadSummary {
  int mode = 0;
  TimerModel model = kDefaultModel;  // whose own spread the samples drew (none for the ideal)
  SpreadSettings settings;
  TimingFigures requested;  // frequency and duty cycle, or the pulse length
  std::size_t samples = 0;
  std::size_t no_oscillation = 0;  // samples whose output did not switch
  std::optional<Percentiles> frequency;
  std::optional<Percentiles> duty_cycle;
  std::optional<Percentiles> pulse_length;
  // Samples whose frequency and duty cycle (or pulse length) both lie within the acceptance band
  // of the request, as a share of all samples.
  double accepted_share = 0.0;
  // The histogram of the frequency (or the pulse length); the bins cover the samples and the
  // acceptance band.
  std::vector<HistogramBin> bins;
  // The band's edges and the request in the histogram's quantity.
  double band_low = 0.0;
  double band_high = 0.0;
  double request_value = 0.0;
  // The histogram's quantity: "Frequency" (Hz) or "Pulse length" (s).
  bool histogram_of_frequency = true;
  // Every supply x temperature corner, lowest supply first, coldest first within each (empty
  // where the spread varies neither).
  std::vector<SpreadCorner> corners;
};

struct SpreadResult;

// The spread as a stepper: hands out the samples in batches and takes their figures; a sample
// without figures in the short time frame is run once more over the whole frame.
class SpreadStepper : public ListStepper {
 public:
  SpreadStepper(const SimRequest& request, const SpreadSettings& settings);
  // The summary of every sample (when Finished).
  SpreadSummary Summary() const;
  // What RunSpread gives for this stepper: with `status` Ok (every sample done) the figures and
  // their summary; else the status and sentence of the batch that ended the spread early.
  SpreadResult Result(RunStatus status = RunStatus::Ok, std::string message = {}) const;

 private:
  SimRequest request_;
  SpreadSettings settings_;
};

// The summary of samples' figures against the request.
SpreadSummary SummariseSpread(const SimRequest& request, const SpreadSettings& settings,
                              const std::vector<RunFigures>& figures);

struct SpreadResult {
  RunStatus status = RunStatus::Failed;
  std::string message;  // for the user when not Ok
  SpreadSummary summary;
  std::vector<PartValues> samples;
  std::vector<RunFigures> figures;
  bool ok() const { return status == RunStatus::Ok; }
};

}  // namespace t555::sim
