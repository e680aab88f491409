// What a shell hands the schematic and the BOM writers, and which of the files it asks for. The
// Simulation session and the command-line tool make it; the writers (timer555_handoff) turn it
// into the file's text, in the same process or, on the page, in a module of their own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/PartsList.h"

namespace t555::report {

enum class FootprintStyle { ThroughHole, SurfaceMount };

// "tht" or "smd".
std::optional<FootprintStyle> ParseFootprintStyle(std::string_view text);

enum class BomFormat { Parts, KiCad, Jlcpcb };

// "parts", "kicad" or "jlcpcb".
std::optional<BomFormat> ParseBomFormat(std::string_view text);

// Everything a shell hands over to write the schematic or a BOM of one design.
struct HandOffInput {
  int mode = 0;              // 1..4 as the design modes
  int timer_kind = 0;        // 0 a 555, 2 half A of a 556, 3 half B
  double r1 = 0.0;           // ohm
  double r2 = 0.0;           // ohm, unused in mode 4
  double c1 = 0.0;           // F
  std::string caption;       // the design page's caption
  std::string request;       // what was asked for, in words
  std::string tool_version;  // "1.3"
  std::string date;          // "2027-01-02"
  // The parts list of the same circuit: its descriptions and tolerances, by designator.
  std::vector<sim::PartsListEntry> parts;
  std::string timer_part_number;  // empty: the parts list's "555" or "556"
  FootprintStyle footprints = FootprintStyle::ThroughHole;
};

// Empty when the input can be written, else one sentence.
std::string CheckHandOffInput(const HandOffInput& input);

// One file of the hand-off: the KiCad schematic, or the BOM in `bom`'s form. A job other than
// the parts list passes CheckHandOffInput.
struct HandOffJob {
  bool schematic = false;
  BomFormat bom = BomFormat::Parts;
  HandOffInput input;
};

}  // namespace t555::report
