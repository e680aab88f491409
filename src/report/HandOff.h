// The schematic and the BOM a board is made from, as `design` and `simulate` write them, each file
// whole or not at all.
#pragma once

#include <iosfwd>
#include <string>

#include "report/Bom.h"
#include "report/DesignCommand.h"
#include "report/DesignOptions.h"
#include "sim/Request.h"

namespace t555::cli {

// Writes `text` to `path` whole or not at all (WriteFileWhole). Empty, or the message.
std::string WriteWholeFile(const std::string& path, const std::string& text);

// What the schematic and the BOMs are written from: `built` holds the components as built,
// `tolerances` are in percent.
report::HandOffInput HandOffOf(const DesignResult& design, const sim::SimRequest& built,
                               const HandOffArgs& args, double r_tolerance_percent,
                               double c_tolerance_percent, const std::string& request_note);

// --kicad of `design`: the design's values. Returns the exit status (2 for a file not written).
int WriteDesignHandOff(const DesignOptions& options, const DesignResult& design, std::ostream& err);
// The parts list `simulate` writes (--bom in the form of --bom-format) and the tolerances it names.
struct BomOutput {
  std::string path;  // empty for none
  report::BomFormat format = report::BomFormat::Parts;
  double r_tolerance_percent = 0.0;
  double c_tolerance_percent = 0.0;
};

// --kicad and --bom of `simulate`: the values as built.
int WriteSimulateHandOff(const DesignOptions& options, const BomOutput& bom,
                         const DesignResult& design, const sim::SimRequest& built,
                         std::ostream& err);

}  // namespace t555::cli
