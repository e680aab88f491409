// What a simulator run is asked and gives back, whichever shell runs it: the desktop and the
// command-line tool in a child process (sim/native/Runner.h), the browser page in its worker.
#pragma once

#include <atomic>
#include <chrono>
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

// The sentence shown for a status (for a failure, with what failed in the tool's own words).
std::string StatusMessage(RunStatus status, std::chrono::milliseconds time_limit,
                          std::string_view detail = {});

}  // namespace t555::sim
