// The Simulation view's behaviour without a view: a session driven by the events a shell forwards,
// its runs answered by a stand-in simulator whose circuit runs 10 % slower than the formulas.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/CNumber.h"
#include "core/StandardValues.h"
#include "core/Timing.h"
#include "report/Bom.h"
#include "report/HandOffOf.h"
#include "report/HandOffText.h"
#include "report/KiCadSchematic.h"
#include "sim/FilmAlternative.h"
#include "sim/PartsList.h"
#include "window/SimulationSession.h"

namespace t555::window {
namespace {

// The stand-in's circuit: every time 10 % longer than the formulas say.
constexpr double kSlow = 1.1;

sim::SimRequest Design(int mode = ModeAstableBelow50) {
  sim::SimRequest request;
  request.mode = mode;
  request.r1 = 3607.0;
  request.r2 = 10820.0;
  request.c1 = 100e-9;
  const sim::TimingFigures ideal = sim::IdealFigures(request);
  request.frequency = ideal.frequency.value_or(0.0);
  request.duty_cycle = ideal.duty_cycle.value_or(0.0);
  request.pulse_length = ideal.pulse_length.value_or(0.0);
  return request;
}

// The file a save writes, as a shell has the writers write the session's job.
std::optional<std::string> TextOf(const std::optional<report::HandOffJob>& job) {
  if (!job) return std::nullopt;
  return report::HandOffText(*job);
}

// The runs the session asked for, answered in order as a shell would, and what each started from.
class FakeSimulator {
 public:
  SimEffects Drive(SimulationSession& session, SimEffects effects) {
    while (effects.start) {
      const SimRun run = *effects.start;
      runs.push_back(run);
      effects = Finish(session, run);
    }
    return effects;
  }

  SimEffects Finish(SimulationSession& session, const SimRun& run) {
    switch (run.kind) {
      case SimRun::Kind::Simulation:
        return session.SimulationFinished(Simulated(run.request));
      case SimRun::Kind::Compensation: {
        sim::Compensation c;
        c.status = compensation_status;
        c.message = c.ok() ? "" : "The simulator could not be started.";
        c.met = compensation_met;
        c.closest = !compensation_met;
        c.r1 = run.request.r1 / kSlow;
        c.r2 = run.request.r2 / kSlow;
        c.c1 = run.request.c1;
        c.result = Simulated(run.request);
        return session.CompensationFinished(c);
      }
      case SimRun::Kind::StandardParts: {
        sim::StandardParts p;
        p.status = sim::RunStatus::Ok;
        p.found = true;
        p.series = run.series;
        p.r1 = NearestStandard(run.series, run.request.r1);
        if (run.request.mode != ModeMonostable) p.r2 = NearestStandard(run.series, run.request.r2);
        p.c1 = run.request.c1;
        return session.StandardPartsFinished(p);
      }
      case SimRun::Kind::Spread: {
        session.SpreadProgress(run.settings.samples / 2, run.settings.samples);
        sim::SpreadResult s;
        s.status = sim::RunStatus::Ok;
        s.summary.samples = run.settings.samples;
        s.summary.settings = run.settings;
        return session.SpreadFinished(s);
      }
    }
    return {};
  }

  static sim::SimResult Simulated(const sim::SimRequest& request) {
    sim::SimResult result;
    result.status = sim::RunStatus::Ok;
    result.request = request;
    result.ideal = sim::IdealFigures(request);
    result.simulated = result.ideal;
    if (result.ideal.frequency) result.simulated.frequency = *result.ideal.frequency / kSlow;
    result.time_points = 100;
    return result;
  }

  std::vector<SimRun> runs;
  sim::RunStatus compensation_status = sim::RunStatus::Ok;
  bool compensation_met = true;  // else the closest values
};

class SimulationSessionTest : public ::testing::Test {
 protected:
  // Opens the view on `design` and answers its first simulation.
  void Open(const sim::SimRequest& design = Design()) {
    fake.Drive(session, session.SetDesign(design, 0));
    ASSERT_TRUE(session.Shown().has_value());
  }
  SimEffects Press(SimEffects effects) { return fake.Drive(session, effects); }

  SimulationSession session;
  FakeSimulator fake;
};

TEST_F(SimulationSessionTest, TheViewOffersTheChoicesWithTheCommandLinesDefaults) {
  const SimulationView view = session.View();
  const sim::ModelChoices models = sim::TimerChoices();
  EXPECT_EQ(view.model.names, models.names);
  EXPECT_EQ(view.model.chosen, models.chosen);
  EXPECT_EQ(view.supply.text, "9");
  EXPECT_EQ(view.series.chosen, "E24");
  EXPECT_EQ(view.series.names, (std::vector<std::string>{"E12", "E24", "E96"}));
  const sim::SpreadSettings cli;
  EXPECT_EQ(view.r_tolerance.text, "5");
  EXPECT_EQ(view.c_tolerance.text, "10");
  EXPECT_EQ(view.r_tolerance.step, view.c_tolerance.step);
  EXPECT_EQ(view.samples.text, std::to_string(cli.samples));
  EXPECT_EQ(view.samples.min, 10.0);
  EXPECT_EQ(view.samples.max, 5000.0);
  EXPECT_EQ(view.distribution.chosen, "uniform");
  EXPECT_EQ(view.seed.text, std::to_string(cli.seed));
  EXPECT_EQ(view.accept.text, "5");
  // Without a design nothing can run.
  EXPECT_EQ(view.status, sim::kNoDesignText);
  EXPECT_EQ(view.footprints.names, (std::vector<std::string>{"Through-hole", "Surface mount"}));
  EXPECT_EQ(view.footprints.chosen, "Through-hole");
  EXPECT_EQ(view.bom_format.names,
            (std::vector<std::string>{"Parts list", "KiCad BOM", "JLCPCB BOM"}));
  EXPECT_EQ(view.bom_format.chosen, "Parts list");
  EXPECT_FALSE(session.SchematicJob().has_value());
  for (const SimButton& button :
       {view.compensate, view.standard, view.spread, view.save_parts, view.save_schematic}) {
    EXPECT_FALSE(button.enabled);
  }
  EXPECT_FALSE(session.Compensate().start);
  EXPECT_FALSE(session.Spread().start);
}

TEST_F(SimulationSessionTest, ADesignIsSimulatedWithTheChosenTimerAndSupplyOneRunAtATime) {
  const SimEffects opened = session.SetDesign(Design(), 0);
  ASSERT_TRUE(opened.start);
  EXPECT_EQ(opened.start->kind, SimRun::Kind::Simulation);
  EXPECT_EQ(opened.start->request.model, sim::TimerModel::Bipolar);
  EXPECT_EQ(opened.start->request.vcc, 9.0);
  SimulationView view = session.View();
  EXPECT_EQ(view.task, "simulation");
  EXPECT_EQ(view.status, sim::kSimulatingText);
  EXPECT_FALSE(view.compensate.enabled) << "one run at a time";
  EXPECT_FALSE(session.StandardParts().start);

  // A new choice replaces the run going on; the result of the replaced run is not shown.
  const SimEffects chosen = session.Choose(SimField::Model, "cmos");
  EXPECT_TRUE(chosen.cancel);
  ASSERT_TRUE(chosen.start);
  EXPECT_EQ(chosen.start->request.model, sim::TimerModel::Cmos);
  fake.Finish(session, *chosen.start);
  view = session.View();
  EXPECT_EQ(view.task, "");
  ASSERT_EQ(view.rows.size(), 5u);
  EXPECT_EQ(view.rows[0].name, "Frequency");
  EXPECT_EQ(view.status, sim::StatusText(*session.Shown()));
  EXPECT_TRUE(view.compensate.enabled);
  EXPECT_TRUE(view.standard.enabled);
  EXPECT_TRUE(view.spread.enabled);

  // A name the library does not offer changes nothing; a supply out of range is refused.
  EXPECT_FALSE(session.Choose(SimField::Model, "tube").start);
  const SimEffects refused = session.Choose(SimField::Supply, "30");
  EXPECT_FALSE(refused.start);
  view = session.View();
  EXPECT_EQ(view.status, sim::CheckRequest(*session.Request()));
  EXPECT_TRUE(view.rows.empty());
  EXPECT_FALSE(view.compensate.enabled);
  EXPECT_FALSE(view.save_parts.enabled);
}

TEST_F(SimulationSessionTest, StandardPartsCompensateFirstThenSearchFromTheCompensatedValues) {
  Open();
  Press(session.StandardParts());
  ASSERT_EQ(fake.runs.size(), 3u);
  EXPECT_EQ(fake.runs[1].kind, SimRun::Kind::Compensation);
  ASSERT_TRUE(fake.runs[1].first.has_value()) << "the shown simulation is not run again";
  EXPECT_EQ(fake.runs[2].kind, SimRun::Kind::StandardParts);
  EXPECT_EQ(fake.runs[2].series, Series::E24);
  ASSERT_TRUE(session.Compensated().has_value());
  EXPECT_DOUBLE_EQ(fake.runs[2].request.r1, session.Compensated()->r1);
  EXPECT_DOUBLE_EQ(fake.runs[2].request.r2, session.Compensated()->r2);
  // The reference stays the request.
  EXPECT_EQ(fake.runs[2].request.frequency, Design().frequency);
  EXPECT_EQ(session.View().compensation_text, sim::CompensationText(*session.Compensated()));

  // A compensation done is reused: another series searches at once.
  session.Choose(SimField::Series, "E96");
  EXPECT_FALSE(session.View().apply_standard.enabled) << "a new series forgets the pair";
  Press(session.StandardParts());
  ASSERT_EQ(fake.runs.size(), 4u);
  EXPECT_EQ(fake.runs[3].kind, SimRun::Kind::StandardParts);
  EXPECT_EQ(fake.runs[3].series, Series::E96);
  EXPECT_DOUBLE_EQ(fake.runs[3].request.r1, session.Compensated()->r1);
}

TEST_F(SimulationSessionTest, AnUnmetCompensationStartsTheSearchFromItsClosestValuesAFailedOneNot) {
  fake.compensation_met = false;
  Open();
  Press(session.StandardParts());
  ASSERT_EQ(fake.runs.size(), 3u);
  EXPECT_EQ(fake.runs[2].kind, SimRun::Kind::StandardParts);
  EXPECT_DOUBLE_EQ(fake.runs[2].request.r1, session.Compensated()->r1);
  EXPECT_FALSE(session.View().apply.enabled) << "values that miss the request are not applied";

  SimulationSession failing;
  fake.compensation_status = sim::RunStatus::Failed;
  fake.Drive(failing, failing.SetDesign(Design(), 0));
  fake.Drive(failing, failing.StandardParts());
  EXPECT_EQ(fake.runs.back().kind, SimRun::Kind::Compensation) << "no search after it";
  EXPECT_EQ(failing.View().parts_text, "The simulator could not be started.");
  EXPECT_EQ(failing.View().task, "");
  EXPECT_TRUE(failing.View().standard.enabled);
}

TEST_F(SimulationSessionTest, SpreadAndPartsListTakeTheCircuitAsBuiltAndTheViewNamesIt) {
  Open();
  // Before a standard pair: the design's values.
  EXPECT_EQ(session.View().built_text, "Spread of R1 = 3.607 K, R2 = 10.82 K, C1 = 100 nF");
  Press(session.Spread());
  ASSERT_EQ(fake.runs.back().kind, SimRun::Kind::Spread);
  EXPECT_EQ(fake.runs.back().request.r1, 3607.0);
  EXPECT_EQ(fake.runs.back().settings.samples, 200u);
  EXPECT_TRUE(session.View().histogram);
  session.ShowWaveform();
  EXPECT_FALSE(session.View().histogram);

  // After a compensation, Apply hands over its values (the design applies them, and the view
  // gets the new design).
  Press(session.Compensate());
  const SimEffects applied = session.Apply();
  ASSERT_TRUE(applied.apply);
  EXPECT_DOUBLE_EQ(applied.r1, 3607.0 / kSlow);
  EXPECT_EQ(fake.runs.back().kind, SimRun::Kind::Compensation);
  EXPECT_EQ(session.View().built_text, "Spread of R1 = 3.607 K, R2 = 10.82 K, C1 = 100 nF")
      << "compensated values not applied are not built";

  // With a standard pair found: the pair, for the spread, the parts list and Apply.
  Press(session.StandardParts());
  ASSERT_TRUE(session.Standard() && session.Standard()->found);
  const double r1 = session.Standard()->r1;
  const double r2 = *session.Standard()->r2;
  EXPECT_EQ(session.View().built_text, "Spread of R1 = " + sim::ResistanceText(r1) +
                                           ", R2 = " + sim::ResistanceText(r2) + ", C1 = 100 nF");
  session.Choose(SimField::Samples, "50");
  session.Choose(SimField::Seed, "7");
  session.Choose(SimField::Distribution, "normal");
  session.Choose(SimField::Accept, "2.5");
  Press(session.Spread());
  const SimRun& spread = fake.runs.back();
  ASSERT_EQ(spread.kind, SimRun::Kind::Spread);
  EXPECT_EQ(spread.request.r1, r1);
  EXPECT_EQ(spread.request.r2, r2);
  EXPECT_EQ(spread.settings.samples, 50u);
  EXPECT_EQ(spread.settings.seed, 7u);
  EXPECT_EQ(spread.settings.distribution, sim::Distribution::Normal);
  EXPECT_EQ(spread.settings.accept_percent, 2.5);
  const std::optional<std::string> csv = TextOf(session.PartsListJob());
  ASSERT_TRUE(csv.has_value());
  EXPECT_NE(csv->find("R1," + sim::ResistanceText(r1) + ",5 %,"), std::string::npos) << *csv;
  const SimEffects standard = session.ApplyStandard();
  ASSERT_TRUE(standard.apply);
  EXPECT_EQ(standard.r1, r1);
  EXPECT_EQ(standard.r2, r2);

  // A new design (the pair applied) forgets the pair; the circuit as built is the design again.
  sim::SimRequest built = Design();
  built.r1 = r1;
  built.r2 = r2;
  Open(built);
  EXPECT_FALSE(session.Standard().has_value());
  EXPECT_EQ(session.Built().r1, r1);
}

TEST_F(SimulationSessionTest, TheKiCadSchematicAndTheBomsAreTheWritersOfTheCircuitAsBuilt) {
  setenv("SOURCE_DATE_EPOCH", "1798761600", 1);  // the title block's date
  Open();
  fake.Drive(session, session.Choose(SimField::Supply, "5"));
  Press(session.StandardParts());
  ASSERT_TRUE(session.Standard() && session.Standard()->found);
  const sim::SimRequest built = session.Built();
  ASSERT_EQ(built.r1, session.Standard()->r1);
  const std::string request = "Frequency = " + CNumber(built.frequency) +
                              " Hz, Duty Cycle = " + CNumber(built.duty_cycle * 100.0) +
                              " %; simulated with the " + std::string(sim::ModelName(built.model)) +
                              " timer model at 5 V";
  struct Case {
    const char* choice;
    report::FootprintStyle style;
    const char* tooltip_words;
  };
  const Case cases[] = {{"Surface mount", report::FootprintStyle::SurfaceMount, "surface-mount"},
                        {"sideways", report::FootprintStyle::SurfaceMount, "surface-mount"},
                        {"Through-hole", report::FootprintStyle::ThroughHole, "through-hole"}};
  for (const Case& c : cases) {
    session.Choose(SimField::Footprints, c.choice);
    const SimulationView view = session.View();
    EXPECT_TRUE(view.save_schematic.enabled);
    EXPECT_NE(view.save_schematic.tooltip.find(c.tooltip_words), std::string::npos)
        << view.save_schematic.tooltip;
    EXPECT_EQ(view.schematic_name, "timer555-mode3.kicad_sch");
    const std::optional<std::string> text = TextOf(session.SchematicJob());
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text,
              report::KiCadSchematic(report::HandOffOf(built, 0, 5.0, 10.0, c.style, request)))
        << c.choice;
    EXPECT_NE(text->find("(property \"Value\" \"" + report::KiCadResistance(built.r1) + "\""),
              std::string::npos)
        << c.choice;
  }

  // "Save parts list" writes the format chosen, of the same circuit and footprints.
  struct Format {
    const char* choice;
    report::BomFormat format;
    const char* header;
    const char* file;
    const char* saved;
  };
  const Format formats[] = {
      {"KiCad BOM", report::BomFormat::KiCad, "Reference,Value,Footprint,Qty,Description",
       "bom-kicad.csv", "KiCad BOM saved to b.csv."},
      {"JLCPCB BOM", report::BomFormat::Jlcpcb, "Comment,Designator,Footprint", "bom-jlcpcb.csv",
       "JLCPCB BOM saved to b.csv."},
      {"Parts list", report::BomFormat::Parts, "Designator,Value,Tolerance,", "parts.csv",
       "Parts list saved to b.csv."},
      {"Gerber", report::BomFormat::Parts, "Designator,Value,Tolerance,", "parts.csv",
       "Parts list saved to b.csv."},
  };
  for (const Format& f : formats) {
    session.Choose(SimField::BomFormat, f.choice);
    const SimulationView view = session.View();
    EXPECT_EQ(view.bom_format.chosen,
              f.format == report::BomFormat::Parts ? "Parts list" : f.choice);
    EXPECT_EQ(view.parts_name, f.file);
    const std::optional<std::string> csv = TextOf(session.PartsListJob());
    ASSERT_TRUE(csv.has_value());
    EXPECT_EQ(csv->rfind(f.header, 0), 0u) << *csv;
    EXPECT_EQ(*csv, report::BomCsv(
                        f.format, report::HandOffOf(built, 0, 5.0, 10.0,
                                                    report::FootprintStyle::ThroughHole, request)));
    session.PartsListSaved("b.csv");
    EXPECT_EQ(session.View().parts_text, f.saved);
  }
  session.HandOffUnavailable("handoff.wasm did not load");
  EXPECT_EQ(session.View().parts_text,
            "The KiCad and BOM writer could not be loaded: handoff.wasm did not load.");
  session.SchematicSaved("/tmp/a.kicad_sch");
  EXPECT_EQ(session.View().parts_text, "KiCad schematic saved to /tmp/a.kicad_sch.");
  session.SchematicNotSaved("/full/a.kicad_sch", "No space left on device");
  EXPECT_EQ(session.View().parts_text,
            "The KiCad schematic could not be written to /full/a.kicad_sch: No space left on "
            "device.");
}

TEST_F(SimulationSessionTest, TheSpreadAndThePartsListRefuseWhatTheSpreadCannotTake) {
  struct Case {
    SimField field;
    const char* text;
    const char* refusal;
    bool parts_list_refused;
  };
  const Case cases[] = {
      {SimField::RTolerance, "-5", "Tolerances must lie from 0 to below 100 %.", true},
      {SimField::CTolerance, "150", "Tolerances must lie from 0 to below 100 %.", true},
      {SimField::RTolerance, "", "Tolerances must lie from 0 to below 100 %.", true},
      {SimField::CTolerance, "5x", "Tolerances must lie from 0 to below 100 %.", true},
      {SimField::Samples, "5", "The spread takes 10 to 5000 samples.", false},
      {SimField::Samples, "20.5", "The spread takes 10 to 5000 samples.", false},
      {SimField::Accept, "0", "The acceptance band must lie above 0 and below 100 %.", false},
      {SimField::Seed, "-1", "The seed must be a whole number from 0 to 18446744073709551615.",
       false},
      {SimField::SupplyRange, "50", "The supply range must lie from 0 to below 50 %.", false},
      {SimField::ColdestCelsius, "-80",
       "The temperature range must run upwards within -55 to 125 degrees Celsius.", false},
      {SimField::HottestCelsius, "x",
       "The temperature range must run upwards within -55 to 125 degrees Celsius.", false},
  };
  for (const Case& c : cases) {
    SimulationSession fresh;
    fake.Drive(fresh, fresh.SetDesign(Design(), 0));
    fresh.Choose(c.field, c.text);
    EXPECT_FALSE(fresh.Spread().start) << c.text;
    EXPECT_EQ(fresh.View().parts_text, c.refusal) << c.text;
    EXPECT_EQ(fresh.PartsListJob().has_value(), !c.parts_list_refused) << c.text;
    EXPECT_EQ(fresh.SchematicJob().has_value(), !c.parts_list_refused) << c.text;
  }
}

TEST_F(SimulationSessionTest, ACancelledSpreadDropsItsResultAndClosingEndsTheRun) {
  Open();
  const SimEffects started = session.Spread();
  ASSERT_TRUE(started.start);
  session.SpreadProgress(40, 200);
  SimulationView view = session.View();
  EXPECT_EQ(view.task, "spread");
  EXPECT_EQ(view.done, 40u);
  EXPECT_TRUE(view.progress_visible);
  EXPECT_TRUE(view.cancel_spread.enabled);
  EXPECT_FALSE(view.spread.enabled);
  EXPECT_TRUE(session.CancelSpread().cancel);
  fake.Finish(session, *started.start);  // arrives all the same: dropped
  view = session.View();
  EXPECT_EQ(view.parts_text, sim::kSpreadCancelledText);
  EXPECT_FALSE(session.SpreadOutcome().has_value());
  EXPECT_FALSE(view.histogram);
  EXPECT_TRUE(view.spread.enabled);

  // Closing ends the run going on and forgets the design.
  ASSERT_TRUE(session.Compensate().start);
  EXPECT_TRUE(session.Close().cancel);
  EXPECT_EQ(session.View().status, sim::kNoDesignText);
  EXPECT_FALSE(session.Running().has_value());
}

TEST_F(SimulationSessionTest, TheOneShotSpeaksOfR1Alone) {
  Open(Design(ModeMonostable));
  const SimulationView view = session.View();
  EXPECT_EQ(view.built_text, "Spread of R1 = 3.607 K, C1 = 100 nF");
  ASSERT_EQ(view.rows.size(), 1u);
  EXPECT_EQ(view.rows[0].name, "Pulse length");
  EXPECT_EQ(view.compensate.tooltip.find("R2"), std::string::npos);
  Press(session.StandardParts());
  ASSERT_TRUE(session.Standard().has_value());
  EXPECT_FALSE(session.Standard()->r2.has_value());
  EXPECT_EQ(session.ApplyStandard().r2, 0.0);
}

TEST_F(SimulationSessionTest, AnElectrolyticOneShotIsOfferedTheFilmCapacitorInOneSentence) {
  Open();
  EXPECT_FALSE(session.View().film.enabled) << "an astable on film is offered nothing";
  EXPECT_FALSE(session.FilmAlternative().start);
  // 100 s on 1000 uF: an electrolytic, whose rated leakage outruns what R1 drives at the threshold.
  sim::SimRequest slow = Design(ModeMonostable);
  slow.c1 = 1e-3;
  slow.r1 = 91e3;
  slow.pulse_length = 100.0;
  Open(slow);
  ASSERT_EQ(session.Request()->capacitor, sim::CapacitorKind::Electrolytic);
  ASSERT_TRUE(session.View().film.enabled);
  const SimEffects film = session.FilmAlternative();
  ASSERT_TRUE(film.start);
  EXPECT_TRUE(film.start->film);
  EXPECT_EQ(film.start->kind, SimRun::Kind::Compensation);
  EXPECT_EQ(film.start->request.c1, sim::kLargestFilm);
  EXPECT_EQ(film.start->request.capacitor, sim::CapacitorKind::Film);
  Press(film);
  EXPECT_EQ(session.View().parts_text.rfind("Recommended: a 10 uF film capacitor with R1 = ", 0),
            0U)
      << session.View().parts_text;
  EXPECT_NE(session.View().parts_text.find("would never end it at its rated leakage."),
            std::string::npos);
  EXPECT_FALSE(session.Compensated()) << "the design's own compensation is not the film's";
}

TEST_F(SimulationSessionTest, TheCapacitorAndTheCornersReachTheRunsTheyShape) {
  Open();
  // C1 starts as its value is bought: 100 nF on the bipolar part is a film capacitor.
  EXPECT_EQ(session.View().capacitor.chosen, "by value");
  EXPECT_EQ(session.View().capacitor.names.size(), 8U);
  ASSERT_TRUE(session.Request());
  EXPECT_EQ(session.Request()->capacitor, sim::CapacitorKind::Film);
  Press(session.Choose(SimField::Model, "ideal"));
  EXPECT_FALSE(session.Request()->capacitor) << "the ideal part takes the formulas' capacitor";
  Press(session.Choose(SimField::Capacitor, "ideal"));
  Press(session.Choose(SimField::Model, "bipolar"));
  EXPECT_FALSE(session.Request()->capacitor);
  // A capacitor of another kind is another circuit: simulated again.
  const SimEffects chosen = session.Choose(SimField::Capacitor, "electrolytic");
  ASSERT_TRUE(chosen.start);
  EXPECT_EQ(chosen.start->request.capacitor, sim::CapacitorKind::Electrolytic);
  Press(chosen);
  EXPECT_FALSE(session.Choose(SimField::Capacitor, "paper").start) << "not a kind";
  EXPECT_EQ(session.View().capacitor.chosen, "electrolytic");

  // The same two temperatures draw none; a range and a supply share reach the spread.
  SimEffects spread = session.Spread();
  ASSERT_TRUE(spread.start);
  EXPECT_FALSE(spread.start->settings.temperature);
  EXPECT_EQ(spread.start->settings.supply_range_percent, 0.0);
  Press(spread);
  session.Choose(SimField::SupplyRange, "10");
  session.Choose(SimField::ColdestCelsius, "0");
  session.Choose(SimField::HottestCelsius, "70");
  spread = session.Spread();
  ASSERT_TRUE(spread.start);
  ASSERT_TRUE(spread.start->settings.temperature);
  EXPECT_EQ(spread.start->settings.temperature->min_celsius, 0.0);
  EXPECT_EQ(spread.start->settings.temperature->max_celsius, 70.0);
  EXPECT_EQ(spread.start->settings.supply_range_percent, 10.0);
  EXPECT_EQ(spread.start->request.capacitor, sim::CapacitorKind::Electrolytic);
  Press(spread);

  // A supply range that leaves the part's supply range is refused before anything runs.
  Press(session.Choose(SimField::Supply, "5"));
  session.Choose(SimField::SupplyRange, "20");
  EXPECT_FALSE(session.Spread().start);
  EXPECT_EQ(session.View().parts_text,
            "The supply range 4 to 6 V leaves the bipolar timer's 4.5 to 18 V.");
}

}  // namespace
}  // namespace t555::window
