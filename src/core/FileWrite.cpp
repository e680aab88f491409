#include "core/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace t555 {
namespace {

std::string Why(int error) {
  return std::strerror(error != 0 ? error : EIO);
}

// The file a path names once its links are followed; the path itself when it names nothing yet.
std::string Resolved(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved)) return resolved;
  return path;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string WriteInPlace(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Why(errno);
  const bool written = WriteAll(fd, bytes);
  const int error = errno;
  if (close(fd) != 0 && written) return Why(errno);
  return written ? std::string() : Why(error);
}

// A new file beside the target that no one else holds, made with rw-rw-rw- less the umask as
// any new file is; -1 with errno set when the folder takes none.
int OpenTemporary(const std::string& stem, std::string& path) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = stem + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string WriteFileWhole(const std::string& path, std::string_view bytes) {
  if (path.empty()) return Why(ENOENT);
  const std::string target = Resolved(path);
  struct stat info {};
  const bool exists = stat(target.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return Why(EISDIR);
  if (exists && !S_ISREG(info.st_mode)) return WriteInPlace(target, bytes);

  const std::string folder = FolderOf(target);
  const std::size_t slash = target.rfind('/');
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temporary;
  const int fd = OpenTemporary(folder + "/." + name + ".", temporary);
  if (fd < 0) return Why(errno);
  // A replaced file keeps its permissions.
  bool ok =
      (!exists || fchmod(fd, info.st_mode & 07777) == 0) && WriteAll(fd, bytes) && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (ok) return {};
  unlink(temporary.c_str());
  return Why(error);
}

}  // namespace t555
