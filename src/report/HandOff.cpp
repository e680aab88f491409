#include "report/HandOff.h"

#include <ostream>

#include "core/FileWrite.h"
#include "core/ShownText.h"
#include "core/Timing.h"
#include "report/Bom.h"
#include "report/HandOffOf.h"
#include "report/KiCadSchematic.h"

namespace t555::cli {
namespace {

// "Frequency = 1000 Hz, Duty Cycle = 75 %", as the design page's fields hold the request.
std::string RequestText(const DesignResult& design) {
  const DesignState& state = design.state;
  std::string text =
      design.run.page.label1 + " = " + state.InputText1 + " " + design.run.page.unit_label;
  if (state.DesignMode != ModeMonostable) text += ", Duty Cycle = " + state.InputText2 + " %";
  return text;
}

int Refuse(const std::string& message, std::ostream& err) {
  err << message << '\n';
  return 2;
}

int WriteSchematic(const std::string& path, const report::HandOffInput& input, std::ostream& err) {
  if (const std::string why = report::CheckHandOffInput(input); !why.empty()) {
    return Refuse("timer555-cli: no schematic: " + why, err);
  }
  const std::string error = WriteWholeFile(path, report::KiCadSchematic(input));
  return error.empty() ? 0 : Refuse(error, err);
}

}  // namespace

std::string WriteWholeFile(const std::string& path, const std::string& text) {
  const std::string why = WriteFileWhole(path, text);
  return why.empty() ? why : "timer555-cli: cannot write '" + ShownText(path) + "': " + why;
}

report::HandOffInput HandOffOf(const DesignResult& design, const sim::SimRequest& built,
                               const HandOffArgs& args, double r_tolerance_percent,
                               double c_tolerance_percent, const std::string& request_note) {
  report::HandOffInput in =
      report::HandOffOf(built, args.timer_kind.value_or(0), r_tolerance_percent,
                        c_tolerance_percent, args.footprints, RequestText(design) + request_note);
  in.caption = design.report.caption;
  return in;
}

int WriteDesignHandOff(const DesignOptions& options, const DesignResult& design,
                       std::ostream& err) {
  if (options.hand_off.schematic.empty()) return 0;
  const sim::SimRequest request =
      sim::RequestFromDesign(design.state, sim::TimerModel::Bipolar, sim::kDefaultSupply);
  return WriteSchematic(options.hand_off.schematic,
                        HandOffOf(design, request, options.hand_off, options.tolerances.r_percent,
                                  options.tolerances.c_percent, ""),
                        err);
}

int WriteSimulateHandOff(const DesignOptions& options, const BomOutput& bom,
                         const DesignResult& design, const sim::SimRequest& built,
                         std::ostream& err) {
  const std::string note = report::SimulatedNote(built);
  const report::HandOffInput input = HandOffOf(
      design, built, options.hand_off, bom.r_tolerance_percent, bom.c_tolerance_percent, note);
  if (!bom.path.empty()) {
    if (const std::string error = WriteWholeFile(bom.path, report::BomCsv(bom.format, input));
        !error.empty()) {
      return Refuse(error, err);
    }
  }
  if (options.hand_off.schematic.empty()) return 0;
  return WriteSchematic(options.hand_off.schematic, input, err);
}

}  // namespace t555::cli
