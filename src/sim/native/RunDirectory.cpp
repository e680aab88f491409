#include "sim/native/RunDirectory.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace t555::sim {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "timer555-sim-";

// The process id in a run directory's name, or 0 when the name is not one of ours.
pid_t OwnerOf(std::string_view name) {
  if (!name.starts_with(kPrefix)) return 0;
  name.remove_prefix(kPrefix.size());
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
  const std::string_view rest(end, static_cast<std::size_t>(name.data() + name.size() - end));
  if (ec != std::errc() || pid <= 0 || rest.size() != 7 || rest.front() != '-') return 0;
  return pid;
}

bool Running(pid_t pid) {
  return kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

std::string TemporaryFolder() {
  const char* base = std::getenv("TMPDIR");
  return base && *base ? base : "/tmp";
}

RunDirectory::RunDirectory() {
  std::string pattern =
      TemporaryFolder() + "/" + std::string(kPrefix) + std::to_string(getpid()) + "-XXXXXX";
  if (mkdtemp(pattern.data())) {
    path_ = pattern;
  } else {
    error_ = errno;
  }
}

RunDirectory::~RunDirectory() {
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

int SweepAbandonedRunDirectories() {
  int removed = 0;
  std::error_code error;
  for (fs::directory_iterator it(TemporaryFolder(), error), end; !error && it != end;
       it.increment(error)) {
    const pid_t owner = OwnerOf(it->path().filename().native());
    struct stat info {};
    if (owner == 0 || owner == getpid() || lstat(it->path().c_str(), &info) != 0 ||
        !S_ISDIR(info.st_mode) || info.st_uid != getuid() || Running(owner)) {
      continue;
    }
    std::error_code ignored;
    if (fs::remove_all(it->path(), ignored) > 0) ++removed;
  }
  return removed;
}

}  // namespace t555::sim
