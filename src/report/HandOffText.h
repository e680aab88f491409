// The text of one hand-off file: the KiCad schematic, the parts list or a board house's BOM.
#pragma once

#include <string>

#include "report/HandOffInput.h"

namespace t555::report {

// The job's file; a job other than the parts list must pass CheckHandOffInput.
std::string HandOffText(const HandOffJob& job);

}  // namespace t555::report
