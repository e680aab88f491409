#include "cli/DesignRun.h"

#include <cctype>
#include <vector>

#include "cli/CapacitorStep.h"
#include "core/Engineering.h"
#include "core/Timing.h"
#include "draw/Pages.h"
#include "draw/Workspace.h"

namespace t555::cli {
namespace {

void SetUpPage(Workspace& ws, const DesignOptions& options, std::optional<int> timer_kind,
               DesignRun& run) {
  DesignState& state = ws.state;
  // The navigation click and the quadrant click of the design menu.
  state.DesignShown = false;
  state.DesignCalculated = false;
  ShowDesignMenu(ws.content, state);
  state.DesignMode = options.mode;
  state.InputText1.clear();
  state.InputText2.clear();
  ws.vout.SetBrushColor(kWhite);
  ws.vout.FillRect(ws.vout.ClipRect());
  if (timer_kind) state.TimerKind = static_cast<std::uint8_t>(*timer_kind);
  run.page = ShowDesignPage(ws, options.mode);
  state.DesignShown = true;
}

void TypeInputs(DesignState& state, const DesignOptions& options, const DesignPageView& page) {
  state.InputText1 =
      options.mode == ModeMonostable ? options.pulse.value_or("") : options.frequency.value_or("");
  // A disabled field keeps what the page put there ("50" in the 50 % mode).
  if (page.duty_enabled) state.InputText2 = options.duty.value_or("");
}

void RecordCalculation(const DesignState& state, DesignRun& run) {
  run.calculated = true;
  run.target = DesignTarget{state.DesignMode, state.Frequency, state.DutyCycle, state.PulseLength};
  run.calc_c1 = state.C1;
  run.calc_r1 = state.R1;
  run.calc_r2 = state.R2;
}

}  // namespace

const Rect& HitRectOf(const DesignState& state, const std::string& name) {
  if (name == "c1") return state.C1HitRect;
  return state.ResistorHitRects[name == "r1" ? 1 : 2];
}

std::string CheckDrawn(const DesignState& state, const ComponentSetting& setting) {
  if (HitRectOf(state, setting.name) != Rect{}) return {};
  std::string label = setting.name;  // "r2" is written R2
  label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
  return label + " is not on this design's schematic.";
}

void StartFromCapacitor(DesignState& state, CapStep step) {
  state.CapStepIndex = step.index;
  state.CapDecade = step.decade;
  state.C1 = ParseNumber(kCapSteps[static_cast<std::size_t>(step.index)]) / PowerOfTen(step.decade);
}

namespace {

// Everything after the page is open: the starting capacitor, the typed inputs, Calculate and the
// value dialogs. `messages` collects what the engine reports.
DesignRun CompleteDesign(Workspace& ws, std::vector<std::string>& messages,
                         const std::optional<CapStep>& step, const DesignOptions& options,
                         bool calculate, DesignRun run) {
  DesignState& state = ws.state;
  const auto failed = [&messages, &run](bool ok) {
    if (ok && messages.empty()) return false;
    run.error = messages.empty() ? "The design could not be calculated." : messages.front();
    return true;
  };
  if (step) StartFromCapacitor(state, *step);
  TypeInputs(state, options, run.page);
  if (!calculate) return run;
  if (failed(Calculate(ws))) return run;
  RecordCalculation(state, run);

  for (const ComponentSetting& setting : options.settings) {
    run.error = CheckDrawn(state, setting);
    if (!run.ok()) return run;
    state.AdjustC1 = setting.name == "c1";
    if (!state.AdjustC1) state.HoverResistor = setting.name == "r1" ? 1 : 2;
    const AdjustView view = OpenAdjust(state);
    if (failed(ApplyAdjust(view, setting.text, state, ws.report))) return run;
    RecalcFromComponents(ws);
    if (failed(true)) return run;
  }
  return run;
}

// The capacitor options.c1 names, or the refusal in `run`.
std::optional<CapStep> StartingStep(const DesignOptions& options, DesignRun& run) {
  if (!options.c1) return std::nullopt;
  const auto step = StandardCapStep(*options.c1);
  if (!step) run.error = kNotStandardC1;
  return step;
}

}  // namespace

DesignRun RunDesign(DesignState& state, DrawState& draw, Canvas& content, Canvas& vout,
                    const DesignOptions& options, bool calculate, std::optional<int> timer_kind) {
  DesignRun run;
  const std::optional<CapStep> step = StartingStep(options, run);
  if (!run.ok()) return run;
  std::vector<std::string> messages;
  Workspace ws{state, draw, content, vout,
               [&messages](const std::string& message) { messages.push_back(message); }};
  SetUpPage(ws, options, timer_kind, run);
  return CompleteDesign(ws, messages, step, options, calculate, std::move(run));
}

DesignRun DesignPages::Run(DesignState& state, DrawState& draw, Canvas& content, Canvas& vout,
                           const DesignOptions& options) {
  DesignRun run;
  const std::optional<CapStep> step = StartingStep(options, run);
  if (!run.ok() || options.mode < 1 || options.mode > 4) {
    return RunDesign(state, draw, content, vout, options, true);
  }
  std::optional<OpenedPage>& page = pages_[static_cast<std::size_t>(options.mode)];
  if (!page) {
    page.emplace();
    Workspace ws{page->state, page->draw, content, vout,
                 [&page](const std::string& message) { page->messages.push_back(message); }};
    SetUpPage(ws, options, std::nullopt, page->run);
  }
  state = page->state;
  draw = page->draw;
  std::vector<std::string> messages = page->messages;
  Workspace ws{state, draw, content, vout,
               [&messages](const std::string& message) { messages.push_back(message); }};
  return CompleteDesign(ws, messages, step, options, true, page->run);
}

}  // namespace t555::cli
