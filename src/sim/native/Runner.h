// Runs ngspice in batch mode in a child process: the simulator's library keeps global state and
// can end its process on a fatal error, so it never runs inside ours. The call blocks until the
// child ends, the time limit passes or the caller cancels; run it on a worker thread where a user
// interface must stay responsive.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "sim/Run.h"

namespace t555::sim {

// Runs `netlist` (as BuildNetlist writes it) in a private temporary directory that is removed
// afterwards, and reads back the time, v(out) and v(cap) vectors. `stop_time` is the end of the
// transient analysis: a run that ends before it is a failure.
RunOutcome RunNgspice(std::string_view netlist, double stop_time, const RunOptions& options = {});

// What a failure sentence says of an exception that stopped a run ("there was not enough memory").
std::string FaultText(const std::exception& fault);

// Runs a deck that drives ngspice through its own control block (.control ... .endc), in a private
// temporary directory, and returns what ngspice printed; no raw file is read. Ok means the child
// ran to its end: what the control block printed is for the caller to read.
RunOutcome RunNgspiceControl(std::string_view deck, const RunOptions& options = {});

}  // namespace t555::sim
