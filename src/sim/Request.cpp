#include "sim/Request.h"

#include <cmath>

#include "core/Timing.h"

namespace t555::sim {
namespace {

// The simulator's smallest time step is a fixed share of its largest, and the comparators need
// steps of about a millionth of a phase where they let go: a phase below this share of the period
// cannot be followed (nor, with it, the other phase within 0.05 %).
constexpr double kMinPhaseShare = 1e-4;

bool Positive(double v) {
  return std::isfinite(v) && v > 0.0;
}

}  // namespace

SimRequest RequestFromDesign(const DesignState& state, TimerModel model, double vcc) {
  SimRequest request;
  request.mode = state.DesignMode;
  request.r1 = state.R1;
  request.r2 = state.R2;
  request.c1 = state.C1;
  request.vcc = vcc;
  request.model = model;
  if (state.DesignMode == ModeMonostable) {
    request.pulse_length = state.PulseLength;
  } else {
    request.frequency = state.Frequency;
    request.duty_cycle = state.DesignMode == ModeAstable50 ? 0.5 : state.DutyCycle;
  }
  return request;
}

SimRequest SimulationRequestOf(const DesignState& state) {
  SimRequest request = RequestFromDesign(state, TimerModel::Bipolar, kDefaultSupply);
  SimRequest calculated = request;
  calculated.r1 = state.R1Calc;
  calculated.r2 = state.R2Calc;
  calculated.c1 = state.C1Calc;
  const TimingFigures asked = IdealFigures(calculated);
  if (asked.frequency && asked.duty_cycle) {
    request.frequency = *asked.frequency;
    // The 50 % circuit was asked for exactly 50 %.
    if (state.DesignMode != ModeAstable50) request.duty_cycle = *asked.duty_cycle;
  }
  return request;
}

TimingFigures IdealFigures(const SimRequest& request) {
  TimingFigures figures;
  const Times times = TimesFromComponents(request.mode, request.r1, request.r2, request.c1);
  if (!IsUsableTiming(request.mode, times)) return figures;
  if (request.mode == ModeMonostable) {
    figures.pulse_length = times.high;
    return figures;
  }
  const double period = times.high + times.low;
  figures.frequency = 1.0 / period;
  figures.duty_cycle = times.high / period;
  figures.high_time = times.high;
  figures.low_time = times.low;
  return figures;
}

std::optional<double> IdealFirstHighTime(const SimRequest& request) {
  const std::optional<double> high = IdealFigures(request).high_time;
  if (!high) return std::nullopt;
  return *high * std::log(3.0) / std::log(2.0);
}

TimingFigures RequestedFigures(const SimRequest& request) {
  TimingFigures figures;
  if (request.mode == ModeMonostable) {
    if (Positive(request.pulse_length)) figures.pulse_length = request.pulse_length;
    return figures;
  }
  if (!Positive(request.frequency) || !Positive(request.duty_cycle) || request.duty_cycle >= 1.0) {
    return figures;
  }
  figures.frequency = request.frequency;
  figures.duty_cycle = request.duty_cycle;
  figures.high_time = request.duty_cycle / request.frequency;
  figures.low_time = (1.0 - request.duty_cycle) / request.frequency;
  return figures;
}

std::string CheckRequest(const SimRequest& request) {
  if (request.mode < ModeAstableAbove50 || request.mode > ModeMonostable) {
    return "Choose one of the four circuits before simulating.";
  }
  if (!Positive(request.c1) || !Positive(request.r1) ||
      (request.mode != ModeMonostable && !Positive(request.r2))) {
    return "The design has no usable component values to simulate.";
  }
  if (const std::string error = SupplyError(request.model, request.vcc); !error.empty()) {
    return error;
  }
  const TimingFigures ideal = IdealFigures(request);
  if (ideal.high_time && ideal.low_time) {
    const double period = *ideal.high_time + *ideal.low_time;
    const bool high_shorter = *ideal.high_time < *ideal.low_time;
    // (A duty cycle typed as 0.01 % or 99.99 % passes, whatever the rounding of its resistors.)
    const double shortest = high_shorter ? *ideal.high_time : *ideal.low_time;
    if (shortest < (1.0 - 1e-9) * kMinPhaseShare * period) {
      return std::string(high_shorter ? "The high time" : "The low time") +
             " is less than a ten-thousandth of the period: too short to simulate.";
    }
  }
  return {};
}

}  // namespace t555::sim
