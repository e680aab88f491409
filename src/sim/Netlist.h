// The netlist of a request: a self-contained deck for `ngspice -b` with the circuit the design
// page draws, the timer as a behavioural subcircuit written inline, the transient analysis and
// `.meas` lines that print the frequency and duty cycle (or the pulse length) of the period the
// tool's analysis measures.
#pragma once

#include <optional>
#include <string>

#include "sim/Request.h"

namespace t555::sim {

// The names of the two nodes the plot and the analysis read.
inline constexpr const char* kOutputNode = "out";
inline constexpr const char* kCapacitorNode = "cap";

// The astables' output starts high, with C1 empty. The rise of the output numbered this (from 1)
// starts the period that the deck's .meas lines and the analysis measure: the first period is
// the long one from the empty C1; the second starts from the lower level, as every later one.
inline constexpr int kMeasuredPeriod = 1;

// Which phase of an astable the deck paces: a phase too short for the largest time step gets
// steps of its own (see BuildNetlist).
enum class Pacing { None, Charge, Discharge };

// The time frame of the transient analysis.
struct TransientPlan {
  double stop_time = 0.0;      // s
  double max_step = 0.0;       // s, a hundredth of the period (or pulse)
  double trigger_time = 0.0;   // s, mode 4: the start of the trigger pulse
  double trigger_width = 0.0;  // s, mode 4
  Pacing pacing = Pacing::None;
};
TransientPlan PlanOf(const SimRequest& request);

// The level at which the output is taken to switch: the middle of its swing.
double OutputMidLevel(const SimRequest& request);

// The whole deck. The request must pass CheckRequest.
std::string BuildNetlist(const SimRequest& request);
// The same with a time frame of the caller's (a longer one for a circuit slower than the
// formulas).
std::string BuildNetlist(const SimRequest& request, const TransientPlan& plan);

// C1 as the deck writes it for `request`'s capacitor kind: its capacitance at work (at `vcc`), and
// the resistance of its leakage path passing `share` of the rated maximum (0: the typical
// share), none for the ideal capacitor or a kind without leakage.
double CapacitanceAtWork(const SimRequest& request, double farads, double vcc);
std::optional<double> LeakageOf(const SimRequest& request, double farads, double vcc, double share);

// The timer's subcircuit (".subckt timer555 gnd trig out rst ctrl thr dis vcc") as the deck of
// `request` writes it: for decks of a test circuit of the part's data sheet.
std::string TimerSubcircuit(const SimRequest& request);

// The simulator's commands that give the deck's timer `variation` (nothing for the ideal timer):
// a batch deck runs them before each run.
std::string TimerVariationLines(const SimRequest& request, const TimerVariation& variation);

}  // namespace t555::sim
