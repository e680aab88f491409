#include "sim/native/Runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>

#include "core/FileWrite.h"
#include "core/ShownText.h"
#include "sim/RawFile.h"
#include "sim/Steps.h"
#include "sim/native/ChildProcess.h"
#include "sim/native/RunDirectory.h"

namespace t555::sim {
namespace {

using Clock = std::chrono::steady_clock;

struct ChildRun {
  RunStatus status = RunStatus::Ok;
  std::string output;
  std::string error;  // why the child could not be started, or what ended it
};

void Reap(pid_t pid, int& wstatus) {
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
}

// The child and everything it started.
void EndGroup(pid_t pid) {
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
}

// Whether the child has ended, without reaping it: while it is not reaped its id, which is its
// group's, cannot be given to another process.
bool Ended(pid_t pid) {
  siginfo_t info{};
  const int options = WEXITED | WNOWAIT | WNOHANG;
  int result = 0;
  while ((result = waitid(P_PID, static_cast<id_t>(pid), &info, options)) < 0 && errno == EINTR) {
  }
  return result == 0 && info.si_pid == pid;
}

// Starts `argv` with standard output and error on one pipe, collects what it writes until it
// ends, and kills it when the time limit passes, the cancel flag is set or it writes more than
// `output_limit` bytes. What it started is ended with it.
ChildRun RunChild(const std::vector<std::string>& args, const RunOptions& options,
                  std::size_t output_limit) {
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
  // Once the child has ended, what is left in the pipe is read and nothing more is waited for: a
  // process it left behind may hold the pipe open. A child that closed the pipe is waited for
  // within the same limits.
  bool ended = false;
  for (;;) {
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
    const int wait = ended ? 0 : static_cast<int>(std::min<long long>(left, 10));
    if (!open) {
      if (Ended(pid)) break;
      poll(nullptr, 0, wait);
      continue;
    }
    pollfd pfd{fds[0], POLLIN, 0};
    const int ready = poll(&pfd, 1, wait);
    if (ready < 0) {
      open = errno == EINTR;
      continue;
    }
    if (ready == 0) {
      if (ended) break;
      ended = Ended(pid);
      continue;
    }
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n > 0) {
      run.output.append(buffer, static_cast<std::size_t>(n));
      if (run.output.size() > output_limit) {
        run.status = RunStatus::Failed;
        run.error = "ngspice printed more than the deck asks for";
        break;
      }
    } else if (n == 0 || errno != EINTR) {
      open = false;
    }
  }
  close(fds[0]);
  int wstatus = 0;
  if (run.status != RunStatus::Ok) {
    EndGroup(pid);
    Reap(pid, wstatus);
    return run;
  }
  kill(-pid, SIGKILL);  // whatever the child left running
  Reap(pid, wstatus);
  if (WIFSIGNALED(wstatus)) {
    run.status = RunStatus::Failed;
    run.error = "ngspice stopped with signal " + std::to_string(WTERMSIG(wstatus));
  } else if (WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 127 && run.output.empty()) {
    // The spawn succeeded but the program was not found by the exec that followed it.
    run.status = RunStatus::NotInstalled;
  }
  return run;
}

// What is wrong with the temporary folder, from the errno of what failed in it.
std::string FolderProblem(int error) {
  const std::string folder = ShownText(TemporaryFolder());
  if (error == ENOSPC || error == EDQUOT) return "no space left in " + folder;
  if (error == EACCES || error == EPERM || error == EROFS) return folder + " is not writable";
  return "the temporary folder " + folder + " cannot be used (" + std::strerror(error) + ")";
}

// 0, or the errno of the write that failed.
int WriteDeck(const std::string& path, std::string_view text) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  const bool written = WriteAll(fd, text);
  const int error = errno;
  if (close(fd) != 0 && written) return errno;
  return written ? 0 : (error != 0 ? error : EIO);
}

bool FolderFull(const std::string& folder) {
  struct statvfs info {};
  return statvfs(folder.c_str(), &info) == 0 && info.f_bavail == 0;
}

// The raw file's bytes when it is no larger than `limit`; `error` tells why not.
std::optional<std::string> ReadWhole(const std::string& path, std::size_t limit,
                                     std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> bytes;
  if (fstat(fd, &info) != 0 || info.st_size < 0) {
    error = std::strerror(errno);
  } else if (static_cast<std::size_t>(info.st_size) > limit) {
    error = "the waveform file is larger than the deck allows";
  } else {
    bytes.emplace(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes->size()) {
      const ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes->resize(got);
  }
  close(fd);
  return bytes;
}

// A run never throws: what the simulator gives back is bounded, but the memory for it may still
// run short, on a worker thread where nothing would catch it.
template <typename Run>
RunOutcome Guarded(const RunOptions& options, Run run) {
  try {
    return run();
  } catch (const std::exception& e) {
    RunOutcome outcome;
    outcome.message = StatusMessage(RunStatus::Failed, options.time_limit, FaultText(e));
    return outcome;
  }
}

// A run that ended with `status` before, in or after the simulator.
RunOutcome Failed(RunStatus status, std::string_view detail, const RunOptions& options,
                  std::string output = {}) {
  RunOutcome outcome;
  outcome.status = status;
  outcome.message = StatusMessage(status, options.time_limit, detail);
  outcome.output = std::move(output);
  return outcome;
}

// The deck written as `name` in the run folder `dir`: its path, or (empty path) what is wrong
// with the temporary folder in `problem`.
std::string DeckIn(const RunDirectory& dir, const char* name, std::string_view deck,
                   std::string& problem) {
  if (dir.path().empty()) {
    problem = FolderProblem(dir.error());
    return {};
  }
  std::string path = dir.path() + "/" + name;
  if (const int error = WriteDeck(path, deck); error != 0) {
    problem = FolderProblem(error);
    return {};
  }
  return path;
}

RunOutcome RunTransient(std::string_view netlist, double stop_time, const RunOptions& options) {
  RunDirectory dir;
  std::string problem;
  const std::string deck = DeckIn(dir, "timer555.cir", netlist, problem);
  if (deck.empty()) return Failed(RunStatus::Failed, problem, options);
  const std::string raw = dir.path() + "/timer555.raw";
  ChildRun child =
      RunChild({options.program, "-b", "-r", raw, deck}, options, OutputLimitOf(netlist));
  if (child.status != RunStatus::Ok) {
    return Failed(child.status, child.error, options, std::move(child.output));
  }
  const RawFileLimits limits = RawLimitsOf(netlist);
  std::string error;
  const std::optional<std::string> bytes = ReadWhole(raw, limits.Bytes(), error);
  if (!bytes && error.empty() && FolderFull(dir.path())) {
    return Failed(RunStatus::Failed, FolderProblem(ENOSPC), options);
  }
  Waveform wave;
  // A file without the vectors leaves the waveform empty.
  if (bytes) error = ReadRawFile(*bytes, limits, wave);
  if (!error.empty()) return Failed(RunStatus::Failed, error, options);
  return FinishTransientRun(RunStatus::Ok, std::move(child.output), std::move(wave), stop_time,
                            options.time_limit);
}

RunOutcome RunControl(std::string_view deck, const RunOptions& options) {
  RunDirectory dir;
  std::string problem;
  const std::string path = DeckIn(dir, "timer555-control.cir", deck, problem);
  if (path.empty()) return Failed(RunStatus::Failed, problem, options);
  ChildRun child = RunChild({options.program, "-b", path}, options, OutputLimitOf(deck));
  if (child.status != RunStatus::Ok) {
    return Failed(child.status, child.error, options, std::move(child.output));
  }
  RunOutcome outcome;
  outcome.output = std::move(child.output);
  outcome.status = child.status;
  return outcome;
}

}  // namespace

std::string FaultText(const std::exception& fault) {
  if (dynamic_cast<const std::bad_alloc*>(&fault)) return "there was not enough memory";
  return "an unexpected fault (" + ShownText(fault.what()) + ")";
}

RunOutcome RunNgspice(std::string_view netlist, double stop_time, const RunOptions& options) {
  return Guarded(options, [&] { return RunTransient(netlist, stop_time, options); });
}

RunOutcome RunNgspiceControl(std::string_view deck, const RunOptions& options) {
  return Guarded(options, [&] { return RunControl(deck, options); });
}

}  // namespace t555::sim
