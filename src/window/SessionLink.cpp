// A design link set up as a user would set it up: the design page through the bar and the design
// menu, the fields typed, Calculate, the C1 arrow, the value dialog's OK and its closing.
#include <cmath>
#include <utility>

#include "draw/Pages.h"
#include "window/Session.h"

namespace t555::window {
namespace {

// What a series of events did, as one.
void Merge(Effects& into, Effects&& from) {
  for (std::string& message : from.messages) into.messages.push_back(std::move(message));
  into.repaint_bar = into.repaint_bar || from.repaint_bar;
  into.repaint_content = into.repaint_content || from.repaint_content;
  into.repaint_vout = into.repaint_vout || from.repaint_vout;
  into.design_changed = into.design_changed || from.design_changed;
  if (from.design_changed) into.design_ok = from.design_ok;
}

// The number typed in the dialog's unit that stores exactly `value`: the quotient, or the double
// beside it where the product rounds the other way.
double DialogNumber(double value, double factor) {
  const double number = value / factor;
  for (const double candidate :
       {number, std::nextafter(number, HUGE_VAL), std::nextafter(number, -HUGE_VAL)}) {
    if (candidate * factor == value) return candidate;
  }
  return number;
}

// The design menu's quadrant of `mode` in a content area of `w` x `h`.
Point QuadrantOf(int mode, int w, int h) {
  return {mode % 2 == 0 ? w * 3 / 4 : w / 4, mode >= 3 ? h * 3 / 4 : h / 4};
}

// Where the arrow picture's up arrow is, in a picture one pixel wide: x / width is 0.
constexpr int kUpArrowX = 0;
constexpr int kArrowsWidth = 1;
// Between the arrows, in a picture two pixels wide.
constexpr int kGapX = 1;

}  // namespace

Effects Session::ShowTitlePage() {
  link_.Left();
  caption_ = state_.VersionText;
  panel_ = PanelView{};
  pointer_ = Pointer::Arrow;
  state_.DesignShown = false;
  state_.DesignCalculated = false;
  state_.CurrentPage = PageNone;
  DrawTitlePage(surfaces_.Content(), state_);
  Effects effects;
  effects.repaint_content = true;
  effects.design_changed = true;
  effects.design_ok = true;
  return effects;
}

Effects Session::OpenLink(std::string_view text) {
  DecodedLink decoded = DecodeDesignLink(text);
  if (decoded.ok()) return OpenLink(decoded.link);
  Effects effects = ShowTitlePage();
  effects.messages.push_back(std::move(decoded.error));
  return effects;
}

bool Session::StoreLinkValue(const char* name, double value, Effects& effects) {
  const std::string_view component(name);
  const double now = component == "C1" ? state_.C1 : (component == "R1" ? state_.R1 : state_.R2);
  if (value == now) return true;
  // The pointer over the component, the click that opens the dialog, OK with the number.
  state_.AdjustC1 = component == "C1";
  if (!state_.AdjustC1) state_.HoverResistor = component == "R1" ? 1 : 2;
  adjust_ = OpenAdjust(state_);
  const double number = DialogNumber(value, AdjustUnitFactor(adjust_.unit));
  return ApplyAdjust(adjust_, number, state_, [&effects](const std::string& message) {
    effects.messages.push_back(message);
  });
}

Effects Session::OpenLink(const DesignLink& link) {
  if (link.mode == 0) return ShowTitlePage();
  Effects effects;
  // The timer the arrows left from an earlier design: the bare schematic is drawn with it.
  state_.TimerKind = link.timer;
  Merge(effects, BarMouseDown((state_.NavDesignRect.Left + state_.NavDesignRect.Right) / 2));
  const Canvas& content = surfaces_.Content();
  const Point quadrant = QuadrantOf(link.mode, content.Width(), content.Height());
  Merge(effects, ContentMouseDown(quadrant.x, quadrant.y));
  FieldChanged(1, link.field1);
  if (panel_.duty_enabled) FieldChanged(2, link.field2);
  pointer_ = Pointer::Arrow;
  if (!link.step || !state_.DesignShown) return effects;

  Effects calculated = CalculateClick();
  const bool ok = calculated.design_ok;
  Merge(effects, std::move(calculated));
  if (!ok) return effects;
  // As many clicks on the up or down arrow as lie between the two steps leave what one click on
  // the up arrow leaves from the step below the link's: no step between them searches further.
  const LinkCapStep target = *link.step;
  if (LinkCapStep{state_.CapStepIndex, state_.CapDecade} != target) {
    const bool last_index = target.index == 0;
    state_.CapStepIndex = last_index ? static_cast<int>(kCapSteps.size()) - 1 : target.index - 1;
    state_.CapDecade = last_index ? target.decade + 1 : target.decade;
    const bool step_c1 = std::exchange(step_c1_, true);
    Effects stepped = ArrowsMouseDown(kUpArrowX, kArrowsWidth);
    step_c1_ = step_c1;
    const bool stepped_ok = stepped.design_ok;
    Merge(effects, std::move(stepped));
    if (!stepped_ok) return effects;
  }

  if (!link.c1 && !link.r1 && !link.r2) return effects;
  const std::pair<const char*, const std::optional<double>*> values[] = {
      {"C1", &link.c1}, {"R1", &link.r1}, {"R2", &link.r2}};
  for (const auto& [name, value] : values) {
    if (*value && !StoreLinkValue(name, **value, effects)) break;
  }
  Merge(effects, ComponentValueClosed());
  if (link.snapshot) {
    // The fields as they were when the snapshot was taken, and the click that took it.
    FieldChanged(1, link.field1);
    if (panel_.duty_enabled) FieldChanged(2, link.field2);
    const bool step_c1 = std::exchange(step_c1_, false);
    Merge(effects, ArrowsMouseDown(kGapX, kArrowsWidth * 2));
    step_c1_ = step_c1;
  }
  return effects;
}

}  // namespace t555::window
