// The simulator in its child process: the time limit, cancellation, a missing program, a run that
// fails but exits normally, and the temporary directory.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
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
#include "sim/Batch.h"
#include "sim/Netlist.h"
#include "sim/RawFile.h"
#include "sim/SimFixture.h"
#include "sim/Simulation.h"
#include "sim/native/Drive.h"
#include "sim/native/RunDirectory.h"
#include "sim/native/Runner.h"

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
  // The second one closes its output first: the pipe ends, the program runs on.
  for (const char* body : {"exec sleep 30", "exec >&- 2>&-; exec sleep 30"}) {
    const ScriptProgram slow(body);
    RunOptions options;
    options.program = slow.path();
    options.time_limit = milliseconds(200);
    const auto start = Clock::now();
    const RunOutcome run = RunNgspice("* empty\n.end\n", 1.0, options);
    EXPECT_EQ(run.status, RunStatus::TimedOut) << body;
    EXPECT_EQ(run.message, "The simulation took longer than 0.2 s and was stopped.") << body;
    EXPECT_LT(Seconds(Clock::now() - start), 1.0) << body;
  }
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

// Runs with TMPDIR set to `tmp` for as long as it lives.
class TemporaryFolderSet {
 public:
  explicit TemporaryFolderSet(const fs::path& tmp) {
    const char* old = std::getenv("TMPDIR");
    had_ = old != nullptr;
    if (had_) saved_ = old;
    setenv("TMPDIR", tmp.c_str(), 1);
  }
  ~TemporaryFolderSet() {
    if (had_) {
      setenv("TMPDIR", saved_.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

 private:
  bool had_ = false;
  std::string saved_;
};

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Simulators that misbehave as a replaced or broken program could: each run ends soon with a
// sentence that names what went wrong, takes no memory for what the program claims, and leaves
// neither a folder nor a process behind. "$3" is the raw file of a transient run.
TEST(RunnerTest, AMisbehavingSimulatorEndsWithItsSentenceWithinLimitsAndLeavesNothing) {
  const SimRequest request = Designed(ModeAstableAbove50, 1000.0, 0.75, TimerModel::Bipolar);
  const std::string netlist = BuildNetlist(request);
  const std::string control = BuildBatchDeck(request, std::vector<PartValues>(3, {1e3, 1e4, 1e-7}));
  const std::string header =
      "printf 'Title: x\\nNo. Variables: %s\\nNo. Points: %s\\nVariables:\\n"
      "\\t0\\ttime\\ttime\\n\\t1\\tv(out)\\tvoltage\\n\\t2\\tv(cap)\\tvoltage\\n"
      "Binary:\\n' ";
  struct Case {
    const char* what;
    std::string script;
    bool control;
    std::string message;
  };
  const std::string flood = "The simulation failed: ngspice printed more than the deck asks for.";
  const std::string crash = "The simulation failed: ngspice stopped with signal 11.";
  // clang-format off
  const Case cases[] = {
      {"a flood of output",        "exec yes",                                   false, flood},
      {"a flood in a batch",       "exec yes",                                   true,  flood},
      {"a crash",                  "kill -SEGV $$",                              false, crash},
      {"a crash in a batch",       "kill -SEGV $$",                              true,  crash},
      {"a header of 5e8 vectors",  header + "500000000 3 > \"$3\"",              false,
       "The simulation failed: the waveform file lists more vectors than the deck saves."},
      {"a header of 1e12 points",  header + "3 1000000000000 > \"$3\"",          false,
       "The simulation failed: the waveform file holds more time points than the deck allows."},
      {"a raw file past the limit", "truncate -s " +
           std::to_string(RawLimitsOf(netlist).Bytes() + 1) + " \"$3\"",          false,
       "The simulation failed: the waveform file is larger than the deck allows."},
      {"a child holding the pipe", "sleep 30 & echo $! > \"$(dirname \"$0\")/pid\"; exit 0", false,
       "The simulation failed: ngspice wrote no waveform."},
  };
  // clang-format on
  const long peak_before = PeakKilobytes();
  for (const Case& c : cases) {
    const ScriptProgram program(c.script);
    const fs::path dir = fs::path(program.path()).parent_path();
    const fs::path tmp = dir / "tmp";
    fs::create_directory(tmp);
    RunOptions options;
    options.program = program.path();
    options.time_limit = milliseconds(5000);
    const auto start = Clock::now();
    RunOutcome run;
    {
      const TemporaryFolderSet set(tmp);
      run = c.control ? RunNgspiceControl(control, options) : RunNgspice(netlist, 1.0, options);
    }
    EXPECT_LT(Seconds(Clock::now() - start), 2.0) << c.what;
    EXPECT_EQ(run.status, RunStatus::Failed) << c.what;
    EXPECT_EQ(run.message, c.message) << c.what;
    EXPECT_LE(run.output.size(), OutputLimitOf(c.control ? control : netlist) + 4096) << c.what;
    EXPECT_TRUE(fs::is_empty(tmp)) << c.what;
    pid_t child = 0;
    std::ifstream(dir / "pid") >> child;
    if (child > 0) {
      EXPECT_TRUE(WaitFor([&] { return !Alive(child); }, milliseconds(2000)))
          << c.what << ": what the simulator started outlived it";
    }
  }
  EXPECT_LT(PeakKilobytes() - peak_before, 100 * 1024);
}

// A temporary folder that takes no files is named as the cause.
TEST(RunnerTest, AFullOrUnwritableTemporaryFolderIsNamed) {
  const ScriptProgram program("exit 0");
  const fs::path dir = fs::path(program.path()).parent_path();
  RunOptions options;
  options.program = program.path();
  const fs::path missing = dir / "missing";
  {
    const TemporaryFolderSet set(missing);
    EXPECT_EQ(RunNgspice("* empty\n.end\n", 1.0, options).message,
              "The simulation failed: the temporary folder " + missing.string() +
                  " cannot be used (No such file or directory).");
  }
  // A full and a read-only file system where this process may mount one.
  const fs::path full = dir / "full";
  const fs::path read_only = dir / "read-only";
  fs::create_directory(full);
  fs::create_directory(read_only);
  if (mount("tmpfs", full.c_str(), "tmpfs", 0, "size=16k") != 0) {
    GTEST_SKIP() << "no tmpfs can be mounted here";
  }
  std::ofstream(full / "filler") << std::string(64 * 1024, 'x');
  const bool mounted = mount("tmpfs", read_only.c_str(), "tmpfs", MS_RDONLY, "size=16k") == 0;
  {
    const TemporaryFolderSet set(full);
    EXPECT_EQ(RunNgspice("* empty\n.end\n", 1.0, options).message,
              "The simulation failed: no space left in " + full.string() + ".");
  }
  if (mounted) {
    const TemporaryFolderSet set(read_only);
    EXPECT_EQ(RunNgspiceControl("* empty\n.end\n", options).message,
              "The simulation failed: " + read_only.string() + " is not writable.");
    umount2(read_only.c_str(), MNT_DETACH);
  }
  umount2(full.c_str(), MNT_DETACH);
}

}  // namespace
}  // namespace t555::sim
