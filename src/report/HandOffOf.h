// What every shell hands the schematic and the BOM writers: the circuit as built with its parts
// list, the title block's words (the design page's caption, the request, the tool's version and
// today's date) and the footprints chosen.
#pragma once

#include <string>

#include "report/HandOffInput.h"
#include "sim/Request.h"

namespace t555::report {

// Today as YYYY-MM-DD in UTC; SOURCE_DATE_EPOCH, where set, fixes it so a file can be written
// again byte for byte.
std::string HandOffDate();
// "1.3": the tool's version as the about box gives it.
std::string HandOffToolVersion();
// "; simulated with the bipolar timer model at 5 V": what a simulated circuit adds to its request.
std::string SimulatedNote(const sim::SimRequest& built);

// `built` holds the components as built, `request` what was asked for in words; the tolerances
// are in percent.
HandOffInput HandOffOf(const sim::SimRequest& built, int timer_kind, double r_tolerance_percent,
                       double c_tolerance_percent, FootprintStyle footprints,
                       const std::string& request);

}  // namespace t555::report
