#include "cli/SimulateCommand.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>

#include "cli/DesignCommand.h"
#include "cli/DesignRun.h"
#include "cli/Json.h"
#include "cli/NumberText.h"
#include "cli/PictureFile.h"
#include "cli/TextCaptureCanvas.h"
#include "core/Engineering.h"
#include "core/Timing.h"
#include "sim/Compensation.h"
#include "sim/Netlist.h"
#include "sim/Plot.h"
#include "sim/Simulation.h"

namespace t555::cli {
namespace {

using sim::TimingFigures;

// "750 us", "1.19 ms", "2 s": a time with the unit that keeps the number readable.
std::string TimeText(double seconds) {
  const struct {
    double limit, scale;
    const char* unit;
  } units[] = {{1.0, 1.0, "s"}, {1e-3, 1e3, "ms"}, {1e-6, 1e6, "us"}, {0.0, 1e9, "ns"}};
  for (const auto& u : units) {
    if (seconds >= u.limit) return ShortNumber(seconds * u.scale, 4) + " " + u.unit;
  }
  return ShortNumber(seconds, 4) + " s";
}

// "1000 Hz", "421.05 kHz", "2 MHz".
std::string FrequencyText(double hertz) {
  if (hertz >= 1e6) return ShortNumber(hertz / 1e6, 5) + " MHz";
  if (hertz >= 1e4) return ShortNumber(hertz / 1e3, 5) + " kHz";
  return ShortNumber(hertz, 5) + " Hz";
}

struct FigureRow {
  const char* key;    // the JSON key
  const char* label;  // the text table's label
  std::optional<double> TimingFigures::*member;
};

constexpr FigureRow kRows[] = {
    {"frequency", "frequency", &TimingFigures::frequency},
    {"duty_cycle", "duty cycle", &TimingFigures::duty_cycle},
    {"high_time", "high time", &TimingFigures::high_time},
    {"low_time", "low time", &TimingFigures::low_time},
    {"pulse_length", "pulse length", &TimingFigures::pulse_length},
};

std::string FigureText(const FigureRow& row, double value) {
  if (row.member == &TimingFigures::frequency) return FrequencyText(value);
  if (row.member == &TimingFigures::duty_cycle) return ShortNumber(100.0 * value, 4) + " %";
  return TimeText(value);
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string SimulationText(const sim::SimResult& r) {
  std::string text = "Simulation: " + std::string(sim::ModelName(r.request.model)) +
                     " timer model, " + ShortNumber(r.request.vcc) + " V, " +
                     std::to_string(r.time_points) + " time points\n";
  if (r.no_oscillation) return text + "  " + r.message + "\n";
  text += "  " + Padded("", 14) + Padded("ideal", 14) + Padded("simulated", 14) + "error\n";
  for (const FigureRow& row : kRows) {
    const auto& ideal = r.ideal.*row.member;
    const auto& got = r.simulated.*row.member;
    if (!got) continue;
    text += "  " + Padded(row.label, 14) + Padded(ideal ? FigureText(row, *ideal) : "-", 14) +
            Padded(FigureText(row, *got), 14);
    const auto& error = r.error_percent.*row.member;
    text += error ? ShortNumber(*error, 3) + " %" : std::string("-");
    text += "\n";
  }
  if (r.first_high_time)
    text += "  first high time from an empty C1: " + TimeText(*r.first_high_time) + "\n";
  return text;
}

std::string CompensationText(const sim::Compensation& c) {
  if (!c.met) return "Compensation: " + c.impossible + "\n";
  std::string text =
      "Compensated with C1 = " + FormatCapacitance(c.c1) + " kept: R1 = " + FormatResistance(c.r1);
  if (c.result.request.mode != ModeMonostable) text += ", R2 = " + FormatResistance(c.r2);
  text += " (" + std::to_string(c.runs) + " simulations)\n";
  for (const sim::StandardPair& pair : c.standard) {
    text +=
        "  nearest " + std::string(SeriesName(pair.series)) + ": R1 = " + FormatResistance(pair.r1);
    if (pair.r2) text += ", R2 = " + FormatResistance(*pair.r2);
    text += "\n";
  }
  return text;
}

void WriteFigures(JsonWriter& json, const TimingFigures& figures) {
  for (const FigureRow& row : kRows) json.Key(row.key).NumberOrNull(figures.*row.member);
}

void WriteCompensation(JsonWriter& json, const std::optional<sim::Compensation>& c) {
  json.Key("compensated");
  if (!c || !c->met) {
    json.Null();
  } else {
    json.BeginObject().Key("c1").Number(c->c1).Key("r1").Number(c->r1).Key("r2");
    if (c->result.request.mode == ModeMonostable) {
      json.Null();
    } else {
      json.Number(c->r2);
    }
    json.Key("simulations").Integer(c->runs);
    WriteFigures(json, c->result.simulated);
    json.Key("standard").BeginArray();
    for (const sim::StandardPair& pair : c->standard) {
      json.BeginObject()
          .Key("series")
          .String(SeriesName(pair.series))
          .Key("r1")
          .Number(pair.r1)
          .Key("r2")
          .NumberOrNull(pair.r2)
          .EndObject();
    }
    json.EndArray().EndObject();
  }
  json.Key("compensation_note");
  if (c && !c->met) {
    json.String(c->impossible);
  } else {
    json.Null();
  }
}

std::string SimulationJson(const DesignState& state, const DesignReport& report,
                           const sim::SimResult& r, const std::optional<sim::Compensation>& c) {
  JsonWriter json;
  json.BeginObject();
  WriteReportMembers(json, state, report);
  json.Key("simulation").BeginObject();
  json.Key("model").String(sim::ModelName(r.request.model)).Key("vcc").Number(r.request.vcc);
  WriteFigures(json, r.simulated);
  json.Key("ideal").BeginObject();
  WriteFigures(json, r.ideal);
  json.EndObject().Key("error_percent").BeginObject();
  WriteFigures(json, r.error_percent);
  json.EndObject();
  json.Key("first_high_time").NumberOrNull(r.first_high_time);
  json.Key("time_points").Integer(static_cast<long long>(r.time_points));
  json.Key("no_oscillation").Bool(r.no_oscillation);
  WriteCompensation(json, c);
  json.Key("warnings").BeginArray();
  if (r.no_oscillation) json.String(r.message);
  for (const std::string& warning : r.warnings) json.String(warning);
  json.EndArray().EndObject().EndObject();
  return json.Text();
}

sim::SimRequest RequestOf(const DesignState& state, const DesignRun& run,
                          const SimulateOptions& options) {
  sim::SimRequest request = sim::RequestFromDesign(state, options.args.model, options.args.vcc);
  // The reference of errors in compensation is what the inputs asked for, before any typed
  // component value changed the design.
  request.frequency = run.target.frequency;
  request.duty_cycle = run.target.duty_cycle;
  request.pulse_length = run.target.pulse_length;
  return request;
}

int WriteNetlist(const std::string& path, const sim::SimRequest& request, std::ostream& err) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << sim::BuildNetlist(request);
  file.close();
  if (file) return 0;
  err << "timer555-cli: cannot write '" << path << "'\n";
  return 2;
}

}  // namespace

std::string NgspiceProgram() {
  const char* program = std::getenv("TIMER555_NGSPICE");
  return program && *program ? program : "ngspice";
}

int RunSimulateCommand(const SimulateOptions& options, std::ostream& out, std::ostream& err) {
  if (const std::string error = sim::SupplyError(options.args.model, options.args.vcc);
      !error.empty()) {
    err << error << '\n';
    return 2;
  }
  const CalculatedDesign design(options.design);
  const DesignState& state = design.state;
  const DesignRun& run = design.run;
  if (!run.ok()) {
    err << run.error << '\n';
    return 2;
  }
  const sim::SimRequest request = RequestOf(state, run, options);
  if (const std::string error = sim::CheckRequest(request); !error.empty()) {
    err << error << '\n';
    return 2;
  }
  if (!options.args.netlist.empty()) {
    if (const int status = WriteNetlist(options.args.netlist, request, err); status != 0)
      return status;
  }
  const sim::SimResult result = sim::Simulate(request, options.run);
  if (!result.ok()) {
    err << result.message << '\n';
    return 3;
  }
  std::optional<sim::Compensation> compensation;
  if (options.args.compensate) {
    compensation = sim::Compensate(request, options.run);
    if (!compensation->ok()) {
      err << compensation->message << '\n';
      return 3;
    }
  }
  if (!options.args.plot.empty()) {
    const auto paint = [&](Canvas& canvas) {
      sim::PaintSimulationPlot(canvas, Rect{0, 0, kPlotWidth, kPlotHeight}, result.wave,
                               request.vcc);
      return 0;
    };
    if (const int status = WritePicture(options.args.plot, kPlotWidth, kPlotHeight, paint, err);
        status != 0) {
      return status;
    }
  }
  const DesignReport report = BuildReport(state, run, design.vout, options.design.tolerances);
  for (const std::string& warning : report.warnings) err << warning << '\n';
  for (const std::string& warning : result.warnings) err << warning << '\n';
  if (options.design.json) {
    out << SimulationJson(state, report, result, compensation);
    return 0;
  }
  out << report.caption << "\n  C1 = " << report.c1_text << "   R1 = " << report.r1_text;
  if (report.r2_text) out << "   R2 = " << *report.r2_text;
  out << "\n" << SimulationText(result);
  if (compensation) out << CompensationText(*compensation);
  return 0;
}

}  // namespace t555::cli
