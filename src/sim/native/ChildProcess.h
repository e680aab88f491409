// Starting the simulator as a child that never outlives the program: however the program ends
// (a normal exit, a signal, a lost display connection, a crash), the kernel kills the child.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace t555::sim {

struct StartedChild {
  pid_t pid = -1;
  int error = 0;  // an errno value when the program could not be started
  bool ok() const { return error == 0; }
};

// Starts `args[0]` (looked up on PATH unless it contains a slash) with `args`, standard input
// from /dev/null and standard output and error on `output_fd`. The child's numbers are the "C"
// locale's. It is killed when the calling thread ends, so the caller waits for it on the thread
// that started it. It leads a process group of its own (its id is the group's), so the caller
// ends whatever it started with kill(-pid, ...).
StartedChild StartChild(const std::vector<std::string>& args, int output_fd);

}  // namespace t555::sim
