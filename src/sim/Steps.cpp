#include "sim/Steps.h"

#include <utility>

#include "core/Lines.h"

namespace t555::sim {
namespace {

// The first line of ngspice's output that reports an error, or empty.
std::string ErrorLine(const std::string& output) {
  static const char* const kMarks[] = {"Timestep too small", "aborted", "Error", "error:", "Fatal"};
  for (const std::string_view line : LinesOf(output)) {
    for (const char* mark : kMarks) {
      if (line.find(mark) == std::string_view::npos) continue;
      // Messages about .meas lines are notes, not failures of the run.
      if (line.find(".measure") != std::string_view::npos) continue;
      const auto first = line.find_first_not_of(" \t");
      return std::string(first == std::string_view::npos ? line : line.substr(first));
    }
  }
  return {};
}

// What the user reads for an error line of ngspice: its own words name internals of the deck
// (instances, reference values, time steps to fifteen digits) and stay in RunOutcome::output.
std::string FailureDetail(const std::string& error_line) {
  if (error_line.find("Timestep too small") != std::string::npos) {
    return "the simulator could not follow the circuit's switching";
  }
  return "ngspice could not run the netlist";
}

bool HasWaveform(const Waveform& wave) {
  return !wave.time.empty() && wave.out.size() == wave.time.size() &&
         wave.cap.size() == wave.time.size();
}

}  // namespace

RunOutcome FinishTransientRun(RunStatus status, std::string output, Waveform wave, double stop_time,
                              std::chrono::milliseconds time_limit) {
  RunOutcome outcome;
  outcome.output = std::move(output);
  const auto fail = [&](RunStatus failed, std::string_view detail) {
    outcome.status = failed;
    outcome.message = StatusMessage(failed, time_limit, detail);
    return std::move(outcome);
  };
  const std::string error = ErrorLine(outcome.output);
  // A simulator that failed (the page's ends its process on a fatal error) may have said why.
  if (status == RunStatus::Failed && !error.empty()) return fail(status, FailureDetail(error));
  if (status != RunStatus::Ok) return fail(status, {});
  if (!error.empty()) return fail(RunStatus::Failed, FailureDetail(error));
  if (!HasWaveform(wave)) return fail(RunStatus::Failed, "ngspice wrote no waveform");
  // A run that gives up early still ends normally: it must have reached the stop time (the deck
  // writes the stop time to nine digits). Such a run keeps the waveform it has.
  outcome.wave = std::move(wave);
  if (!(outcome.wave.time.back() >= stop_time * (1.0 - 1e-6))) {
    return fail(RunStatus::Failed, "the analysis stopped before its end time");
  }
  outcome.status = RunStatus::Ok;
  return outcome;
}

}  // namespace t555::sim
