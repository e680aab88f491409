#include "window/Session.h"

#include <optional>
#include <utility>

#include "core/Scale.h"
#include "draw/Pages.h"

namespace t555::window {
namespace {

// C1 first, then R1 and R2: the capacitor wins where the rectangles overlap.
Pointer PointerAt(DesignState& state, int x, int y) {
  const std::optional<Part> part = PartAt(state, x, y);
  if (!part) return Pointer::Arrow;
  if (*part == Part::C1) return Pointer::Capacitor;
  state.HoverResistor = *part == Part::R1 ? 1 : 2;
  return Pointer::Resistor;
}

// After an action that repainted the design and its waveform.
Effects DesignRedrawn(Effects effects, bool ok) {
  effects.repaint_content = true;
  effects.repaint_vout = true;
  effects.design_changed = true;
  effects.design_ok = ok;
  return effects;
}

// Two events' effects as one, in their order.
Effects Combined(Effects first, const Effects& second) {
  first.messages.insert(first.messages.end(), second.messages.begin(), second.messages.end());
  first.repaint_bar = first.repaint_bar || second.repaint_bar;
  first.repaint_content = first.repaint_content || second.repaint_content;
  first.repaint_vout = first.repaint_vout || second.repaint_vout;
  if (second.open != Dialog::None) first.open = second.open;
  first.close = first.close || second.close;
  if (second.design_changed) {
    first.design_changed = true;
    first.design_ok = second.design_ok;
  }
  return first;
}

}  // namespace

View Session::CurrentView() const {
  return View{caption_, panel_, state_.InputText1, state_.InputText2, step_c1_, pointer_};
}

Workspace Session::Work(Effects& effects) {
  return Workspace{state_, draw_, surfaces_.Content(), surfaces_.Vout(),
                   [&effects](const std::string& message) { effects.messages.push_back(message); }};
}

Effects Session::Create() {
  state_.ScaleFactor = kScaleFactor;
  state_.CurrentPage = PageNone;
  state_.UiFontName = "Comic Sans MS";
  caption_ = state_.VersionText;
  DrawNavigationBar(surfaces_.Bar(), state_);
  DrawTitlePage(surfaces_.Content(), state_);
  shown_ = ShownPage::Title;
  Effects effects;
  effects.repaint_bar = true;
  effects.repaint_content = true;
  return effects;
}

Effects Session::BarMouseDown(int x) {
  Effects effects;
  link_.Left();
  caption_ = state_.VersionText;
  state_.DesignShown = false;
  state_.DesignCalculated = false;
  Canvas& content = surfaces_.Content();
  switch (MenuAt(state_, x)) {
    case Menu::Design:
      panel_ = PanelView{};
      ShowDesignMenu(content, state_);
      shown_ = ShownPage::DesignMenu;
      break;
    case Menu::Applications:
      panel_ = PanelView{};
      ShowApplicationsMenu(content, state_);
      shown_ = ShownPage::ApplicationsMenu;
      break;
    case Menu::Data:
      panel_ = PanelView{};
      ShowDataMenu(content, state_);
      shown_ = ShownPage::DataMenu;
      break;
    case Menu::Quit:
      effects.close = true;
      return effects;
    case Menu::Help:
      panel_ = PanelView{};
      ShowHelpPage(content, state_);
      shown_ = ShownPage::Help;
      break;
    case Menu::None:
      break;
  }
  effects.repaint_content = true;
  effects.design_changed = true;
  effects.design_ok = true;
  return effects;
}

void Session::SetPanel(const DesignPageView& view) {
  panel_ =
      PanelView{true, view.label1, view.unit_label, view.duty_enabled, view.duty_labels_enabled};
}

void Session::OpenDesignPage(int mode, Effects& effects) {
  state_.DesignMode = mode;
  state_.InputText1.clear();
  state_.InputText2.clear();
  Canvas& vout = surfaces_.Vout();
  vout.SetBrushColor(kWhite);
  vout.FillRect(vout.ClipRect());
  Workspace ws = Work(effects);
  const DesignPageView view = ShowDesignPage(ws, mode);
  SetPanel(view);
  caption_ = view.caption;
  state_.DesignShown = true;
  link_.DesignPageOpened(mode);
  shown_ = ShownPage::Design;
  effects.repaint_vout = true;
}

Effects Session::ContentMouseDown(int x, int y) {
  Effects effects;
  if (state_.DesignShown) {
    if (pointer_ == Pointer::Arrow) return effects;
    state_.AdjustC1 = pointer_ == Pointer::Capacitor;
    adjust_ = OpenAdjust(state_);
    effects.open = Dialog::ComponentValue;
    return effects;
  }
  Canvas& content = surfaces_.Content();
  const int w = content.Width();
  const int h = content.Height();
  switch (state_.CurrentPage) {
    case PageDesignMenu:
      OpenDesignPage(DesignModeAt(x, y, w, h), effects);
      break;
    case PageApplicationsMenu: {
      state_.AppNumber = AppNumberAt(x, y, w, h);
      Workspace ws = Work(effects);
      ShowApplicationPage(ws);
      shown_ = ShownPage::Application;
      caption_ = state_.VersionText;
      state_.CurrentPage = PageNone;
      break;
    }
    case PageDataMenu:
      // The middle column opens the specifications.
      if (SpecificationsAt(x, w)) {
        ShowSpecificationsPage(content, state_, draw_);
        shown_ = ShownPage::Specifications;
      } else {
        ShowComponentNotesPage(content, state_);
        shown_ = ShownPage::ComponentNotes;
      }
      caption_ = state_.VersionText;
      state_.CurrentPage = PageNone;
      break;
    default:
      return effects;
  }
  effects.repaint_content = true;
  return effects;
}

Effects Session::Open(const Route& route) {
  const Canvas& content = surfaces_.Content();
  const RouteClicks clicks = ClicksFor(route, state_, content.Width(), content.Height());
  Effects effects;
  if (clicks.bar_x) effects = BarMouseDown(*clicks.bar_x);
  if (clicks.content && !effects.close) {
    effects = Combined(std::move(effects), ContentMouseDown(clicks.content->x, clicks.content->y));
  }
  return effects;
}

Effects Session::ContentMouseMove(int x, int y) {
  const bool components = state_.DesignShown && state_.DesignCalculated;
  pointer_ = components ? PointerAt(state_, x, y) : Pointer::Arrow;
  return {};
}

Effects Session::CalculateClick() {
  Effects effects;
  Workspace ws = Work(effects);
  const bool ok = Calculate(ws);
  if (ok) link_.Calculated(state_);
  return DesignRedrawn(std::move(effects), ok);
}

Effects Session::ArrowsMouseDown(int x, int width) {
  Effects effects;
  Workspace ws = Work(effects);
  const double r = width > 0 ? static_cast<double>(x) / width : 0.0;
  const LinkCapStep before{state_.CapStepIndex, state_.CapDecade};
  const bool ok = ArrowClick(ws, r, step_c1_);
  // A C1 step always moves the step (a search after it moves the decade on).
  if (ok && LinkCapStep{state_.CapStepIndex, state_.CapDecade} != before) {
    link_.Calculated(state_);
  } else if (ok) {
    link_.Snapshot(state_);
  }
  return DesignRedrawn(std::move(effects), ok);
}

void Session::FieldChanged(int field, std::string_view text) {
  (field == 1 ? state_.InputText1 : state_.InputText2) = text;
}

Effects Session::ComponentValueOk(std::string_view typed) {
  Effects effects;
  ApplyAdjust(adjust_, typed, state_,
              [&effects](const std::string& message) { effects.messages.push_back(message); });
  return effects;
}

Effects Session::ComponentValueClosed() {
  return ComponentsStored();
}

Effects Session::ComponentsStored() {
  Effects effects;
  Workspace ws = Work(effects);
  RecalcFromComponents(ws);
  link_.ComponentsStored();
  return DesignRedrawn(std::move(effects), true);
}

Effects Session::StartTerms(const TermsMarker& marker) {
  if (marker.Present()) return TermsSettled(true);
  Effects effects;
  effects.open = Dialog::Terms;
  return effects;
}

Effects Session::AnswerTerms(bool agreed, TermsMarker& marker) {
  TermsAnswer answer = window::AnswerTerms(agreed, marker);
  Effects effects = TermsSettled(answer.accepted);
  effects.messages = std::move(answer.messages);
  return effects;
}

Effects Session::TermsSettled(bool accepted) {
  state_.TermsAccepted = accepted;
  Effects effects;
  effects.close = !accepted;
  return effects;
}

}  // namespace t555::window
