// What is simulated: one of the four circuits with its components, the supply and the timer
// model, and what the user asked for (the reference of the compensation).
#pragma once

#include <optional>
#include <string>

#include "core/DesignState.h"
#include "sim/Capacitor.h"
#include "sim/Model.h"

namespace t555::sim {

struct SimRequest {
  int mode = 0;  // 1..4 as DesignState::DesignMode
  double r1 = 0.0;
  double r2 = 0.0;  // unused in mode 4
  double c1 = 0.0;
  double vcc = kDefaultSupply;
  TimerModel model = TimerModel::Bipolar;
  // C1's technology, with its leakage and its loss under bias; none: the ideal capacitor of the
  // value, as the formulas take it.
  std::optional<CapacitorKind> capacitor;
  // What the user asked for: frequency (Hz) and duty cycle (fraction) in modes 1 to 3, the pulse
  // length (s) in mode 4.
  double frequency = 0.0;
  double duty_cycle = 0.0;
  double pulse_length = 0.0;
};

// The request for the design `state` holds (its mode, R1, R2, C1 and inputs).
SimRequest RequestFromDesign(const DesignState& state, TimerModel model, double vcc);

// Every figure a simulation gives or a formula predicts; a figure the circuit does not have
// (the duty cycle of the one-shot, the pulse length of an astable) stays empty.
struct TimingFigures {
  std::optional<double> frequency;     // Hz
  std::optional<double> duty_cycle;    // fraction
  std::optional<double> high_time;     // s
  std::optional<double> low_time;      // s
  std::optional<double> pulse_length;  // s, mode 4
};

// What the timing formulas give for the request's components (all empty where the circuit has no
// usable timing with them, e.g. the 50 % circuit with R2 at or above R1 / 2).
TimingFigures IdealFigures(const SimRequest& request);

// The design as the Simulation window simulates it, with the bipolar model at the default supply
// until the window chooses its own. What was asked for is what the last calculation's components
// give by the formulas: a value stored since (typed into the dialog or applied from the
// Simulation window) changes the circuit, not the request.
SimRequest SimulationRequestOf(const DesignState& state);

// The formulas' first high time of an astable: C1 charges from 0 V instead of Vcc / 3, which
// takes ln 3 / ln 2 times the steady high time in every astable circuit. Empty for the one-shot
// and where the ideal figures are empty.
std::optional<double> IdealFirstHighTime(const SimRequest& request);

// What the user asked for, as figures (frequency and duty cycle, or the pulse length).
TimingFigures RequestedFigures(const SimRequest& request);

// Empty when the request can be simulated; else one sentence: a mode outside 1..4, a component
// that is not positive and finite, a supply outside the model's range, an astable phase shorter
// than a ten-thousandth of the period (a duty cycle below 0.01 % or above 99.99 %).
std::string CheckRequest(const SimRequest& request);

}  // namespace t555::sim
