#include "report/BoardParts.h"

#include "core/Timing.h"
#include "report/Footprints.h"

namespace t555::report {
namespace {

// The parts list's "7.214 K", "100 nF" without the space and the unit, KiCad's way.
std::string Compact(std::string text, std::string_view unit) {
  if (text.ends_with(unit)) text.erase(text.size() - unit.size());
  if (const auto space = text.find(' '); space != std::string::npos) text.erase(space, 1);
  for (char& c : text) {
    if (c == 'K') c = 'k';
  }
  return text;
}

const sim::PartsListEntry* EntryOf(const HandOffInput& in, const std::string& designator) {
  for (const sim::PartsListEntry& e : in.parts) {
    if (e.designator == designator) return &e;
  }
  return nullptr;
}

BoardPart Part(const HandOffInput& in, const std::string& reference, std::string value,
               std::string footprint, PartKind kind) {
  BoardPart part{reference, std::move(value), std::move(footprint), {}, {}, kind};
  if (const sim::PartsListEntry* e = EntryOf(in, reference)) {
    part.description = e->description;
    part.tolerance = e->tolerance;
    if (!e->tolerance.empty()) part.description += ", " + e->tolerance;
  }
  return part;
}

std::string DescriptionOf(const HandOffInput& in, const std::string& designator) {
  const sim::PartsListEntry* e = EntryOf(in, designator);
  return e ? e->description : std::string();
}

}  // namespace

std::string KiCadResistance(double ohms) {
  return Compact(sim::ResistanceText(ohms), "");
}

std::string KiCadCapacitance(double farads) {
  return Compact(sim::CapacitanceText(farads), "F");
}

std::vector<std::string> ConnectorPins(int mode) {
  if (mode == ModeMonostable) return {"VCC", "OUT", "TRIG", "GND"};
  return {"VCC", "OUT", "GND"};
}

std::vector<BoardPart> BoardPartsOf(const HandOffInput& in) {
  const FootprintStyle style = in.footprints;
  const bool smd = style == FootprintStyle::SurfaceMount;
  std::vector<BoardPart> parts;
  const sim::PartsListEntry* timer = EntryOf(in, "IC1");
  std::string timer_value = in.timer_kind == 0 ? "555" : "556";
  if (timer && !timer->value.empty()) timer_value = timer->value;
  if (!in.timer_part_number.empty()) timer_value = in.timer_part_number;
  parts.push_back(
      Part(in, "IC1", timer_value, TimerFootprint(in.timer_kind, style), PartKind::Timer));
  parts.push_back(
      Part(in, "R1", KiCadResistance(in.r1), ResistorFootprint(style), PartKind::Resistor));
  if (in.mode != ModeMonostable) {
    parts.push_back(
        Part(in, "R2", KiCadResistance(in.r2), ResistorFootprint(style), PartKind::Resistor));
  }
  const CapacitorTechnology c1_technology = TechnologyOf(DescriptionOf(in, "C1"));
  parts.push_back(
      Part(in, "C1", KiCadCapacitance(in.c1), CapacitorFootprint(c1_technology, in.c1, style),
           c1_technology == CapacitorTechnology::Electrolytic ? PartKind::PolarizedCapacitor
                                                              : PartKind::Capacitor));
  constexpr double kControlCapacitor = 10e-9;
  parts.push_back(Part(in, "C2", KiCadCapacitance(kControlCapacitor),
                       CapacitorFootprint(CapacitorTechnology::Ceramic, kControlCapacitor, style),
                       PartKind::Capacitor));
  if (in.mode == ModeAstableBelow50) {
    // The SOD-123 part of the same diode carries a W.
    const std::string diode = smd ? "1N4148W" : "1N4148";
    for (const char* name : {"D1", "D2"}) {
      parts.push_back(Part(in, name, diode, DiodeFootprint(style), PartKind::Diode));
    }
  }
  const int pins = static_cast<int>(ConnectorPins(in.mode).size());
  BoardPart connector{"J1",
                      "Conn_01x0" + std::to_string(pins),
                      ConnectorFootprint(pins),
                      "pin header, 2.54 mm: supply, output" +
                          std::string(in.mode == ModeMonostable ? ", trigger" : "") + " and ground",
                      {},
                      PartKind::Connector};
  parts.push_back(connector);
  return parts;
}

}  // namespace t555::report
