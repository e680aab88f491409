// What a board is built from: the parts of the circuit the design page draws, with their values in
// KiCad's notation, their stock footprints and the parts list's words. The schematic and the BOMs
// are written from these, so each names every part the same way.
#pragma once

#include <string>
#include <vector>

#include "report/HandOffInput.h"

namespace t555::report {

enum class PartKind { Timer, Resistor, Capacitor, PolarizedCapacitor, Diode, Connector };

struct BoardPart {
  std::string reference;    // "R1", as the parts list has it; "J1" for the connector
  std::string value;        // "3k", "9.1k", "100n", "1N4148"
  std::string footprint;    // "Resistor_THT:R_Axial_DIN0207_L6.3mm_D2.5mm_P10.16mm_Horizontal"
  std::string description;  // the parts list's words with the tolerance
  std::string tolerance;    // "5 %", or empty
  PartKind kind = PartKind::Resistor;
};

// In the parts list's order, the connector last. The input must pass CheckHandOffInput.
std::vector<BoardPart> BoardPartsOf(const HandOffInput& input);

// The connector's pins, in order: supply, output, (the one-shot's trigger,) ground.
std::vector<std::string> ConnectorPins(int mode);

// KiCad's notation: "470", "3k", "9.1k", "1M"; "47p", "10n", "4.7u", "2200u".
std::string KiCadResistance(double ohms);
std::string KiCadCapacitance(double farads);

}  // namespace t555::report
