// What `simulate` does with --parts, --spread, --plot-spread and --bom: the standard pair, the
// tolerance spread of the circuit as it would be built, its histogram and the parts list, and
// how they read in the text report and the JSON.
#pragma once

#include <iosfwd>
#include <optional>

#include "cli/Json.h"
#include "cli/PartsOptions.h"
#include "sim/Compensation.h"
#include "sim/StandardParts.h"

namespace t555::cli {

// The histogram --plot-spread writes.
inline constexpr int kSpreadPlotWidth = 800;
inline constexpr int kSpreadPlotHeight = 450;

struct PartsOutcome {
  std::optional<sim::StandardParts> standard;
  std::optional<sim::SpreadResult> spread;
  sim::SimRequest built;  // the circuit as it would be built, for its BOM and schematic
  int status = 0;         // the exit status when not 0: 2 for a file, 3 for a simulation
};

// Runs what the options ask for on `request` (the design, with what was asked for), after the
// compensation if there was one. Messages go to `err`. --plot-spread needs a QGuiApplication.
PartsOutcome RunParts(const PartsArgs& args, const sim::SimRequest& request,
                      const std::optional<sim::Compensation>& compensation,
                      const sim::RunOptions& run, std::ostream& err);

// The text report's lines (empty when nothing was asked for).
std::string PartsText(const PartsOutcome& outcome);

// Adds "standard_parts" and "spread" (null unless asked for) to the simulation object.
void AddPartsJson(Json& simulation, const PartsOutcome& outcome);

}  // namespace t555::cli
