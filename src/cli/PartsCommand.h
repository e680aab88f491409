// What `simulate` does with --parts, --spread, --plot-spread and --bom: the standard pair, the
// tolerance spread of the circuit as built, its histogram and the parts list, asked of the
// Simulation view's session, and how they read in the text report and the JSON.
#pragma once

#include <iosfwd>
#include <optional>

#include "cli/PartsOptions.h"
#include "report/Json.h"
#include "sim/Compensation.h"
#include "sim/StandardParts.h"
#include "window/SimulationSession.h"

namespace t555::cli {

// The histogram --plot-spread writes.
inline constexpr int kSpreadPlotWidth = 800;
inline constexpr int kSpreadPlotHeight = 450;

struct PartsOutcome {
  std::optional<sim::StandardParts> standard;
  std::optional<sim::SpreadResult> spread;
  sim::SimRequest built;  // the circuit as built, which the spread and the parts list take
  int status = 0;         // the exit status when not 0: 2 for a file, 3 for a simulation
};

// Runs what the session asks for, synchronously, until it asks for nothing more. Messages (the
// spread's progress on a terminal) go to `err`.
void DriveSession(window::SimulationSession& session, window::SimEffects effects,
                  const sim::RunOptions& run, std::ostream& err);

// Runs what the options ask for on the session's design, simulated already (and compensated when
// asked): the standard pair, the spread and the parts list of the circuit as built, as the
// Simulation window makes them. Messages go to `err`. --plot-spread needs a QGuiApplication.
PartsOutcome RunParts(const PartsArgs& args, window::SimulationSession& session,
                      const sim::RunOptions& run, std::ostream& err);

// The text report's lines (empty when nothing was asked for).
std::string PartsText(const PartsOutcome& outcome);

// Adds "standard_parts" and "spread" (null unless asked for) to the simulation object.
void AddPartsJson(Json& simulation, const PartsOutcome& outcome);

}  // namespace t555::cli
