// The files one command writes must be different files: two outputs on one path would replace
// each other, and the command is refused before anything runs.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace t555::cli {

struct OutputPath {
  std::string_view option;  // "--plot"
  const std::string& path;  // empty: not asked for
};

// Empty, or "--plot and --plot-spread name the same file 'x.png'" for the first pair of outputs
// that name one file (the same text, or two names of one existing file).
std::string SameOutputError(std::initializer_list<OutputPath> outputs);

}  // namespace t555::cli
