// `timer555-cli simulate`: the design as the window calculates it, simulated in ngspice with a
// timer model; the simulated figures beside the ideal ones, compensated values, the waveform as a
// picture and the netlist as a file.
#pragma once

#include <iosfwd>
#include <string>

#include "cli/Args.h"
#include "sim/native/Runner.h"

namespace t555::cli {

// The picture --plot writes.
inline constexpr int kPlotWidth = 800;
inline constexpr int kPlotHeight = 450;

struct SimulateOptions {
  DesignOptions design;
  SimulateArgs args;
  sim::RunOptions run;  // the simulator program and the time limit
};

// The simulator program: TIMER555_NGSPICE when set, else ngspice on PATH.
std::string NgspiceProgram();

// Runs the command: the report on `out`, warnings and refusals on `err`. --plot needs a
// QGuiApplication. Returns the exit status: 0; 2 for a refused input or a file that cannot be
// written; 3 when the simulation could not run (ngspice missing, failed or past its time limit).
int RunSimulateCommand(const SimulateOptions& options, std::ostream& out, std::ostream& err);

}  // namespace t555::cli
