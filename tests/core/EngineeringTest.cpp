/*
 * Pins down, mostly by tables of inputs and exact results, how component values become short
 * texts, how typed text becomes a number, and what a design snapshot records. The expected
 * component texts agree with a chain tested here step by step: a value scaled to its unit is
 * written with fixed decimals, then rounded again as text. The tests share no state and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/DesignState.h"
#include "core/Engineering.h"

namespace t555 {
namespace {

// Gives the neighbouring double towards zero, so a table can test a limit from both sides:
// 9.9999e-10 itself is written in nF, its lower neighbour in pF.
double JustBelow(double x) {
  return std::nextafter(x, 0.0);
}

// The unit is chosen before rounding, so 999.99 ohms becomes "1000" and not "1K". The expected
// digits come from rounding twice: 7213.475 is 7.213475K, then 7.2135, then 7.214, where a single
// rounding would give 7.213.
TEST(EngineeringTest, ComponentValuesAreWrittenInFourDigitsWithTheirUnit) {
  struct Case {
    bool capacitance;
    double value;
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
      {true,  1e-6,                    "1uF"},
      {true,  1e-8,                    "10nF"},
      {true,  1e-9,                    "1nF"},
      {true,  1.5e-9,                  "1.5nF"},
      {true,  4.7e-11,                 "47pF"},
      {true,  1.2e-7,                  "120nF"},
      {true,  1e-4,                    "100uF"},
      {true,  1e-3,                    "0.001"},
      {true,  8.2e-3,                  "0.008"},
      {true,  0.0,                     "0pF"},
      // The unit changes at 9.9999 times a power of ten.
      {true,  9.9999e-10,              "1nF"},
      {true,  JustBelow(9.9999e-10),   "1000pF"},
      {true,  9.9999e-7,               "1uF"},
      {true,  JustBelow(9.9999e-7),    "1000nF"},
      {true,  9.9999e-4,               "0.001"},
      {true,  JustBelow(9.9999e-4),    "1000uF"},
      {true,  999.995e-12,             "1nF"},
      // The carry runs past the first digit.
      {true,  999.97e-12,              "1000pF"},
      {false, 0.0,                     "  N/A"},
      {false, 470.0,                   "470"},
      {false, 1000.0,                  "1K"},
      {false, 7213.475,                "7.214K"},
      {false, 3606.738,                "3.607K"},
      {false, 72134.75,                "72.13K"},
      {false, 1234.56,                 "1.235K"},
      {false, 12.3456,                 "12.35"},
      {false, 4999.96,                 "5K"},
      {false, 1e6,                     "1M"},
      {false, 2.2e9,                   "2.2G"},
      {false, 1.2346e12,               "1234G"},
      {false, 999.99,                  "1000"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const std::string text = c.capacitance ? FormatCapacitance(c.value) : FormatResistance(c.value);
    EXPECT_EQ(text, c.text) << (c.capacitance ? "capacitance " : "resistance ") << c.value;
  }
}

// Four digits and the point cannot hold a whole part of six characters or more; cutting it to
// five would show -75 F as "-7500pF" and 1e15 ohms as "10000G".
TEST(EngineeringTest, ComponentValuesTooLongForFourDigitsKeepTheirWholePart) {
  // A negative capacitance lies below every unit limit and is written in picofarads. The minus
  // sign counts as a character, so -12345 has six but -1234 has five. Six or more are rounded to a
  // whole number (123456.7 to 123457); five are cut (12345.6G to 12345G).
  struct Case {
    bool capacitance;
    double value;
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
      {true,  -75.0,      "-75000000000000pF"},
      {true,  -1.2345e-8, "-12345pF"},
      {true,  123456.7,   "123457"},
      {false, 1e15,       "1000000G"},
      {false, 9.99999e13, "99999G"},
      {false, -12345.0,   "-12345"},
      // Five characters still take the four-digit form.
      {false, 1.23456e13, "12345G"},
      {false, -1234.5,    "-1234"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const std::string text = c.capacitance ? FormatCapacitance(c.value) : FormatResistance(c.value);
    EXPECT_EQ(text, c.text) << (c.capacitance ? "capacitance " : "resistance ") << c.value;
  }
  // So far below zero that picofarads overflow (it read "0pF"): written in farads, whole.
  EXPECT_EQ(FormatCapacitance(-1e300), "-100000000000000005" + std::string(283, '0'));
}

// The value is first taken to 18 significant digits, and the rounding to the wanted decimals looks
// only at those. That is why 0.1245, slightly low in binary, still rounds up, and why 0.1 shows a
// 6 in its 18th decimal.
TEST(EngineeringTest, FormatFixedRoundsTheEighteenDigitDecimalForm) {
  struct Case {
    double x;
    // A minimum: shorter texts are padded with blanks on the left, longer ones stay whole, as
    // 12345.5 does at width 2.
    int width;
    int decimals;
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
      {50.0,                 2, 0, "50"},
      {0.001,                7, 4, " 0.0010"},
      {0.0,                  7, 4, " 0.0000"},
      // Halves go away from zero, including exact binary halves.
      {0.125,                0, 2, "0.13"},
      {2.5,                  0, 0, "3"},
      {-2.5,                 0, 0, "-3"},
      {0.5,                  0, 0, "1"},
      {0.49999999999999994,  0, 0, "0"},
      // The binary value lies below the half; its 18 digits do not (1.24500000000000000e-1).
      {0.1245,               0, 3, "0.125"},
      // The 18 digits are 1.00499999999999989: the dropped digit is a 4.
      {1.005,                0, 2, "1.00"},
      {7.213475,             0, 4, "7.2135"},
      {9.9999,               6, 2, " 10.00"},
      {-0.001,               7, 4, "-0.0010"},
      {12345.5,              2, 1, "12345.5"},
      {1e-300,               0, 4, "0.0000"},
      // Past the 18 significant digits come zeros.
      {0.1,                  0, 20, "0.10000000000000000600"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFixed(c.x, c.width, c.decimals), c.text)
        << c.x << " width " << c.width << " decimals " << c.decimals;
  }
}

TEST(EngineeringTest, FormatFixedWritesEveryDigitOfHugeValues) {
  const std::string text = FormatFixed(1e300, 0, 2);
  // Must hold before the substr(301) below, which throws when the text is shorter than that.
  ASSERT_EQ(text.size(), 301u + 3u);
  EXPECT_EQ(text.substr(0, 18), "100000000000000005");
  // The first character from place 18 on that is not a zero is the point, so places 18 to 300 are
  // all zeros.
  EXPECT_EQ(text.find_first_not_of('0', 18), 301u);
  EXPECT_EQ(text.substr(301), ".00");
}

// Width and decimals still apply to the zero written instead, and minus infinity leaves no sign.
TEST(EngineeringTest, FormatFixedWritesZeroForValuesThatAreNotNumbers) {
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 0, 0), "0");
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 7, 4), " 0.0000");
  EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 0, 1), "0.0");
}

// Zeros are dropped only behind a point, so "100" stays, and a point left without decimals goes
// too. StripTrailingZeros also removes leading blanks.
TEST(EngineeringTest, TrimAndStripKeepTheNumberAndDropPadding) {
  EXPECT_EQ(TrimLeadingBlanks("   1 2 "), "1 2 ");
  EXPECT_EQ(TrimLeadingBlanks("   "), "");
  EXPECT_EQ(StripTrailingZeros(" 0.0010"), "0.001");
  EXPECT_EQ(StripTrailingZeros("470.0000"), "470");
  EXPECT_EQ(StripTrailingZeros("  10"), "10");
  EXPECT_EQ(StripTrailingZeros("100"), "100");
  EXPECT_EQ(StripTrailingZeros("0.000"), "0");
}

// The cases fit one rule: n + 1 characters are kept, whether or not one is a point, so "12345" to
// 4 stays whole. A carry that adds a digit in front costs one at the end: "99.995" rounds to
// "100.00" and is cut to "100.0".
TEST(EngineeringTest, RoundToDigitsCountsCharactersAndCarries) {
  struct Case {
    const char* text;
    // Below zero counts as zero, which still keeps one character: "26" becomes "3".
    int n;
    const char* rounded;
  };
  // clang-format off
  const Case cases[] = {
      {"12.345", 4, "12.35"},
      {"1234.6", 4, "1234"},    // the point is the last kept place: cut
      {"0.0082", 4, "0.008"},
      {"7.2135", 4, "7.214"},
      {"1.2344", 4, "1.234"},
      {"470",    4, "470"},
      {"12345",  4, "12345"},
      {"19.995", 4, "20.00"},   // the carry crosses the point
      {"999.99", 4, "1000"},    // the carry runs past the first digit
      {"99.995", 4, "100.0"},
      {"9.9999", 4, "10.00"},
      {".99999", 4, "1.000"},
      {"",       4, ""},
      {"26",     0, "3"},
      {"26",    -3, "3"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(RoundToDigits(c.text, c.n), c.rounded) << '"' << c.text << "\" to " << c.n;
  }
}

// Leading blanks and a plus sign are accepted, but anything left over after the number, even one
// blank, makes the whole text read as 0.0. Overflow does too, so the result alone cannot tell
// rejected text from a typed zero.
TEST(EngineeringTest, ParseNumberReadsOnlyWholeDecimalNumbers) {
  struct Case {
    const char* text;
    double value;
  };
  // clang-format off
  const Case cases[] = {
      {"-5",     -5.0},
      {" 12.5",  12.5},
      {"+7",     7.0},
      {"007",    7.0},
      {".5",     0.5},
      {"5.",     5.0},
      {"1e3",    1000.0},
      {"1E+3",   1000.0},
      {"2.5e-3", 0.0025},
      {"-.25E1", -2.5},
      {"12.5 ",  0.0},
      {"4k7",    0.0},
      {"",       0.0},
      {"   ",    0.0},
      {".",      0.0},
      {"+",      0.0},
      {"-",      0.0},
      {"e5",     0.0},
      {".e5",    0.0},
      {"1e",     0.0},
      {"1e+",    0.0},
      {"1.2.3",  0.0},
      {"--5",    0.0},
      {"1,5",    0.0},
      {"0x10",   0.0},
      {"inf",    0.0},
      {"nan",    0.0},
      {"1e400",  0.0},
      {"-1e400", 0.0},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

// 1e-400 lies below the smallest double, about 4.9e-324. Zero and tiny values both pass; infinity,
// NaN and larger magnitudes do not.
TEST(EngineeringTest, ParseNumberTakesUnderflowAsATinyFiniteValue) {
  const double value = ParseNumber("1e-400");
  EXPECT_TRUE(std::isfinite(value));
  EXPECT_LT(std::fabs(value), 1e-300);
}

TEST(EngineeringTest, SnapshotKeepsComponentsAndCountsTypedDecimals) {
  struct Case {
    const char* text;
    std::int32_t decimals;
  };
  // clang-format off
  const Case cases[] = {
      {"1000",    0},
      {"1000.25", 2},
      {"1000.",   0},
      {"",        0},
      {".5",      1},
  };
  // clang-format on
  for (const Case& c : cases) {
    DesignState state;
    state.C1 = 1e-7;
    state.R1 = 7213.5;
    state.R2 = 3606.7;
    state.InputText1 = c.text;
    // The prefix changes the whole part but not the decimals: ".5" becomes "75.5", which still has
    // one.
    state.InputText2 = std::string("75") + c.text;
    SnapshotDesign(state);
    EXPECT_EQ(state.C1Calc, 1e-7);
    EXPECT_EQ(state.R1Calc, 7213.5);
    EXPECT_EQ(state.R2Calc, 3606.7);
    EXPECT_EQ(state.FreqDecimals, c.decimals) << '"' << c.text << '"';
    EXPECT_EQ(state.DutyDecimals, c.decimals) << "\"75" << c.text << '"';
  }
}

}  // namespace
}  // namespace t555
