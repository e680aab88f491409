#include "sim/native/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace t555::sim {
namespace {

// The program's path: as given when it names a directory, else the first executable file of
// that name on PATH; empty when there is none.
std::string ResolveProgram(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::string_view dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!program.empty()) {
    const std::size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    const std::string candidate =
        (dir.empty() ? std::string(".") : std::string(dir)) + "/" + program;
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return {};
}

// The program's environment with the "C" locale, so the simulator prints its numbers with a
// decimal point whatever locale the user chose.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  for (char** entry = environ; entry && *entry; ++entry) {
    if (std::string_view(*entry).starts_with("LC_ALL=")) continue;
    env.emplace_back(*entry);
  }
  env.emplace_back("LC_ALL=C");
  return env;
}

std::vector<char*> Pointers(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// In the child between fork and exec: only async-signal-safe calls. An error is written to
// `error_fd` as an errno value.
[[noreturn]] void ExecChild(pid_t parent, const char* path, char* const* argv, char* const* envp,
                            int output_fd, int error_fd) {
  // A group of its own, so whatever it starts ends with it.
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have ended before the request took effect.
  if (getppid() != parent) _exit(127);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  const int null_fd = open("/dev/null", O_RDONLY);
  if (null_fd < 0 || dup2(null_fd, STDIN_FILENO) < 0 || dup2(output_fd, STDOUT_FILENO) < 0 ||
      dup2(output_fd, STDERR_FILENO) < 0) {
    const int error = errno;
    (void)!write(error_fd, &error, sizeof error);
    _exit(127);
  }
  execve(path, argv, envp);
  const int error = errno;
  (void)!write(error_fd, &error, sizeof error);
  _exit(127);
}

}  // namespace

StartedChild StartChild(const std::vector<std::string>& args, int output_fd) {
  StartedChild started;
  const std::string path = args.empty() ? std::string() : ResolveProgram(args[0]);
  if (path.empty()) {
    started.error = ENOENT;
    return started;
  }
  // Everything the child needs is made before the fork.
  const std::vector<std::string> env = ChildEnvironment();
  const std::vector<char*> argv = Pointers(args);
  const std::vector<char*> envp = Pointers(env);
  int error_pipe[2];
  if (pipe2(error_pipe, O_CLOEXEC) != 0) {
    started.error = errno;
    return started;
  }
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) ExecChild(parent, path.c_str(), argv.data(), envp.data(), output_fd, error_pipe[1]);
  close(error_pipe[1]);
  if (pid > 0) setpgid(pid, pid);  // as the child does, so the group exists once fork returns
  if (pid < 0) {
    started.error = errno;
    close(error_pipe[0]);
    return started;
  }
  // The pipe closes at a successful exec; an errno value arrives when it failed.
  int error = 0;
  ssize_t n = 0;
  while ((n = read(error_pipe[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(error_pipe[0]);
  if (n == static_cast<ssize_t>(sizeof error)) {
    int ignored = 0;
    while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
    }
    started.error = error != 0 ? error : ENOEXEC;
    return started;
  }
  started.pid = pid;
  return started;
}

}  // namespace t555::sim
