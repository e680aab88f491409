// The ideal model against the formulas, and the exported deck's .meas lines against the tool's
// figures, over designs across the four circuits and the range the window accepts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "core/Timing.h"
#include "sim/Netlist.h"
#include "sim/SimFixture.h"
#include "sim/Simulation.h"
#include "sim/native/Drive.h"

namespace t555::sim {
namespace {

namespace fs = std::filesystem;

constexpr double kBoundPercent = 0.05;

struct Design {
  int mode;
  double input;  // Hz, or the pulse length in s
  double duty;   // fraction
  TimerModel model;
  double vcc;
};

// The .meas lines of the deck as a user runs it, by name.
std::map<std::string, double> DeckMeasures(const std::string& netlist, const std::string& tag) {
  const fs::path file = fs::temp_directory_path() /
                        ("timer555-accuracy-" + std::to_string(getpid()) + "-" + tag + ".cir");
  std::ofstream(file) << netlist;
  std::map<std::string, double> values;
  FILE* pipe = popen(("ngspice -b " + file.string() + " 2>&1").c_str(), "r");
  char line[512];
  while (pipe && std::fgets(line, sizeof line, pipe)) {
    char name[64];
    double value = 0.0;
    if (std::sscanf(line, "%63s = %lf", name, &value) == 2) values[name] = value;
  }
  if (pipe) pclose(pipe);
  fs::remove(file);
  return values;
}

struct Checked {
  SimResult result;
  std::map<std::string, double> measures;
};

Checked Check(const Design& d, const std::string& tag) {
  const SimRequest request = Designed(d.mode, d.input, d.duty, d.model, d.vcc);
  return {Simulate(request), DeckMeasures(BuildNetlist(request), tag)};
}

double PercentApart(double a, double b) {
  return 100.0 * std::abs(a / b - 1.0);
}

std::string Name(const Design& d) {
  char text[120];
  std::snprintf(text, sizeof text, "mode %d, %g, duty %g %%, %s, %g V", d.mode, d.input,
                100.0 * d.duty, std::string(ModelName(d.model)).c_str(), d.vcc);
  return text;
}

// Runs the designs two at a time (each run is a process of its own) and checks both bounds.
void CheckAll(const std::vector<Design>& designs, bool against_formulas) {
  for (std::size_t i = 0; i < designs.size(); i += 2) {
    std::vector<std::future<Checked>> runs;
    for (std::size_t j = i; j < std::min(i + 2, designs.size()); ++j) {
      runs.push_back(std::async(std::launch::async, Check, designs[j], std::to_string(j)));
    }
    for (std::size_t j = 0; j < runs.size(); ++j) {
      const Design& d = designs[i + j];
      const Checked c = runs[j].get();
      const SimResult& r = c.result;
      SCOPED_TRACE(Name(d));
      ASSERT_TRUE(r.ok()) << r.message;
      ASSERT_FALSE(r.no_oscillation) << r.message;
      if (d.mode == ModeMonostable) {
        if (against_formulas) {
          EXPECT_LT(std::abs(*r.error_percent.pulse_length), kBoundPercent);
        }
        ASSERT_TRUE(c.measures.count("pulse_length"));
        EXPECT_LT(PercentApart(c.measures.at("pulse_length"), *r.simulated.pulse_length),
                  kBoundPercent);
        continue;
      }
      if (against_formulas) {
        EXPECT_LT(std::abs(*r.error_percent.frequency), kBoundPercent);
        EXPECT_LT(std::abs(*r.error_percent.duty_cycle), kBoundPercent);
      }
      ASSERT_TRUE(c.measures.count("frequency") && c.measures.count("duty_cycle"));
      EXPECT_LT(PercentApart(c.measures.at("frequency"), *r.simulated.frequency), kBoundPercent);
      EXPECT_LT(PercentApart(c.measures.at("duty_cycle"), *r.simulated.duty_cycle), kBoundPercent);
    }
  }
}

constexpr auto kIdeal = TimerModel::Ideal;

TEST(AccuracyTest, TheIdealModelMeetsTheFormulasAcrossTheAcceptedRange) {
  // clang-format off
  CheckAll({
      {ModeAstableAbove50, 0.01,    0.501,  kIdeal, 9.0},  {ModeAstableAbove50, 0.05247, 0.871, kIdeal, 15.0},
      {ModeAstableAbove50, 2.29,    0.9727, kIdeal, 15.0}, {ModeAstableAbove50, 1000.0,  0.99,  kIdeal, 2.0},
      {ModeAstableAbove50, 148800,  0.9,    kIdeal, 5.0},  {ModeAstableAbove50, 2e6,     0.75,  kIdeal, 18.0},
      {ModeAstable50,      0.01,    0.5,    kIdeal, 9.0},  {ModeAstable50,      0.05,    0.5,   kIdeal, 9.0},
      {ModeAstable50,      1000.0,  0.5,    kIdeal, 9.0},  {ModeAstable50,      115600,  0.5,   kIdeal, 5.0},
      {ModeAstableBelow50, 0.01,    0.499,  kIdeal, 9.0},  {ModeAstableBelow50, 0.1129,  0.169, kIdeal, 9.0},
      {ModeAstableBelow50, 2.29,    0.0273, kIdeal, 15.0}, {ModeAstableBelow50, 1000.0,  0.01,  kIdeal, 9.0},
      {ModeAstableBelow50, 1e5,     0.05,   kIdeal, 2.0},  {ModeAstableBelow50, 2e6,     0.25,  kIdeal, 18.0},
      {ModeMonostable,     1e-6,    0.0,    kIdeal, 9.0},  {ModeMonostable,     1e-3,    0.0,   kIdeal, 2.0},
      {ModeMonostable,     1.0,     0.0,    kIdeal, 9.0},  {ModeMonostable,     1000.0,  0.0,   kIdeal, 18.0},
      // The edges: the shortest phase simulated (a ten-thousandth of the period) at both ends of
      // the frequency and supply ranges, a paced high time of 0.5 %, the shortest and the
      // longest pulse the pulse-length field can hold.
      {ModeAstableBelow50, 0.01,    1e-4,   kIdeal, 2.0},  {ModeAstableBelow50, 2e6,     1e-4,  kIdeal, 18.0},
      {ModeAstableBelow50, 1000.0,  0.005,  kIdeal, 9.0},  {ModeAstableBelow50, 2e6,     0.9999, kIdeal, 2.0},
      {ModeAstableAbove50, 0.01,    0.9999, kIdeal, 2.0},  {ModeAstableAbove50, 2e6,     0.9999, kIdeal, 18.0},
      {ModeMonostable,     1e-9,    0.0,    kIdeal, 2.0},  {ModeMonostable,     1e6,     0.0,   kIdeal, 9.0},
      {ModeMonostable,     9999999999.0, 0.0, kIdeal, 2.0}, {ModeMonostable,    9999999999.0, 0.0, kIdeal, 18.0},
  }, true);
  // clang-format on
}

TEST(AccuracyTest, TheDecksMeasuresAgreeWithTheToolInEveryModel) {
  constexpr auto kBipolar = TimerModel::Bipolar;
  constexpr auto kCmos = TimerModel::Cmos;
  // clang-format off
  CheckAll({
      {ModeAstableAbove50, 148800,  0.9,   kBipolar, 5.0},  {ModeAstableAbove50, 0.05247, 0.871, kBipolar, 15.0},
      {ModeAstableAbove50, 1000.0,  0.75,  kCmos,    5.0},  {ModeAstable50,      20000,   0.5,   kCmos,    5.0},
      {ModeAstable50,      1000.0,  0.5,   kBipolar, 9.0},  {ModeAstableBelow50, 1000.0,  0.25,  kBipolar, 9.0},
      {ModeAstableBelow50, 1e5,     0.1,   kCmos,    3.0},  {ModeMonostable,     0.5,     0.0,   kCmos,    9.0},
      {ModeMonostable,     1e-5,    0.0,   kBipolar, 12.0}, {ModeMonostable,     1000.0,  0.0,   kBipolar, 9.0},
      {ModeAstableBelow50, 1000.0,  0.02,  kBipolar, 9.0},  {ModeAstableAbove50, 100.0,   0.999, kCmos,    5.0},
      {ModeMonostable,     1e6,     0.0,   kCmos,    9.0},
  }, false);
  // clang-format on
}

TEST(AccuracyTest, APhaseBelowATenThousandthOfThePeriodIsRefusedWithASentence) {
  const SimResult high = Simulate(Designed(ModeAstableBelow50, 1000.0, 5e-5, kIdeal));
  EXPECT_FALSE(high.ok());
  EXPECT_EQ(high.message,
            "The high time is less than a ten-thousandth of the period: too short to simulate.");
  EXPECT_EQ(high.time_points, 0u);
  const SimResult low = Simulate(Designed(ModeAstableAbove50, 2e6, 0.99995, kIdeal));
  EXPECT_EQ(low.message,
            "The low time is less than a ten-thousandth of the period: too short to simulate.");
}

}  // namespace
}  // namespace t555::sim
