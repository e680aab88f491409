// Simulations of the four circuits in ngspice, against the timing formulas and known effects of
// the timer models.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "core/Timing.h"
#include "sim/SimFixture.h"
#include "sim/Simulation.h"
#include "sim/native/Drive.h"
#include "support/CaseName.h"

namespace t555::sim {
namespace {

struct IdealCase {
  int mode;
  double first_input;  // Hz, or the pulse length in s
  double duty;
};

void PrintTo(const IdealCase& c, std::ostream* os) {
  *os << "mode " << c.mode << ", " << (c.mode == ModeMonostable ? "pulse " : "frequency ")
      << c.first_input << ", duty " << c.duty;
}

class IdealModelTest : public testing::TestWithParam<IdealCase> {};

TEST_P(IdealModelTest, AgreesWithTheFormulasWithinATenthOfAPercent) {
  const IdealCase c = GetParam();
  const SimRequest request = Designed(c.mode, c.first_input, c.duty, TimerModel::Ideal);
  const SimResult result = Simulate(request);
  ASSERT_TRUE(result.ok()) << result.message;
  ASSERT_FALSE(result.no_oscillation) << result.message;
  if (c.mode == ModeMonostable) {
    EXPECT_NEAR(*result.error_percent.pulse_length, 0.0, 0.1);
    EXPECT_FALSE(IdealFirstHighTime(request).has_value());
  } else {
    EXPECT_NEAR(*result.error_percent.frequency, 0.0, 0.1);
    EXPECT_NEAR(*result.error_percent.duty_cycle, 0.0, 0.1);
    // From an empty C1 the first high time is ln 3 / ln 2 times the steady one (mode 1: the
    // charge through R1 + R2 from 0 instead of from Vcc / 3).
    EXPECT_NEAR(*result.first_high_time / *result.simulated.high_time,
                std::log(3.0) / std::log(2.0), 0.01);
    const std::optional<double> first_ideal = IdealFirstHighTime(request);
    ASSERT_TRUE(first_ideal.has_value());
    EXPECT_NEAR(*result.first_high_time / *first_ideal, 1.0, 0.01);
  }
  EXPECT_TRUE(result.warnings.empty());
  EXPECT_GT(result.time_points, 100u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(FourCircuitsThreeSpeeds, IdealModelTest, testing::Values(
    IdealCase{ModeAstableAbove50, 1.0,    0.75}, IdealCase{ModeAstableAbove50, 1e3, 0.75},
    IdealCase{ModeAstableAbove50, 1e5,    0.75},
    IdealCase{ModeAstable50,      1.0,    0.5},  IdealCase{ModeAstable50,      1e3, 0.5},
    IdealCase{ModeAstable50,      1e5,    0.5},
    IdealCase{ModeAstableBelow50, 1.0,    0.25}, IdealCase{ModeAstableBelow50, 1e3, 0.25},
    IdealCase{ModeAstableBelow50, 1e5,    0.25},
    IdealCase{ModeMonostable,     1.0,    0.0},  IdealCase{ModeMonostable,     1e-3, 0.0},
    IdealCase{ModeMonostable,     1e-5,   0.0}),
    [](const auto& info) {
      return "mode" + std::to_string(info.param.mode) + "_at_" +
             ::t555::test::NumberName(info.param.first_input);
    });
// clang-format on

}  // namespace
}  // namespace t555::sim
