#include "cli/HandOff.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <ostream>

#include "core/CNumber.h"
#include "core/FileWrite.h"
#include "core/ShownText.h"
#include "core/Timing.h"
#include "report/Bom.h"
#include "report/KiCadSchematic.h"
#include "sim/PartsList.h"

namespace t555::cli {
namespace {

// Today as YYYY-MM-DD in UTC; SOURCE_DATE_EPOCH, where set, fixes it so a file can be written
// again byte for byte.
std::string Today() {
  std::time_t now = std::time(nullptr);
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
    long long seconds = 0;
    const char* end = epoch + std::char_traits<char>::length(epoch);
    const auto [ptr, ec] = std::from_chars(epoch, end, seconds);
    if (ec == std::errc() && ptr == end && seconds >= 0) now = static_cast<std::time_t>(seconds);
  }
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
  return text;
}

std::string ToolVersion() {
  const std::string text = DesignState{}.VersionText;  // "Version 1.3"
  const auto space = text.rfind(' ');
  return space == std::string::npos ? text : text.substr(space + 1);
}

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
  report::HandOffInput in;
  in.mode = built.mode;
  in.timer_kind = args.timer_kind.value_or(0);
  in.r1 = built.r1;
  in.r2 = built.r2;
  in.c1 = built.c1;
  in.caption = design.report.caption;
  in.request = RequestText(design) + request_note;
  in.tool_version = ToolVersion();
  in.date = Today();
  in.parts = sim::BuildPartsList(
      sim::PartsListInputOf(built, in.timer_kind, r_tolerance_percent, c_tolerance_percent));
  in.footprints = args.footprints;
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

int WriteSimulateHandOff(const DesignOptions& options, const PartsArgs& parts,
                         const DesignResult& design, const sim::SimRequest& built,
                         std::ostream& err) {
  const std::string note = "; simulated with the " + std::string(sim::ModelName(built.model)) +
                           " timer model at " + CNumber(built.vcc, 4) + " V";
  const report::HandOffInput input = HandOffOf(
      design, built, options.hand_off, parts.r_tolerance_percent, parts.c_tolerance_percent, note);
  if (!parts.bom.empty()) {
    if (const std::string error =
            WriteWholeFile(parts.bom, report::BomCsv(parts.bom_format, input));
        !error.empty()) {
      return Refuse(error, err);
    }
  }
  if (options.hand_off.schematic.empty()) return 0;
  return WriteSchematic(options.hand_off.schematic, input, err);
}

}  // namespace t555::cli
