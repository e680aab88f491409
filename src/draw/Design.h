// The design engine as the window and the command-line tool drive it: design pages, validation,
// Calculate, the adjust arrows, the recomputation after a component was typed, the Vout panel and
// the component value dialog's rules. Qt-free; the window only copies its edits into
// state.InputText1/2 before and back after.
#pragma once

#include <string>
#include <string_view>

#include "draw/Workspace.h"

namespace t555 {

// What the input panel shows on a design page.
struct DesignPageView {
  std::string caption;              // "Astable, Duty Cycle > 50%"
  std::string label1;               // "Frequency" or "Pulse length"
  std::string unit_label;           // "Hz" or "sec"
  bool duty_enabled = true;         // the duty-cycle field
  bool duty_labels_enabled = true;  // "Duty Cycle" and "%"
};

// The fixed data of one design mode (1..4); any other mode gives an empty view.
DesignPageView DesignPageFor(int mode);

// Refusal of component values whose circuit has no finite, positive timing.
inline constexpr const char* kNoValidTimingMessage = "These values give no valid timing.";

// Sets up design page `mode`: mode 2 fixes the duty cycle (DutyCycle 0.5, InputText2 "50"),
// clears the content area, copies the mode's script into SHBuffer, sets DesignRect, draws the bare
// schematic and then the starting capacitor. Returns what the input panel shows. DesignMode is
// the caller's: the design menu sets it before calling.
DesignPageView ShowDesignPage(Workspace& ws, int mode);

// Reads state.InputText1/2, stores Frequency and DutyCycle or PulseLength and reports the first
// failing test. True when the values may be used.
bool ValidateInputs(Workspace& ws);

// The search of the current mode, then the redraw with values, the Vout panel, DesignCalculated
// and the snapshot. Reports "Solution not found." and drawing faults. True on success.
bool RunCalculation(Workspace& ws);

// The Calculate button: ValidateInputs, then RunCalculation.
bool Calculate(Workspace& ws);

// The adjust arrows. `r` is the click's x divided by the arrow picture's width (up at 0.44 and
// below, down at 0.54 and above). `step_c1` is the "C1" radio button; otherwise "Timer". False
// when an input was refused or the step's calculation or redraw failed.
bool ArrowClick(Workspace& ws, double r, bool step_c1);

// After the component value dialog: frequency and duty cycle (or pulse length) from the
// components, written into the input texts with the decimals rule, then the redraw and the Vout
// panel. Components without a usable timing are reported and change nothing.
void RecalcFromComponents(Workspace& ws);

// The design page again as it stands, on canvases of a new resolution: the schematic (with its
// values once calculated) and the Vout panel, from the state alone. False when the drawing failed.
bool RepaintDesignPage(Workspace& ws);

// kind 0: two astable periods with tH and tL; kind 1: the monostable pulse; anything else only
// clears the panel.
void DrawOutputWaveform(Workspace& ws, int kind);

// The component value dialog: what it shows for state.AdjustC1 / state.HoverResistor ...
struct AdjustView {
  std::string name;        // "C1", "R1", "R2"
  std::string value_text;  // the number part, "7.214"
  std::string unit;        // "pF", "nF", "uF", "F" or "K", "M", "G", ""
  double base = 0.0;       // the number the +/- 20 % rule refers to
};
AdjustView OpenAdjust(const DesignState& state);

// ... and what OK does with the typed text: store the value (true) or report why not (false):
// outside +/- 20 % of the shown number, or a circuit that would have no usable timing.
bool ApplyAdjust(const AdjustView& view, std::string_view typed, DesignState& state,
                 const ErrorFn& report);
// The same for a number already read, in the view's unit.
bool ApplyAdjust(const AdjustView& view, double number, DesignState& state, const ErrorFn& report);

// Resistances the tool found (the Simulation view's compensated values or standard pair): R1 and,
// but in the one-shot, R2 stored as the dialog's OK stores a value, without its +/- 20 % test;
// the design takes both, or neither when they give no usable timing (reported as the dialog
// reports it).
bool ApplyResistors(DesignState& state, double r1, double r2, const ErrorFn& report);

// The factor of a unit or multiplier the dialog shows: "nF" 1e-9, "K" 1e3, "" 1.
double AdjustUnitFactor(std::string_view unit);

}  // namespace t555
