// The stock footprints of KiCad's libraries (Debian's kicad-footprints) for each part of the
// circuit: through-hole by default, surface mount on request. Each footprint's pads carry the
// numbers of its symbol's pins.
#pragma once

#include <string>
#include <string_view>

#include "report/BoardParts.h"

namespace t555::report {

enum class CapacitorTechnology { Ceramic, Film, Electrolytic };

// The technology the parts list chose, read from its description.
CapacitorTechnology TechnologyOf(std::string_view description);

// "Library:Name".
std::string TimerFootprint(int timer_kind, FootprintStyle style);
std::string ResistorFootprint(FootprintStyle style);
std::string CapacitorFootprint(CapacitorTechnology technology, double farads, FootprintStyle style);
std::string DiodeFootprint(FootprintStyle style);
std::string ConnectorFootprint(int pins);

}  // namespace t555::report
