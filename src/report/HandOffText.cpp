#include "report/HandOffText.h"

#include "report/Bom.h"
#include "report/KiCadSchematic.h"

namespace t555::report {

std::string HandOffText(const HandOffJob& job) {
  return job.schematic ? KiCadSchematic(job.input) : BomCsv(job.bom, job.input);
}

}  // namespace t555::report
