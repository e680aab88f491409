// The simulator in its child process: the time limit, cancellation, a missing program, a run that
// fails but exits normally, and the temporary directory.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
#include "sim/RunDirectory.h"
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

// Whether process `pid` still runs (a zombie waiting for its reaper does not).
bool Alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

template <typename Predicate>
bool WaitFor(Predicate predicate, milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!predicate()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return true;
}

TEST(RunnerTest, AProgramKilledMidRunTakesItsSimulatorAlongAndItsFolderIsSweptLater) {
  // The stand-in simulator says its process id, then runs on.
  const ScriptProgram slow("echo $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 30");
  const fs::path dir = fs::path(slow.path()).parent_path();
  const fs::path tmp = dir / "tmp";
  fs::create_directory(tmp);
  // A folder of a process that still runs (this one's parent) and one that is not ours stay.
  const fs::path living = tmp / ("timer555-sim-" + std::to_string(getppid()) + "-abcdef");
  const fs::path other = tmp / "timer555-simulation-notes";
  fs::create_directory(living);
  fs::create_directory(other);
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  setenv("TMPDIR", tmp.c_str(), 1);

  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    RunOptions options;
    options.program = slow.path();
    options.time_limit = milliseconds(20000);
    RunNgspice("* empty\n.end\n", 1.0, options);
    _exit(0);
  }
  pid_t simulator = 0;
  EXPECT_TRUE(WaitFor(
      [&] {
        std::ifstream(dir / "pid") >> simulator;
        return simulator > 0;
      },
      milliseconds(5000)));
  // The program dies without a chance to clean up.
  kill(program, SIGKILL);
  int status = 0;
  waitpid(program, &status, 0);
  EXPECT_TRUE(simulator > 0 && WaitFor([&] { return !Alive(simulator); }, milliseconds(2000)))
      << "the simulator outlived the program that started it";
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp), fs::directory_iterator()), 3)
      << "the killed program's folder, the living one's and the other one";

  const int removed = SweepAbandonedRunDirectories();
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(tmp)) left.push_back(entry.path().string());
  std::sort(left.begin(), left.end());
  if (old) {
    setenv("TMPDIR", saved.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(left, (std::vector<std::string>{living.string(), other.string()}));
}

}  // namespace
}  // namespace t555::sim
