// The bills of materials of a design: the parts list as today, the columns KiCad's BOM export
// writes (grouped by value and footprint) and the form JLCPCB's assembly service asks for; the two
// board-house forms as RFC 4180 CSV.
#pragma once

#include <string>

#include "report/BoardParts.h"

namespace t555::report {

// Reference, Value, Footprint, Qty, Description: one row per value and footprint.
std::string KiCadBomCsv(const HandOffInput& input);
// Comment, Designator, Footprint: one row per value and footprint, the footprint's name without
// its library.
std::string JlcpcbBomCsv(const HandOffInput& input);
// The format's text; the parts list is the input's own.
std::string BomCsv(BomFormat format, const HandOffInput& input);

}  // namespace t555::report
