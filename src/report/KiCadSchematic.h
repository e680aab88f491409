// The circuit the design page draws as a KiCad schematic (.kicad_sch, the format of KiCad 6, which
// later versions open): the symbols it uses embedded under a library of the tool's own, the parts
// with the references of the parts list, their values, stock footprints, descriptions and
// tolerances, power symbols, the output and the supply on a pin header, on an A4 sheet with a
// title block. Any shell calls it with a plain input and writes the text it returns.
#pragma once

#include <string>

#include "report/BoardParts.h"

namespace t555::report {

// The program named as the file's generator, and the library name of its symbols.
inline constexpr const char* kKiCadGenerator = "timer555";
inline constexpr const char* kKiCadLibrary = "timer555";

// The whole file. The input must pass CheckHandOffInput.
std::string KiCadSchematic(const HandOffInput& input);

}  // namespace t555::report
