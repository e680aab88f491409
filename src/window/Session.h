// The main window's behaviour, without the window: what a click on the bar, the content area or
// the arrow picture, a change of a field, the C1/Timer choice, Calculate and the value dialog
// do. A shell (the Qt window, the web page) forwards each event to one Session, repaints the
// images the returned Effects name, shows their messages in order and opens the dialog they ask
// for, and shows the View: caption, input panel, field texts and pointer shape.
//
// The session paints on the canvases the shell hands over through Surfaces; it calls nothing else
// in the shell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DesignState.h"
#include "draw/Canvas.h"
#include "draw/Design.h"
#include "draw/DrawState.h"
#include "window/DesignLink.h"
#include "window/PageText.h"
#include "window/Places.h"
#include "window/Terms.h"

namespace t555::window {

// The content area's pointer shapes, numbered as the cursor table numbers them.
enum class Pointer : std::uint8_t { Arrow = 0, Capacitor = 22, Resistor = 23 };

// A dialog the shell opens for the session.
enum class Dialog : std::uint8_t { None, Terms, ComponentValue };

// The images the session paints on. The Vout panel belongs to the input panel, which a shell may
// build when it is first asked for.
class Surfaces {
 public:
  virtual ~Surfaces() = default;
  virtual Canvas& Bar() = 0;
  virtual Canvas& Content() = 0;
  virtual Canvas& Vout() = 0;
};

// What one event did, beyond what the View shows.
struct Effects {
  std::vector<std::string> messages;  // error boxes, each with one OK button, in this order
  bool repaint_bar = false;
  bool repaint_content = false;
  bool repaint_vout = false;
  Dialog open = Dialog::None;
  bool close = false;  // the window closes (Quit, or the terms declined)
  // The design may have changed: `design_ok` is false when the action failed (a refused input,
  // no solution), which leaves no design to work with.
  bool design_changed = false;
  bool design_ok = false;
};

// The input panel: hidden, or shown with the design mode's labels.
struct PanelView {
  bool visible = false;
  std::string label1 = "Frequency";  // or "Pulse length"
  std::string unit_label = "Hz";     // or "sec"
  bool duty_enabled = true;          // the duty-cycle field
  bool duty_labels_enabled = true;   // "Duty Cycle" and "%"
};

// What the window shows now.
struct View {
  std::string caption;
  PanelView panel;
  std::string field1;   // the frequency or pulse-length field
  std::string field2;   // the duty-cycle field
  bool step_c1 = true;  // "C1" chosen for the arrows, else "Timer"
  Pointer pointer = Pointer::Arrow;
};

// The first field takes at most this many characters.
inline constexpr int kField1MaxLength = 10;

class Session {
 public:
  explicit Session(Surfaces& surfaces) : surfaces_(surfaces) {}

  DesignState& State() { return state_; }
  const DesignState& State() const { return state_; }
  DrawState& Draw() { return draw_; }
  View CurrentView() const;
  Pointer ContentPointer() const { return pointer_; }

  // The creation step: the navigation bar and the title page, on images the shell has sized.
  Effects Create();

  // The navigation bar; only x counts.
  Effects BarMouseDown(int x);
  // The content area, in its own pixels.
  Effects ContentMouseDown(int x, int y);
  Effects ContentMouseMove(int x, int y);
  // The Calculate face.
  Effects CalculateClick();
  // The arrow picture, `width` pixels wide; only x counts.
  Effects ArrowsMouseDown(int x, int width);
  // "C1" (true) or "Timer" chosen for the arrows.
  void ChooseStep(bool step_c1) { step_c1_ = step_c1; }
  // A field's text changed (typed, pasted or set): field 1 or 2.
  void FieldChanged(int field, std::string_view text);

  // The component value dialog, while it is open: what it shows ...
  const AdjustView& ComponentValueView() const { return adjust_; }
  // ... OK with the typed text (its refusal's message comes while the dialog is still up) ...
  Effects ComponentValueOk(std::string_view typed);
  // ... and its closing, after OK or without: the timing recomputed from the components.
  Effects ComponentValueClosed();
  // The same recomputation after component values stored elsewhere.
  Effects ComponentsStored();

  // The first-run terms: the dialog is asked for when the marker is missing ...
  Effects StartTerms(const TermsMarker& marker);
  // ... and answered: agreeing keeps the marker, declining closes the window.
  Effects AnswerTerms(bool agreed, TermsMarker& marker);
  // The answer, where the shell has asked and kept the marker itself.
  Effects TermsSettled(bool accepted);

  // --- for a shell that takes the user's ways itself (the command-line tool) ---
  // Opens `route`'s page with the clicks a user makes (see ClicksFor): the navigation word, then
  // the menu's entry; the effects are the two clicks'. The title page is the one Create shows.
  Effects Open(const Route& route);

  // Design links (SessionLink.cpp): the design shown as a link, with the Simulation view's choices
  // while it is open; and a link's design set up through this session's events, or, for a link
  // that cannot be used, its one sentence and the title page.
  DesignLink CurrentLink(const std::optional<LinkSimulation>& simulation = std::nullopt) const {
    return link_.Link(state_, simulation);
  }
  Effects OpenLink(std::string_view text);
  Effects OpenLink(const DesignLink& link);

  // For the page's keyboard, assistive text and screens of any resolution (PageText.h): the page
  // the content area shows, and all of the window's images painted again as they stand, on
  // canvases the shell has given a new resolution.
  ShownPage Shown() const { return shown_; }
  Effects RepaintAll();

 private:
  // The engine's view of the images, reporting into `effects`.
  Workspace Work(Effects& effects);
  void OpenDesignPage(int mode, Effects& effects);
  void SetPanel(const DesignPageView& view);

  Surfaces& surfaces_;
  DesignState state_;
  DrawState draw_;
  std::string caption_;
  PanelView panel_;
  bool step_c1_ = true;
  Pointer pointer_ = Pointer::Arrow;
  AdjustView adjust_;
  LinkRecord link_;

  Effects ShowTitlePage();
  bool StoreLinkValue(const char* name, double value, Effects& effects);

  ShownPage shown_ = ShownPage::Title;
};

}  // namespace t555::window
