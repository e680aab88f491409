// `render --window`: the whole window, navigation bar and input panel included, taken from the
// real widgets after clicking and typing the way a user reaches the page.
#pragma once

#include <iosfwd>

#include "cli/Args.h"

namespace t555::cli {

// Needs a QApplication. Returns the exit status: 0, or 2 for a refused design input or a file
// that cannot be written.
int CaptureWindow(const CommandLine& line, std::ostream& err);

}  // namespace t555::cli
