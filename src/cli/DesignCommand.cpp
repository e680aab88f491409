#include "cli/DesignCommand.h"

#include <ostream>
#include <utility>

#include "cli/Json.h"
#include "cli/NumberText.h"
#include "cli/Warnings.h"
#include "core/Engineering.h"
#include "core/Timing.h"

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

void WriteStandard(JsonWriter& json, const std::vector<StandardChoice>& standard) {
  json.BeginArray();
  for (const StandardChoice& choice : standard) {
    json.BeginObject()
        .Key("series")
        .String(SeriesName(choice.series))
        .Key("r1")
        .Number(choice.r1)
        .Key("r2")
        .NumberOrNull(choice.r2)
        .Key("frequency")
        .NumberOrNull(choice.figures.frequency)
        .Key("duty_cycle")
        .NumberOrNull(choice.figures.duty_cycle)
        .Key("pulse_length")
        .NumberOrNull(choice.figures.pulse_length)
        .Key("error_percent")
        .Number(choice.error_percent)
        .EndObject();
  }
  json.EndArray();
}

std::optional<double> Min(const std::optional<Range>& range) {
  return range ? std::optional<double>(range->min) : std::nullopt;
}

std::optional<double> Max(const std::optional<Range>& range) {
  return range ? std::optional<double>(range->max) : std::nullopt;
}

void WriteTolerance(JsonWriter& json, const ToleranceRange& t) {
  const std::pair<const char*, std::optional<double>> limits[] = {
      {"frequency_min", Min(t.frequency)}, {"frequency_max", Max(t.frequency)},
      {"duty_min", Min(t.duty_cycle)},     {"duty_max", Max(t.duty_cycle)},
      {"pulse_min", Min(t.pulse_length)},  {"pulse_max", Max(t.pulse_length)},
  };
  json.BeginObject()
      .Key("r_percent")
      .Number(t.tolerances.r_percent)
      .Key("c_percent")
      .Number(t.tolerances.c_percent);
  for (const auto& [key, value] : limits) json.Key(key).NumberOrNull(value);
  json.EndObject();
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

void WriteReportMembers(JsonWriter& json, const DesignState& state, const DesignReport& report) {
  json.Key("mode")
      .Integer(state.DesignMode)
      .Key("caption")
      .String(report.caption)
      .Key("frequency")
      .NumberOrNull(AstableOnly(state, state.Frequency))
      .Key("duty_cycle")
      .NumberOrNull(AstableOnly(state, state.DutyCycle))
      .Key("pulse_length")
      .NumberOrNull(MonostableOnly(state, state.PulseLength))
      .Key("c1")
      .Number(state.C1)
      .Key("cap_step_index")
      .Integer(state.CapStepIndex)
      .Key("cap_decade")
      .Integer(state.CapDecade)
      .Key("r1")
      .Number(state.R1)
      .Key("r2")
      .NumberOrNull(AstableOnly(state, state.R2))
      .Key("high_time")
      .Number(HighTime(state))
      .Key("low_time")
      .NumberOrNull(AstableOnly(state, state.LowTime))
      .Key("c1_text")
      .String(report.c1_text)
      .Key("r1_text")
      .String(report.r1_text)
      .Key("r2_text")
      .StringOrNull(report.r2_text)
      .Key("th_text")
      .StringOrNull(report.th_text)
      .Key("tl_text")
      .StringOrNull(report.tl_text)
      .Key("frequency_text")
      .String(state.InputText1)
      .Key("duty_text")
      .String(state.InputText2)
      .Key("standard");
  WriteStandard(json, report.standard);
  json.Key("tolerance");
  WriteTolerance(json, report.tolerance);
  json.Key("warnings").BeginArray();
  for (const std::string& warning : report.warnings) json.String(warning);
  json.EndArray();
}

std::string ReportJson(const DesignState& state, const DesignReport& report) {
  JsonWriter json;
  json.BeginObject();
  WriteReportMembers(json, state, report);
  json.EndObject();
  return json.Text();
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

CalculatedDesign::CalculatedDesign(const DesignOptions& options) {
  content.SetFontName(state.UiFontName);
  vout.SetFontName(state.UiFontName);
  run = RunDesign(state, draw, content, vout, options, true);
}

int RunDesignCommand(const DesignOptions& options, std::ostream& out, std::ostream& err) {
  const CalculatedDesign design(options);
  const DesignState& state = design.state;
  const DesignRun& run = design.run;
  if (!run.ok()) {
    err << run.error << '\n';
    return 2;
  }
  const DesignReport report = BuildReport(state, run, design.vout, options.tolerances);
  for (const std::string& warning : report.warnings) err << warning << '\n';
  out << (options.json ? ReportJson(state, report) : ReportText(state, run, report));
  return 0;
}

}  // namespace t555::cli
