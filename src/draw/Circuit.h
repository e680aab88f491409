// The circuit script interpreter: ten five-character tokens per line at fixed positions.
#pragma once

#include <string>
#include <vector>

#include "core/DesignState.h"
#include "core/Geometry.h"
#include "draw/Canvas.h"
#include "draw/DrawState.h"

namespace t555 {

using ScriptLines = std::vector<std::string>;

// The outcome of a drawing: empty when it completed, otherwise the message of the fault that
// stopped it at a token ("Range check error", or a number field that is not a number). What was
// drawn before the fault stays on the canvas.
struct DrawResult {
  std::string error;
  bool ok() const { return error.empty(); }
};

// Draws `lines` into `rect` of `canvas`. Reads CurrentPage (the rectangle is cleared only on a
// design page), TimerKind and the component values of `state`; writes C1HitRect and
// ResistorHitRects (both cleared first, so a component that is not drawn is not clickable).
DrawResult DrawCircuit(const ScriptLines& lines, Canvas& canvas, Rect rect, bool show_values,
                       DesignState& state, DrawState& draw);

}  // namespace t555
