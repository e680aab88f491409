// Files written whole or not at all. The bytes go to a temporary file beside the target, which is
// flushed to the disk, checked and renamed over the target: a reader sees the old file or the new
// one, never a part, and a failed write leaves the old file as it was. A target that is not a
// regular file (a terminal, a pipe, /dev/null) is written in place, every byte checked.
#pragma once

#include <string>
#include <string_view>

namespace t555 {

// Empty when `bytes` are in `path`; else why not, in the system's words ("No space left on
// device"). A symbolic link is followed: the file it names is replaced.
std::string WriteFileWhole(const std::string& path, std::string_view bytes);

// Writes every byte to `fd`, retrying after signals and short writes; false with errno set when
// the system refused one.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace t555
