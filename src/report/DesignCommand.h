// `timer555-cli design`: the design as the window calculates it, with standard resistor values,
// the spread over component tolerances and the design-rule warnings, as text or as JSON.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "core/DesignState.h"
#include "core/StandardChoice.h"
#include "core/Tolerance.h"
#include "report/DesignOptions.h"
#include "report/DesignRun.h"
#include "report/Json.h"
#include "report/TextCaptureCanvas.h"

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

// The report of a calculated design; `vout` is the Vout panel the engine wrote its times on.
DesignReport BuildReport(const DesignState& state, const DesignRun& run,
                         const TextCaptureCanvas& vout, const Tolerances& tolerances);

Json ReportJson(const DesignState& state, const DesignReport& report);
std::string ReportText(const DesignState& state, const DesignRun& run, const DesignReport& report);

// A design calculated as the window does it: the state it leaves, and the report when the
// design went through (run.error holds the refusal otherwise).
struct DesignResult {
  DesignState state;
  DesignRun run;
  DesignReport report;
};

// With `pages`, each mode's bare page is taken from there (see DesignPages).
DesignResult CalculateDesign(const DesignOptions& options, DesignPages* pages = nullptr);

// Runs the command: the report on `out`, the warnings or the refusal on `err`. Returns the exit
// status: 0, or 2 when the design refused an input.
int RunDesignCommand(const DesignOptions& options, std::ostream& out, std::ostream& err);

}  // namespace t555::cli
