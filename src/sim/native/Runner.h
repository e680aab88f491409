// Runs ngspice in batch mode in a child process: the simulator's library keeps global state and
// can end its process on a fatal error, so it never runs inside ours. The call blocks until the
// child ends, the time limit passes or the caller cancels; run it on a worker thread where a user
// interface must stay responsive.
#pragma once

#include <atomic>
#include <chrono>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace t555::sim {

enum class RunStatus {
  Ok,
  TimedOut,      // the child ran past the time limit and was killed
  Failed,        // ngspice reported an error or did not reach the stop time
  NotInstalled,  // the program could not be started
  Cancelled,     // the caller's flag was set; the child was killed
};

inline constexpr const char* kNgspiceMissing = "Simulation needs ngspice (Debian package ngspice).";

// The time a single simulator run may take unless the caller says otherwise.
inline constexpr std::chrono::milliseconds kDefaultTimeLimit{2000};

struct RunOptions {
  // The simulator; looked up on PATH unless it contains a slash.
  std::string program = "ngspice";
  std::chrono::milliseconds time_limit = kDefaultTimeLimit;
  // When set, the run is abandoned as soon as the flag reads true and the child is killed.
  const std::atomic<bool>* cancel = nullptr;
};

// The vectors of a transient run, one entry per time point.
struct Waveform {
  std::vector<double> time;  // s
  std::vector<double> out;   // V, the output pin
  std::vector<double> cap;   // V, the top of C1 (threshold and trigger)
};

struct RunOutcome {
  RunStatus status = RunStatus::Failed;
  std::string message;  // for the user: empty when Ok, else one sentence of the tool's own
  Waveform wave;
  std::string output;  // what ngspice printed (standard output and error), for the .meas lines
  bool ok() const { return status == RunStatus::Ok; }
};

// Runs `netlist` (as BuildNetlist writes it) in a private temporary directory that is removed
// afterwards, and reads back the time, v(out) and v(cap) vectors. `stop_time` is the end of the
// transient analysis: a run that ends before it is a failure.
RunOutcome RunNgspice(std::string_view netlist, double stop_time, const RunOptions& options = {});

// The sentence shown for a status (for a failure, with what failed in the tool's own words).
// Shared with the browser page (it lives beside the steppers, in sim/Steps.cpp).
std::string StatusMessage(RunStatus status, std::chrono::milliseconds time_limit,
                          std::string_view detail = {});

// What a failure sentence says of an exception that stopped a run ("there was not enough memory").
std::string FaultText(const std::exception& fault);

// Runs a deck that drives ngspice through its own control block (.control ... .endc), in a private
// temporary directory, and returns what ngspice printed; no raw file is read. Ok means the child
// ran to its end: what the control block printed is for the caller to read.
RunOutcome RunNgspiceControl(std::string_view deck, const RunOptions& options = {});

}  // namespace t555::sim
