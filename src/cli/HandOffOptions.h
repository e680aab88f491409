// What `design` and `simulate` write for a board: --kicad FILE.kicad_sch with --footprints and
// --timer, and their checks. HandOff.h writes the files.
#pragma once

#include <optional>
#include <string>

#include "report/DesignOptions.h"

namespace CLI {
class App;
}

namespace t555::cli {

struct PartsArgs;

// Registers --kicad and --footprints on `command`.
void AddHandOffOptions(CLI::App& command, HandOffArgs& args);
// Empty when the options fit together, else the reason; `parts` is null for `design`.
std::string CheckHandOffOptions(const DesignOptions& design, const PartsArgs* parts);

}  // namespace t555::cli
