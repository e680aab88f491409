#include "cli/HandOffOptions.h"

#include <CLI/CLI.hpp>

#include "cli/Args.h"
#include "report/ArgValues.h"

namespace t555::cli {
namespace {

bool EndsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() && Lower(text.substr(text.size() - tail.size())) == tail;
}

}  // namespace

void AddHandOffOptions(CLI::App& command, HandOffArgs& args) {
  AddTextOption(
      command, "--kicad", "FILE",
      "write the drawn circuit as a KiCad schematic, FILE.kicad_sch, with stock "
      "footprints (see --footprints) and the timer of --timer",
      [&args](const std::string& value) {
        if (!EndsWith(value, ".kicad_sch")) {
          throw UsageError("--kicad needs a file name ending in .kicad_sch, not '" + value + "'");
        }
        args.schematic = value;
      });
  AddTextOption(command, "--footprints", "STYLE",
                "the footprints of the schematic and of a KiCad or JLCPCB BOM: tht (through-hole, "
                "the default) or smd (surface mount)",
                [&args](const std::string& value) {
                  const auto style = report::ParseFootprintStyle(Lower(value));
                  if (!style) {
                    throw UsageError("--footprints needs tht or smd, not '" + value + "'");
                  }
                  args.footprints = *style;
                  args.footprints_given = true;
                });
}

std::string CheckHandOffOptions(const DesignOptions& design, const PartsArgs* parts) {
  const HandOffArgs& args = design.hand_off;
  if (design.batch && (!args.schematic.empty() || args.footprints_given || args.timer_kind)) {
    return "--batch writes no schematic; give --kicad, --footprints and --timer without it";
  }
  const bool board_bom =
      parts && !parts->bom.empty() && parts->bom_format != report::BomFormat::Parts;
  if (args.timer_kind && args.schematic.empty() && !(parts && !parts->bom.empty())) {
    return parts ? "--timer belongs to --kicad FILE or --bom FILE.csv"
                 : "--timer belongs to --kicad FILE";
  }
  if (args.footprints_given && args.schematic.empty() && !board_bom) {
    return parts ? "--footprints belongs to --kicad FILE or --bom-format kicad|jlcpcb"
                 : "--footprints belongs to --kicad FILE";
  }
  return {};
}

}  // namespace t555::cli
