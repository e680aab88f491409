#include "sim/Runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <locale>
#include <sstream>
#include <thread>

#include "core/CNumber.h"
#include "sim/ChildProcess.h"
#include "sim/RunDirectory.h"
#include "sim/Steps.h"

namespace t555::sim {
namespace {

using Clock = std::chrono::steady_clock;

struct ChildRun {
  RunStatus status = RunStatus::Ok;
  std::string output;
  std::string error;  // when the child could not be started
};

void KillAndReap(pid_t pid) {
  kill(pid, SIGKILL);
  int ignored = 0;
  while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
  }
}

// Starts `argv` with standard output and error on one pipe, collects what it writes until it
// ends, and kills it when the time limit passes or the cancel flag is set.
ChildRun RunChild(const std::vector<std::string>& args, const RunOptions& options) {
  ChildRun run;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    run.status = RunStatus::Failed;
    run.error = std::strerror(errno);
    return run;
  }
  const StartedChild started = StartChild(args, fds[1]);
  close(fds[1]);
  if (!started.ok()) {
    close(fds[0]);
    run.status = RunStatus::NotInstalled;
    run.error = std::strerror(started.error);
    return run;
  }
  const pid_t pid = started.pid;
  const auto deadline = Clock::now() + options.time_limit;
  char buffer[4096];
  bool open = true;
  while (open) {
    if (options.cancel && options.cancel->load()) {
      run.status = RunStatus::Cancelled;
      break;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      run.status = RunStatus::TimedOut;
      break;
    }
    // Short waits, so a cancellation is seen within a few milliseconds.
    pollfd pfd{fds[0], POLLIN, 0};
    const int ready = poll(&pfd, 1, static_cast<int>(std::min<long long>(left, 10)));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n > 0) {
      run.output.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      open = false;
    }
  }
  close(fds[0]);
  if (run.status != RunStatus::Ok) {
    KillAndReap(pid);
    return run;
  }
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  // The spawn succeeded but the program was not found by the exec that followed it.
  if (WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 127 && run.output.empty()) {
    run.status = RunStatus::NotInstalled;
  }
  return run;
}

// Reads a raw file as ngspice writes it (binary or ASCII): the header names the vectors, then
// every time point holds one real per vector. A file cut short keeps the points it has.
bool ReadRawFile(const std::string& path, Waveform& wave) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.imbue(std::locale::classic());  // an ASCII file's numbers, whatever the process's locale
  std::string line;
  std::size_t variables = 0, points = 0;
  int time_index = -1, out_index = -1, cap_index = -1;
  bool binary = false;
  while (std::getline(in, line)) {
    if (line.rfind("No. Variables:", 0) == 0)
      variables = std::strtoul(line.c_str() + 14, nullptr, 10);
    if (line.rfind("No. Points:", 0) == 0) points = std::strtoul(line.c_str() + 11, nullptr, 10);
    if (line.rfind("Variables:", 0) == 0) {
      for (std::size_t i = 0; i < variables && std::getline(in, line); ++i) {
        std::istringstream fields(line);
        int index = 0;
        std::string name;
        fields >> index >> name;
        if (name == "time") time_index = index;
        if (name == "v(out)") out_index = index;
        if (name == "v(cap)") cap_index = index;
      }
    }
    if (line.rfind("Binary:", 0) == 0) {
      binary = true;
      break;
    }
    if (line.rfind("Values:", 0) == 0) break;
  }
  const auto listed = [variables](int index) {
    return index >= 0 && static_cast<std::size_t>(index) < variables;
  };
  if (!listed(time_index) || !listed(out_index) || !listed(cap_index)) return false;
  std::vector<double> row(variables);
  for (std::size_t p = 0; p < points; ++p) {
    if (binary) {
      if (!in.read(reinterpret_cast<char*>(row.data()),
                   static_cast<std::streamsize>(variables * sizeof(double)))) {
        break;
      }
    } else {
      std::size_t index = 0;
      in >> index;
      bool complete = true;
      for (double& v : row) complete = complete && static_cast<bool>(in >> v);
      if (!complete) break;
    }
    wave.time.push_back(row[static_cast<std::size_t>(time_index)]);
    wave.out.push_back(row[static_cast<std::size_t>(out_index)]);
    wave.cap.push_back(row[static_cast<std::size_t>(cap_index)]);
  }
  return true;
}

}  // namespace

RunOutcome RunNgspice(std::string_view netlist, double stop_time, const RunOptions& options) {
  RunOutcome outcome;
  const auto fail = [&](RunStatus status, std::string_view detail) {
    outcome.status = status;
    outcome.message = StatusMessage(status, options.time_limit, detail);
    return outcome;
  };
  RunDirectory dir;
  if (dir.path().empty()) return fail(RunStatus::Failed, "no temporary directory");
  const std::string deck = dir.path() + "/timer555.cir";
  const std::string raw = dir.path() + "/timer555.raw";
  {
    std::ofstream file(deck, std::ios::binary);
    file << netlist;
    if (!file.flush()) return fail(RunStatus::Failed, "the netlist could not be written");
  }
  ChildRun child = RunChild({options.program, "-b", "-r", raw, deck}, options);
  if (child.status != RunStatus::Ok) {
    outcome.output = std::move(child.output);
    return fail(child.status, child.error);
  }
  Waveform wave;
  ReadRawFile(raw, wave);  // a file without the vectors leaves the waveform empty
  return FinishTransientRun(RunStatus::Ok, std::move(child.output), std::move(wave), stop_time,
                            options.time_limit);
}

RunOutcome RunNgspiceControl(std::string_view deck, const RunOptions& options) {
  RunOutcome outcome;
  RunDirectory dir;
  if (dir.path().empty()) {
    outcome.message =
        StatusMessage(RunStatus::Failed, options.time_limit, "no temporary directory");
    return outcome;
  }
  const std::string path = dir.path() + "/timer555-control.cir";
  {
    std::ofstream file(path, std::ios::binary);
    file << deck;
    if (!file.flush()) {
      outcome.message =
          StatusMessage(RunStatus::Failed, options.time_limit, "the netlist could not be written");
      return outcome;
    }
  }
  ChildRun child = RunChild({options.program, "-b", path}, options);
  outcome.output = std::move(child.output);
  outcome.status = child.status;
  if (child.status != RunStatus::Ok) {
    outcome.message = StatusMessage(child.status, options.time_limit, child.error);
  }
  return outcome;
}

}  // namespace t555::sim
