// Each named timer part held against its data sheet, in the data sheet's own test circuits and
// conditions: the astable's maximum frequency, the period's sensitivity to the supply, the
// discharge switch's saturation, the supply current and the trigger level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/Timing.h"
#include "sim/Netlist.h"
#include "sim/Simulation.h"
#include "sim/native/Drive.h"
#include "sim/native/Runner.h"

namespace t555::sim {
namespace {

SimRequest Astable(TimerModel model, double ra, double rb, double c, double vcc) {
  SimRequest r;
  r.mode = ModeAstableAbove50;
  r.r1 = ra;
  r.r2 = rb;
  r.c1 = c;
  r.vcc = vcc;
  r.model = model;
  return r;
}

SimRequest OneShot(TimerModel model, double ra, double c, double vcc) {
  SimRequest r;
  r.mode = ModeMonostable;
  r.r1 = ra;
  r.c1 = c;
  r.vcc = vcc;
  r.model = model;
  return r;
}

double Period(const SimRequest& request) {
  const SimResult result = Simulate(request);
  EXPECT_TRUE(result.ok()) << result.message;
  if (request.mode == ModeMonostable) {
    EXPECT_TRUE(result.simulated.pulse_length) << ModelName(request.model);
    return result.simulated.pulse_length.value_or(0.0);
  }
  EXPECT_TRUE(result.simulated.frequency) << ModelName(request.model);
  return 1.0 / result.simulated.frequency.value_or(1.0);
}

// Runs a deck of the part's subcircuit with `circuit` and `analysis` (control commands that end
// by echoing "@v" and one value) and returns that value.
double Measure(TimerModel model, double vcc, const std::string& circuit,
               const std::string& analysis) {
  const std::string deck = "* data sheet test circuit\n" +
                           TimerSubcircuit(OneShot(model, 10e3, 100e-9, vcc)) + "Vcc vcc 0 " +
                           std::to_string(vcc) + "\n" + circuit + ".control\nset noaskquit\n" +
                           analysis + "quit\n.endc\n.end\n";
  const RunOutcome run = RunNgspiceControl(deck);
  EXPECT_TRUE(run.ok()) << run.message;
  const auto at = run.output.find("@v ");
  if (at == std::string::npos) {
    ADD_FAILURE() << "no value in:\n" << run.output;
    return 0.0;
  }
  return std::strtod(run.output.c_str() + at + 3, nullptr);
}

// The one list the shells show: every part once, in the enum's order, with its part number and
// family; "bipolar" (the default) is the NE555 and "cmos" the TLC555 with the same figures.
TEST(PartDataSheetTest, TheListNamesEveryPartWithItsFamilyAndTheDefault) {
  ASSERT_EQ(TimerParts().size(), std::size(kAllModels));
  int defaults = 0;
  for (std::size_t i = 0; i < TimerParts().size(); ++i) {
    const TimerPartInfo& part = TimerParts()[i];
    EXPECT_EQ(part.model, kAllModels[i]);
    EXPECT_EQ(part.name, ModelName(part.model));
    EXPECT_EQ(ParseModel(part.name), part.model);
    EXPECT_EQ(part.part_number, PartNumber(part.model));
    EXPECT_EQ(part.family, FamilyName(part.model));
    if (part.is_default) {
      ++defaults;
      EXPECT_EQ(part.model, kDefaultModel);
    }
  }
  EXPECT_EQ(defaults, 1);
  EXPECT_EQ(&ParametersOf(TimerModel::Bipolar), &ParametersOf(TimerModel::Ne555));
  EXPECT_EQ(&ParametersOf(TimerModel::Cmos), &ParametersOf(TimerModel::Tlc555));
  EXPECT_EQ(ParseModel("icm7555"), TimerModel::Icm7555);
  EXPECT_FALSE(ParseModel("NE556"));
}

TEST(PartDataSheetTest, MaximumFrequencyInTheTestCircuit) {
  // RA 470 ohm, RB 200 ohm, CT 200 pF at 5 V (TLC555 data sheet); the LMC555's 3 MHz and the
  // ICM7555's 500 kHz guaranteed (about 1 MHz typical) are held in the same circuit.
  struct Case {
    TimerModel model;
    double low;
    double high;
  };
  for (const Case& c :
       {Case{TimerModel::Tlc555, 1.2e6, 2.1e6}, Case{TimerModel::Cmos, 1.2e6, 2.1e6},
        Case{TimerModel::Lmc555, 2.4e6, 3.6e6}, Case{TimerModel::Icm7555, 0.5e6, 1.5e6}}) {
    const double f = 1.0 / Period(Astable(c.model, 470.0, 200.0, 200e-12, 5.0));
    EXPECT_GE(f, c.low) << ModelName(c.model);
    EXPECT_LE(f, c.high) << ModelName(c.model);
  }
}

TEST(PartDataSheetTest, PeriodMovesWithTheSupplyAsTheDataSheetSays) {
  // The data sheets' test circuits: RA = RB = 10 kohm (within 1 to 100 kohm), C 0.1 uF, 5 to
  // 15 V; the LMC555's one-shot of 1.1 ms at 5 V +/- 1 V.
  struct Case {
    TimerModel model;
    bool one_shot;
    double r;
    double c;
    double v_low;
    double v_high;
    double percent_per_volt;
  };
  const Case cases[] = {
      {TimerModel::Ne555, false, 10e3, 100e-9, 5.0, 15.0, 0.3},
      {TimerModel::Ne555, true, 10e3, 100e-9, 5.0, 15.0, 0.1},
      {TimerModel::Tlc555, false, 10e3, 100e-9, 5.0, 15.0, 0.1},
      {TimerModel::Icm7555, false, 10e3, 100e-9, 5.0, 15.0, 0.1},
      {TimerModel::Lmc555, true, 100e3, 10e-9, 4.0, 6.0, 0.3},
  };
  for (const Case& c : cases) {
    const auto request = [&c](double vcc) {
      return c.one_shot ? OneShot(c.model, c.r, c.c, vcc) : Astable(c.model, c.r, c.r, c.c, vcc);
    };
    const double low = Period(request(c.v_low));
    const double high = Period(request(c.v_high));
    const double per_volt = 100.0 * (high / low - 1.0) / (c.v_high - c.v_low);
    EXPECT_GE(per_volt, c.percent_per_volt / 2.0) << ModelName(c.model) << " " << c.one_shot;
    EXPECT_LE(per_volt, c.percent_per_volt * 2.0) << ModelName(c.model) << " " << c.one_shot;
  }
}

// The output held low (threshold and trigger at Vcc), nothing on the output, `amps` into the
// discharge pin: what `vector` (v(dis), i(vcc)) reads once settled.
double HeldLow(TimerModel model, double vcc, double amps, const std::string& vector) {
  return Measure(
      model, vcc,
      "X1 0 vcc out vcc ctrl vcc dis vcc timer555\nIdis 0 dis " + std::to_string(amps) + "\n",
      "tran 10n 20u uic\nmeas tran x FIND " + vector + " AT=19u\necho \"@v $&x\"\n");
}

TEST(PartDataSheetTest, DischargeSaturationAtTheTestCurrent) {
  struct Case {
    TimerModel model;
    double vcc;
    double amps;
    double volts;
  };
  const Case cases[] = {{TimerModel::Ne555, 5.0, 4.5e-3, 0.08},
                        {TimerModel::Ne555, 15.0, 15e-3, 0.18},
                        {TimerModel::Tlc555, 5.0, 10e-3, 0.14},
                        {TimerModel::Lmc555, 5.0, 10e-3, 0.15},
                        {TimerModel::Icm7555, 5.0, 10e-3, 0.2}};
  for (const Case& c : cases) {
    EXPECT_NEAR(HeldLow(c.model, c.vcc, c.amps, "v(dis)") / c.volts, 1.0, 0.1)
        << ModelName(c.model) << " at " << c.vcc << " V";
  }
}

TEST(PartDataSheetTest, SupplyCurrentWithTheOutputLow) {
  struct Case {
    TimerModel model;
    double vcc;
    double amps;
  };
  const Case cases[] = {{TimerModel::Ne555, 5.0, 3e-3},    {TimerModel::Ne555, 15.0, 10e-3},
                        {TimerModel::Tlc555, 5.0, 170e-6}, {TimerModel::Tlc555, 15.0, 360e-6},
                        {TimerModel::Lmc555, 5.0, 100e-6}, {TimerModel::Lmc555, 12.0, 150e-6},
                        {TimerModel::Icm7555, 3.0, 50e-6}, {TimerModel::Icm7555, 16.0, 180e-6}};
  for (const Case& c : cases) {
    EXPECT_NEAR(-HeldLow(c.model, c.vcc, 0.0, "i(vcc)") / c.amps, 1.0, 0.1)
        << ModelName(c.model) << " at " << c.vcc << " V";
  }
}

TEST(PartDataSheetTest, TriggerLevelWithinTheDataSheetsLimits) {
  // The trigger falls slowly from Vcc to 0 (threshold at ground); the level is where the output
  // rises. The LMC555's table gives it at 1.5 V and 12 V.
  struct Case {
    TimerModel model;
    double vcc;
    double typical;
    double min;
    double max;
  };
  const Case cases[] = {
      {TimerModel::Ne555, 5.0, 1.67, 1.1, 2.2},         {TimerModel::Ne555, 15.0, 5.0, 4.5, 5.6},
      {TimerModel::Tlc555, 5.0, 1.66, 1.36, 1.96},      {TimerModel::Tlc555, 15.0, 5.0, 4.65, 5.35},
      {TimerModel::Lmc555, 1.5, 0.5, 0.4, 0.6},         {TimerModel::Lmc555, 12.0, 4.0, 3.7, 4.3},
      {TimerModel::Icm7555, 5.0, 5.0 / 3.0, 1.45, 1.7}, {TimerModel::Icm7555, 15.0, 5.0, 4.35, 5.1},
  };
  for (const Case& c : cases) {
    const std::string v = std::to_string(c.vcc);
    const double level = Measure(
        c.model, c.vcc,
        "X1 0 trig out vcc ctrl 0 dis vcc timer555\nVtr trig 0 PWL(0 " + v + " 1m 0)\n",
        "tran 1u 1m uic\nmeas tran vtrig FIND v(trig) WHEN v(out)=" + std::to_string(c.vcc / 2.0) +
            " RISE=1\necho \"@v $&vtrig\"\n");
    EXPECT_GE(level, c.min) << ModelName(c.model) << " at " << c.vcc << " V";
    EXPECT_LE(level, c.max) << ModelName(c.model) << " at " << c.vcc << " V";
    EXPECT_NEAR(level / c.typical, 1.0, 0.05) << ModelName(c.model) << " at " << c.vcc << " V";
  }
}

}  // namespace
}  // namespace t555::sim
