// The Simulation window's texts, Qt-free: numbers with SI prefixes and signs, the figures table,
// the request and status lines, the compensation's and the parts panel's sentences.
#include "sim/SimulationTexts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Engineering.h"
#include "core/Timing.h"
#include "sim/Histogram.h"

namespace t555::sim {
namespace {

struct NumberCase {
  std::string text;  // what the function gives
  const char* expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.text;
}

class NumberTextTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextTest, ReadsAsTheWindowWritesIt) {
  EXPECT_EQ(GetParam().text, GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Numbers, NumberTextTest, testing::Values(
    NumberCase{SiText(999.2449, "Hz"), "999.24 Hz"},
    NumberCase{SiText(1e5, "Hz"), "100 kHz"},
    NumberCase{SiText(12345.6, "Hz"), "12.346 kHz"},
    NumberCase{SiText(0.000123456, "s"), "123.46 \u00b5s"},
    NumberCase{SiText(7.501e-4, "s"), "750.1 \u00b5s"},
    NumberCase{SiText(1.0, "s"), "1 s"},
    NumberCase{SiText(0.99999999, "s"), "1000 ms"},
    NumberCase{SiText(2.5e9, "Hz"), "2.5 GHz"},
    NumberCase{SiText(-0.002, "s"), "-2 ms"},
    NumberCase{SiText(4.2e-12, "s"), "4.2 ps"},
    NumberCase{SiText(1e-15, "s"), "0.001 ps"},
    NumberCase{SiText(0.0, "s"), "0 ps"},
    NumberCase{SiText(1.23456e14, "Hz"), "1.2346e+05 GHz"},
    NumberCase{PercentText(0.75), "75.00 %"},
    NumberCase{PercentText(0.123456), "12.35 %"},
    NumberCase{ErrorText(0.2149), "+0.21 %"},
    NumberCase{ErrorText(-1.3), "-1.30 %"},
    NumberCase{ErrorText(-0.004), "+0.00 %"},
    NumberCase{ErrorText(std::optional<double>(12.0)), "+12.00 %"},
    NumberCase{ErrorText(std::optional<double>()), "\u2013"},
    NumberCase{DesignOhmsText(7214.0), "7.214K"},
    NumberCase{SpreadingText(200), "Spreading 200 samples\u2026"},
    NumberCase{PartsListSavedText("/tmp/parts.csv"), "Parts list saved to /tmp/parts.csv."}),
    [](const auto& info) { return "case" + std::to_string(info.index); });
// clang-format on

// The below-50 % astable at 1 kHz and 25 % with a run 1 % slower than the formulas.
SimResult AstableResult() {
  SimResult r;
  r.status = RunStatus::Ok;
  r.request.mode = ModeAstableBelow50;
  r.request.r1 = 3600.0;
  r.request.r2 = 10000.0;
  r.request.c1 = 1e-7;
  r.request.model = TimerModel::Bipolar;
  r.request.vcc = 9.0;
  r.request.frequency = 1000.0;
  r.request.duty_cycle = 0.25;
  r.ideal.frequency = 1000.0;
  r.ideal.duty_cycle = 0.25;
  r.ideal.high_time = 2.5e-4;
  r.ideal.low_time = 7.5e-4;
  r.simulated.frequency = 990.0;
  r.simulated.duty_cycle = 0.2510;
  r.simulated.high_time = 2.5354e-4;
  r.simulated.low_time = 7.5657e-4;
  r.error_percent.frequency = -1.0;
  r.error_percent.duty_cycle = 0.4;
  r.error_percent.high_time = 1.416;
  r.error_percent.low_time = 0.876;
  r.first_high_time = *IdealFirstHighTime(r.request) * 1.02;
  r.time_points = 1234;
  return r;
}

std::vector<std::vector<std::string>> Cells(const std::vector<FigureRow>& rows) {
  std::vector<std::vector<std::string>> cells;
  for (const FigureRow& row : rows)
    cells.push_back({row.name, row.ideal, row.simulated, row.error});
  return cells;
}

TEST(SimulationTextsTest, TheFiguresTableOfAnAstableAndOfTheOneShot) {
  const SimResult astable = AstableResult();
  const std::string first_ideal = SiText(*IdealFirstHighTime(astable.request), "s");
  const std::vector<std::vector<std::string>> expected = {
      {"Frequency", "1 kHz", "990 Hz", "-1.00 %"},
      {"Duty cycle", "25.00 %", "25.10 %", "+0.40 %"},
      {"High time", "250 \u00b5s", "253.54 \u00b5s", "+1.42 %"},
      {"Low time", "750 \u00b5s", "756.57 \u00b5s", "+0.88 %"},
      {"First high time", first_ideal, SiText(*astable.first_high_time, "s"), "+2.00 %"}};
  EXPECT_EQ(Cells(FigureRows(astable)), expected);

  // A run that did not switch: the formulas stand beside en dashes.
  SimResult still = astable;
  still.simulated = {};
  still.error_percent = {};
  still.first_high_time.reset();
  const std::vector<FigureRow> rows = FigureRows(still);
  ASSERT_EQ(rows.size(), 5u);
  for (const FigureRow& row : rows) {
    EXPECT_EQ(row.simulated, "\u2013") << row.name;
    EXPECT_EQ(row.error, "\u2013") << row.name;
  }
  EXPECT_EQ(rows[0].ideal, "1 kHz");

  SimResult pulse;
  pulse.status = RunStatus::Ok;
  pulse.request.mode = ModeMonostable;
  pulse.request.pulse_length = 1e-3;
  pulse.ideal.pulse_length = 1e-3;
  pulse.simulated.pulse_length = 1.0021e-3;
  pulse.error_percent.pulse_length = 0.21;
  EXPECT_EQ(
      Cells(FigureRows(pulse)),
      (std::vector<std::vector<std::string>>{{"Pulse length", "1 ms", "1.0021 ms", "+0.21 %"}}));
  EXPECT_EQ(RequestLine(pulse), "Request: pulse 1 ms; simulated +0.21 %");
}

TEST(SimulationTextsTest, TheRequestLineAndTheStatusLines) {
  SimResult result = AstableResult();
  EXPECT_EQ(RequestLine(result), "Request: 1 kHz, duty cycle 25.00 %; simulated -1.00 %, +0.40 %");
  EXPECT_EQ(StatusText(result), "Simulated with the " +
                                    std::string(ModelName(TimerModel::Bipolar)) +
                                    " timer model at 9 V: 1234 time points.");
  result.request.vcc = 12.345678;
  result.warnings = {"First remark.", "Second remark."};
  EXPECT_EQ(StatusText(result), "Simulated with the " +
                                    std::string(ModelName(TimerModel::Bipolar)) +
                                    " timer model at 12.35 V: 1234 time points.\nFirst remark."
                                    "\nSecond remark.");

  // No reference in the request: no request line.
  SimResult unasked = AstableResult();
  unasked.request.frequency = 0.0;
  unasked.request.duty_cycle = 0.0;
  EXPECT_EQ(RequestLine(unasked), "");

  SimResult still = AstableResult();
  still.no_oscillation = true;
  still.message = kNoOscillation;
  still.simulated = {};
  EXPECT_EQ(StatusText(still), kNoOscillation);
  EXPECT_EQ(RequestLine(still), "Request: 1 kHz, duty cycle 25.00 %; simulated \u2013, \u2013");

  SimResult failed = AstableResult();
  failed.status = RunStatus::TimedOut;
  failed.message = "The simulation took longer than 2 s and was stopped.";
  EXPECT_EQ(StatusText(failed), failed.message);
  EXPECT_EQ(RequestLine(failed), "");
}

TEST(SimulationTextsTest, TheCompensationIntroNamesTheResistorsItAdjusts) {
  const CompensationIntro astable = CompensationIntroTexts(ModeAstable50);
  EXPECT_EQ(astable.text,
            "Compensate keeps C1 and adjusts R1 and R2 until the simulated circuit meets the "
            "request.");
  EXPECT_EQ(astable.compensate_tooltip,
            "Adjust R1 and R2, keeping C1, until the simulated circuit meets the request within "
            "0.5 %");
  EXPECT_EQ(astable.apply_tooltip, "Store the compensated R1 and R2 in the design");
  const CompensationIntro one_shot = CompensationIntroTexts(ModeMonostable);
  EXPECT_EQ(one_shot.text,
            "Compensate keeps C1 and adjusts R1 until the simulated circuit meets the request.");
  EXPECT_EQ(one_shot.apply_tooltip, "Store the compensated R1 in the design");
}

TEST(SimulationTextsTest, TheCompensationsOutcomes) {
  Compensation met;
  met.status = RunStatus::Ok;
  met.met = true;
  met.r1 = 3567.0;
  met.r2 = 9876.0;
  met.c1 = 1e-7;
  met.runs = 3;
  met.result = AstableResult();
  met.standard = {{Series::E12, 3300.0, 10000.0}, {Series::E96, 3570.0, 9760.0}};
  EXPECT_EQ(CompensationText(met),
            "Compensated: R1 = " + DesignOhmsText(3567.0) + ", R2 = " + DesignOhmsText(9876.0) +
                " (C1 = " + FormatCapacitance(1e-7) + " kept; 3 simulations)\nNearest E12: R1 = " +
                DesignOhmsText(3300.0) + ", R2 = " + DesignOhmsText(10000.0) +
                "\nNearest E96: R1 = " + DesignOhmsText(3570.0) +
                ", R2 = " + DesignOhmsText(9760.0));

  Compensation closest = met;
  closest.met = false;
  closest.closest = true;
  closest.standard.clear();
  closest.impossible = "The request needs more.";
  closest.result.request.mode = ModeMonostable;  // R1 alone
  EXPECT_EQ(CompensationText(closest),
            "The request needs more.\nClosest: R1 = " + DesignOhmsText(3567.0));

  Compensation unmet = met;
  unmet.met = false;
  unmet.runs = 10;
  unmet.standard.clear();
  EXPECT_EQ(CompensationText(unmet),
            "No resistance met the request within 0.5 % in 10 simulations.");

  Compensation cancelled;
  cancelled.status = RunStatus::Cancelled;
  cancelled.message = "The simulation was cancelled.";
  EXPECT_EQ(CompensationText(cancelled), "The simulation was cancelled.");
}

TEST(SimulationTextsTest, TheStandardPartsAndTheSpread) {
  StandardParts pair;
  pair.status = RunStatus::Ok;
  pair.found = true;
  pair.series = Series::E24;
  pair.r1 = 3000.0;
  pair.r2 = 9100.0;
  pair.simulated.frequency = 1012.3;
  pair.simulated.duty_cycle = 0.24567;
  pair.error_percent.frequency = 1.23;
  pair.error_percent.duty_cycle = -1.732;
  EXPECT_EQ(StandardPartsText(pair), "E24: R1 = 3 K, R2 = 9.1 K\nsimulated " +
                                         SpreadValueText(1012.3, true) +
                                         " (+1.23 %), duty 24.57 % (-1.73 %)");
  StandardParts one_shot = pair;
  one_shot.r2.reset();
  one_shot.simulated = {};
  one_shot.simulated.pulse_length = 1.1e-3;
  one_shot.error_percent = {};
  EXPECT_EQ(StandardPartsText(one_shot),
            "E24: R1 = 3 K\nsimulated pulse " + SpreadValueText(1.1e-3, false) + " (\u2013)");
  StandardParts none = pair;
  none.found = false;
  none.message = "No standard pair makes the circuit oscillate with this capacitor.";
  EXPECT_EQ(StandardPartsText(none), none.message);

  SpreadResult spread;
  spread.status = RunStatus::Ok;
  spread.summary.samples = 200;
  spread.summary.histogram_of_frequency = true;
  spread.summary.frequency = Percentiles{};
  spread.summary.frequency->p5 = 950.0;
  spread.summary.frequency->p50 = 1000.0;
  spread.summary.frequency->p95 = 1050.0;
  spread.summary.accepted_share = 0.8761;
  EXPECT_EQ(SpreadText(spread), "Spread of 200: 5 % " + SpreadValueText(950.0, true) + ", 50 % " +
                                    SpreadValueText(1000.0, true) + ", 95 % " +
                                    SpreadValueText(1050.0, true) + "\n87.6 % within \u00b15 %");
  spread.summary.frequency.reset();
  EXPECT_EQ(SpreadText(spread), "No sample gave output edges.");
  spread.status = RunStatus::Cancelled;
  spread.message = "The simulation was cancelled.";
  EXPECT_EQ(SpreadText(spread), spread.message);
}

}  // namespace
}  // namespace t555::sim
