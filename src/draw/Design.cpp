#include "draw/Design.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/Engineering.h"
#include "core/InputChecks.h"
#include "core/Timing.h"
#include "data/Circuits.h"
#include "draw/Circuit.h"

namespace t555 {
namespace {

struct DesignModeRow {
  DesignPageView view;
  int block;        // the stored circuit drawn for the mode
  bool fixed_duty;  // the 50 % circuit: duty cycle 0.5, field "50"
  double start_c1;  // the first step value, 100, over 10^start_decade
  int start_decade;
};

// clang-format off
const std::array<DesignModeRow, 4> kDesignModes = {{
    {{"Astable, Duty Cycle > 50%", "Frequency",    "Hz",  true,  true},  1, false, 1e-6, 8},
    {{"Astable, Duty Cycle = 50%", "Frequency",    "Hz",  false, true},  2, true,  1e-8, 10},
    {{"Astable, Duty Cycle < 50%", "Frequency",    "Hz",  true,  true},  3, false, 1e-6, 8},
    {{"Monostable  (one-shot)",    "Pulse length", "sec", false, false}, 4, false, 1e-3, 5},
}};
// clang-format on

// The capacitor on the control-voltage pin, the same in every design.
constexpr double kControlCapacitor = 1e-8;

const DesignModeRow* FindDesignMode(int mode) {
  if (mode < ModeAstableAbove50 || mode > ModeMonostable) return nullptr;
  return &kDesignModes[static_cast<std::size_t>(mode - 1)];
}

void Report(const Workspace& ws, const std::string& message) {
  if (ws.report) ws.report(message);
}

int WaveformKindFor(int mode) {
  return mode == ModeMonostable ? 1 : 0;
}

bool RedrawWithValues(Workspace& ws) {
  const DrawResult drawn =
      DrawCircuit(ws.state.SHBuffer, ws.content, ws.state.DesignRect, true, ws.state, ws.draw);
  if (!drawn.ok()) Report(ws, drawn.error);
  return drawn.ok();
}

// The arrow picture: the up button on the left, the down button on the right, a dead gap between.
constexpr double kUpArrowEnd = 0.44;
constexpr double kDownArrowStart = 0.54;

int ArrowDirection(double r) {
  if (r <= kUpArrowEnd) return 1;
  if (r >= kDownArrowStart) return -1;
  return 0;
}

constexpr int kLastCapStep = static_cast<int>(kCapSteps.size()) - 1;

// One step through the standard values; past either end into the neighbouring decade.
void StepCapacitor(DesignState& state, int direction) {
  int index = state.CapStepIndex + direction;
  if (index > kLastCapStep) {
    index = 0;
    --state.CapDecade;
  } else if (index < 0) {
    index = kLastCapStep;
    ++state.CapDecade;
  }
  state.CapStepIndex = index;
  state.C1 = ParseNumber(kCapSteps[static_cast<std::size_t>(index)]) / PowerOfTen(state.CapDecade);
}

// The timer drawn: a 555, the first or the second half of a 556, in a ring both ways.
struct TimerStep {
  std::uint8_t kind;
  std::uint8_t up;
  std::uint8_t down;
};
constexpr std::array<TimerStep, 3> kTimerSteps = {{{0, 2, 3}, {2, 3, 0}, {3, 0, 2}}};

void StepTimer(DesignState& state, int direction) {
  for (const TimerStep& step : kTimerSteps) {
    if (step.kind == state.TimerKind) {
      state.TimerKind = direction > 0 ? step.up : step.down;
      return;
    }
  }
}

}  // namespace

DesignPageView DesignPageFor(int mode) {
  const DesignModeRow* row = FindDesignMode(mode);
  return row == nullptr ? DesignPageView{} : row->view;
}

DesignPageView ShowDesignPage(Workspace& ws, int mode) {
  const DesignModeRow* row = FindDesignMode(mode);
  if (row == nullptr) return {};
  DesignState& state = ws.state;
  if (row->fixed_duty) {
    state.DutyCycle = 0.5;
    state.InputText2 = kFixedDutyText;
  }
  const Rect whole{0, 0, ws.content.Width(), ws.content.Height()};
  ws.content.SetBrushColor(kWhite);
  ws.content.FillRect(whole);
  state.SHBuffer = DesignScript(row->block);
  state.DesignRect = whole;
  // Without values: what an earlier design or application page left in R1, R2, C1 stays hidden.
  const DrawResult drawn = DrawCircuit(state.SHBuffer, ws.content, whole, false, state, ws.draw);
  if (!drawn.ok()) {
    Report(ws, drawn.error);
    return row->view;
  }
  state.C1 = row->start_c1;
  state.CapStepIndex = 0;
  state.CapDecade = row->start_decade;
  state.C2 = kControlCapacitor;
  return row->view;
}

bool ValidateInputs(Workspace& ws) {
  const char* fault = FirstInputFault(ws.state);
  if (fault == nullptr) return true;
  Report(ws, fault);
  return false;
}

bool RunCalculation(Workspace& ws) {
  DesignState& state = ws.state;
  const SearchResult result = CalcForMode(state);
  if (!result.ok()) {
    if (!result.error.empty()) Report(ws, result.error);
    return false;
  }
  if (!RedrawWithValues(ws)) return false;
  DrawOutputWaveform(ws, WaveformKindFor(state.DesignMode));
  state.DesignCalculated = true;
  SnapshotDesign(state);
  return true;
}

bool Calculate(Workspace& ws) {
  return ValidateInputs(ws) && RunCalculation(ws);
}

bool ArrowClick(Workspace& ws, double r, bool step_c1) {
  const int direction = ArrowDirection(r);
  bool ok = ValidateInputs(ws);
  if (ok && direction != 0) {
    if (step_c1) {
      StepCapacitor(ws.state, direction);
      ok = RunCalculation(ws);
    } else {
      StepTimer(ws.state, direction);
      ok = RedrawWithValues(ws);
    }
  }
  // Also after a refused input or a click in the gap.
  SnapshotDesign(ws.state);
  return ok;
}

bool RepaintDesignPage(Workspace& ws) {
  const DesignState& state = ws.state;
  // The schematic clears its own rectangle, the waveform its panel; before Calculate the page was
  // cleared whole and the panel left blank.
  if (!state.DesignCalculated) {
    ws.content.SetBrushColor(kWhite);
    ws.content.FillRect(Rect{0, 0, ws.content.Width(), ws.content.Height()});
    ws.vout.SetBrushColor(kWhite);
    ws.vout.FillRect(ws.vout.ClipRect());
  }
  const DrawResult drawn = DrawCircuit(ws.state.SHBuffer, ws.content, state.DesignRect,
                                       state.DesignCalculated, ws.state, ws.draw);
  if (!drawn.ok()) {
    Report(ws, drawn.error);
    return false;
  }
  if (state.DesignCalculated) DrawOutputWaveform(ws, WaveformKindFor(state.DesignMode));
  return true;
}

void RecalcFromComponents(Workspace& ws) {
  DesignState& state = ws.state;
  const int mode = state.DesignMode;
  if (FindDesignMode(mode) == nullptr) return;
  const Times times = TimesFromComponents(mode, state.R1, state.R2, state.C1);
  if (!IsUsableTiming(mode, times)) {
    Report(ws, kNoValidTimingMessage);
    return;
  }
  if (mode == ModeMonostable) {
    // The high time is the pulse length; the one-shot has no low time to compute.
    state.HighTime = times.high;
    state.InputText1 = TrimLeadingBlanks(FormatFixed(times.high, 6, state.FreqDecimals + 3));
    state.InputText2.clear();
  } else {
    const double period = times.high + times.low;
    state.HighTime = times.high;
    state.LowTime = times.low;
    state.Frequency = 1.0 / period;
    state.DutyCycle = times.high / period;
    state.InputText1 = TrimLeadingBlanks(FormatFixed(state.Frequency, 6, state.FreqDecimals + 3));
    state.InputText2 =
        TrimLeadingBlanks(FormatFixed(state.DutyCycle * 100.0, 6, state.DutyDecimals + 1));
  }
  if (!RedrawWithValues(ws)) return;
  DrawOutputWaveform(ws, WaveformKindFor(mode));
}

}  // namespace t555
