// The timing capacitor as built: its figures, the deck's leakage path and working capacitance,
// the leakage's effect on a long one-shot and the sentence that warns of it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/Timing.h"
#include "sim/Batch.h"
#include "sim/Capacitor.h"
#include "sim/Netlist.h"
#include "sim/PartsList.h"
#include "sim/SimFixture.h"
#include "sim/Simulation.h"
#include "sim/native/Drive.h"
#include "sim/native/FilmAlternative.h"

namespace t555::sim {
namespace {

TEST(CapacitorTest, RatingsLeakageAndBiasFollowTheKind) {
  EXPECT_EQ(RatedVoltage(9.0), 16.0);
  EXPECT_EQ(RatedVoltage(5.0), 6.3);
  EXPECT_EQ(RatedVoltage(12.0), 16.0);
  EXPECT_EQ(RatedVoltage(18.0), 25.0);
  EXPECT_NEAR(MaxLeakage(CapacitorKind::Electrolytic, 1000e-6, 16.0), 160e-6, 1e-12);
  EXPECT_NEAR(MaxLeakage(CapacitorKind::Electrolytic, 1e-6, 10.0), 3e-6, 1e-15);  // the floor
  EXPECT_NEAR(MaxLeakage(CapacitorKind::Tantalum, 1e-6, 10.0), 0.5e-6, 1e-15);
  EXPECT_EQ(MaxLeakage(CapacitorKind::Film, 1e-6, 10.0), 0.0);
  EXPECT_FALSE(LeakageResistance(CapacitorKind::X7r, 1e-6, 9.0, 1.0));
  EXPECT_NEAR(*LeakageResistance(CapacitorKind::Electrolytic, 1000e-6, 9.0, 1.0), 16.0 / 160e-6,
              1e-6);
  // An X7R loses a fifth of its capacitance at its rated voltage, so a 16 V capacitor working at
  // half of 9 V loses 5.6 %.
  EXPECT_NEAR(WorkingCapacitance(CapacitorKind::X7r, 1e-6, 9.0) / 1e-6, 1.0 - 0.2 * 4.5 / 16.0,
              1e-12);
  EXPECT_EQ(WorkingCapacitance(CapacitorKind::C0g, 1e-9, 9.0), 1e-9);
  EXPECT_LT(WorkingCapacitance(CapacitorKind::X7r, 1e-6, 9.0, 125.0),
            0.86 * WorkingCapacitance(CapacitorKind::X7r, 1e-6, 9.0));
  EXPECT_EQ(KindByValue(470e-12), CapacitorKind::C0g);
  EXPECT_EQ(KindByValue(10e-6), CapacitorKind::Film);
  EXPECT_EQ(KindByValue(100e-6), CapacitorKind::Electrolytic);
  for (CapacitorKind kind : kAllCapacitorKinds) {
    EXPECT_EQ(ParseCapacitor(CapacitorName(kind)), kind);
  }
  EXPECT_EQ(ParseCapacitor("X7R"), CapacitorKind::X7r);
  EXPECT_FALSE(ParseCapacitor("paper"));
}

SimRequest LongOneShot(std::optional<CapacitorKind> kind, TimerModel model = TimerModel::Ne555) {
  SimRequest r = Designed(ModeMonostable, 100.0, 0.0, model);
  r.capacitor = kind;
  return r;
}

// The one-shot's pulse with a leakage path of `leak` ohms beside C1: C1 charges through R1 || leak
// towards the divided supply (less R1's drop of the threshold current), from the discharge
// switch's saturation to the upper level.
double LeakyPulse(const SimRequest& r, double leak) {
  const TimerParameters& p = ParametersOf(r.model);
  const double top = r.vcc * leak / (r.r1 + leak) - p.threshold_current * r.r1;
  const double parallel = r.r1 * leak / (r.r1 + leak);
  return parallel * r.c1 *
         std::log((top - p.discharge_saturation) / (top - ThresholdLevel(p, r.vcc)));
}

// The 100 s one-shot on 1000 uF: as an electrolytic its typical leakage (a tenth of 0.01 C V at
// the rated 16 V, through a parallel path) lengthens the pulse as the charge towards the divided
// supply says, and the sentence says how much of the charging current it takes.
TEST(CapacitorTest, AnElectrolyticsLeakageLengthensTheLongOneShotAndIsNamed) {
  const SimRequest leaky = LongOneShot(CapacitorKind::Electrolytic);
  const std::string deck = BuildNetlist(leaky);
  EXPECT_NE(deck.find("Rleak cap 0 1000000"), std::string::npos) << deck;
  EXPECT_EQ(BuildNetlist(LongOneShot(CapacitorKind::Film)).find("Rleak"), std::string::npos);
  const SimResult result = Simulate(leaky);
  ASSERT_TRUE(result.ok() && result.simulated.pulse_length) << result.message;
  const TimerParameters& p = ParametersOf(leaky.model);
  const double leak = 1e6;
  const double top = leaky.vcc * leak / (leaky.r1 + leak) - p.threshold_current * leaky.r1;
  const double parallel = leaky.r1 * leak / (leaky.r1 + leak);
  const double expected =
      parallel * leaky.c1 *
      std::log((top - p.discharge_saturation) / (top - ThresholdLevel(p, leaky.vcc)));
  EXPECT_NEAR(*result.simulated.pulse_length / expected, 1.0, 0.01);
  EXPECT_GT(*result.error_percent.pulse_length, 5.0);
  ASSERT_FALSE(result.warnings.empty());
  EXPECT_EQ(result.warnings[0].rfind("C1's leakage as an aluminium electrolytic (typically ", 0),
            0u)
      << result.warnings[0];
  EXPECT_NE(result.warnings[0].find("18 % of the 33.3 uA that R1 drives into it there"),
            std::string::npos)
      << result.warnings[0];

  // The same design on film, and a 1 kHz astable on film, get no such sentence.
  for (const SimRequest& r : {LongOneShot(CapacitorKind::Film), [] {
                                SimRequest a =
                                    Designed(ModeAstableAbove50, 1000.0, 0.75, TimerModel::Ne555);
                                a.capacitor = CapacitorKind::Film;
                                return a;
                              }()}) {
    const SimResult film = Simulate(r);
    ASSERT_TRUE(film.ok()) << film.message;
    for (const std::string& w : film.warnings) EXPECT_EQ(w.find("leakage"), std::string::npos) << w;
  }
}

// A batch run takes its own leakage share (at the rated maximum the pulse never ends: the
// leakage at the threshold exceeds what R1 drives) and its capacitance at work; the parts list
// names the technology, the rated voltage and the leakage limit.
TEST(CapacitorTest, BatchRunsAndThePartsListTakeTheKind) {
  const SimRequest leaky = LongOneShot(CapacitorKind::Electrolytic);
  SampleBatch batch;
  batch.ids = {0, 1, 2};
  batch.parts = {{leaky.r1, 0.0, leaky.c1}, {leaky.r1, 0.0, leaky.c1}, {leaky.r1, 0.0, leaky.c1}};
  batch.parts[1].leakage_share = 0.3;
  batch.parts[2].leakage_share = 1.0;
  batch.long_run = true;
  const BatchOutcome runs = RunBatch(leaky, batch, {});
  ASSERT_TRUE(runs.ok()) << runs.message;
  ASSERT_TRUE(runs.figures[0].pulse_length && runs.figures[1].pulse_length);
  const SimResult alone = Simulate(leaky);
  EXPECT_NEAR(*runs.figures[0].pulse_length / *alone.simulated.pulse_length, 1.0, 2e-3);
  EXPECT_NEAR(*runs.figures[1].pulse_length / LeakyPulse(leaky, 16.0 / (0.3 * 160e-6)), 1.0, 0.01);
  EXPECT_FALSE(runs.figures[2].pulse_length);

  SimRequest ceramic = Designed(ModeAstableAbove50, 1000.0, 0.75, TimerModel::Ne555);
  const SimResult exact = Simulate(ceramic);
  ceramic.capacitor = CapacitorKind::X7r;
  const SimResult biased = Simulate(ceramic);
  ASSERT_TRUE(exact.ok() && biased.ok());
  EXPECT_NEAR(*exact.simulated.frequency / *biased.simulated.frequency,
              WorkingCapacitance(CapacitorKind::X7r, 1.0, ceramic.vcc), 2e-3);

  const std::vector<PartsListEntry> list = BuildPartsList(PartsListInputOf(leaky, 0, 5.0, 20.0));
  const auto c1 = std::find_if(list.begin(), list.end(),
                               [](const PartsListEntry& e) { return e.designator == "C1"; });
  ASSERT_NE(c1, list.end());
  EXPECT_EQ(c1->description,
            "timing capacitor, aluminium electrolytic, rated 16 V, leakage up to 160 uA");
}

// A one-shot on an electrolytic is offered the 10 uF film capacitor with the resistor that meets
// it: on the chosen part while its threshold current allows the resistor, else on the CMOS part;
// the sentence recommends the film one where the electrolytic's rated leakage matters.
TEST(CapacitorTest, ElectrolyticOneShotsAreOfferedAFilmCapacitor) {
  struct Case {
    double pulse;
    TimerModel film_model;
    const char* sentence_part;
  };
  const Case cases[] = {
      {100.0, TimerModel::Ne555, "would never end it at its rated leakage."},
      {300.0, TimerModel::Cmos,
       "on the CMOS timer (the NE555's threshold current does not allow that resistor)"},
      {1.0, TimerModel::Ne555, "Either will do: a 10 uF film capacitor"},
  };
  for (const Case& c : cases) {
    // C1 as the tools take it unless told otherwise: the kind its value is bought as.
    SimRequest request = Designed(ModeMonostable, c.pulse, 0.0, TimerModel::Ne555);
    request.capacitor = DefaultCapacitor(request.model, request.c1);
    const auto film = FilmAlternativeFor(request);
    ASSERT_TRUE(film) << c.pulse;
    EXPECT_EQ(film->c1, kLargestFilm);
    EXPECT_EQ(film->model, c.film_model);
    const FilmComparison comparison = CompareFilmAlternative(request, *film);
    ASSERT_TRUE(comparison.ok()) << comparison.message;
    ASSERT_TRUE(comparison.film.met) << comparison.film.impossible;
    EXPECT_NEAR(*comparison.film.result.simulated.pulse_length / c.pulse, 1.0, 0.005);
    EXPECT_LE(comparison.film.r1, MaxTimingResistance(c.film_model, request.vcc));
    EXPECT_NE(comparison.sentence.find(c.sentence_part), std::string::npos) << comparison.sentence;
  }
  // An astable, a one-shot already on film, and a pulse no part can time from 10 uF get none.
  EXPECT_FALSE(FilmAlternativeFor(Designed(ModeAstableAbove50, 1.0, 0.75, TimerModel::Ne555)));
  SimRequest on_film = Designed(ModeMonostable, 100.0, 0.0, TimerModel::Ne555);
  on_film.capacitor = CapacitorKind::Film;
  EXPECT_FALSE(FilmAlternativeFor(on_film));
  SimRequest too_long = Designed(ModeMonostable, 1e7, 0.0, TimerModel::Tlc555);
  too_long.capacitor = CapacitorKind::Electrolytic;
  EXPECT_FALSE(FilmAlternativeFor(too_long));
  // The formulas' capacitor is none to replace.
  EXPECT_FALSE(FilmAlternativeFor(Designed(ModeMonostable, 100.0, 0.0, TimerModel::Ne555)));
}

}  // namespace
}  // namespace t555::sim
