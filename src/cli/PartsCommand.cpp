#include "cli/PartsCommand.h"

#include <unistd.h>

#include <ostream>

#include "cli/OutputFile.h"
#include "cli/PictureFile.h"
#include "core/CNumber.h"
#include "core/Timing.h"
#include "report/NumberText.h"
#include "sim/Histogram.h"
#include "sim/PartsList.h"
#include "sim/native/Drive.h"

namespace t555::cli {
namespace {

// A number as a choice's text, exactly.
std::string ChoiceText(double value) {
  return CNumber(value, 17);
}

// "Spread: 120 of 200 samples" on one line that keeps being rewritten, on a terminal only.
std::function<void(std::size_t, std::size_t)> ProgressLine(std::ostream& err) {
  if (isatty(STDERR_FILENO) == 0) return {};
  return [&err](std::size_t done, std::size_t total) {
    err << "\rSpread: " << done << " of " << total << " samples" << (done == total ? "\n" : "")
        << std::flush;
  };
}

std::string Percent(double value, int digits = 4) {
  return ShortNumber(value, digits) + " %";
}

std::string PercentilesText(const char* label, const sim::Percentiles& p,
                            std::string (*text)(double)) {
  return "  " + std::string(label) + ": 5 % " + text(p.p5) + ", 50 % " + text(p.p50) + ", 95 % " +
         text(p.p95) + " (min " + text(p.min) + ", max " + text(p.max) + ")\n";
}

std::string HertzText(double hz) {
  return sim::SpreadValueText(hz, true);
}
std::string SecondsText(double s) {
  return sim::SpreadValueText(s, false);
}
std::string DutyText(double d) {
  return Percent(100.0 * d);
}

std::string StandardText(const sim::StandardParts& p) {
  if (!p.found) return "Standard parts: " + p.message + "\n";
  std::string text = "Standard parts (" + std::string(SeriesName(p.series)) +
                     "): R1 = " + sim::ResistanceText(p.r1);
  if (p.r2) text += ", R2 = " + sim::ResistanceText(*p.r2);
  text += ", C1 = " + sim::CapacitanceText(p.c1) + " (" + std::to_string(p.simulations) +
          " simulations)\n  simulated ";
  const auto error = [](const std::optional<double>& e) {
    return e ? (*e >= 0 ? "+" : "") + Percent(*e, 3) : std::string("-");
  };
  if (p.simulated.pulse_length) {
    text += "pulse length " + SecondsText(*p.simulated.pulse_length) + " (" +
            error(p.error_percent.pulse_length) + ")";
  } else {
    text += "frequency " + HertzText(*p.simulated.frequency) + " (" +
            error(p.error_percent.frequency) + "), duty cycle " +
            DutyText(*p.simulated.duty_cycle) + " (" + error(p.error_percent.duty_cycle) + ")";
  }
  return text + "\n";
}

std::string CornerText(const sim::RunFigures& f) {
  if (f.pulse_length) return "pulse length " + SecondsText(*f.pulse_length);
  if (f.frequency && f.duty_cycle) {
    return "frequency " + HertzText(*f.frequency) + ", duty cycle " + DutyText(*f.duty_cycle);
  }
  return "no output edges";
}

std::string SpreadText(const sim::SpreadResult& r, const sim::SimRequest& built) {
  const sim::SpreadSummary& s = r.summary;
  std::string text = "Spread of " + std::to_string(s.samples) + " samples (R " +
                     Percent(s.settings.r_tolerance_percent, 3) + ", C " +
                     Percent(s.settings.c_tolerance_percent, 3) + ", " +
                     (s.model == sim::TimerModel::Ideal
                          ? std::string()
                          : "the " + std::string(sim::PartNumber(s.model)) + "'s own spread, ") +
                     (s.settings.supply_range_percent > 0.0
                          ? "supply +/- " + Percent(s.settings.supply_range_percent, 3) + ", "
                          : std::string()) +
                     (s.settings.temperature
                          ? ShortNumber(s.settings.temperature->min_celsius) + " to " +
                                ShortNumber(s.settings.temperature->max_celsius) + " degrees C, "
                          : std::string()) +
                     std::string(sim::DistributionName(s.settings.distribution)) + ", seed " +
                     std::to_string(s.settings.seed) + ")\n";
  if (s.frequency) text += PercentilesText("frequency", *s.frequency, HertzText);
  if (s.duty_cycle) text += PercentilesText("duty cycle", *s.duty_cycle, DutyText);
  if (s.pulse_length) text += PercentilesText("pulse length", *s.pulse_length, SecondsText);
  text += "  within +/-" + Percent(s.settings.accept_percent, 3) +
          " of the request: " + Percent(100.0 * s.accepted_share) + "\n";
  for (const sim::SpreadCorner& c : s.corners) {
    text += "  typical parts at " + ShortNumber(c.vcc) + " V, " + ShortNumber(c.celsius) +
            " degrees C: " + CornerText(c.figures) + "\n";
  }
  if (s.no_oscillation > 0) {
    text += "  " + std::to_string(s.no_oscillation) + " samples gave no output edges\n";
  }
  return text + "  of " + sim::TimingPartsText(built) + "\n";
}

Json FiguresJson(const sim::TimingFigures& f) {
  Json object = Json::object();
  AddMember(object, "frequency", NumberOrNull(f.frequency));
  AddMember(object, "duty_cycle", NumberOrNull(f.duty_cycle));
  AddMember(object, "pulse_length", NumberOrNull(f.pulse_length));
  return object;
}

Json StandardJson(const sim::StandardParts& p) {
  Json object = Json::object();
  AddMember(object, "series", std::string(SeriesName(p.series)));
  AddMember(object, "found", p.found);
  AddMember(object, "r1", p.found ? Json(p.r1) : Json());
  AddMember(object, "r2", p.found ? NumberOrNull(p.r2) : Json());
  AddMember(object, "c1", p.c1);
  AddMember(object, "simulated", FiguresJson(p.simulated));
  AddMember(object, "error_percent", FiguresJson(p.error_percent));
  AddMember(object, "error", p.found ? Json(p.error) : Json());
  AddMember(object, "simulations", p.simulations);
  AddMember(object, "note", p.found ? Json() : Json(p.message));
  return object;
}

Json PercentilesJson(const std::optional<sim::Percentiles>& p) {
  if (!p) return Json();
  Json object = Json::object();
  AddMember(object, "p5", p->p5);
  AddMember(object, "p50", p->p50);
  AddMember(object, "p95", p->p95);
  AddMember(object, "min", p->min);
  AddMember(object, "max", p->max);
  return object;
}

Json SpreadJson(const sim::SpreadResult& r, const sim::SimRequest& built) {
  const sim::SpreadSummary& s = r.summary;
  Json object = Json::object();
  AddMember(object, "samples", s.samples);
  Json parts = Json::object();
  AddMember(parts, "r1", built.r1);
  AddMember(parts, "r2", built.mode == ModeMonostable ? Json() : Json(built.r2));
  AddMember(parts, "c1", built.c1);
  AddMember(object, "built", std::move(parts));
  AddMember(object, "part", std::string(sim::ModelName(s.model)));
  AddMember(object, "part_spread", s.model != sim::TimerModel::Ideal);
  AddMember(object, "distribution", std::string(sim::DistributionName(s.settings.distribution)));
  AddMember(object, "seed", s.settings.seed);
  AddMember(object, "r_tolerance_percent", s.settings.r_tolerance_percent);
  AddMember(object, "c_tolerance_percent", s.settings.c_tolerance_percent);
  AddMember(object, "accept_percent", s.settings.accept_percent);
  AddMember(object, "supply_range_percent", s.settings.supply_range_percent);
  Json temperature;
  if (s.settings.temperature) {
    temperature = Json::object();
    AddMember(temperature, "min", s.settings.temperature->min_celsius);
    AddMember(temperature, "max", s.settings.temperature->max_celsius);
  }
  AddMember(object, "temperature", std::move(temperature));
  Json corners = Json::array();
  for (const sim::SpreadCorner& c : s.corners) {
    Json corner = FiguresJson(c.figures);
    AddMember(corner, "vcc", c.vcc);
    AddMember(corner, "celsius", c.celsius);
    corners.push_back(std::move(corner));
  }
  AddMember(object, "corners", std::move(corners));
  AddMember(object, "frequency", PercentilesJson(s.frequency));
  AddMember(object, "duty_cycle", PercentilesJson(s.duty_cycle));
  AddMember(object, "pulse_length", PercentilesJson(s.pulse_length));
  AddMember(object, "accepted_share", s.accepted_share);
  AddMember(object, "no_oscillation", s.no_oscillation);
  Json histogram = Json::object();
  AddMember(histogram, "quantity", s.histogram_of_frequency ? "frequency" : "pulse_length");
  AddMember(histogram, "request", s.request_value);
  AddMember(histogram, "band_low", s.band_low);
  AddMember(histogram, "band_high", s.band_high);
  Json bins = Json::array();
  for (const sim::HistogramBin& bin : s.bins) {
    Json entry = Json::object();
    AddMember(entry, "low", bin.low);
    AddMember(entry, "high", bin.high);
    AddMember(entry, "count", bin.count);
    bins.push_back(std::move(entry));
  }
  AddMember(histogram, "bins", std::move(bins));
  AddMember(object, "histogram", std::move(histogram));
  return object;
}

}  // namespace

void DriveSession(window::SimulationSession& session, window::SimEffects effects,
                  const sim::RunOptions& run, std::ostream& err) {
  using Kind = window::SimRun::Kind;
  while (effects.start) {
    const window::SimRun asked = *effects.start;
    switch (asked.kind) {
      case Kind::Simulation:
        effects = session.SimulationFinished(sim::Simulate(asked.request, run));
        break;
      case Kind::Compensation:
        effects = session.CompensationFinished(sim::Compensate(asked.request, asked.first, run));
        break;
      case Kind::StandardParts:
        effects =
            session.StandardPartsFinished(sim::FindStandardParts(asked.request, asked.series, run));
        break;
      case Kind::Spread:
        effects = session.SpreadFinished(
            sim::RunSpread(asked.request, asked.settings, run, ProgressLine(err)));
        break;
    }
  }
}

PartsOutcome RunParts(const PartsArgs& args, window::SimulationSession& session,
                      const sim::RunOptions& run, std::ostream& err) {
  using window::SimField;
  PartsOutcome outcome;
  session.Choose(SimField::RTolerance, ChoiceText(args.r_tolerance_percent));
  session.Choose(SimField::CTolerance, ChoiceText(args.c_tolerance_percent));
  if (args.series) {
    session.Choose(SimField::Series, std::string(SeriesName(*args.series)));
    DriveSession(session, session.StandardParts(), run, err);
    outcome.standard = session.Standard();
    if (!outcome.standard || !outcome.standard->ok()) {
      // No search (its compensation failed) or a search that failed: the run's sentence.
      const std::optional<sim::Compensation>& compensation = session.Compensated();
      err << (outcome.standard ? outcome.standard->message
              : compensation   ? compensation->message
                               : session.View().parts_text)
          << '\n';
      outcome.status = 3;
      return outcome;
    }
  }
  outcome.built = session.Built();
  if (args.spread) {
    const sim::SpreadSettings settings = args.Settings();
    session.Choose(SimField::Samples, std::to_string(settings.samples));
    session.Choose(SimField::Distribution,
                   std::string(sim::DistributionName(settings.distribution)));
    session.Choose(SimField::Seed, std::to_string(settings.seed));
    session.Choose(SimField::Accept, ChoiceText(settings.accept_percent));
    session.Choose(SimField::SupplyRange, ChoiceText(settings.supply_range_percent));
    const sim::TemperatureRange temperatures = settings.temperature.value_or(
        sim::TemperatureRange{sim::kReferenceCelsius, sim::kReferenceCelsius});
    session.Choose(SimField::ColdestCelsius, ChoiceText(temperatures.min_celsius));
    session.Choose(SimField::HottestCelsius, ChoiceText(temperatures.max_celsius));
    DriveSession(session, session.Spread(), run, err);
    outcome.spread = session.SpreadOutcome();
    if (!outcome.spread || !outcome.spread->ok()) {
      err << (outcome.spread ? outcome.spread->message : session.View().parts_text) << '\n';
      outcome.status = outcome.spread ? 3 : 2;
      return outcome;
    }
  }
  if (!args.plot_spread.empty() && outcome.spread) {
    const auto paint = [&](Canvas& canvas) {
      sim::PaintSpreadHistogram(canvas, Rect{0, 0, kSpreadPlotWidth, kSpreadPlotHeight},
                                outcome.spread->summary);
      return 0;
    };
    outcome.status =
        WritePicture(args.plot_spread, kSpreadPlotWidth, kSpreadPlotHeight, paint, err);
    if (outcome.status != 0) return outcome;
  }
  return outcome;
}

std::string PartsText(const PartsOutcome& outcome) {
  std::string text;
  if (outcome.standard) text += StandardText(*outcome.standard);
  if (outcome.spread) text += SpreadText(*outcome.spread, outcome.built);
  return text;
}

void AddPartsJson(Json& simulation, const PartsOutcome& outcome) {
  AddMember(simulation, "standard_parts",
            outcome.standard ? StandardJson(*outcome.standard) : Json());
  AddMember(simulation, "spread",
            outcome.spread ? SpreadJson(*outcome.spread, outcome.built) : Json());
}

}  // namespace t555::cli
