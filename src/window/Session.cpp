#include "window/Session.h"

#include <array>
#include <utility>

#include "core/Scale.h"
#include "draw/Pages.h"

namespace t555::window {
namespace {

// What a word of the navigation bar opens, in the order the spans are tested.
enum class NavTarget : std::uint8_t { None, Design, Applications, Data, Quit, Help };

NavTarget NavTargetAt(const DesignState& state, int x) {
  const std::array<std::pair<const Rect*, NavTarget>, 5> spans = {{
      {&state.NavDesignRect, NavTarget::Design},
      {&state.NavApplicationsRect, NavTarget::Applications},
      {&state.NavDataRect, NavTarget::Data},
      {&state.NavQuitRect, NavTarget::Quit},
      {&state.NavHelpRect, NavTarget::Help},
  }};
  // Only the span's left and right edges count: the whole height of the bar belongs to it.
  for (const auto& [span, target] : spans) {
    if (span->Left <= x && x <= span->Right) return target;
  }
  return NavTarget::None;
}

// The design menu's quadrants: 1 top left, 2 top right, 3 bottom left, 4 bottom right; the middle
// column and row count as left and top.
int DesignModeAt(int x, int y, int w, int h) {
  return 1 + (x > w / 2 ? 1 : 0) + (y > h / 2 ? 2 : 0);
}

// The applications menu: seven rows, 1..7 in the left column and 8..14 in the right one.
int AppNumberAt(int x, int y, int w, int h) {
  return (y * 7) / h + 1 + (x > w / 2 ? 7 : 0);
}

// C1 first, then R1 and R2: the capacitor wins where the rectangles overlap.
Pointer PointerAt(DesignState& state, int x, int y) {
  if (state.C1HitRect.Contains(x, y)) return Pointer::Capacitor;
  for (int i = 1; i <= 2; ++i) {
    if (state.ResistorHitRects[static_cast<std::size_t>(i)].Contains(x, y)) {
      state.HoverResistor = i;
      return Pointer::Resistor;
    }
  }
  return Pointer::Arrow;
}

// After an action that repainted the design and its waveform.
Effects DesignRedrawn(Effects effects, bool ok) {
  effects.repaint_content = true;
  effects.repaint_vout = true;
  effects.design_changed = true;
  effects.design_ok = ok;
  return effects;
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
  caption_ = state_.VersionText;
  state_.DesignShown = false;
  state_.DesignCalculated = false;
  Canvas& content = surfaces_.Content();
  switch (NavTargetAt(state_, x)) {
    case NavTarget::Design:
      panel_ = PanelView{};
      ShowDesignMenu(content, state_);
      shown_ = ShownPage::DesignMenu;
      break;
    case NavTarget::Applications:
      panel_ = PanelView{};
      ShowApplicationsMenu(content, state_);
      shown_ = ShownPage::ApplicationsMenu;
      break;
    case NavTarget::Data:
      panel_ = PanelView{};
      ShowDataMenu(content, state_);
      shown_ = ShownPage::DataMenu;
      break;
    case NavTarget::Quit:
      effects.close = true;
      return effects;
    case NavTarget::Help:
      panel_ = PanelView{};
      ShowHelpPage(content, state_);
      shown_ = ShownPage::Help;
      break;
    case NavTarget::None:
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
      if (x < w / 2) {
        ShowComponentNotesPage(content, state_);
        shown_ = ShownPage::ComponentNotes;
      } else {
        ShowSpecificationsPage(content, state_, draw_);
        shown_ = ShownPage::Specifications;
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

Effects Session::ContentMouseMove(int x, int y) {
  const bool components = state_.DesignShown && state_.DesignCalculated;
  pointer_ = components ? PointerAt(state_, x, y) : Pointer::Arrow;
  return {};
}

Effects Session::CalculateClick() {
  Effects effects;
  Workspace ws = Work(effects);
  const bool ok = Calculate(ws);
  return DesignRedrawn(std::move(effects), ok);
}

Effects Session::ArrowsMouseDown(int x, int width) {
  Effects effects;
  Workspace ws = Work(effects);
  const double r = width > 0 ? static_cast<double>(x) / width : 0.0;
  const bool ok = ArrowClick(ws, r, step_c1_);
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
