// The private directory of one simulator run, in the temporary directory ($TMPDIR, else /tmp). Its
// name holds the id of the process that made it: timer555-sim-<pid>-XXXXXX. A process that dies
// without cleaning up leaves its directories behind; the next start of the program removes those
// whose process is gone.
#pragma once

#include <string>

namespace t555::sim {

class RunDirectory {
 public:
  // Made at once; path() is empty when that failed.
  RunDirectory();
  // Removes the directory with everything in it.
  ~RunDirectory();
  RunDirectory(const RunDirectory&) = delete;
  RunDirectory& operator=(const RunDirectory&) = delete;
  const std::string& path() const { return path_; }
  // Why it could not be made (an errno value), 0 when it was.
  int error() const { return error_; }

 private:
  std::string path_;
  int error_ = 0;
};

// Where run directories are made: $TMPDIR, else /tmp.
std::string TemporaryFolder();

// Removes the run directories of this user whose process no longer runs; returns how many.
int SweepAbandonedRunDirectories();

}  // namespace t555::sim
