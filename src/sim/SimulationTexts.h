// The texts of the Simulation window, Qt-free, for every shell that shows a simulation (the
// desktop's window and the browser page): the figures table, the request line, the status lines,
// the compensation's sentences and tooltips, and the parts panel's standard-parts and spread
// texts. Numbers are written with a decimal point whatever the process's locale.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "sim/Compensation.h"
#include "sim/Simulation.h"
#include "sim/Spread.h"
#include "sim/StandardParts.h"

namespace t555::sim {

// The status line before any design, and while a run or a compensation goes on.
inline constexpr const char* kNoDesignText =
    "No design to simulate: calculate a design in the main window, then its simulation follows.";
inline constexpr const char* kSimulatingText = "Simulating\u2026";
inline constexpr const char* kCompensatingText = "Compensating\u2026";
// What a cell without a figure shows: an en dash.
inline constexpr const char* kNoFigureText = "\u2013";

// The parts panel's fixed texts.
inline constexpr const char* kPartsIntroText =
    "Standard parts finds the simulated pair of the series nearest the request; Spread simulates "
    "the parts within their tolerances.";
inline constexpr const char* kStandardSearchingText =
    "Simulating the nearest standard values\u2026";
inline constexpr const char* kSpreadCancelledText = "The spread was cancelled.";

// A value with an SI prefix (G, M, k, none, m, µ, n, p) and five significant digits at most:
// "999.24 Hz", "750.1 µs".
std::string SiText(double value, const char* unit);
// A fraction in percent with two decimals: "75.00 %".
std::string PercentText(double fraction);
// A deviation in percent with its sign and two decimals: "+0.21 %", "-1.30 %" ("+0.00 %" for
// anything that would read "-0.00 %").
std::string ErrorText(double percent);
// The same, or the en dash for none.
std::string ErrorText(const std::optional<double>& percent);
// A resistance as the design page writes it, without leading blanks: "7.214K".
std::string DesignOhmsText(double ohms);

// One row of the figures table: its name and the texts of its three columns (the formulas, the
// simulation, the error), the en dash where a figure is missing.
struct FigureRow {
  std::string name;
  std::string ideal;
  std::string simulated;
  std::string error;
};
// "Pulse length" alone for the one-shot; "Frequency", "Duty cycle", "High time", "Low time" and
// "First high time" for the astables.
std::vector<FigureRow> FigureRows(const SimResult& result);

// "Request: 1 kHz, duty cycle 25.00 %; simulated +0.21 %, -0.40 %" or "Request: pulse 1 ms;
// simulated ...": what was asked for beside what the simulation gave; empty for a run that is not
// Ok or a request without a reference.
std::string RequestLine(const SimResult& result);

// The status lines of a finished simulation, one per line ('\n' between): "Simulated with the
// bipolar timer model at 5 V: 1234 time points." (or the run's sentence when it failed or did not
// switch), then each warning.
std::string StatusText(const SimResult& result);

// The compensation box before a compensation: its sentence and the tooltips of its two buttons
// (R1 alone in the one-shot, `mode` 4; R1 and R2 otherwise).
struct CompensationIntro {
  std::string text;
  std::string compensate_tooltip;
  std::string apply_tooltip;
};
CompensationIntro CompensationIntroTexts(int mode);

// The compensation box after a compensation: the values found with the nearest standard values,
// or why none met the request (with the closest values), or the run's sentence.
std::string CompensationText(const Compensation& compensation);

// The parts panel: the best standard pair with its simulated figures, or why there is none.
std::string StandardPartsText(const StandardParts& parts);
// "Spreading 200 samples…" while the spread runs.
std::string SpreadingText(std::size_t samples);
// The spread's percentiles and the share within the acceptance band, or why there are none.
std::string SpreadText(const SpreadResult& spread);
// "Parts list saved to PATH."
std::string PartsListSavedText(const std::string& path);

}  // namespace t555::sim
