// The simulator in its child process: the time limit, cancellation, a missing program, a run that
// fails but exits normally, and the temporary directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "core/Timing.h"
#include "sim/Netlist.h"
#include "sim/SimFixture.h"
#include "sim/Simulation.h"

namespace t555::sim {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A stand-in program written for one test: a shell script in a private directory.
class ScriptProgram {
 public:
  explicit ScriptProgram(const std::string& body) {
    std::string pattern = fs::temp_directory_path().string() + "/timer555-runner-test-XXXXXX";
    dir_ = mkdtemp(pattern.data());
    path_ = dir_ + "/fake-ngspice";
    std::ofstream(path_) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path_, fs::perms::owner_all);
  }
  ~ScriptProgram() { fs::remove_all(dir_); }
  const std::string& path() const { return path_; }

 private:
  std::string dir_;
  std::string path_;
};

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

TEST(RunnerTest, ARunPastTheTimeLimitIsKilledAndReported) {
  const ScriptProgram slow("exec sleep 30");
  RunOptions options;
  options.program = slow.path();
  options.time_limit = milliseconds(200);
  const auto start = Clock::now();
  const RunOutcome run = RunNgspice("* empty\n.end\n", 1.0, options);
  EXPECT_EQ(run.status, RunStatus::TimedOut);
  EXPECT_EQ(run.message, "The simulation took longer than 0.2 s and was stopped.");
  EXPECT_LT(Seconds(Clock::now() - start), 1.0);
}

TEST(RunnerTest, CancellingEndsTheRunAtOnce) {
  const ScriptProgram slow("exec sleep 30");
  std::atomic<bool> cancel{false};
  RunOptions options;
  options.program = slow.path();
  options.cancel = &cancel;
  std::thread canceller([&cancel] {
    std::this_thread::sleep_for(milliseconds(100));
    cancel = true;
  });
  const auto start = Clock::now();
  const RunOutcome run = RunNgspice("* empty\n.end\n", 1.0, options);
  canceller.join();
  EXPECT_EQ(run.status, RunStatus::Cancelled);
  EXPECT_LT(Seconds(Clock::now() - start), 0.5);
}

TEST(RunnerTest, AMissingSimulatorIsNamedWithItsPackage) {
  for (const char* program : {"/nonexistent/ngspice", "timer555-no-such-simulator"}) {
    RunOptions options;
    options.program = program;
    const SimResult result =
        Simulate(Designed(ModeAstableAbove50, 1000.0, 0.75, TimerModel::Ideal), options);
    EXPECT_EQ(result.status, RunStatus::NotInstalled) << program;
    EXPECT_EQ(result.message, "Simulation needs ngspice (Debian package ngspice).") << program;
  }
}

TEST(RunnerTest, AFailedRunThatExitsNormallyIsStillAFailure) {
  // ngspice ends a run it gives up on with exit status 0; its output tells.
  const ScriptProgram gives_up(
      "echo 'doAnalyses: TRAN:  Timestep too small; time = 2.4, timestep = 1.25e-14'\n"
      "echo 'run simulation(s) aborted'\nexit 0");
  RunOptions options;
  options.program = gives_up.path();
  const RunOutcome run = RunNgspice("* empty\n.end\n", 1.0, options);
  EXPECT_EQ(run.status, RunStatus::Failed);
  // The sentence is the tool's own; ngspice's words stay in the output.
  EXPECT_EQ(run.message,
            "The simulation failed: the simulator could not follow the circuit's switching.");
  EXPECT_NE(run.output.find("Timestep too small"), std::string::npos);
  // Silence without a waveform is a failure too.
  const ScriptProgram silent("exit 0");
  options.program = silent.path();
  EXPECT_EQ(RunNgspice("* empty\n.end\n", 1.0, options).message,
            "The simulation failed: ngspice wrote no waveform.");
}

TEST(RunnerTest, EachRunCleansUpItsTemporaryDirectory) {
  // A private TMPDIR, so runs of other tests in parallel do not count.
  const ScriptProgram holder("exit 0");
  const fs::path tmp = fs::path(holder.path()).parent_path() / "tmp";
  fs::create_directory(tmp);
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  const SimResult result = Simulate(Designed(ModeMonostable, 1e-3, 0.0, TimerModel::Cmos));
  const bool empty = fs::is_empty(tmp);
  if (old) {
    setenv("TMPDIR", saved.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_TRUE(result.ok()) << result.message;
  EXPECT_TRUE(empty);
}

}  // namespace
}  // namespace t555::sim
