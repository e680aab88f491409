#include "cli/SimulateCommand.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>

#include "cli/PartsCommand.h"
#include "cli/PictureFile.h"
#include "core/CNumber.h"
#include "core/Engineering.h"
#include "core/Timing.h"
#include "report/DesignCommand.h"
#include "report/DesignRun.h"
#include "report/HandOff.h"
#include "report/Json.h"
#include "report/NumberText.h"
#include "sim/Compensation.h"
#include "sim/Netlist.h"
#include "sim/Plot.h"
#include "sim/Simulation.h"
#include "window/SimulationSession.h"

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

// "R1 = 7.214K, R2 = 3.607K" (R1 alone in the one-shot).
std::string ResistorsText(const sim::Compensation& c) {
  std::string text = "R1 = " + FormatResistance(c.r1);
  if (c.result.request.mode != ModeMonostable) text += ", R2 = " + FormatResistance(c.r2);
  return text;
}

std::string CompensationReport(const sim::Compensation& c) {
  if (!c.met) {
    std::string text = "Compensation: " + c.impossible + "\n";
    if (c.closest) {
      text += "  closest with C1 = " + FormatCapacitance(c.c1) + " kept: " + ResistorsText(c);
      for (const FigureRow& row : kRows) {
        if (const auto& got = c.result.simulated.*row.member) {
          text += std::string(", ") + row.label + " " + FigureText(row, *got);
        }
      }
      text += " (" + std::to_string(c.runs) + " simulations)\n";
    }
    return text;
  }
  std::string text =
      "Compensated with C1 = " + FormatCapacitance(c.c1) + " kept: " + ResistorsText(c);
  text += " (" + std::to_string(c.runs) + " simulations)\n";
  for (const sim::StandardPair& pair : c.standard) {
    text +=
        "  nearest " + std::string(SeriesName(pair.series)) + ": R1 = " + FormatResistance(pair.r1);
    if (pair.r2) text += ", R2 = " + FormatResistance(*pair.r2);
    text += "\n";
  }
  return text;
}

void AddFigures(Json& object, const TimingFigures& figures) {
  for (const FigureRow& row : kRows) AddMember(object, row.key, NumberOrNull(figures.*row.member));
}

Json FiguresJson(const TimingFigures& figures) {
  Json object = Json::object();
  AddFigures(object, figures);
  return object;
}

Json CompensationJson(const sim::Compensation& c) {
  Json object = Json::object();
  AddMember(object, "c1", c.c1);
  AddMember(object, "r1", c.r1);
  AddMember(object, "r2", c.result.request.mode == ModeMonostable ? Json() : Json(c.r2));
  AddMember(object, "met", c.met);
  AddMember(object, "simulations", c.runs);
  AddFigures(object, c.result.simulated);
  Json standard = Json::array();
  for (const sim::StandardPair& pair : c.standard) {
    Json entry = Json::object();
    AddMember(entry, "series", std::string(SeriesName(pair.series)));
    AddMember(entry, "r1", pair.r1);
    AddMember(entry, "r2", NumberOrNull(pair.r2));
    standard.push_back(std::move(entry));
  }
  AddMember(object, "standard", std::move(standard));
  return object;
}

Json SimulationJson(const sim::SimResult& r, const std::optional<sim::Compensation>& c) {
  Json object = Json::object();
  AddMember(object, "model", std::string(sim::ModelName(r.request.model)));
  AddMember(object, "part",
            r.request.model == sim::TimerModel::Ideal
                ? Json()
                : Json(std::string(sim::PartNumber(r.request.model))));
  AddMember(object, "family", std::string(sim::FamilyName(r.request.model)));
  AddMember(
      object, "capacitor",
      r.request.capacitor ? Json(std::string(sim::CapacitorName(*r.request.capacitor))) : Json());
  AddMember(object, "capacitor_rated_voltage",
            r.request.capacitor ? Json(sim::RatedVoltage(r.request.vcc)) : Json());
  AddMember(object, "vcc", r.request.vcc);
  AddFigures(object, r.simulated);
  AddMember(object, "ideal", FiguresJson(r.ideal));
  AddMember(object, "error_percent", FiguresJson(r.error_percent));
  AddMember(object, "first_high_time", NumberOrNull(r.first_high_time));
  AddMember(object, "time_points", r.time_points);
  AddMember(object, "no_oscillation", r.no_oscillation);
  AddMember(object, "compensated", c && (c->met || c->closest) ? CompensationJson(*c) : Json());
  AddMember(object, "compensation_note", c && !c->met ? Json(c->impossible) : Json());
  Json warnings = Json::array();
  if (r.no_oscillation) warnings.push_back(r.message);
  for (const std::string& warning : r.warnings) warnings.push_back(warning);
  AddMember(object, "warnings", std::move(warnings));
  return object;
}

// The film alternative as the session found it, beside the electrolytic's simulation.
Json FilmJson(const window::SimulationSession& session) {
  const sim::Compensation& film = *session.FilmCompensated();
  Json object = Json::object();
  AddMember(object, "model", std::string(sim::ModelName(session.FilmRequest()->model)));
  AddMember(object, "c1", session.FilmRequest()->c1);
  AddMember(object, "r1", film.r1);
  AddMember(object, "met", film.met);
  AddMember(object, "pulse_length", NumberOrNull(film.result.simulated.pulse_length));
  AddMember(object, "electrolytic_pulse_length",
            NumberOrNull(session.Shown()->simulated.pulse_length));
  AddMember(object, "recommendation", session.FilmText());
  return object;
}

sim::SimRequest RequestOf(const DesignState& state, const DesignRun& run,
                          const SimulateOptions& options) {
  sim::SimRequest request = sim::RequestFromDesign(state, options.args.model, options.args.vcc);
  request.capacitor = options.args.capacitor_given
                          ? options.args.capacitor
                          : sim::DefaultCapacitor(request.model, request.c1);
  // The reference of errors in compensation is what the inputs asked for, before any typed
  // component value changed the design.
  request.frequency = run.target.frequency;
  request.duty_cycle = run.target.duty_cycle;
  request.pulse_length = run.target.pulse_length;
  return request;
}

int WriteNetlist(const std::string& path, const sim::SimRequest& request, std::ostream& err) {
  return WriteOutputFile(path, sim::BuildNetlist(request), err);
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
  sim::SimRequest supply;
  supply.model = options.args.model;
  supply.vcc = options.args.vcc;
  if (const std::string error = sim::CheckSpreadConditions(supply, options.args.parts.Settings());
      !error.empty()) {
    err << error << '\n';
    return 2;
  }
  const DesignResult design = CalculateDesign(options.design);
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
  // The Simulation view's session, driven as the window drives it: the same runs, the same
  // circuit as built.
  window::SimulationSession session;
  session.Choose(window::SimField::Model, std::string(sim::ModelName(request.model)));
  session.Choose(window::SimField::Supply, CNumber(request.vcc, 17));
  session.Choose(window::SimField::Capacitor,
                 request.capacitor ? std::string(sim::CapacitorName(*request.capacitor)) : "ideal");
  DriveSession(session, session.SetDesign(request), options.run, err);
  if (!session.Shown() || !session.Shown()->ok()) {
    err << (session.Shown() ? session.Shown()->message : session.View().status) << '\n';
    return 3;
  }
  const sim::SimResult result = *session.Shown();
  std::optional<sim::Compensation> compensation;
  if (options.args.compensate) {
    DriveSession(session, session.Compensate(), options.run, err);
    compensation = session.Compensated();
    if (!compensation || !compensation->ok()) {
      err << (compensation ? compensation->message : session.View().compensation_text) << '\n';
      return 3;
    }
  }
  const PartsOutcome parts = RunParts(options.args.parts, session, options.run, err);
  if (parts.status != 0) return parts.status;
  if (const int status = WriteSimulateHandOff(
          options.design,
          BomOutput{options.args.parts.bom, options.args.parts.bom_format,
                    options.args.parts.r_tolerance_percent, options.args.parts.c_tolerance_percent},
          design, parts.built, err);
      status != 0) {
    return status;
  }
  // An electrolytic one-shot: the film alternative as the view offers it.
  const bool film = session.View().film.enabled;
  if (film) {
    DriveSession(session, session.FilmAlternative(), options.run, err);
    if (!session.FilmCompensated() || !session.FilmCompensated()->ok()) {
      err << session.FilmText() << '\n';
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
  const DesignReport& report = design.report;
  for (const std::string& warning : report.warnings) err << warning << '\n';
  for (const std::string& warning : result.warnings) err << warning << '\n';
  if (options.design.json) {
    Json doc = ReportJson(state, report);
    Json simulation = SimulationJson(result, compensation);
    AddPartsJson(simulation, parts);
    AddMember(simulation, "film_alternative", film ? FilmJson(session) : Json());
    AddMember(doc, "simulation", std::move(simulation));
    out << JsonText(doc);
    return 0;
  }
  out << report.caption << "\n  C1 = " << report.c1_text << "   R1 = " << report.r1_text;
  if (report.r2_text) out << "   R2 = " << *report.r2_text;
  out << "\n" << SimulationText(result);
  if (compensation) out << CompensationReport(*compensation);
  out << PartsText(parts);
  if (film) out << session.FilmText() << "\n";
  return 0;
}

}  // namespace t555::cli
