#include "report/DesignCommand.h"

#include <ostream>
#include <utility>

#include "core/Engineering.h"
#include "core/Timing.h"
#include "report/HandOff.h"
#include "report/Json.h"
#include "report/LinkDesign.h"
#include "report/NumberText.h"
#include "report/Warnings.h"

namespace t555::cli {
namespace {

bool IsMonostable(const DesignState& state) {
  return state.DesignMode == ModeMonostable;
}

std::optional<double> AstableOnly(const DesignState& state, double value) {
  return IsMonostable(state) ? std::nullopt : std::optional<double>(value);
}

std::optional<double> MonostableOnly(const DesignState& state, double value) {
  return IsMonostable(state) ? std::optional<double>(value) : std::nullopt;
}

// The high time: the Vout panel's in the astable modes; in the monostable mode, which has no
// panel value, the pulse length the components give (what the recomputation writes there).
double HighTime(const DesignState& state) {
  return IsMonostable(state) ? TimesFromComponents(ModeMonostable, state.R1, 0.0, state.C1).high
                             : state.HighTime;
}

Json StandardJson(const std::vector<StandardChoice>& standard) {
  Json list = Json::array();
  for (const StandardChoice& choice : standard) {
    Json entry = Json::object();
    AddMember(entry, "series", std::string(SeriesName(choice.series)));
    AddMember(entry, "r1", choice.r1);
    AddMember(entry, "r2", NumberOrNull(choice.r2));
    AddMember(entry, "frequency", NumberOrNull(choice.figures.frequency));
    AddMember(entry, "duty_cycle", NumberOrNull(choice.figures.duty_cycle));
    AddMember(entry, "pulse_length", NumberOrNull(choice.figures.pulse_length));
    AddMember(entry, "error_percent", choice.error_percent);
    list.push_back(std::move(entry));
  }
  return list;
}

std::optional<double> Min(const std::optional<Range>& range) {
  return range ? std::optional<double>(range->min) : std::nullopt;
}

std::optional<double> Max(const std::optional<Range>& range) {
  return range ? std::optional<double>(range->max) : std::nullopt;
}

Json ToleranceJson(const ToleranceRange& t) {
  Json object = Json::object();
  AddMember(object, "r_percent", t.tolerances.r_percent);
  AddMember(object, "c_percent", t.tolerances.c_percent);
  AddMember(object, "frequency_min", NumberOrNull(Min(t.frequency)));
  AddMember(object, "frequency_max", NumberOrNull(Max(t.frequency)));
  AddMember(object, "duty_min", NumberOrNull(Min(t.duty_cycle)));
  AddMember(object, "duty_max", NumberOrNull(Max(t.duty_cycle)));
  AddMember(object, "pulse_min", NumberOrNull(Min(t.pulse_length)));
  AddMember(object, "pulse_max", NumberOrNull(Max(t.pulse_length)));
  return object;
}

std::string Percent(double fraction) {
  return ShortNumber(100.0 * fraction, 4) + " %";
}

// "1000 Hz, 75 %" or "1 s": what a set of components gives.
std::string FiguresText(const Figures& f) {
  if (f.pulse_length) return ShortNumber(*f.pulse_length) + " s";
  return ShortNumber(f.frequency.value_or(0.0)) + " Hz, duty cycle " +
         Percent(f.duty_cycle.value_or(0.0));
}

std::string StandardText(const DesignState& state, const std::vector<StandardChoice>& standard) {
  std::string text = "Standard resistors with C1 = " + FormatCapacitance(state.C1) + ":\n";
  for (const StandardChoice& c : standard) {
    text += "  " + std::string(SeriesName(c.series)) + ": R1 = " + FormatResistance(c.r1);
    if (c.r2) text += ", R2 = " + FormatResistance(*c.r2);
    text +=
        " gives " + FiguresText(c.figures) + " (error " + ShortNumber(c.error_percent, 3) + " %)\n";
  }
  return text;
}

std::string RangeText(const std::optional<Range>& range, double scale, std::string_view unit) {
  if (!range) return {};
  return ShortNumber(range->min * scale) + " to " + ShortNumber(range->max * scale) + " " +
         std::string(unit);
}

std::string ToleranceText(const ToleranceRange& t) {
  std::string text = "Worst case with R +/- " + ShortNumber(t.tolerances.r_percent) + " %, C +/- " +
                     ShortNumber(t.tolerances.c_percent) + " %: ";
  if (!t.all_corners_usable) return text + "some corners give no usable timing.\n";
  if (t.pulse_length) return text + "pulse length " + RangeText(t.pulse_length, 1.0, "s") + "\n";
  return text + "frequency " + RangeText(t.frequency, 1.0, "Hz") + ", duty cycle " +
         RangeText(t.duty_cycle, 100.0, "%") + "\n";
}

}  // namespace

DesignReport BuildReport(const DesignState& state, const DesignRun& run,
                         const TextCaptureCanvas& vout, const Tolerances& tolerances) {
  DesignReport report;
  const int mode = state.DesignMode;
  report.caption = run.page.caption;
  report.c1_text = FormatCapacitance(state.C1);
  report.r1_text = FormatResistance(state.R1);
  if (!IsMonostable(state)) report.r2_text = FormatResistance(state.R2);
  report.th_text = vout.TextStartingWith("tH = ");
  report.tl_text = vout.TextStartingWith("tL = ");
  // Every timing scales with R x C, so the exact resistors for the present C1 follow from the
  // calculated ones even after a typed C1.
  const double scale = state.C1 > 0.0 ? run.calc_c1 / state.C1 : 1.0;
  for (const Series series : kAllSeries) {
    const auto choice =
        BestStandardChoice(series, run.target, run.calc_r1 * scale, run.calc_r2 * scale, state.C1);
    if (choice) report.standard.push_back(*choice);
  }
  report.tolerance = WorstCase(mode, state.R1, state.R2, state.C1, tolerances);
  report.warnings =
      DesignWarnings(mode, state.R1, state.R2, state.C1, AstableOnly(state, state.Frequency));
  return report;
}

Json ReportJson(const DesignState& state, const DesignReport& report) {
  Json warnings = Json::array();
  for (const std::string& warning : report.warnings) warnings.push_back(JsonString(warning));
  Json o = Json::object();
  AddMember(o, "mode", state.DesignMode);
  AddMember(o, "caption", JsonString(report.caption));
  AddMember(o, "frequency", NumberOrNull(AstableOnly(state, state.Frequency)));
  AddMember(o, "duty_cycle", NumberOrNull(AstableOnly(state, state.DutyCycle)));
  AddMember(o, "pulse_length", NumberOrNull(MonostableOnly(state, state.PulseLength)));
  AddMember(o, "c1", state.C1);
  AddMember(o, "cap_step_index", state.CapStepIndex);
  AddMember(o, "cap_decade", state.CapDecade);
  AddMember(o, "r1", state.R1);
  AddMember(o, "r2", NumberOrNull(AstableOnly(state, state.R2)));
  AddMember(o, "high_time", HighTime(state));
  AddMember(o, "low_time", NumberOrNull(AstableOnly(state, state.LowTime)));
  AddMember(o, "c1_text", JsonString(report.c1_text));
  AddMember(o, "r1_text", JsonString(report.r1_text));
  AddMember(o, "r2_text", StringOrNull(report.r2_text));
  AddMember(o, "th_text", StringOrNull(report.th_text));
  AddMember(o, "tl_text", StringOrNull(report.tl_text));
  AddMember(o, "frequency_text", JsonString(state.InputText1));
  AddMember(o, "duty_text", JsonString(state.InputText2));
  AddMember(o, "standard", StandardJson(report.standard));
  AddMember(o, "tolerance", ToleranceJson(report.tolerance));
  AddMember(o, "warnings", std::move(warnings));
  return o;
}

std::string ReportText(const DesignState& state, const DesignRun& run, const DesignReport& report) {
  std::string text = report.caption + "\n";
  text += "  C1 = " + report.c1_text + "   R1 = " + report.r1_text;
  if (report.r2_text) text += "   R2 = " + *report.r2_text;
  text += "\n  " + report.th_text.value_or("");
  if (report.tl_text) text += "   " + *report.tl_text;
  text += "\n  " + run.page.label1 + " = " + state.InputText1 + " " + run.page.unit_label;
  if (!IsMonostable(state)) text += "   Duty Cycle = " + state.InputText2 + " %";
  text += "\n" + StandardText(state, report.standard) + ToleranceText(report.tolerance);
  return text;
}

DesignResult CalculateDesign(const DesignOptions& options, DesignPages* pages) {
  DesignResult result;
  TextCaptureCanvas content(window::kContentWidth, window::kContentHeight);
  TextCaptureCanvas vout(window::kVoutWidth, window::kVoutHeight);
  content.SetFontName(result.state.UiFontName);
  vout.SetFontName(result.state.UiFontName);
  if (options.link) {
    ToolSurfaces surfaces(content, vout);
    window::Session session(surfaces);
    result.run = RunLinkDesign(session, *options.link);
    result.state = session.State();
  } else if (pages != nullptr) {
    result.run = pages->Run(result.state, content, vout, options);
  } else {
    ToolSurfaces surfaces(content, vout);
    window::Session session(surfaces);
    result.run = RunDesign(session, options, true);
    result.state = session.State();
  }
  if (result.run.ok()) {
    result.report = BuildReport(result.state, result.run, vout, options.tolerances);
  }
  return result;
}

int RunDesignCommand(const DesignOptions& options, std::ostream& out, std::ostream& err) {
  const DesignResult result = CalculateDesign(options);
  if (!result.run.ok()) {
    err << result.run.error << '\n';
    return 2;
  }
  if (const int status = WriteDesignHandOff(options, result, err); status != 0) return status;
  const DesignReport& report = result.report;
  for (const std::string& warning : report.warnings) err << warning << '\n';
  out << (options.json ? JsonText(ReportJson(result.state, report))
                       : ReportText(result.state, result.run, report));
  return 0;
}

}  // namespace t555::cli
