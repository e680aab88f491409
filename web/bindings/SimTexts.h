// The texts of the Simulation view, as the desktop's Simulation window words them: the table's
// rows, the request line, the status line, the compensation's and the parts' texts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sim/Compensation.h"
#include "sim/Simulation.h"
#include "sim/Spread.h"
#include "sim/StandardParts.h"

namespace t555::web {

inline constexpr const char* kNoDesignText =
    "No design to simulate: calculate a design in the main window, then its simulation follows.";
inline constexpr const char* kSimulatingText = "Simulating\u2026";
inline constexpr const char* kCompensatingText = "Compensating\u2026";
inline constexpr const char* kSearchingText = "Simulating the nearest standard values\u2026";
inline constexpr const char* kSpreadCancelledText = "The spread was cancelled.";
inline constexpr const char* kPartsIntroText =
    "Standard parts finds the simulated pair of the series nearest the request; Spread simulates "
    "the parts within their tolerances.";

// One row of the table: its name and its three cells ("\u2013" where a figure is missing).
struct TableRow {
  std::string name;
  std::string ideal;
  std::string simulated;
  std::string error;
};
std::vector<TableRow> TableRows(const sim::SimResult& result);

// "Request: 1 kHz, duty cycle 25.00 %; simulated +0.21 %, -0.40 %" (empty for a failed run).
std::string RequestText(const sim::SimResult& result);
// The status line: the run's sentence, or the model, the supply and the time points; then the
// warnings, one a line.
std::string StatusText(const sim::SimResult& result);

// What Compensate does, before it is used (the one-shot adjusts R1 alone).
std::string CompensationIntroText(int mode);
std::string CompensationText(const sim::Compensation& compensation);

std::string SpreadRunningText(std::size_t samples);
std::string StandardPartsText(const sim::StandardParts& parts);
std::string SpreadText(const sim::SpreadSummary& summary);

}  // namespace t555::web
