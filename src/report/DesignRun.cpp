#include "report/DesignRun.h"

#include <cctype>
#include <utility>
#include <vector>

#include "core/CapacitorStep.h"
#include "core/Engineering.h"
#include "core/Timing.h"

namespace t555::cli {
namespace {

// The messages of every event so far, and the first as the run's error.
class Events {
 public:
  explicit Events(std::vector<std::string> messages = {}) : messages_(std::move(messages)) {}

  // Keeps the event's messages; true when it failed (it reported something, or `ok` is false).
  bool Failed(const window::Effects& effects, bool ok, DesignRun& run) {
    messages_.insert(messages_.end(), effects.messages.begin(), effects.messages.end());
    if (ok && messages_.empty()) return false;
    run.error = messages_.empty() ? "The design could not be calculated." : messages_.front();
    return true;
  }

 private:
  std::vector<std::string> messages_;
};

// The creation step and the design page of options.mode, as the design menu opens it.
window::Effects OpenPage(window::Session& session, const DesignOptions& options,
                         std::optional<int> timer_kind, DesignRun& run) {
  if (timer_kind) session.State().TimerKind = static_cast<std::uint8_t>(*timer_kind);
  window::Effects effects = session.Create();
  const window::Effects opened = session.Open({window::PageId::Design, options.mode});
  effects.messages.insert(effects.messages.end(), opened.messages.begin(), opened.messages.end());
  const window::View view = session.CurrentView();
  run.page = DesignPageView{view.caption, view.panel.label1, view.panel.unit_label,
                            view.panel.duty_enabled, view.panel.duty_labels_enabled};
  return effects;
}

void TypeInputs(window::Session& session, const DesignOptions& options,
                const DesignPageView& page) {
  session.FieldChanged(1, options.mode == ModeMonostable ? options.pulse.value_or("")
                                                         : options.frequency.value_or(""));
  // A disabled field keeps what the page put there ("50" in the 50 % mode).
  if (page.duty_enabled) session.FieldChanged(2, options.duty.value_or(""));
}

void RecordCalculation(const DesignState& state, DesignRun& run) {
  run.calculated = true;
  run.target = DesignTarget{state.DesignMode, state.Frequency, state.DutyCycle, state.PulseLength};
  run.calc_c1 = state.C1;
  run.calc_r1 = state.R1;
  run.calc_r2 = state.R2;
}

// The value dialog of the setting's part, opened by pointing at the part and pressing it, and
// answered with its text; then the recomputation that follows the dialog.
bool ApplySetting(window::Session& session, const ComponentSetting& setting, Events& events,
                  DesignRun& run) {
  run.error = CheckDrawn(session.State(), setting);
  if (!run.ok()) return false;
  // CheckDrawn found the point.
  const Point at = *window::PointOnPart(session.State(), *window::ParsePart(setting.name));
  session.ContentMouseMove(at.x, at.y);
  const window::Effects pressed = session.ContentMouseDown(at.x, at.y);
  if (events.Failed(pressed, pressed.open == window::Dialog::ComponentValue, run)) return false;
  if (events.Failed(session.ComponentValueOk(setting.text), true, run)) return false;
  return !events.Failed(session.ComponentValueClosed(), true, run);
}

// Everything after the page is open: the starting capacitor, the typed inputs, Calculate and the
// value dialogs.
DesignRun CompleteDesign(window::Session& session, Events events,
                         const std::optional<CapStep>& step, const DesignOptions& options,
                         bool calculate, DesignRun run) {
  if (step) StartFromCapacitor(session.State(), *step);
  TypeInputs(session, options, run.page);
  if (!calculate) return run;
  const window::Effects calculated = session.CalculateClick();
  if (events.Failed(calculated, calculated.design_ok, run)) return run;
  RecordCalculation(session.State(), run);
  for (const ComponentSetting& setting : options.settings) {
    if (!ApplySetting(session, setting, events, run)) return run;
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

std::string CheckDrawn(const DesignState& state, const ComponentSetting& setting) {
  const std::optional<window::Part> part = window::ParsePart(setting.name);
  if (part && window::PointOnPart(state, *part)) return {};
  std::string label = setting.name;  // "r2" is written R2
  if (!label.empty()) {
    label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
  }
  return label + " is not on this design's schematic.";
}

void StartFromCapacitor(DesignState& state, CapStep step) {
  state.CapStepIndex = step.index;
  state.CapDecade = step.decade;
  state.C1 = ParseNumber(kCapSteps[static_cast<std::size_t>(step.index)]) / PowerOfTen(step.decade);
}

ToolSurfaces::ToolSurfaces() {
  bar_.SetFontName(DesignState().UiFontName);
}

DesignRun RunDesign(window::Session& session, const DesignOptions& options, bool calculate,
                    std::optional<int> timer_kind) {
  DesignRun run;
  const std::optional<CapStep> step = StartingStep(options, run);
  if (!run.ok()) return run;
  Events events(OpenPage(session, options, timer_kind, run).messages);
  return CompleteDesign(session, std::move(events), step, options, calculate, std::move(run));
}

DesignRun DesignPages::Run(DesignState& state, Canvas& content, Canvas& vout,
                           const DesignOptions& options) {
  surfaces_.Use(content, vout);
  DesignRun run;
  const std::optional<CapStep> step = StartingStep(options, run);
  if (!run.ok() || options.mode < 1 || options.mode > 4) {
    window::Session session(surfaces_);
    run = RunDesign(session, options, true);
    state = session.State();
    return run;
  }
  std::optional<OpenedPage>& page = pages_[static_cast<std::size_t>(options.mode)];
  if (!page) {
    page.emplace(OpenedPage{window::Session(surfaces_), DesignRun{}, {}});
    page->messages = OpenPage(page->session, options, std::nullopt, page->run).messages;
  }
  window::Session session = page->session;
  run = CompleteDesign(session, Events(page->messages), step, options, true, page->run);
  state = session.State();
  return run;
}

}  // namespace t555::cli
