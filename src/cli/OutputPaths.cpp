#include "cli/OutputPaths.h"

#include <filesystem>
#include <vector>

namespace t555::cli {
namespace {

namespace fs = std::filesystem;

// The file a path names, links and "." and ".." followed as far as the path exists.
fs::path FileOf(const std::string& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) return fs::path(path).lexically_normal();
  fs::path canonical = fs::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : canonical;
}

}  // namespace

std::string SameOutputError(std::initializer_list<OutputPath> outputs) {
  std::vector<std::pair<const OutputPath*, fs::path>> given;
  for (const OutputPath& output : outputs) {
    if (output.path.empty()) continue;
    const fs::path file = FileOf(output.path);
    for (const auto& [earlier, earlier_file] : given) {
      if (earlier_file == file) {
        return std::string(earlier->option) + " and " + std::string(output.option) +
               " name the same file '" + output.path + "'";
      }
    }
    given.emplace_back(&output, file);
  }
  return {};
}

}  // namespace t555::cli
