#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/Timing.h"
#include "data/Circuits.h"
#include "draw/Design.h"
#include "support/RecordingCanvas.h"

namespace t555 {
namespace {

using test::Op;
using test::RecordingCanvas;

// A design page in the window: a 650 x 308 content area and the 203 x 58 Vout panel, with the
// messages collected instead of shown.
class DesignTest : public ::testing::Test {
 protected:
  DesignState state;
  DrawState draw;
  RecordingCanvas content{650, 308};
  RecordingCanvas vout{203, 58};
  std::vector<std::string> errors;
  Workspace ws{state, draw, content, vout,
               [this](const std::string& message) { errors.push_back(message); }};

  // What the design menu does on a quadrant click.
  void ChooseMode(int mode, const std::string& first = "", const std::string& second = "") {
    state.CurrentPage = PageDesignMenu;
    state.DesignMode = mode;
    state.InputText1 = first;
    state.InputText2 = second;
    ShowDesignPage(ws, mode);
  }

  void ClickArrows(int times, double r, bool step_c1) {
    for (int i = 0; i < times; ++i) ArrowClick(ws, r, step_c1);
  }
};

constexpr double kUp = 0.2;
constexpr double kDown = 0.8;
constexpr double kGap = 0.5;

// --- validation ---

struct ValidationCase {
  int mode;
  const char* first;
  const char* second;
  const char* message;  // "" when the inputs are accepted
};

// clang-format off
constexpr ValidationCase kValidationCases[] = {
    {1, "0.01",    "75",   ""},
    {1, "2000000", "75",   ""},
    {1, "0.009",   "75",   "Frequency not realistic."},
    {1, "2000001", "75",   "Frequency not realistic."},
    {1, "1000",    "50",   "Duty cycle not realistic for this mode."},
    {1, "1000",    "50.1", ""},
    {1, "1000",    "100",  "Duty cycle invalid."},
    {3, "1000",    "70",   ""},
    {3, "1000",    "0",    "Duty cycle invalid."},
    {3, "1000",    "100",  "Duty cycle invalid."},
    {2, "1000",    "50",   ""},
    {1, ".",       "75",   "Frequency not realistic."},
    {1, "1000",    ".",    "Duty cycle not realistic for this mode."},
    {2, ".",       "50",   "Frequency not realistic."},
    {2, "1000",    ".",    ""},
    {3, "1000",    ".",    "Duty cycle invalid."},
    {4, ".",       "",     "Invalid pulse length."},
    {1, "",        "",     "Frequency not entered."},
    {3, "1000",    "",     "Duty cycle not entered."},
    {2, "1000",    "",     "Duty cycle not entered."},
    {4, "",        "75",   "Pulse length not entered."},
    {4, "2.5",     "",     ""},
    {4, "0",       "",     "Invalid pulse length."},
    {4, "-5",      "",     "Invalid pulse length."},
};
// clang-format on

TEST_F(DesignTest, ValidationShowsTheFirstFailingTestOnly) {
  for (const auto& c : kValidationCases) {
    SCOPED_TRACE(testing::Message() << c.mode << " '" << c.first << "' '" << c.second << "'");
    errors.clear();
    state.DesignMode = c.mode;
    state.InputText1 = c.first;
    state.InputText2 = c.second;
    const bool accepted = ValidateInputs(ws);
    EXPECT_EQ(accepted, *c.message == '\0');
    if (accepted) {
      EXPECT_TRUE(errors.empty());
    } else {
      EXPECT_EQ(errors, std::vector<std::string>{c.message});
    }
  }
}

TEST_F(DesignTest, ValidationStoresWhatItReadEvenWhenRefused) {
  state.DesignMode = 1;
  state.InputText1 = "0.009";
  state.InputText2 = "60";
  EXPECT_FALSE(ValidateInputs(ws));
  EXPECT_EQ(state.Frequency, 0.009);
  EXPECT_EQ(state.DutyCycle, 0.6);

  state.DesignMode = 4;
  state.InputText1 = "2.5";
  state.InputText2 = "garbage";
  state.DutyCycle = 0.3;
  EXPECT_TRUE(ValidateInputs(ws));
  EXPECT_EQ(state.PulseLength, 2.5);
  EXPECT_EQ(state.DutyCycle, 0.3);
}

TEST_F(DesignTest, NegativePulseLengthNeverReachesTheSearch) {
  ChooseMode(4, "-5");
  EXPECT_FALSE(Calculate(ws));
  EXPECT_EQ(errors, std::vector<std::string>{"Invalid pulse length."});
  EXPECT_EQ(state.C1, 1e-3);
  EXPECT_EQ(state.CapDecade, 5);
  EXPECT_FALSE(state.DesignCalculated);
}

// --- design pages ---

struct PageCase {
  int mode;
  const char* caption;
  const char* label1;
  const char* unit;
  bool duty_field;
  bool duty_labels;
  double c1;
  int decade;
};

// clang-format off
constexpr PageCase kPageCases[] = {
    {1, "Astable, Duty Cycle > 50%", "Frequency",    "Hz",  true,  true,  1e-6, 8},
    {2, "Astable, Duty Cycle = 50%", "Frequency",    "Hz",  false, true,  1e-8, 10},
    {3, "Astable, Duty Cycle < 50%", "Frequency",    "Hz",  true,  true,  1e-6, 8},
    {4, "Monostable  (one-shot)",    "Pulse length", "sec", false, false, 1e-3, 5},
};
// clang-format on

TEST_F(DesignTest, DesignPageSetsUpItsModeFromScratch) {
  for (const auto& c : kPageCases) {
    SCOPED_TRACE(c.mode);
    // Left-overs of an earlier design, which the bare schematic must not print.
    state.C1 = 4.7e-5;
    state.R1 = 1234.0;
    state.R2 = 5678.0;
    state.CapStepIndex = 7;
    state.CapDecade = 2;
    content.Clear();
    state.CurrentPage = PageDesignMenu;
    const DesignPageView view = ShowDesignPage(ws, c.mode);
    EXPECT_EQ(view.caption, c.caption);
    EXPECT_EQ(view.label1, c.label1);
    EXPECT_EQ(view.unit_label, c.unit);
    EXPECT_EQ(view.duty_enabled, c.duty_field);
    EXPECT_EQ(view.duty_labels_enabled, c.duty_labels);
    EXPECT_EQ(DesignPageFor(c.mode).caption, c.caption);
    EXPECT_EQ(state.C1, c.c1);
    EXPECT_EQ(state.C1, 100.0 / PowerOfTen(c.decade));
    EXPECT_EQ(state.CapStepIndex, 0);
    EXPECT_EQ(state.CapDecade, c.decade);
    EXPECT_EQ(state.C2, 1e-8);
    EXPECT_EQ(state.SHBuffer, DesignScript(c.mode));
    const std::vector<std::string> block(SHCircuits().begin() + 11 * (c.mode - 1) + 1,
                                         SHCircuits().begin() + 11 * (c.mode - 1) + 11);
    EXPECT_EQ(state.SHBuffer, block);
    EXPECT_EQ(state.DesignRect, (Rect{0, 0, 650, 308}));
    ASSERT_FALSE(content.Calls().empty());
    const auto& first = content.Calls().front();
    EXPECT_EQ(first.op, Op::FillRect);
    EXPECT_EQ(first.rect, (Rect{0, 0, 650, 308}));
    EXPECT_EQ(first.brush, kWhite);
    EXPECT_FALSE(content.Lines().empty());
    for (const char* left_over : {"1.234K", "5.678K", "47uF"}) {
      EXPECT_EQ(content.FindText(left_over), nullptr) << left_over;
    }
    EXPECT_EQ(state.R1, 1234.0);
    EXPECT_TRUE(errors.empty());
  }
}

TEST_F(DesignTest, FiftyPercentPageFixesTheDutyCycle) {
  ChooseMode(2, "", "30");
  state.DutyCycle = 0.3;
  ShowDesignPage(ws, 2);
  EXPECT_EQ(state.InputText2, "50");
  EXPECT_EQ(state.DutyCycle, 0.5);
  ChooseMode(1, "", "30");
  EXPECT_EQ(state.InputText2, "30");
}

// --- Calculate ---

TEST_F(DesignTest, CalculateDrawsValuesAndWaveformThenSnapshots) {
  ChooseMode(1, "1000", "75");
  content.Clear();
  ASSERT_TRUE(Calculate(ws));
  EXPECT_EQ(state.C1, 1e-7);
  EXPECT_EQ(state.CapDecade, 9);
  EXPECT_TRUE(state.DesignCalculated);
  EXPECT_EQ(state.C1Calc, state.C1);
  EXPECT_EQ(state.R1Calc, state.R1);
  EXPECT_EQ(state.R2Calc, state.R2);
  const auto red = content.TextsIn(kRed);
  for (const char* value : {"7.214K", "3.607K", "100nF"}) {
    EXPECT_NE(std::find(red.begin(), red.end(), value), red.end()) << value;
  }
  EXPECT_NE(vout.FindText("tH = 750.0us"), nullptr);
  EXPECT_TRUE(errors.empty());
}

TEST_F(DesignTest, FailedSearchDrawsNothingAndKeepsTheSnapshot) {
  ChooseMode(2, "1000", "50");
  state.C1 = 0.0;  // nothing to divide: the search cannot reach 5000 ohms
  content.Clear();
  EXPECT_FALSE(Calculate(ws));
  EXPECT_EQ(errors, std::vector<std::string>{"Solution not found."});
  EXPECT_TRUE(content.Calls().empty());
  EXPECT_TRUE(vout.Calls().empty());
  EXPECT_FALSE(state.DesignCalculated);
  EXPECT_EQ(state.C1Calc, 0.0);
}

TEST_F(DesignTest, DrawingFaultIsReportedAndEndsTheCalculation) {
  ChooseMode(1, "1000", "75");
  state.SHBuffer = {"MXX05"};
  EXPECT_FALSE(Calculate(ws));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("XX"), std::string::npos);
  EXPECT_TRUE(vout.Calls().empty());
  EXPECT_FALSE(state.DesignCalculated);
  EXPECT_EQ(state.C1Calc, 0.0);
}

// --- the arrows ---

TEST_F(DesignTest, CapacitorArrowWalksTheStandardValuesAcrossDecades) {
  // At 1 Hz the resistances stay far above 5000 ohms, so the calculation keeps each step.
  ChooseMode(1, "1", "75");
  ClickArrows(10, kUp, true);
  EXPECT_EQ(state.CapStepIndex, 10);
  EXPECT_EQ(state.CapDecade, 8);
  EXPECT_EQ(state.C1, 6.8e-6);
  ClickArrows(2, kUp, true);
  EXPECT_EQ(state.CapStepIndex, 0);
  EXPECT_EQ(state.CapDecade, 7);
  EXPECT_EQ(state.C1, 1e-5);
  EXPECT_TRUE(state.DesignCalculated);
  EXPECT_EQ(state.C1Calc, 1e-5);

  ClickArrows(1, kDown, true);
  EXPECT_EQ(state.CapStepIndex, 11);
  EXPECT_EQ(state.CapDecade, 8);
  EXPECT_EQ(state.C1, 8.2e-6);
  EXPECT_TRUE(errors.empty());
}

TEST_F(DesignTest, LargerCapacitorCanSendTheSearchDownADecade) {
  ChooseMode(1, "1000", "75");
  ASSERT_TRUE(Calculate(ws));
  ClickArrows(5, kUp, true);  // 270 nF would need less than 5000 ohms
  EXPECT_EQ(state.CapStepIndex, 5);
  EXPECT_EQ(state.CapDecade, 10);
  EXPECT_DOUBLE_EQ(state.C1, 2.7e-8);
}

struct TimerCase {
  double r;
  int kinds[3];
};

// clang-format off
constexpr TimerCase kTimerCases[] = {
    {kUp,   {2, 3, 0}},
    {kDown, {3, 2, 0}},
};
// clang-format on

TEST_F(DesignTest, TimerArrowCyclesThroughTheThreeTimers) {
  ChooseMode(1, "1000", "75");
  ASSERT_TRUE(Calculate(ws));
  const double c1 = state.C1;
  for (const auto& c : kTimerCases) {
    for (const int kind : c.kinds) {
      content.Clear();
      EXPECT_TRUE(ArrowClick(ws, c.r, false));
      EXPECT_EQ(state.TimerKind, kind);
      EXPECT_NE(content.FindText("7.214K"), nullptr);  // redrawn with its values
    }
  }
  EXPECT_EQ(state.C1, c1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(DesignTest, GapClickChangesNothingButTakesTheSnapshot) {
  ChooseMode(1, "1000.25", "75");
  state.C1Calc = 0.0;
  content.Clear();
  EXPECT_TRUE(ArrowClick(ws, kGap, true)) << "the design stands";
  EXPECT_TRUE(ArrowClick(ws, kGap, false));
  EXPECT_EQ(state.CapStepIndex, 0);
  EXPECT_EQ(state.TimerKind, 0);
  EXPECT_TRUE(content.Calls().empty());
  EXPECT_EQ(state.C1Calc, 1e-6);
  EXPECT_EQ(state.FreqDecimals, 2);
  // Just inside each button.
  ArrowClick(ws, 0.44, false);
  EXPECT_EQ(state.TimerKind, 2);
  ArrowClick(ws, 0.54, false);
  EXPECT_EQ(state.TimerKind, 0);
}

TEST_F(DesignTest, RefusedInputStepsNothingButTakesTheSnapshot) {
  ChooseMode(4);
  state.C1Calc = 0.0;
  EXPECT_FALSE(ArrowClick(ws, kUp, true));
  EXPECT_EQ(errors, std::vector<std::string>{"Pulse length not entered."});
  EXPECT_EQ(state.CapStepIndex, 0);
  EXPECT_EQ(state.C1, 1e-3);
  EXPECT_EQ(state.C1Calc, 1e-3);
}

// --- the Vout panel ---

struct WaveformCase {
  double frequency;
  double duty;
  const char* high;
  const char* low;
};

// clang-format off
constexpr WaveformCase kWaveformCases[] = {
    {1000.0, 0.75, "tH = 750.0us",  "tL = 250.0us"},
    {1.0,    0.75, "tH = 750.0ms",  "tL = 250.0ms"},
    {100.0,  0.5,  "tH = 5.0000ms", "tL = 5.0000ms"},
    {10.0,   0.5,  "tH = 50.00ms",  "tL = 50.00ms"},
    {0.1,    0.5,  "tH = 5000ms",   "tL = 5000ms"},
    {2e6,    0.5,  "tH = 0.2500us", "tL = 0.2500us"},
    {1000.0, 0.995, "tH = 995.000us", "tL = 5.000us"},
    {0.5,    0.9,  "tH = 1800.0ms", "tL = 200.0ms"},
};
// clang-format on

TEST_F(DesignTest, WaveformTimesTakeTheUnitOfTheShorterTime) {
  for (const auto& c : kWaveformCases) {
    SCOPED_TRACE(c.high);
    vout.Clear();
    state.Frequency = c.frequency;
    state.DutyCycle = c.duty;
    DrawOutputWaveform(ws, 0);
    const auto* high = vout.FindText(c.high);
    const auto* low = vout.FindText(c.low);
    ASSERT_NE(high, nullptr) << testing::PrintToString(vout.TextStrings());
    ASSERT_NE(low, nullptr) << testing::PrintToString(vout.TextStrings());
    EXPECT_EQ(high->from(), (Point{0, 36}));
    EXPECT_EQ(low->from(), (Point{101, 36}));
    EXPECT_EQ(high->font.name, state.UiFontName);
    EXPECT_EQ(high->font.height, -13);
    EXPECT_DOUBLE_EQ(state.HighTime, c.duty / c.frequency);
    EXPECT_DOUBLE_EQ(state.LowTime, (1.0 - c.duty) / c.frequency);
  }
}

TEST_F(DesignTest, WaveformCornersOnA200By60Panel) {
  RecordingCanvas panel(200, 60);
  Workspace small{state, draw, content, panel, nullptr};
  state.Frequency = 1000.0;
  state.DutyCycle = 0.75;
  DrawOutputWaveform(small, 0);
  ASSERT_FALSE(panel.Calls().empty());
  EXPECT_EQ(panel.Calls().front().op, Op::FillRect);
  EXPECT_EQ(panel.Calls().front().rect, (Rect{0, 0, 200, 60}));
  const std::vector<Point> astable = {{10, 30}, {10, 0},  {77, 0},   {77, 30}, {100, 30},
                                      {100, 0}, {167, 0}, {167, 30}, {190, 30}};
  const auto lines = panel.Lines();
  ASSERT_EQ(lines.size(), astable.size() - 1);
  for (std::size_t i = 0; i + 1 < astable.size(); ++i) {
    EXPECT_EQ(lines[i].from(), astable[i]) << i;
    EXPECT_EQ(lines[i].to(), astable[i + 1]) << i;
  }
  EXPECT_EQ(panel.FindText("tH = 750.0us")->from(), (Point{0, 37}));
  EXPECT_EQ(panel.FindText("tL = 250.0us")->from(), (Point{100, 37}));

  panel.Clear();
  state.InputText1 = "2.5";
  state.HighTime = 7.0;
  DrawOutputWaveform(small, 1);
  EXPECT_TRUE(panel.HasLine({10, 30}, {10, 0}));
  EXPECT_TRUE(panel.HasLine({10, 0}, {145, 0}));
  EXPECT_TRUE(panel.HasLine({145, 0}, {145, 30}));
  EXPECT_TRUE(panel.HasLine({145, 30}, {190, 30}));
  EXPECT_EQ(panel.TextStrings(), std::vector<std::string>{"tH = 2.5 sec"});
  EXPECT_EQ(state.HighTime, 7.0);

  panel.Clear();
  DrawOutputWaveform(small, 2);
  ASSERT_EQ(panel.Calls().size(), 1u);
  EXPECT_EQ(panel.Calls().front().op, Op::FillRect);
}

// --- recomputation after the component value dialog ---

struct RecalcCase {
  const char* first;
  const char* recomputed;
  const char* high;
};

// clang-format off
constexpr RecalcCase kRecalcCases[] = {
    {"1000",   "1000.000",  "tH = 750.0us"},
    {"1000.5", "1000.5000", "tH = 749.6us"},
    {"1000.",  "1000.000",  "tH = 750.0us"},
};
// clang-format on

TEST_F(DesignTest, RecalculationKeepsTheTypedDecimalsPlusThree) {
  for (const auto& c : kRecalcCases) {
    SCOPED_TRACE(c.first);
    ChooseMode(1, c.first, "75");
    ASSERT_TRUE(Calculate(ws));
    vout.Clear();
    RecalcFromComponents(ws);
    EXPECT_EQ(state.InputText1, c.recomputed);
    EXPECT_EQ(state.InputText2, "75.0");
    EXPECT_NE(vout.FindText(c.high), nullptr);
  }
}

TEST_F(DesignTest, RecalculationFromChangedComponents) {
  ChooseMode(1, "1000", "75");
  ASSERT_TRUE(Calculate(ws));
  const double snapshot_r1 = state.R1Calc;
  state.R1 = 8000.0;
  RecalcFromComponents(ws);
  const double high = 0.6931471805599453 * (8000.0 + state.R2) * 1e-7;
  const double low = 0.6931471805599453 * state.R2 * 1e-7;
  EXPECT_NEAR(state.Frequency, 1.0 / (high + low), 1e-9);
  EXPECT_NEAR(state.DutyCycle, high / (high + low), 1e-12);
  EXPECT_EQ(state.InputText1, "948.301");
  EXPECT_EQ(state.InputText2, "76.3");
  EXPECT_EQ(state.R1Calc, snapshot_r1);  // the snapshot stays the reference
}

TEST_F(DesignTest, MonostableRecalculationWritesThePulseLength) {
  ChooseMode(4, "1", "");
  ASSERT_TRUE(Calculate(ws));
  state.C1 = 1.2e-4;
  state.InputText2 = "x";
  RecalcFromComponents(ws);
  EXPECT_EQ(state.InputText1, "1.200");
  EXPECT_EQ(state.InputText2, "");
  EXPECT_EQ(state.PulseLength, 1.0);
  EXPECT_NEAR(state.HighTime, 1.2, 1e-12);
  EXPECT_NE(vout.FindText("tH = 1.200 sec"), nullptr);
}

TEST_F(DesignTest, RecalculationRefusesComponentsWithoutTiming) {
  ChooseMode(2, "1000", "50");
  ASSERT_TRUE(Calculate(ws));
  state.R2 = state.R1 / 2.0;
  RecalcFromComponents(ws);
  EXPECT_EQ(errors, std::vector<std::string>{kNoValidTimingMessage});
  EXPECT_EQ(state.Frequency, 1000.0);
  EXPECT_EQ(state.InputText1, "1000");
}

// --- the component value dialog ---

struct OpenCase {
  bool c1;
  int resistor;
  double value;
  const char* name;
  const char* text;
  const char* unit;
  double base;
};

// clang-format off
constexpr OpenCase kOpenCases[] = {
    {true,  0, 1e-7,     "C1", "100",   "nF", 100.0},
    {true,  0, 1e-3,     "C1", "0.001", "F",  0.001},
    {true,  0, 4.7e-11,  "C1", "47",    "pF", 47.0},
    {true,  0, 1e-6,     "C1", "1",     "uF", 1.0},
    {false, 1, 7213.475, "R1", "7.214", "K",  7.214},
    {false, 2, 470.0,    "R2", "470",   "",   470.0},
    {false, 2, 2.2e6,    "R2", "2.2",   "M",  2.2},
    {false, 2, 0.0,      "R2", "  N/A", "",   0.0},
    {false, 1, 8400.0,   "R1", "8.4",   "K",  8.4},
    {false, 2, 30540.0,  "R2", "30.54", "K",  30.54},
};
// clang-format on

DesignState SnapshotHolding(const OpenCase& c) {
  DesignState state;
  state.AdjustC1 = c.c1;
  state.HoverResistor = c.resistor;
  (c.c1 ? state.C1Calc : c.resistor == 1 ? state.R1Calc : state.R2Calc) = c.value;
  return state;
}

TEST(AdjustDialog, ShowsTheSnapshotSplitIntoNumberAndUnit) {
  for (const auto& c : kOpenCases) {
    SCOPED_TRACE(c.text);
    const AdjustView view = OpenAdjust(SnapshotHolding(c));
    EXPECT_EQ(view.name, c.name);
    EXPECT_EQ(view.value_text, c.text);
    EXPECT_EQ(view.unit, c.unit);
    EXPECT_EQ(view.base, c.base);
  }
}

struct ApplyCase {
  std::size_t open;  // row of kOpenCases
  const char* typed;
  bool stored;
  double value;
};

// clang-format off
constexpr ApplyCase kApplyCases[] = {
    {0, "120",    true,  1.2e-7},
    {0, "121",    false, 0.0},
    {0, "83.34",  true,  8.334e-8},
    {0, "83.33",  false, 0.0},
    {0, "",       false, 0.0},
    {1, "0.0011", true,  0.0011},
    {4, "8",      true,  8000.0},
    {4, "8.66",   false, 0.0},
    {5, "500",    true,  500.0},
    {6, "2.0",    true,  2e6},
    {8, "7",      true,  7000.0},   // the limits themselves, which binary
    {9, "36.648", true,  36648.0},  // arithmetic puts a hair inside
    {9, "36.649", false, 0.0},
};
// clang-format on

TEST(AdjustDialog, StoresOnlyWithinTwentyPercentOfTheShownNumber) {
  for (const auto& c : kApplyCases) {
    const OpenCase& open = kOpenCases[c.open];
    SCOPED_TRACE(testing::Message() << open.name << " " << c.typed);
    DesignState state = SnapshotHolding(open);
    state.DesignMode = 1;
    state.C1 = 1e-7;
    state.R1 = 7213.475;
    state.R2 = 3606.737;
    const DesignState before = state;
    std::vector<std::string> errors;
    const bool stored =
        ApplyAdjust(OpenAdjust(state), c.typed, state,
                    [&errors](const std::string& message) { errors.push_back(message); });
    EXPECT_EQ(stored, c.stored);
    double expected[3] = {before.C1, before.R1, before.R2};
    if (c.stored) expected[open.c1 ? 0 : open.resistor] = c.value;
    EXPECT_DOUBLE_EQ(state.C1, expected[0]);
    EXPECT_DOUBLE_EQ(state.R1, expected[1]);
    EXPECT_DOUBLE_EQ(state.R2, expected[2]);
    if (c.stored) {
      EXPECT_TRUE(errors.empty());
    } else {
      EXPECT_EQ(errors, std::vector<std::string>{"Maximum adjustment is +/- 20%."});
    }
  }
}

TEST_F(DesignTest, AdjustmentThatLeavesNoTimingIsRefused) {
  ChooseMode(2, "1000", "50");
  ASSERT_TRUE(Calculate(ws));
  state.AdjustC1 = false;
  state.HoverResistor = 2;
  const AdjustView view = OpenAdjust(state);
  ASSERT_EQ(view.value_text, "30.54");
  const double r2 = state.R2;
  EXPECT_FALSE(ApplyAdjust(view, "36.648", state, ws.report));  // exactly 20 % up
  EXPECT_EQ(errors, std::vector<std::string>{"These values give no valid timing."});
  EXPECT_EQ(state.R2, r2);
  // Within range and below half of R1 it is taken.
  EXPECT_TRUE(ApplyAdjust(view, "33", state, ws.report));
  EXPECT_EQ(state.R2, 33000.0);
}

// The Simulation view's values are the tool's own: stored beyond the dialog's 20 %, but never
// where they leave no timing; the one-shot keeps its R2.
TEST_F(DesignTest, ResistorsFromTheSimulationAreStoredWithoutTheTwentyPercentTest) {
  ChooseMode(2, "1000", "50");
  ASSERT_TRUE(Calculate(ws));
  const DesignState calculated = state;
  EXPECT_TRUE(ApplyResistors(state, calculated.R1 * 0.5, calculated.R2 * 0.5, ws.report));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(state.R1, calculated.R1 * 0.5);
  EXPECT_EQ(state.R2, calculated.R2 * 0.5);
  // R2 at R1 / 2 or above leaves the 50 % circuit no timing: refused, nothing changed; and so is a
  // value that is not a resistance.
  const DesignState before = state;
  for (const double r2 : {state.R1 / 2.0, -1.0, std::nan("")}) {
    errors.clear();
    EXPECT_FALSE(ApplyResistors(state, before.R1, r2, ws.report)) << r2;
    EXPECT_EQ(errors, std::vector<std::string>{"These values give no valid timing."});
    EXPECT_EQ(state.R1, before.R1);
    EXPECT_EQ(state.R2, before.R2);
  }

  ChooseMode(4, "0.001");
  ASSERT_TRUE(Calculate(ws));
  const double r2 = state.R2;
  EXPECT_TRUE(ApplyResistors(state, state.R1 * 0.6, 0.0, ws.report));
  EXPECT_EQ(state.R2, r2);
}

TEST_F(DesignTest, SecondVisitOffersTheCalculatedValueAgain) {
  ChooseMode(1, "1000", "75");
  ASSERT_TRUE(Calculate(ws));
  state.AdjustC1 = false;
  state.HoverResistor = 1;
  ASSERT_TRUE(ApplyAdjust(OpenAdjust(state), "8.6568", state, ws.report));
  RecalcFromComponents(ws);
  const AdjustView again = OpenAdjust(state);
  EXPECT_EQ(again.value_text, "7.214");
  EXPECT_FALSE(ApplyAdjust(again, "10", state, ws.report));
  EXPECT_DOUBLE_EQ(state.R1, 8656.8);
}

}  // namespace
}  // namespace t555
