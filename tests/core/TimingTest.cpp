#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "core/Timing.h"

namespace t555 {
namespace {

constexpr double kLn3 = 1.0986122886681098;

DesignState StateFor(int mode, double first_input, double duty, double c1, int decade) {
  DesignState state;
  state.DesignMode = mode;
  if (mode == ModeMonostable) {
    state.PulseLength = first_input;
  } else {
    state.Frequency = first_input;
    state.DutyCycle = duty;
  }
  state.C1 = c1;
  state.CapDecade = decade;
  return state;
}

struct SearchCase {
  const char* name;
  int mode;
  double first_input;  // frequency, or the pulse length in mode 4
  double duty;
  double start_c1;
  int start_decade;
  double c1;
  int decade;
  double r1;
  double r2;
  double r2_tolerance;
};

// Each starts from its design page's capacitor.
// clang-format off
constexpr SearchCase kSearchCases[] = {
    {"above50_1kHz",  1, 1000.0, 0.75, 1e-6, 8,  1e-7,  9,  7213.475204,  3606.737602,  1e-6},
    {"below50_1kHz",  3, 1000.0, 0.25, 1e-6, 8,  1e-7,  9,  3606.737602,  10820.212807, 1e-6},
    {"mono_1s",       4, 1.0,    0.0,  1e-3, 5,  1e-4,  6,  9102.392266,  0.0,          1e-6},
    {"fifty_1kHz",    2, 1000.0, 0.0,  1e-8, 10, 1e-8,  10, 72134.752044, 30537.261000, 1e-6},
    {"fifty_2MHz",    2, 2e6,    0.0,  1e-8, 10, 1e-10, 12, 3606.737602,  1526.863050,  1e-6},
};
// clang-format on

TEST(CapacitorSearch, FindsCapacitorAndResistors) {
  for (const auto& c : kSearchCases) {
    SCOPED_TRACE(c.name);
    DesignState state = StateFor(c.mode, c.first_input, c.duty, c.start_c1, c.start_decade);
    const SearchResult result = CalcForMode(state);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_DOUBLE_EQ(state.C1, c.c1);
    EXPECT_EQ(state.CapDecade, c.decade);
    EXPECT_NEAR(state.R1, c.r1, 1e-6);
    EXPECT_NEAR(state.R2, c.r2, c.r2_tolerance);
  }
}

TEST(CapacitorSearch, RepeatingTheSearchKeepsTheValues) {
  DesignState state = StateFor(1, 1000.0, 0.75, 1e-6, 8);
  ASSERT_TRUE(CalcAstableAbove50(state).ok());
  const DesignState first = state;
  ASSERT_TRUE(CalcAstableAbove50(state).ok());
  EXPECT_EQ(state.C1, first.C1);
  EXPECT_EQ(state.CapDecade, first.CapDecade);
  EXPECT_EQ(state.R1, first.R1);
}

TEST(CapacitorSearch, ResistanceOfExactly5000StopsAtOnce) {
  // Mode 4 with C1 = 1 F: R1 = pulse / ln 3, so a pulse of 5000 ln 3 seconds gives 5000 ohms.
  DesignState state = StateFor(4, 5000.0 * kLn3, 0.0, 1.0, 0);
  ASSERT_EQ(state.PulseLength / (kLn3 * state.C1), 5000.0);
  ASSERT_TRUE(CalcMonostable(state).ok());
  EXPECT_EQ(state.C1, 1.0);
  EXPECT_EQ(state.CapDecade, 0);
  EXPECT_EQ(state.R1, 5000.0);

  // Just below, the capacitor moves down one decade.
  state = StateFor(4, std::nextafter(5000.0 * kLn3, 0.0), 0.0, 1.0, 0);
  ASSERT_TRUE(CalcMonostable(state).ok());
  EXPECT_EQ(state.CapDecade, 1);
}

TEST(CapacitorSearch, MonostableLeavesR2Alone) {
  DesignState state = StateFor(4, 1.0, 0.0, 1e-3, 5);
  state.R2 = 470.0;
  ASSERT_TRUE(CalcMonostable(state).ok());
  EXPECT_EQ(state.R2, 470.0);
}

TEST(CapacitorSearch, FiftyPercentFixesDutyCycleAndMatchesTheTimes) {
  DesignState state = StateFor(2, 1000.0, 0.3, 1e-8, 10);
  state.InputText2 = "30";
  ASSERT_TRUE(CalcAstable50(state).ok());
  EXPECT_EQ(state.DutyCycle, 0.5);
  EXPECT_EQ(state.InputText2, "50");
  EXPECT_DOUBLE_EQ(state.HighTime, 0.0005);
  EXPECT_EQ(state.LowTime, state.HighTime);
  const Times times = TimesFromComponents(2, state.R1, state.R2, state.C1);
  EXPECT_NEAR(times.low, 0.0005, 1e-15);
  EXPECT_NEAR(times.high, 0.0005, 1e-15);
}

struct FiftyCase {
  double frequency;
  double c1;  // the decade the search stops at, from the design page's 10 nF
  int decade;
};

// The accepted range, with the frequencies where a tolerance in seconds went wrong (from 10 kHz
// up) and the decades the resistance threshold picks.
// clang-format off
constexpr FiftyCase kFiftyCases[] = {
    {0.01,      1e-8,  10}, {0.5,      1e-8,  10}, {1.0,      1e-8,  10}, {147.0,    1e-8,  10},
    {1000.0,    1e-8,  10}, {10e3,     1e-8,  10}, {20534.0,  1e-8,  10}, {20535.0,  1e-9,  11},
    {100e3,     1e-9,  11}, {147e3,    1e-9,  11}, {123456.7, 1e-9,  11}, {500e3,    1e-10, 12},
    {1e6,       1e-10, 12}, {2e6,      1e-10, 12},
};
// clang-format on

// Frequency and duty cycle computed back from the components the design holds, with the circuit's
// own low-time formula written out here.
TEST(CapacitorSearch, FiftyPercentComponentsGiveTheRequestOverTheWholeRange) {
  for (const FiftyCase& c : kFiftyCases) {
    SCOPED_TRACE(c.frequency);
    DesignState state = StateFor(2, c.frequency, 0.0, 1e-8, 10);
    ASSERT_TRUE(CalcAstable50(state).ok());
    EXPECT_DOUBLE_EQ(state.C1, c.c1);
    EXPECT_EQ(state.CapDecade, c.decade);
    const double r1 = state.R1;
    const double r2 = state.R2;
    const double high = std::numbers::ln2 * r1 * state.C1;
    const double low =
        std::log((r2 - 2.0 * r1) / (2.0 * r2 - r1)) * (r1 * r2 / (r1 + r2)) * state.C1;
    EXPECT_NEAR(1.0 / (high + low) / c.frequency, 1.0, 1e-4);
    EXPECT_NEAR(high / (high + low), 0.5, 1e-4);
    EXPECT_GE(r1 + r2, 5000.0);
    EXPECT_LT(r2, r1 / 2.0);
    EXPECT_EQ(state.HighTime, 1.0 / (2.0 * c.frequency));
    EXPECT_EQ(state.LowTime, state.HighTime);
  }
}

// The ratio itself: equal times to the last digits, and R2 a hair off it already unequal.
TEST(CapacitorSearch, FiftyPercentRatioGivesEqualTimes) {
  const Times exact = TimesFromComponents(2, 1.0, kFiftyPercentR2Ratio, 1.0);
  EXPECT_NEAR(exact.low / exact.high, 1.0, 1e-14);
  const Times off = TimesFromComponents(2, 1.0, kFiftyPercentR2Ratio * (1.0 + 1e-9), 1.0);
  EXPECT_GT(off.low / off.high - 1.0, 1e-10);
}

struct UnboundedCase {
  const char* name;
  int mode;
  double first_input;
  double duty;
  double start_c1;
};

// Values the validation keeps away from the searches; each must end, storing only finite values.
// clang-format off
const UnboundedCase kUnboundedCases[] = {
    {"negative_pulse",     4, -5.0,     0.0,  1e-3},
    {"zero_pulse",         4, 0.0,      0.0,  1e-3},
    {"zero_frequency",     1, 0.0,      0.75, 1e-6},
    {"negative_frequency", 3, -1000.0,  0.25, 1e-6},
    {"nan_duty",           1, 1000.0,   NAN,  1e-6},
    {"zero_capacitor",     3, 1000.0,   0.25, 0.0},
    {"fifty_zero_freq",    2, 0.0,      0.0,  1e-8},
    {"fifty_negative",     2, -1000.0,  0.0,  1e-8},
    {"fifty_zero_cap",     2, 1000.0,   0.0,  0.0},
};
// clang-format on

TEST(CapacitorSearch, HopelessInputsEndWithSolutionNotFound) {
  for (const auto& c : kUnboundedCases) {
    SCOPED_TRACE(c.name);
    DesignState state = StateFor(c.mode, c.first_input, c.duty, c.start_c1, 5);
    const SearchResult result = CalcForMode(state);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, "Solution not found.");
    for (const double value : {state.C1, state.R1, state.R2, state.HighTime, state.LowTime}) {
      EXPECT_TRUE(std::isfinite(value)) << value;
    }
    EXPECT_LT(state.CapDecade, 400);
  }
}

TEST(CapacitorSearch, OtherModesDoNothingQuietly) {
  DesignState state = StateFor(0, 1000.0, 0.75, 1e-6, 8);
  const SearchResult result = CalcForMode(state);
  EXPECT_FALSE(result.ok());
  EXPECT_TRUE(result.error.empty());
  EXPECT_EQ(state.C1, 1e-6);
  EXPECT_EQ(state.R1, 0.0);
}

// Arrow steps can raise C1 until R1 is an ohm or two; R2 in its ratio still exists there, and the
// search divides C1 on until the resistances reach 5000 ohms.
TEST(CapacitorSearch, FiftyPercentFromAFarTooLargeCapacitor) {
  DesignState state = StateFor(2, 1000.0, 0.0, 1e-3, 5);
  ASSERT_NEAR(1.0 / (std::numbers::ln2 * 2000.0 * state.C1), 0.72, 0.01);
  ASSERT_TRUE(CalcAstable50(state).ok());
  EXPECT_DOUBLE_EQ(state.C1, 1e-7);
  EXPECT_EQ(state.CapDecade, 9);
  EXPECT_NEAR(state.R1, 7213.475204, 1e-6);
  EXPECT_NEAR(state.R2, 3053.726100, 1e-6);
}

struct TimingCase {
  const char* name;
  int mode;
  double r1;
  double r2;
  double c1;
  bool usable;
};

// clang-format off
constexpr TimingCase kTimingCases[] = {
    {"above50",            1, 7213.475,  3606.7375, 1e-7, true},
    {"above50_zero_r2",    1, 7213.475,  0.0,       1e-7, false},
    {"below50_zero_c1",    3, 3606.7,    10820.2,   0.0,  false},
    {"fifty",              2, 72134.75,  30537.0,   1e-8, true},
    {"fifty_r2_at_half",   2, 72134.75,  36067.375, 1e-8, false},
    {"fifty_r2_above",     2, 72134.75,  36644.4,   1e-8, false},
    {"mono",               4, 9102.4,    0.0,       1e-4, true},
    {"mono_zero_r1",       4, 0.0,       0.0,       1e-4, false},
    {"no_mode",            0, 1000.0,    1000.0,    1e-6, false},
};
// clang-format on

TEST(TimesFromComponents, UsableOnlyWithFinitePositiveTimes) {
  for (const auto& c : kTimingCases) {
    EXPECT_EQ(IsUsableTiming(c.mode, TimesFromComponents(c.mode, c.r1, c.r2, c.c1)), c.usable)
        << c.name;
  }
}

TEST(TimesFromComponents, InvertsTheSearch) {
  const Times above = TimesFromComponents(1, 7213.475204, 3606.737602, 1e-7);
  EXPECT_NEAR(above.high, 750e-6, 1e-12);
  EXPECT_NEAR(above.low, 250e-6, 1e-12);
  const Times below = TimesFromComponents(3, 3606.737602, 10820.212807, 1e-7);
  EXPECT_NEAR(below.high, 250e-6, 1e-12);
  EXPECT_NEAR(below.low, 750e-6, 1e-12);
  EXPECT_NEAR(TimesFromComponents(4, 9102.392266, 0.0, 1e-4).high, 1.0, 1e-9);
}

TEST(PowerOfTen, WholePowersAreTheNearestDoubles) {
  // Up to 10^22 the powers are exact doubles, and so is their product with ten; a quotient of two
  // exact doubles is correctly rounded.
  double power = 1.0;
  for (int x = 0; x <= 22; ++x, power *= 10.0) {
    EXPECT_EQ(PowerOfTen(x), power) << x;
    EXPECT_EQ(PowerOfTen(-x), 1.0 / power) << -x;
  }
  // Further out the compiler's reading of the literal is the reference (10^23 and 10^-198 are among
  // the powers that x86-64 long double arithmetic misses by one place).
  EXPECT_EQ(PowerOfTen(23), 1e23);
  EXPECT_EQ(PowerOfTen(-23), 1e-23);
  EXPECT_EQ(PowerOfTen(-198), 1e-198);
  EXPECT_EQ(PowerOfTen(308), 1e308);
  EXPECT_EQ(PowerOfTen(-320), 1e-320);
  EXPECT_EQ(PowerOfTen(309), std::numeric_limits<double>::infinity());
  EXPECT_EQ(PowerOfTen(-400), 0.0);
  EXPECT_DOUBLE_EQ(PowerOfTen(0.5), std::sqrt(10.0));
  EXPECT_DOUBLE_EQ(PowerOfTen(-2.5), 1.0 / std::sqrt(1e5));
}

}  // namespace
}  // namespace t555
