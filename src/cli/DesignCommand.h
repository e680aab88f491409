// `timer555-cli design`: the design as the window calculates it, with standard resistor values,
// the spread over component tolerances and the design-rule warnings, as text or as JSON.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/Args.h"
#include "cli/DesignRun.h"
#include "cli/Json.h"
#include "cli/StandardValues.h"
#include "cli/TextCaptureCanvas.h"
#include "cli/Tolerance.h"
#include "core/DesignState.h"

namespace t555::cli {

struct DesignReport {
  std::string caption;
  std::string c1_text;
  std::string r1_text;
  std::optional<std::string> r2_text;  // none where the schematic has no R2
  std::optional<std::string> th_text;
  std::optional<std::string> tl_text;  // none for the monostable pulse
  std::vector<StandardChoice> standard;
  ToleranceRange tolerance;
  std::vector<std::string> warnings;
};

// A design calculated as the window calculates it, on canvases that keep the texts drawn.
struct CalculatedDesign {
  DesignState state;
  DrawState draw;
  TextCaptureCanvas content{kContentWidth, kContentHeight};
  TextCaptureCanvas vout{kVoutWidth, kVoutHeight};
  DesignRun run;
  explicit CalculatedDesign(const DesignOptions& options);
};

// The report of a calculated design; `vout` is the Vout panel the engine wrote its times on.
DesignReport BuildReport(const DesignState& state, const DesignRun& run,
                         const TextCaptureCanvas& vout, const Tolerances& tolerances);

// The report's members, written into the object `json` has open.
void WriteReportMembers(JsonWriter& json, const DesignState& state, const DesignReport& report);
std::string ReportJson(const DesignState& state, const DesignReport& report);
std::string ReportText(const DesignState& state, const DesignRun& run, const DesignReport& report);

// Runs the command: the report on `out`, the warnings or the refusal on `err`. Returns the exit
// status: 0, or 2 when the design refused an input.
int RunDesignCommand(const DesignOptions& options, std::ostream& out, std::ostream& err);

}  // namespace t555::cli
